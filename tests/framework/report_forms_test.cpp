#include "framework/listagem5.h"
#include "framework/num_edit.h"
#include "framework/print_form5.h"
#include "framework/tf_preview.h"

#include "db/database.h"
#include "db/numtext.h"
#include "db/query.h"
#include "db/session.h"
#include "erpdb/builders.h"
#include "erpdb/schema.h"
#include "report/printing.h"
#include "report/viewer.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace framework;

namespace {

// A click as the user makes it: through the kit's guard, which drops the silent abort.
void userClick(ui::SpeedButton *b) {
    static_cast<QAbstractButton *>(b)->click();
}

QString pdfText(const QString &file) {
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// A print form whose print handler asks a question, so that the user can click again meanwhile.
class FormImpressao : public TF_Print_Form5 {
public:
    FormImpressao() { created(); }
    void B_ImprimeClick() override {
        ++execucoes;
        if (falha)
            throw std::runtime_error("falhou");
        ui::messageBox("Imprimir?", ui::MessageKind::Confirmation, ui::Buttons::YesNo);
    }
    int execucoes = 0;
    bool falha = false;
};

TEST(PrintForm, ASecondClickWhileTheHandlerRunsIsRefused) {
    FormImpressao f;
    int respostas = 0;
    ui::ScopedResponder seam([&](const ui::DialogRequest &) {
        ++respostas;
        // Both buttons are refused while the first click runs.
        userClick(f.B_Imprime);
        userClick(f.B_Visualiza);
        EXPECT_TRUE(f.BotaoClicado());
        return ui::ModalResult::Yes;
    });
    userClick(f.B_Imprime);
    EXPECT_EQ(f.execucoes, 1);
    EXPECT_EQ(respostas, 1);
    EXPECT_FALSE(f.BotaoClicado());
    // A click after the run runs again.
    userClick(f.B_Imprime);
    EXPECT_EQ(f.execucoes, 2);
}

TEST(PrintForm, AFailingHandlerReleasesTheGuard) {
    FormImpressao f;
    f.falha = true;
    std::vector<std::string> erros;
    ui::Application::instance().setExceptionHandler(
        [&](std::exception_ptr e) { erros.push_back(ui::errorText(e)); });
    userClick(f.B_Imprime);
    userClick(f.B_Imprime);
    ui::Application::instance().setExceptionHandler(nullptr);
    EXPECT_EQ(f.execucoes, 2);
    EXPECT_EQ(erros, (std::vector<std::string>{"falhou", "falhou"}));
    EXPECT_FALSE(f.BotaoClicado());
}

TEST(PrintForm, ButtonsWithoutHandlersDoNothingAndTextsFollowTheLanguage) {
    TF_Print_Form5 f;
    f.created();
    userClick(f.B_Visualiza);
    EXPECT_FALSE(f.BotaoClicado());
    EXPECT_EQ(f.caption(), "Relatorio");
    EXPECT_FALSE(f.B_Envia->isVisibleTo(&f));
    ui::LanguageDispatcher::global().setLanguage(ui::Language::English);
    EXPECT_EQ(f.B_Visualiza->caption(), "&View");
    EXPECT_EQ(f.B_Imprime->hint(), "Print the report");
    ui::LanguageDispatcher::global().setLanguage(ui::Language::Portuguese);
    EXPECT_EQ(f.B_Visualiza->caption(), "&Visualiza");
}

TEST(PrintForm, EscClosesTheFormAsItClosesTheOthers) {
    TF_Print_Form5 f;
    f.created();
    f.showModeless();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
    QTest::keyClick(foco, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// A list of 120 items in the in-memory database, shown in a grid.
class Listagem : public ::testing::Test {
protected:
    void SetUp() override {
        handle =
            db::Session::defaultSession().openHandle({"SERVER NAME=:memory:", "USER NAME=tester"});
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
        database->connection().executeNative(
            "CREATE TABLE \"KORVA_FIS.PRODUTO\" (CODIGO INTEGER, NOME VARCHAR2(60), "
            "UNIDADE VARCHAR2(3), PRECO NUMBER(15,2), CONTROLE INTEGER, CADASTRO DATE)");
        std::string linhas;
        for (int i = 1; i <= 120; ++i)
            linhas += std::string(linhas.empty() ? "" : ",") + "(" + std::to_string(i) +
                      ", 'Produto " + std::to_string(i) + "', 'KG', " +
                      db::numbers::pointFixed(i * 1.5, 1) + ", 999" + std::to_string(i) + ", " +
                      std::to_string(45000 + i) + ")";
        database->connection().executeNative("INSERT INTO \"KORVA_FIS.PRODUTO\" VALUES " + linhas);
        q.sql().add("SELECT CODIGO, NOME, UNIDADE, PRECO, CONTROLE FROM KORVA_FIS.PRODUTO "
                    "ORDER BY CODIGO");
        q.open();
        ds.setDataSet(&q);
        grid = std::make_unique<ui::DBGrid>(nullptr, "Grid");
        grid->setDataSource(&ds);
    }
    void TearDown() override {
        grid.reset();
        database.reset();
        db::Session::defaultSession().closeHandle(handle);
    }

    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
    db::Query q;
    db::DataSource ds;
    std::unique_ptr<ui::DBGrid> grid;
    QTemporaryDir dir;
};

// Widths of the columns added in order, what the page ends as and which columns stay.
struct CasoLargura {
    const char *nome;
    std::vector<int> larguras;
    report::Orientation pagina;
    std::vector<std::string> listadas;
};

TEST_F(Listagem, ColumnsThatDoNotFitTurnThePageOrAreDropped) {
    const CasoLargura casos[] = {
        {"cabe em retrato",
         {60, 300, 40, 100},
         report::Orientation::Portrait,
         {"Código", "Nome", "Un.", "Preço"}},
        // 1 + 60 + 10 + 500 + 10 + 40 + 10 + 100 = 731 passes the 718 of a portrait band.
        {"pouco mais largo",
         {60, 500, 40, 100},
         report::Orientation::Landscape,
         {"Código", "Nome", "Un.", "Preço"}},
        // The 300-pixel column would end past the 1047 of a landscape band; the narrower
        // column after it still fits.
        {"mais largo que paisagem",
         {60, 700, 40, 300, 100},
         report::Orientation::Landscape,
         {"Código", "Nome", "Un.", "Controle"}},
    };
    const char *campos[] = {"CODIGO", "NOME", "UNIDADE", "PRECO", "CONTROLE"};
    const char *titulos[] = {"Código", "Nome", "Un.", "Preço", "Controle"};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        grid->clearColumns();
        for (size_t i = 0; i < c.larguras.size(); ++i)
            grid->addColumn(campos[i], titulos[i], c.larguras[i]);
        TF_Listagem5 l;
        l.CriaRelatorio(*grid);
        EXPECT_EQ(l.Relatorio.orientation(), c.pagina);
        std::vector<std::string> listadas;
        for (const auto &it : l.ColumnHeaderBand1->items())
            listadas.push_back(it->text().toStdString());
        EXPECT_EQ(listadas, c.listadas);
        EXPECT_EQ(l.DetailBand1->items().size(), c.listadas.size());
        // The footer items move with a landscape page and stay otherwise.
        const double desloc = c.pagina == report::Orientation::Landscape ? 328 : 0;
        EXPECT_DOUBLE_EQ(l.QRLabel5->geometry.left(), 300 + desloc);
        EXPECT_DOUBLE_EQ(l.QRSysData1->geometry.left(), 366 + desloc);
        for (const auto &it : l.DetailBand1->items())
            EXPECT_LE(it->geometry.right(), l.Relatorio.bandWidth());
    }
}

TEST_F(Listagem, HiddenColumnsAreNotListedAndEachColumnStartsAfterTheOneBefore) {
    grid->addColumn("CODIGO", "Código", 60);
    grid->addColumn("CONTROLE", "Controle", 60).setVisible(false);
    grid->addColumn("NOME", "Nome", 200);
    TF_Listagem5 l;
    l.CriaRelatorio(*grid);
    ASSERT_EQ(l.DetailBand1->items().size(), 2u);
    // Each column starts 10 pixels after the one before; the first at 1.
    EXPECT_DOUBLE_EQ(l.ColumnHeaderBand1->items()[0]->geometry.left(), 1);
    EXPECT_DOUBLE_EQ(l.ColumnHeaderBand1->items()[1]->geometry.left(), 71);
}

// Numbers align to the right in every grid; the DevExpress views align texts and date-times
// so too.
TEST_F(Listagem, ColumnsAlignByTheirFieldTypeAndTheGridKind) {
    db::Query datas;
    datas.sql().add("SELECT CODIGO, NOME, PRECO, CADASTRO FROM KORVA_FIS.PRODUTO ORDER BY CODIGO");
    datas.open();
    ASSERT_EQ(datas.fieldByName("CADASTRO").dataType(), db::DataType::DateTime);
    db::DataSource fonte(&datas);
    ui::DBGrid g(nullptr, "Grade");
    g.setDataSource(&fonte);
    for (const char *campo : {"CODIGO", "NOME", "PRECO", "CADASTRO"})
        g.addColumn(campo, campo, 80);
    using A = report::Align;
    const struct {
        TipoGrade tipo;
        std::vector<A> esperado;
    } casos[] = {{TipoGrade::TDBGrid, {A::Right, A::Left, A::Right, A::Left}},
                 {TipoGrade::TcxGridDBTableView, {A::Right, A::Right, A::Right, A::Right}},
                 {TipoGrade::TcxGridDBBandedTableView, {A::Right, A::Right, A::Right, A::Right}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(static_cast<int>(c.tipo));
        TF_Listagem5 l;
        l.CriaRelatorio(g, c.tipo);
        std::vector<A> rotulos, dados;
        for (const auto &it : l.ColumnHeaderBand1->items())
            rotulos.push_back(it->align);
        for (const auto &it : l.DetailBand1->items())
            dados.push_back(it->align);
        EXPECT_EQ(rotulos, c.esperado);
        EXPECT_EQ(dados, c.esperado);
    }
}

namespace {

db::Blob bmp(QColor cor) {
    QImage img(145, 47, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return db::Blob(bytes.begin(), bytes.end());
}

} // namespace

TEST_F(Listagem, TheSessionCompanysLogoIsLoadedOncePerReport) {
    erpdb::createSchema(database->connection());
    erpdb::CompanyData c;
    c.code = 4;
    c.extra = {{"LOGOTIPO", bmp(Qt::darkRed)}};
    erpdb::Builder(database->connection()).addCompany(c);
    db::Query empresa("Data_Base");
    empresa.sql().add("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(4); END;");
    empresa.execSql();

    grid->addColumn("NOME", "Nome", 200);
    TF_Listagem5 l;
    l.CriaRelatorio(*grid);
    l.Relatorio.generate();
    ASSERT_FALSE(l.QRImage1->image.isNull());
    EXPECT_EQ(l.QRImage1->image.pixelColor(10, 10), QColor(Qt::darkRed));
    // A second print keeps the logo it loaded.
    db::Query troca("Data_Base");
    troca.sql().add("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = :logo WHERE CODIGO_EMPRESA = 4");
    troca.paramByName("logo").setAsBlob(bmp(Qt::darkBlue));
    troca.execSql();
    l.Relatorio.invalidate();
    l.Relatorio.generate();
    EXPECT_EQ(l.QRImage1->image.pixelColor(10, 10), QColor(Qt::darkRed));

    // Another report loads the logo as it is now; a company without one leaves it empty.
    TF_Listagem5 outra;
    outra.CriaRelatorio(*grid);
    outra.Relatorio.generate();
    EXPECT_EQ(outra.QRImage1->image.pixelColor(10, 10), QColor(Qt::darkBlue));
    empresa.sql().clear();
    empresa.sql().add("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(5); END;");
    empresa.execSql();
    TF_Listagem5 sem;
    sem.CriaRelatorio(*grid);
    sem.Relatorio.generate();
    EXPECT_TRUE(sem.QRImage1->image.isNull());
}

// The list base's print: the listing shows in its preview, pages forward with the keys and is
// saved as a PDF whose text is right.
TEST_F(Listagem, TheListingPreviewsAndSavesAsPdf) {
    grid->addColumn("CODIGO", "Código", 60);
    grid->addColumn("NOME", "Nome", 300);
    grid->addColumn("PRECO", "Preço", 100).setDisplayMask(",0.00");
    q.setFieldDisplayFormat("PRECO", ",0.00");
    const QString arquivo = dir.filePath("listagem");
    int paginas = 0;
    report::ScopedPrintResponder salvar(nullptr,
                                        [&](const QString &, const QString &) { return arquivo; });
    ui::ScopedResponder seam([&](const ui::DialogRequest &r) {
        auto *p = qobject_cast<TF_Preview *>(r.form);
        EXPECT_NE(p, nullptr);
        if (!p)
            return ui::ModalResult::Cancel;
        EXPECT_EQ(p, F_Preview);
        paginas = p->ppViewer1->pageCount();
        EXPECT_EQ(p->ppViewer1->page(), 1);
        EXPECT_EQ(p->L_Status->text(), QString("Página 1 de %1").arg(paginas));
        // Ctrl+End: last page; Ctrl+Shift+End only scrolls.
        int k = Qt::Key_End;
        p->NumEdit1KeyDown(k, Qt::ControlModifier);
        EXPECT_EQ(p->ppViewer1->page(), paginas);
        EXPECT_EQ(p->NumEdit1->Value(), paginas);
        k = Qt::Key_Home;
        p->NumEdit1KeyDown(k, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(p->ppViewer1->page(), paginas);
        // Typing a page and Enter goes there; a page past the end is the last.
        p->NumEdit1->setValue(2);
        k = Qt::Key_Return;
        p->NumEdit1KeyDown(k, Qt::NoModifier);
        EXPECT_EQ(p->ppViewer1->page(), 2);
        p->NumEdit1->setValue(99);
        p->NumEdit1Exit();
        EXPECT_EQ(p->ppViewer1->page(), paginas);
        EXPECT_EQ(p->NumEdit1->Value(), paginas);
        // Page Down at the bottom of the last page stays there, scrolled to the top.
        p->AdrockComboBox1->setCurrentText("150%");
        QScrollBar *v = p->ppViewer1->verticalScrollBar();
        v->setValue(v->maximum());
        k = Qt::Key_PageDown;
        p->NumEdit1KeyDown(k, Qt::NoModifier);
        EXPECT_EQ(p->ppViewer1->page(), paginas);
        EXPECT_EQ(v->value(), 0);
        // "Tamanho Normal" and "100%" give the same zoom.
        p->AdrockComboBox1->setCurrentText("Tamanho Normal");
        const double normal = p->ppViewer1->scale();
        p->AdrockComboBox1->setCurrentText("100%");
        EXPECT_DOUBLE_EQ(p->ppViewer1->scale(), normal);
        EXPECT_TRUE(p->B_SalvaPdf->isVisibleTo(p));
        p->B_SalvaPdf->click();
        return ui::ModalResult::Ok;
    });
    ImprimeListagem(grid.get(), "Listagem Produtos");
    EXPECT_EQ(F_Preview, nullptr);
    ASSERT_GE(paginas, 2);
    if (qEnvironmentVariableIsSet("LISTAGEM_PDF"))
        QFile::copy(arquivo + ".pdf", qEnvironmentVariable("LISTAGEM_PDF"));
    const QString texto = pdfText(arquivo + ".pdf");
    EXPECT_TRUE(texto.contains("Listagem Produtos"));
    EXPECT_TRUE(texto.contains("KORVA - Sistemas Corporativos"));
    EXPECT_TRUE(texto.contains(QRegularExpression("Código\\s+Nome\\s+Preço")));
    EXPECT_TRUE(texto.contains(QRegularExpression("120\\s+Produto 120\\s+180,00")));
    EXPECT_TRUE(texto.contains(QRegularExpression("Página:\\s+2")));
}

// One word of a PDF page as pdftotext -bbox places it, in points from the top-left corner.
struct Palavra {
    QRectF caixa;
    QString texto;
};

std::vector<Palavra> palavrasPdf(const QString &arquivo, int pagina) {
    QProcess p;
    p.start("pdftotext",
            {"-bbox", "-f", QString::number(pagina), "-l", QString::number(pagina), arquivo, "-"});
    p.waitForFinished(30000);
    std::vector<Palavra> palavras;
    const QRegularExpression re("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto m = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); m.hasNext();) {
        const auto w = m.next();
        palavras.push_back({QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                   QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())),
                            w.captured(5)});
    }
    return palavras;
}

// A listing prints what the grid shows, and every text inside its own column and row.
TEST_F(Listagem, FiguresPrintWithTheGridsMasksAndTextsStayInTheirColumns) {
    auto &c = database->connection();
    c.executeNative("UPDATE \"KORVA_FIS.PRODUTO\" SET PRECO = 87451.25 WHERE CODIGO = 1");
    c.executeNative("UPDATE \"KORVA_FIS.PRODUTO\" SET PRECO = 87452.5, NOME = 'Carne bovina "
                    "desossada resfriada embalada a vacuo em pecas de primeira' WHERE CODIGO = 2");
    c.executeNative("UPDATE \"KORVA_FIS.PRODUTO\" SET PRECO = 87455, NOME = 'Linha um' || "
                    "char(10) || 'Linha dois' WHERE CODIGO = 3");
    c.executeNative("UPDATE \"KORVA_FIS.PRODUTO\" SET PRECO = 1234567890.5 WHERE CODIGO = 4");
    q.close();
    q.open();
    grid->addColumn("CODIGO", "Código", 50);
    grid->addColumn("NOME", "Nome", 150);
    grid->addColumn("PRECO", "Preço", 70).setDisplayMask(",0.00");
    grid->addColumn("UNIDADE", "Un.", 30);
    TF_Listagem5 l;
    l.CriaRelatorio(*grid);
    const QString arquivo = dir.filePath("colunas.pdf");
    l.Relatorio.savePdf(arquivo);
    if (qEnvironmentVariableIsSet("LISTAGEM_COLUNAS_PDF"))
        QFile::copy(arquivo, qEnvironmentVariable("LISTAGEM_COLUNAS_PDF"));

    const QString texto = pdfText(arquivo);
    for (const char *valor : {"87.451,25", "87.452,50", "87.455,00", "Linha um"})
        EXPECT_TRUE(texto.contains(valor)) << valor;
    EXPECT_FALSE(texto.contains("87451")) << texto.toStdString();

    // Column bounds in points: the 10 mm margin plus the item's place, 72 points to 96 pixels.
    const double margem = 10 * 96 / 25.4;
    std::vector<std::pair<double, double>> colunas;
    for (const auto &it : l.DetailBand1->items())
        colunas.emplace_back((margem + it->geometry.left()) * 0.75,
                             (margem + it->geometry.right()) * 0.75);
    const std::vector<Palavra> palavras = palavrasPdf(arquivo, 1);
    ASSERT_GT(palavras.size(), 100u);
    const double cabecalho = 66 * 0.75; // the page header's words are not the columns'
    bool cortado = false;
    for (const Palavra &p : palavras) {
        if (p.caixa.top() < margem * 0.75 + cabecalho || p.caixa.top() > 780)
            continue;
        const bool dentro = std::any_of(colunas.begin(), colunas.end(), [&](const auto &col) {
            return p.caixa.left() >= col.first - 0.5 && p.caixa.right() <= col.second + 0.5;
        });
        EXPECT_TRUE(dentro) << p.texto.toStdString() << " at " << p.caixa.left() << "-"
                            << p.caixa.right();
        cortado = cortado || p.texto.endsWith(QChar(0x2026));
    }
    EXPECT_TRUE(cortado); // the long name ends in an ellipsis
    // No word is drawn over another: not across columns, not across rows. The extractor's
    // boxes are the font's whole height, a point more than a row's.
    auto tinta = [](const Palavra &p) { return p.caixa.adjusted(0.3, 1.5, -0.3, -1.5); };
    for (size_t i = 0; i < palavras.size(); ++i)
        for (size_t j = i + 1; j < palavras.size(); ++j)
            EXPECT_FALSE(tinta(palavras[i]).intersects(tinta(palavras[j])))
                << palavras[i].texto.toStdString() << " / " << palavras[j].texto.toStdString();
}

TEST_F(Listagem, NoGridPrintsNothing) {
    ui::ScopedResponder seam([](const ui::DialogRequest &) {
        ADD_FAILURE() << "nothing should show";
        return ui::ModalResult::Cancel;
    });
    ImprimeListagem(nullptr, "Listagem");
}

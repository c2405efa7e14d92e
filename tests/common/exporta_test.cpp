#include "common/exporta_grid.h"

#include "fixture.h"

#include "platform/db/error.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

#include <QFileDialog>
#include <QXmlStreamReader>

#include <freexl.h>
#include <minizip/unzip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace common;
namespace fs = std::filesystem;

namespace {

// The rows every export test shows: a whole number, a text, an amount with its mask, a date,
// a date with time and a Null.
constexpr const char *kSqlGrid =
    "SELECT 1 ID, 'Alcatra' NOME, 1234.5 VALOR, TO_DATE('01/02/2024', 'dd/mm/yyyy') DATA, "
    "TO_DATE('01/02/2024 13:45:10', 'dd/mm/yyyy hh24:mi:ss') MOMENTO, 'oculto' ESCONDIDA "
    "FROM DUAL UNION ALL "
    "SELECT 2, 'Ação & <Cia>', -0.25, TO_DATE('29/02/2024', 'dd/mm/yyyy'), NULL, 'x' FROM DUAL "
    "UNION ALL SELECT 3, NULL, NULL, NULL, NULL, 'y' FROM DUAL";

// Answers the save dialog with a file and type, and the questions with a button.
struct Respostas {
    std::string arquivo;
    std::string tipo = "Excel XLSX (*.xlsx)";
    ui::ModalResult dialogo = ui::ModalResult::Ok;
    ui::ModalResult substituir = ui::ModalResult::Yes;
    std::vector<ui::DialogRequest> mensagens = {};
    std::string tituloDialogo = {};
    QStringList tipos = {};

    ui::ModalResult operator()(const ui::DialogRequest &r) {
        if (r.type == ui::DialogRequest::Type::Form) {
            auto *fd = r.form->findChild<QFileDialog *>();
            if (!fd)
                return ui::ModalResult::Cancel;
            tituloDialogo = r.form->caption();
            tipos = fd->nameFilters();
            fd->selectNameFilter(QString::fromStdString(tipo));
            fd->selectFile(QString::fromStdString(arquivo));
            return dialogo;
        }
        mensagens.push_back(r);
        return r.buttons == ui::Buttons::YesNo ? substituir : ui::ModalResult::Ok;
    }
};

class Exportacao : public BancoFixture {
protected:
    void SetUp() override {
        BancoFixture::SetUp();
        dir = fs::temp_directory_path() / ("exporta_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        form = std::make_unique<ui::Form>(nullptr, "F_Teste");
        grid = new ui::DBGrid(form.get(), "cxGrid1");
        consulta(kSqlGrid);
        grid->setDataSource(&ds);
        grid->addColumn("ID", "Código", 50);
        grid->addColumn("NOME", "Nome", 200);
        grid->addColumn("VALOR", "Valor", 90).setDisplayMask(",0.00");
        grid->addColumn("DATA", "Data", 80);
        grid->addColumn("MOMENTO", "Momento", 120);
        grid->addColumn("ESCONDIDA", "Escondida").setVisible(false);
    }
    void TearDown() override {
        form.reset();
        fs::remove_all(dir);
        BancoFixture::TearDown();
    }
    void consulta(const std::string &sql) {
        q.close();
        q.setSql(sql);
        ds.setDataSet(&q);
        q.open();
    }
    // Runs the export with the answers; the exception it ended with, if any.
    std::string exporta(Respostas &r) {
        ui::ScopedResponder responder([&r](const ui::DialogRequest &req) { return r(req); });
        try {
            ExportaGridExcel(*grid);
        } catch (const ui::Abort &) {
            return "abort";
        } catch (const std::exception &e) {
            return e.what();
        }
        return {};
    }
    std::string caminho(const std::string &nome) const { return (dir / nome).string(); }

    fs::path dir;
    db::Query q;
    db::DataSource ds;
    std::unique_ptr<ui::Form> form;
    ui::DBGrid *grid = nullptr;
};

// --- Reading an XLSX back: the sheet's cells, with the number format of each.
struct CelulaXlsx {
    std::string tipo, valor, formato;
};

std::string entradaZip(const std::string &arquivo, const char *nome) {
    unzFile z = unzOpen(arquivo.c_str());
    if (!z)
        return {};
    std::string out;
    if (unzLocateFile(z, nome, 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
        char buf[8192];
        for (int n; (n = unzReadCurrentFile(z, buf, sizeof buf)) > 0;)
            out.append(buf, static_cast<size_t>(n));
        unzCloseCurrentFile(z);
    }
    unzClose(z);
    return out;
}

std::map<std::string, CelulaXlsx> leXlsx(const std::string &arquivo) {
    std::map<int, std::string> formatos = {{0, "General"}, {14, "m/d/yyyy"}};
    std::vector<int> xfs;
    {
        QXmlStreamReader x(QByteArray::fromStdString(entradaZip(arquivo, "xl/styles.xml")));
        bool emCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"numFmt")
                formatos[x.attributes().value("numFmtId").toInt()] =
                    x.attributes().value("formatCode").toString().toStdString();
            if (x.name() == u"cellXfs")
                emCellXfs = x.isStartElement();
            if (emCellXfs && x.isStartElement() && x.name() == u"xf")
                xfs.push_back(x.attributes().value("numFmtId").toInt());
        }
    }
    std::map<std::string, CelulaXlsx> celulas;
    QXmlStreamReader x(QByteArray::fromStdString(entradaZip(arquivo, "xl/worksheets/sheet1.xml")));
    std::string ref;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value("r").toString().toStdString();
            CelulaXlsx &c = celulas[ref];
            c.tipo = x.attributes().value("t").toString().toStdString();
            const int s = x.attributes().value("s").toInt();
            c.formato = s < static_cast<int>(xfs.size()) ? formatos[xfs[static_cast<size_t>(s)]]
                                                         : "General";
        } else if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t")) {
            celulas[ref].valor = x.readElementText().toStdString();
        }
    }
    return celulas;
}

TEST_F(Exportacao, xlsxGuardaNumerosComoNumerosEDatasComoDatas) {
    Respostas r{.arquivo = caminho("grid.xlsx")};
    EXPECT_EQ(exporta(r), "");
    EXPECT_EQ(r.tituloDialogo, "Exportar dados do grid");
    EXPECT_EQ(r.tipos, (QStringList{"Excel XLSX (*.xlsx)", "Excel XLS (*.xls)"}));
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].text, "Exportação do grid concluída.");
    EXPECT_EQ(r.mensagens[0].kind, ui::MessageKind::Information);

    auto c = leXlsx(caminho("grid.xlsx"));
    EXPECT_EQ(c["A1"].valor, "Código");
    EXPECT_EQ(c["E1"].valor, "Momento");
    EXPECT_EQ(c.count("F1"), 0u); // the hidden column stays out
    EXPECT_EQ(c["A2"].tipo, "");
    EXPECT_EQ(c["A2"].valor, "1");
    EXPECT_EQ(c["B2"].tipo, "inlineStr");
    EXPECT_EQ(c["B2"].valor, "Alcatra");
    EXPECT_EQ(c["B3"].valor, "Ação & <Cia>");
    EXPECT_EQ(c["C2"].valor, "1234.5");
    EXPECT_EQ(c["C2"].formato, "#,##0.00");
    EXPECT_EQ(c["C3"].valor, "-0.25");
    EXPECT_EQ(c["D2"].valor, "45323"); // 01/02/2024
    EXPECT_EQ(c["D2"].formato, "dd/mm/yyyy");
    EXPECT_EQ(c["E2"].formato, "dd/mm/yyyy hh:mm:ss");
    EXPECT_NEAR(std::stod(c["E2"].valor), 45323 + (13 * 3600 + 45 * 60 + 10) / 86400.0, 1e-9);
    EXPECT_EQ(c.count("B4"), 0u); // Null is an empty cell
    EXPECT_EQ(c["A4"].valor, "3");
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1); // the grid stays on its row
}

struct CelulaXls {
    unsigned char tipo;
    std::string texto;
    double numero = 0;
};

class LeitorXls {
public:
    explicit LeitorXls(const std::string &arquivo) {
        erro_ = freexl_open(arquivo.c_str(), &h_);

        if (erro_ == FREEXL_OK)
            erro_ = freexl_select_active_worksheet(h_, 0);
        if (erro_ == FREEXL_OK)
            erro_ = freexl_worksheet_dimensions(h_, &linhas_, &colunas_);
    }
    ~LeitorXls() {
        if (h_)
            freexl_close(h_);
    }
    bool ok() const { return erro_ == FREEXL_OK; }
    int erro() const { return erro_; }
    unsigned linhas() const { return linhas_; }
    unsigned colunas() const { return colunas_; }
    CelulaXls celula(unsigned linha, unsigned coluna) const {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(h_, linha, static_cast<unsigned short>(coluna), &v) != FREEXL_OK)
            return {0xFF, "erro"};
        CelulaXls c{v.type, {}, 0};
        switch (v.type) {
        case FREEXL_CELL_INT:
            c.numero = v.value.int_value;
            break;
        case FREEXL_CELL_DOUBLE:
            c.numero = v.value.double_value;
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            c.texto = v.value.text_value;
            break;
        default:
            break;
        }
        return c;
    }

private:
    const void *h_ = nullptr;
    int erro_ = FREEXL_OK;
    unsigned linhas_ = 0;
    unsigned short colunas_ = 0;
};

TEST_F(Exportacao, xlsGuardaOsTiposDasCelulas) {
    Respostas r{.arquivo = caminho("grid.xls"), .tipo = "Excel XLS (*.xls)"};
    EXPECT_EQ(exporta(r), "");
    LeitorXls x(caminho("grid.xls"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.linhas(), 4u);
    EXPECT_EQ(x.colunas(), 5u);
    EXPECT_EQ(x.celula(0, 0).texto, "Código");
    EXPECT_EQ(x.celula(0, 0).tipo, FREEXL_CELL_SST_TEXT);
    EXPECT_EQ(x.celula(1, 0).numero, 1);
    EXPECT_EQ(x.celula(1, 1).texto, "Alcatra");
    EXPECT_EQ(x.celula(2, 1).texto, "Ação & <Cia>");
    const CelulaXls valor = x.celula(1, 2);
    EXPECT_TRUE(valor.tipo == FREEXL_CELL_DOUBLE || valor.tipo == FREEXL_CELL_INT);
    EXPECT_EQ(valor.numero, 1234.5);
    EXPECT_EQ(x.celula(2, 2).numero, -0.25);
    EXPECT_EQ(x.celula(1, 3).tipo, FREEXL_CELL_DATE);
    EXPECT_EQ(x.celula(1, 3).texto, "2024-02-01");
    EXPECT_EQ(x.celula(2, 3).texto, "2024-02-29");
    EXPECT_EQ(x.celula(1, 4).tipo, FREEXL_CELL_DATETIME);
    EXPECT_EQ(x.celula(1, 4).texto, "2024-02-01 13:45:10");
    EXPECT_EQ(x.celula(3, 1).tipo, FREEXL_CELL_NULL);
}

TEST_F(Exportacao, nomeSemExtensaoTomaADoTipoEscolhido) {
    Respostas r{.arquivo = caminho("sem_extensao"), .tipo = "Excel XLS (*.xls)"};
    EXPECT_EQ(exporta(r), "");
    EXPECT_TRUE(LeitorXls(caminho("sem_extensao.XLS")).ok());
    Respostas r2{.arquivo = caminho("outro")};
    EXPECT_EQ(exporta(r2), "");
    EXPECT_FALSE(leXlsx(caminho("outro.XLSX")).empty());
}

TEST_F(Exportacao, extensaoNaoSuportadaNaoEscreve) {
    Respostas r{.arquivo = caminho("grid.csv")};
    EXPECT_EQ(exporta(r), "Extensão de arquivo não suportada!");
    EXPECT_FALSE(fs::exists(caminho("grid.csv")));
    EXPECT_TRUE(r.mensagens.empty());
}

TEST_F(Exportacao, arquivoExistentePerguntaUmaVez) {
    const std::string arquivo = caminho("existe.xlsx");
    std::ofstream(arquivo) << "antigo";

    Respostas nao{.arquivo = arquivo, .substituir = ui::ModalResult::No};
    EXPECT_EQ(exporta(nao), "");
    ASSERT_EQ(nao.mensagens.size(), 1u);
    EXPECT_EQ(nao.mensagens[0].text, "Arquivo já existe. Deseja substituí-lo?");
    EXPECT_EQ(nao.mensagens[0].kind, ui::MessageKind::Confirmation);
    EXPECT_EQ(fs::file_size(arquivo), 6u);

    Respostas sim{.arquivo = arquivo};
    EXPECT_EQ(exporta(sim), "");
    ASSERT_EQ(sim.mensagens.size(), 2u);
    EXPECT_EQ(sim.mensagens[1].text, "Exportação do grid concluída.");
    EXPECT_EQ(leXlsx(arquivo)["B2"].valor, "Alcatra");
}

TEST_F(Exportacao, cancelarNaoFazNada) {
    Respostas r{.arquivo = caminho("cancelado.xlsx"), .dialogo = ui::ModalResult::Cancel};
    EXPECT_EQ(exporta(r), "");
    EXPECT_TRUE(r.mensagens.empty());
    EXPECT_FALSE(fs::exists(caminho("cancelado.xlsx")));
}

TEST_F(Exportacao, gridMaiorQueUmaPlanilhaXlsAvisaENaoCorta) {
    conn().executeNative("CREATE TABLE \"KORVA.T_LINHAS\" AS WITH RECURSIVE c(n) AS "
                         "(SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 65536) "
                         "SELECT n AS N FROM c");
    grid->clearColumns();
    grid->addColumn("N", "N");

    // 65,535 records and the title row fill the sheet exactly.
    consulta("SELECT N FROM KORVA.T_LINHAS WHERE N < 65536 ORDER BY N");
    Respostas cabe{.arquivo = caminho("cabe.xls"), .tipo = "Excel XLS (*.xls)"};
    EXPECT_EQ(exporta(cabe), "");
    {
        LeitorXls x(caminho("cabe.xls"));
        ASSERT_TRUE(x.ok());
        EXPECT_EQ(x.linhas(), 65536u);
        EXPECT_EQ(x.celula(65535, 0).numero, 65535);
    }

    consulta("SELECT N FROM KORVA.T_LINHAS ORDER BY N");
    Respostas grande{.arquivo = caminho("grande.xls"), .tipo = "Excel XLS (*.xls)"};
    EXPECT_EQ(exporta(grande), "abort");
    ASSERT_EQ(grande.mensagens.size(), 1u);
    EXPECT_EQ(grande.mensagens[0].kind, ui::MessageKind::Warning);
    EXPECT_NE(grande.mensagens[0].text.find("65537 linhas"), std::string::npos);
    EXPECT_FALSE(fs::exists(caminho("grande.xls")));

    // XLSX takes it whole.
    Respostas xlsx{.arquivo = caminho("grande.xlsx")};
    EXPECT_EQ(exporta(xlsx), "");
    EXPECT_EQ(leXlsx(caminho("grande.xlsx"))["A65537"].valor, "65536");
}

TEST(PlanilhaXls, arquivoGrandePassaDaTabelaDeSetoresDoCabecalho) {
    // About 9 MB: more allocation sectors than the compound file's header lists.
    Planilha p;
    for (int c = 0; c < 10; ++c)
        p.colunas.push_back({"C" + std::to_string(c), "", 80});
    p.linhas.assign(65535, std::vector<db::Value>(10, db::Value(0.5)));
    p.linhas.back()[9] = db::Value(42.25);
    const std::string arquivo =
        (fs::temp_directory_path() / ("grande_" + std::to_string(::getpid()) + ".xls")).string();
    GravaPlanilhaXls(p, arquivo);
    EXPECT_GT(fs::file_size(arquivo), 109u * 128 * 512);
    {
        LeitorXls x(arquivo);
        ASSERT_TRUE(x.ok());
        EXPECT_EQ(x.linhas(), 65536u);
        EXPECT_EQ(x.celula(65535, 9).numero, 42.25);
        EXPECT_EQ(x.celula(1, 0).numero, 0.5);
    }
    fs::remove(arquivo);
}

TEST(PlanilhaXls, textosLongosAtravessamRegistros) {
    // The string table continues across records, also in the middle of a text.
    Planilha p;
    p.colunas.push_back({"Texto", "", 80});
    std::vector<std::string> textos;
    for (int i = 0; i < 300; ++i) {
        textos.push_back(std::to_string(i) + ":" + std::string(static_cast<size_t>(i * 7), 'x') +
                         "é");
        p.linhas.push_back({db::Value(textos.back())});
    }
    p.linhas.push_back({db::Value(std::string(3000, 'y'))});
    const std::string arquivo =
        (fs::temp_directory_path() / ("textos_" + std::to_string(::getpid()) + ".xls")).string();
    GravaPlanilhaXls(p, arquivo);
    {
        LeitorXls x(arquivo);
        ASSERT_TRUE(x.ok()) << x.erro();
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(x.celula(static_cast<unsigned>(i + 1), 0).texto,
                      textos[static_cast<size_t>(i)])
                << i;
        EXPECT_EQ(x.celula(301, 0).texto, std::string(3000, 'y'));
    }
    fs::remove(arquivo);
}

TEST(FormatoNumero, mascarasDoGrid) {
    struct {
        const char *mascara, *formato;
    } casos[] = {
        {"", "General"},
        {",0.00", "#,##0.00"},
        {"#,0.00", "#,##0.00"},
        {" ,0.00;- ,0.00", "\" \"#,##0.00;\"- \"#,##0.00"},
        {" ,0.0000%", "\" \"#,##0.0000\"%\""},
        {"Total:,0", "\"Total:\"#,##0"},
        {"0", "0"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(detail::FormatoNumero(c.mascara), c.formato) << c.mascara;
}

} // namespace

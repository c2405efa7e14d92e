// Every form of the module on a laptop screen of 1366x768: it must fit with every control in
// reach. A form added to the module gets a line in kTelas.
#include "assessment/fixture.h"

#include "assessment/altera_credito_presumido.h"
#include "assessment/apuracao_cad_historico.h"
#include "assessment/apuracao_detalhe.h"
#include "assessment/detalhe_bloco_k.h"
#include "assessment/documentos_inconsistentes.h"
#include "assessment/livro_apuracao.h"
#include "declarations/dief_impostos_devidos.h"
#include "declarations/exportacao_dief.h"
#include "declarations/exportacao_dime.h"
#include "declarations/exportacao_nova_gia.h"
#include "declarations/exportacao_pgvat.h"
#include "declarations/exportacao_sintegra.h"
#include "efd/forms/exportacao.h"
#include "efd/forms/exportacao_004.h"
#include "efd/versoes.h"
#include "framework/erro.h"
#include "framework/filtro_global2.h"
#include "framework/pesquisa_global5.h"
#include "framework/relatorio_exportar.h"
#include "framework/tf_preview.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"

#include "ui/application.h"
#include "ui/dbcontrols.h"
#include "ui/dbgrid.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The client area a window gets on a 1366x768 screen once the window manager has drawn its
// title bar and borders.
const QSize kAreaUtil(1366 - 8, 768 - 40);

void processa() {
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// A control of the form, as the kit names it; Qt's own inner widgets are not controls.
bool controle(const QWidget *w) {
    const QString n = w->objectName();
    return !n.isEmpty() && !n.startsWith("qt_");
}

// Where the control stands out of reach: outside an enclosing widget that does not scroll.
std::string foraDoAlcance(const QWidget &form, const QWidget &w) {
    QRect r(QPoint(0, 0), w.size());
    const QWidget *filho = &w;
    for (const QWidget *pai = w.parentWidget(); pai; filho = pai, pai = pai->parentWidget()) {
        r.translate(filho->pos());
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(pai->parentWidget());
            area && area->viewport() == pai) {
            // Reached by scrolling: what counts from here on is the scroll area itself.
            r = QRect(QPoint(0, 0), area->size());
            filho = area;
            pai = area;
            if (pai == &form)
                break;
            continue;
        }
        if (!QRect(QPoint(0, 0), pai->size()).contains(r)) {
            std::ostringstream o;
            o << "fora de " << pai->objectName().toStdString() << " (" << r.x() << "," << r.y()
              << " " << r.width() << "x" << r.height() << " em " << pai->width() << "x"
              << pai->height() << ")";
            return o.str();
        }
        if (pai == &form)
            break;
    }
    // A layout may squeeze a control below what it needs; a size the form fixed is its own.
    const bool fixo = w.minimumSize() == w.maximumSize();
    if (!fixo && w.minimumSizeHint().isValid() &&
        (w.width() < w.minimumSizeHint().width() || w.height() < w.minimumSizeHint().height()))
        return "apertado em " + std::to_string(w.width()) + "x" + std::to_string(w.height()) +
               ", precisa de " + std::to_string(w.minimumSizeHint().width()) + "x" +
               std::to_string(w.minimumSizeHint().height());
    return {};
}

// The longest text an edit must show whole: a date or a date and time at its longest, else
// what it shows now.
QString textoMaisLongo(const QLineEdit &e) {
    if (e.inputMask().startsWith("99/99/9999"))
        return QStringLiteral("00/00/0000");
    if (const auto *c = dynamic_cast<const ui::DataControl *>(&e)) {
        const db::Field *f = const_cast<ui::DataControl *>(c)->dataLink().field();
        if (f && f->dataType() == db::DataType::Date)
            return QStringLiteral("00/00/0000");
        if (f && f->dataType() == db::DataType::DateTime)
            return QStringLiteral("00/00/0000 00:00:00");
    }
    static const QRegularExpression data(R"(^\d\d/\d\d/\d{4}( \d\d:\d\d:\d\d)?$)");
    return data.match(e.displayText()).hasMatch() ? e.displayText() : QString();
}

// Where an edit's text is cut: the room inside its frame and margins is less than the text.
std::string textoCortado(const QLineEdit &e) {
    const QString texto = textoMaisLongo(e);
    if (texto.isEmpty())
        return {};
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.rect = e.rect();
    opt.lineWidth =
        e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    const QRect dentro = e.style()
                             ->subElementRect(QStyle::SE_LineEditContents, &opt, &e)
                             .marginsRemoved(e.textMargins())
                             .adjusted(2, 0, -2, 0);
    const int precisa = e.fontMetrics().horizontalAdvance(texto);
    if (dentro.width() >= precisa)
        return {};
    return "corta \"" + texto.toStdString() + "\" (" + std::to_string(dentro.width()) + " de " +
           std::to_string(precisa) + " px)";
}

// A grid whose columns, at the widths the form gave them, fit its width keeps them all in
// view: no value pushes one off the edge.
std::string colunaForaDaGrade(const ui::DBGrid &g) {
    QTableView *v = g.tableView();
    const int largura = v->viewport()->width();
    int dadas = 0;
    for (int c = 0; c < g.columnCount(); ++c)
        if (g.column(c).visible())
            dadas += g.column(c).width();
    if (dadas > largura)
        return {};
    for (int c = 0; c < g.columnCount(); ++c) {
        if (!g.column(c).visible())
            continue;
        const int fim =
            v->horizontalHeader()->sectionPosition(c) + v->horizontalHeader()->sectionSize(c);
        if (fim > largura)
            return "\"" + g.column(c).caption() + "\" termina em " + std::to_string(fim) + " de " +
                   std::to_string(largura) + " px";
    }
    return {};
}

// Where a drop-down's choice is cut: its text is wider than the box's edit field.
std::string escolhaCortada(const QComboBox &c) {
    if (c.currentText().isEmpty())
        return {};
    QStyleOptionComboBox opt;
    opt.initFrom(&c);
    opt.editable = c.isEditable();
    opt.currentText = c.currentText();
    const QRect campo =
        c.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c);
    const int precisa = c.fontMetrics().horizontalAdvance(c.currentText());
    if (campo.width() >= precisa)
        return {};
    return "corta \"" + c.currentText().toStdString() + "\" (" + std::to_string(campo.width()) +
           " de " + std::to_string(precisa) + " px)";
}

void olhaControles(const QWidget &form, const std::string &onde, std::vector<std::string> &falhas) {
    for (const QWidget *w : form.findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisible() || !controle(w) || w->size().isEmpty())
            continue;
        std::string motivo = foraDoAlcance(form, *w);
        if (motivo.empty())
            if (auto *e = qobject_cast<const QLineEdit *>(w))
                motivo = textoCortado(*e);
        if (motivo.empty())
            if (auto *g = qobject_cast<const ui::DBGrid *>(w))
                motivo = colunaForaDaGrade(*g);
        if (motivo.empty())
            if (auto *c = qobject_cast<const QComboBox *>(w))
                motivo = escolhaCortada(*c);
        if (!motivo.empty())
            falhas.push_back(onde + w->objectName().toStdString() + ": " + motivo);
    }
}

// Shows each tab of every page control in turn, its enclosing pages brought to front.
void olhaCadaPagina(QWidget &form, std::vector<std::string> &falhas) {
    olhaControles(form, "", falhas);
    for (QTabWidget *t : form.findChildren<QTabWidget *>()) {
        if (!t->isVisibleTo(&form) && !t->parentWidget())
            continue;
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i))
                continue;
            // The pages that hold this page control come first.
            for (QWidget *p = t->parentWidget(); p && p != &form; p = p->parentWidget())
                if (auto *fora = qobject_cast<QTabWidget *>(
                        p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
                    fora && fora->indexOf(p) >= 0)
                    fora->setCurrentWidget(p);
            t->setCurrentIndex(i);
            processa();
            if (!t->isVisible())
                continue;
            olhaControles(form,
                          t->objectName().toStdString() + "/" + t->tabText(i).toStdString() + ": ",
                          falhas);
        }
    }
}

// The check itself: the form's least size fits the area, its own size too unless it opens
// maximised, and on that area every control of every page is within reach.
std::vector<std::string> verificaTela(QWidget &form) {
    std::vector<std::string> falhas;
    processa();
    const bool maximizada = form.windowState() & Qt::WindowMaximized;
    const QSize minimo = form.minimumSizeHint().expandedTo(form.minimumSize());
    if (minimo.width() > kAreaUtil.width() || minimo.height() > kAreaUtil.height())
        falhas.push_back("precisa de " + std::to_string(minimo.width()) + "x" +
                         std::to_string(minimo.height()));
    if (!maximizada && (form.width() > kAreaUtil.width() || form.height() > kAreaUtil.height()))
        falhas.push_back("abre com " + std::to_string(form.width()) + "x" +
                         std::to_string(form.height()));
    if (!falhas.empty())
        return falhas;
    form.setWindowState(Qt::WindowNoState);
    form.resize(maximizada ? kAreaUtil : form.size().boundedTo(kAreaUtil));
    processa();
    olhaCadaPagina(form, falhas);
    return falhas;
}

class Telas : public AssessmentFixture {
public:
    using AssessmentFixture::abreLista;
    using AssessmentFixture::builder;
    using AssessmentFixture::conn;
    using AssessmentFixture::empresa;
    using AssessmentFixture::responde;

protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        empresa(1);
        marco = builder().addAssessment(1, 2024, 3);
        ui::Application::instance().setExceptionHandler(
            [this](std::exception_ptr e) { erros.push_back(ui::errorText(e)); });
    }
    void TearDown() override {
        ui::Application::instance().setExceptionHandler(nullptr);
        AssessmentFixture::TearDown();
    }

public:
    // A form built and shown without a modal loop.
    template <class F, class... A>
    void mostra(const std::function<void(QWidget &)> &olha, A &&...args) {
        auto f = std::make_unique<F>(std::forward<A>(args)...);
        f->showModeless();
        olha(*f);
    }
    // March's detail form opened from the list, handed to `olha` while it is shown.
    void abreDetalhe(const std::function<void(apuracao::TF_ApuracaoIcmsIPIDetalhe &)> &olha) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(marco)));
        bool visto = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && !visto) {
                visto = true;
                olha(static_cast<apuracao::TF_ApuracaoIcmsIPIDetalhe &>(*r.form));
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        responde = nullptr;
        EXPECT_TRUE(visto);
    }
    // The same, with the fields its caller fills before showing it.
    template <class F>
    void mostraPreparado(const std::function<void(QWidget &)> &olha,
                         const std::function<void(F &)> &prepara) {
        auto f = std::make_unique<F>(nullptr);
        prepara(*f);
        f->showModeless();
        olha(*f);
    }
    long marco = 0;
    std::vector<std::string> erros;
};

struct Tela {
    const char *nome;
    // Opens the form as the user meets it and hands it to `olha` while it is shown.
    void (*abre)(Telas &, const std::function<void(QWidget &)> &olha);
};

// An older layout's writer form of March of `ano`, with block H's grid.
// With `grade`, the items' grid of the 835-pixel form of 2.0.11 and older (CheckBox1 ticked).
template <const efd::VersaoEfd &versao, int ano, bool grade = false>
void inventarioDoEscritor(Telas &t, const std::function<void(QWidget &)> &olha) {
    efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(t.marco), 1,
                               db::dates::encode(ano, 3, 1), db::dates::encode(ano, 3, 31),
                               "EFD-" + std::to_string(ano) + "-03.txt", std::nullopt, versao);
    f.showModeless();
    f.CheckBox2->click();
    if (grade)
        f.chkRegistroH010->click();
    olha(f);
}

// The GIA writer form of company `empresa` (9 is made in MT) on March 2024; with `outroTipo`
// its second kind chosen: MS's "3 - Retificadora" with that panel, MT's "2 - Substitutiva".
template <int empresa, bool outroTipo>
void escritorGia(Telas &t, const std::function<void(QWidget &)> &olha) {
    if (empresa == 9)
        t.empresa(9, "99888777000166", "MT");
    t.mostraPreparado<declaracoes::TF_ExportacaoNovaGIA>(
        [&olha](QWidget &w) {
            auto &f = static_cast<declaracoes::TF_ExportacaoNovaGIA &>(w);
            if (outroTipo) {
                f.ComboBox_tipo->setCurrentIndex(1);
                f.ComboBox_tipoChange();
            }
            olha(f);
        },
        [](declaracoes::TF_ExportacaoNovaGIA &f) {
            f.v_empresa = empresa;
            f.v_data_inicial = db::dates::encode(2024, 3, 1);
            f.v_data_final = db::dates::encode(2024, 3, 31);
            f.v_arquivo = "NOVAGIA-03.txt";
        });
}

// A first-generation writer form (2.0.3, 2010, 2.0.2); with `grade`, block H and CheckBox1
// ticked: the saved inventory's editor, or 2.0.2's H010 selection.
template <const efd::VersaoEfd &versao, bool grade>
void primeiraGeracao(Telas &, const std::function<void(QWidget &)> &olha) {
    efd::TF_ExportacaoEFD203 f(nullptr, versao);
    f.showModeless();
    if (grade) {
        f.CheckBox2->click(); // block H, which frees CheckBox1
        f.CheckBox1->click();
    }
    olha(f);
}

const Tela kTelas[] = {
    {"lista de apurações",
     [](Telas &t, const std::function<void(QWidget &)> &olha) { olha(t.abreLista()); }},
    {"detalhe da apuração",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         t.abreDetalhe([&olha](apuracao::TF_ApuracaoIcmsIPIDetalhe &d) { olha(d); });
     }},
    {"detalhe com três estados",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         // ICMS ST, DIFAL and FCP owed to three states, each with the longest obligation
         // chosen, as the closing page shows them.
         erpdb::Builder b = t.builder();
         b.insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS",
                  {{"ID_TABELA_OBRIGACAO_ICMS", 3},
                   {"CODIGO_OBRIGACAO", "003"},
                   {"DESCRICAO", "Antecipação do diferencial de alíquotas do ICMS"}});
         t.conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET ID_TABELA_OBRIGACAO_ICMS = 3 "
                          "WHERE ID_APURACAO_ICMS = " +
                              std::to_string(t.marco),
                          {});
         long chave = 100;
         for (const char *uf : {"PR", "RJ", "SP"}) {
             b.insert("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", ++chave},
                                                     {"ID_APURACAO_ICMS", t.marco},
                                                     {"UF", uf},
                                                     {"VALOR_SAIDA", 1234567.89},
                                                     {"ID_TABELA_OBRIGACAO_ICMS", 3}});
             for (const char *origem : {"D", "F"})
                 b.insert("KORVA_FIS.APURACAO_DIFAL",
                          {{"ID_APURACAO_DIFAL", ++chave},
                           {"ID_APURACAO_ICMS", t.marco},
                           {"UF", uf},
                           {"ORIGEM", origem},
                           {std::string(origem) == "D" ? "VALOR_SAIDA_DIFAL" : "VALOR_SAIDA_FCP",
                            1234567.89},
                           {"SALDO_DEVEDOR", 1234567.89},
                           {"IMPOSTO_RECOLHER", 1234567.89},
                           {"ID_TABELA_OBRIGACAO_ICMS", 3}});
         }
         t.abreDetalhe([&olha](apuracao::TF_ApuracaoIcmsIPIDetalhe &d) {
             d.PageControl1->setActivePage(d.TabSheet4);
             d.PageControl1Change();
             EXPECT_EQ(d.dcgICMSST->columnCount(), 3);
             EXPECT_EQ(d.grdFCP->columnCount(), 3);
             olha(d);
             // The picture of the page scrolled down to the state tabs, as the clerk does to
             // fill them.
             auto *pagina = qobject_cast<QScrollArea *>(d.TabSheet4->container());
             EXPECT_NE(pagina, nullptr);
             d.PageControl1->setActivePage(d.TabSheet4);
             QApplication::processEvents();
             if (pagina)
                 pagina->ensureWidgetVisible(d.cxPageControl1, 0, 0);
             if (const char *dir = std::getenv("ARTIFACT_DIR"); dir && *dir)
                 d.grab().save(QString::fromStdString(std::string(dir) +
                                                      "/tela_detalhe, abas dos estados.png"));
         });
     }},
    {"apuração parcial",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         auto &a = t;
         apuracao::TF_ApuracaoIcmsIPI &l = a.abreLista();
         ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(a.marco)));
         // The detail form first, then a new partial from its page.
         int formas = 0;
         a.responde = [&](const ui::DialogRequest &r) {
             if (r.type == ui::DialogRequest::Type::Form && ++formas == 1)
                 l.Detalhe().B_IncluiApuracaoParcial->click();
             else if (r.type == ui::DialogRequest::Type::Form && formas == 2)
                 olha(*r.form);
             return ui::ModalResult::No;
         };
         l.B_Altera->click();
         a.responde = nullptr;
         EXPECT_EQ(formas, 2);
     }},
    {"documentos inconsistentes",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         auto &a = t;
         apuracao::TF_ApuracaoIcmsIPI &l = a.abreLista();
         a.mostra<apuracao::TF_Documentos_Inconsistentes>(olha, &l, l);
     }},
    {"bloco K",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         t.mostra<apuracao::TF_ApuracaoIcmsIPIDetalheBlocoK>(olha);
     }},
    {"erro",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         t.mostra<framework::TF_Erro>(olha);
     }},
    {"inconsistências contábeis",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         t.mostra<framework::TF_ProcessarContabilizacaoInconsistencia>(olha);
     }},
    {"pesquisa", [](Telas &t, const std::function<void(QWidget &)>
                                  &olha) { t.mostra<framework::TF_PesquisaGlobal5>(olha); }},
    {"filtro", [](Telas &t, const std::function<void(QWidget &)>
                                &olha) { t.mostra<framework::TF_FiltroGlobal2>(olha); }},
    {"visualização",
     [](Telas &t,
        const std::function<void(QWidget &)> &olha) { t.mostra<framework::TF_Preview>(olha); }},
    {"lançamentos de ajuste",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         t.mostra<apuracao::TF_ApuracaoICMSCadHistorico>(olha, nullptr, "ICMS",
                                                         "Outros Débitos - ICMS", 1, t.marco, 0);
     }},
    {"escritor EFD",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         t.mostra<efd::TF_ExportacaoEFD316>(olha, nullptr, 1, static_cast<int>(t.marco), 1,
                                            db::dates::encode(2024, 3, 1),
                                            db::dates::encode(2024, 3, 31), "EFD-03.txt",
                                            std::nullopt);
     }},
    {"inventário do escritor EFD",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         auto f = std::make_unique<efd::TF_ExportacaoEFD316>(
             nullptr, 1, static_cast<int>(t.marco), 1, db::dates::encode(2024, 3, 1),
             db::dates::encode(2024, 3, 31), "EFD-03.txt", std::nullopt);
         f->showModeless();
         f->CheckBox2->click(); // block H with its items' grid
         olha(*f);
     }},
    {"escritor EFD 2.0.3", primeiraGeracao<efd::kVersao203, false>},
    {"inventário do escritor EFD 2.0.3", primeiraGeracao<efd::kVersao203, true>},
    {"inventário do escritor EFD 2010", primeiraGeracao<efd::kVersao003, true>},
    {"seleção do escritor EFD 2.0.2", primeiraGeracao<efd::kVersao002, true>},
    {"inventário do escritor EFD 2.0.18", inventarioDoEscritor<efd::kVersao218, 2016>},
    {"inventário do escritor EFD 2.0.19", inventarioDoEscritor<efd::kVersao219, 2017>},
    {"inventário do escritor EFD 2.0.14", inventarioDoEscritor<efd::kVersao214, 2015>},
    {"inventário do escritor EFD 2.0.13",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(t.marco), 1,
                                    db::dates::encode(2014, 3, 1), db::dates::encode(2014, 3, 31),
                                    "EFD-2014-03.txt", std::nullopt, efd::kVersao213);
         f.showModeless();
         f.CheckBox2->click();
         f.chkRegistroH010->click(); // CheckBox1: the items' grid
         olha(f);
     }},
    {"inventário do escritor EFD 2.0.4B", inventarioDoEscritor<efd::kVersao204B, 2012, true>},
    {"inventário do escritor EFD 2.0.9B", inventarioDoEscritor<efd::kVersao209B, 2012, true>},
    {"inventário do escritor EFD 2.0.11", inventarioDoEscritor<efd::kVersao211, 2013, true>},
    {"inventário do escritor EFD 2.0.21",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(t.marco), 1,
                                    db::dates::encode(2018, 3, 1), db::dates::encode(2018, 3, 31),
                                    "EFD-2018-03.txt", std::nullopt, efd::kVersao221);
         f.showModeless();
         f.CheckBox2->click();
         olha(f);
     }},
    {"inventário do escritor EFD 3.0.6", inventarioDoEscritor<efd::kVersao306, 2021>},
    {"inventário do escritor EFD 3.0.3", inventarioDoEscritor<efd::kVersao303, 2020>},
    {"inventário do escritor EFD 3.0.1",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(t.marco), 1,
                                    db::dates::encode(2019, 3, 1), db::dates::encode(2019, 3, 31),
                                    "EFD-2019-03.txt", std::nullopt, efd::kVersao301);
         f.showModeless();
         f.CheckBox2->click();
         olha(f);
     }},
    // Shown to the user only for MS and MT; the fixture's company 1 is in MS, company 9 in MT.
    {"escritor GIA", escritorGia<1, false>},
    {"escritor GIA retificadora de MS", escritorGia<1, true>},
    {"escritor GIA de MT, substitutiva", escritorGia<9, true>},
    {"escritor Sintegra",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         t.mostra<declaracoes::TF_ExportacaoSintegra>(olha, nullptr);
     }},
    {"escritor DIME",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         auto f = std::make_unique<declaracoes::TF_ExportacaoDIME>(
             nullptr, 1, static_cast<int>(t.marco), db::dates::encode(2024, 3, 1),
             db::dates::encode(2024, 3, 31), "DIME.txt");
         // The annual page too, as the box shows it.
         f->CheckBox2->click();
         f->showModeless();
         olha(*f);
     }},
    {"escritor PGVAT",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         t.mostra<declaracoes::TF_ExportacaoPGVAT>(olha, nullptr, 1, static_cast<int>(t.marco),
                                                   db::dates::encode(2024, 3, 1),
                                                   db::dates::encode(2024, 3, 31), "PGVAT-03.txt");
     }},
    {"escritor DIEF",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         apuracao::TF_ApuracaoIcmsIPI &l = t.abreLista();
         ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(t.marco)));
         declaracoes::TF_ExportacaoDIEF f(
             nullptr, {&l.MainTable, &l.DS_MainTable, l.cmbEmpresa->KeyValue(), "DIEF.txt"});
         f.showModeless();
         olha(f);
     }},
    {"impostos devidos da DIEF",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         apuracao::TF_ApuracaoIcmsIPI &l = t.abreLista();
         declaracoes::TF_ExportacaoDIEF f(
             nullptr, {&l.MainTable, &l.DS_MainTable, l.cmbEmpresa->KeyValue(), "DIEF.txt"});
         t.mostra<declaracoes::TF_ExportarDIEFDetImpostosDevidos>(olha, nullptr, f);
     }},
    {"lote de crédito presumido",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         apuracao::TF_ApuracaoIcmsIPI &l = t.abreLista();
         ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(t.marco)));
         t.responde = [&](const ui::DialogRequest &r) {
             if (r.type == ui::DialogRequest::Type::Form && r.form == &l.Detalhe())
                 t.mostra<apuracao::TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito>(
                     olha, l.Detalhe());
             return ui::ModalResult::No;
         };
         l.B_Altera->click();
         t.responde = nullptr;
     }},
    {"livro de apuração",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         t.mostra<apuracao::TF_Apuracao_icms_ipi>(olha, nullptr);
     }},
    {"exportar relatório",
     [](Telas &t, const std::function<void(QWidget &)>
                      &olha) { t.mostra<framework::TF_RelatorioExportar>(olha); }},
};

TEST_F(Telas, EveryFormFitsALaptopScreenWithEveryControlInReach) {
    for (const Tela &tela : kTelas) {
        SCOPED_TRACE(tela.nome);
        std::vector<std::string> falhas;
        bool aberta = false;
        tela.abre(*this, [&](QWidget &form) {
            aberta = true;
            falhas = verificaTela(form);
            // With ARTIFACT_DIR set, a picture of each form as it opened.
            if (const char *dir = std::getenv("ARTIFACT_DIR"); dir && *dir)
                form.grab().save(QString::fromStdString(std::string(dir) + "/tela_" +
                                                        std::string(tela.nome) + ".png"));
        });
        EXPECT_TRUE(aberta);
        std::string todas;
        for (const std::string &f : falhas)
            todas += "\n  " + f;
        EXPECT_TRUE(falhas.empty()) << tela.nome << ":" << todas;
        lista.reset();
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Telas, AnErrorOfAMaximisedFormOpensTheErrorFormAboveItWithTheFocus) {
    framework::TF_Erro erro;
    ui::Application::instance().setExceptionHandler(
        [&erro](std::exception_ptr e) { erro.Translate(e); });
    apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
    ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(marco)));
    bool mostrado = false;
    int erroMostrado = 0;
    responde = [&](const ui::DialogRequest &r) {
        if (r.type != ui::DialogRequest::Type::Form)
            return ui::ModalResult::Ok;
        if (r.form == &erro) {
            ++erroMostrado;
            QWidget &detalhe = l.Detalhe();
            EXPECT_TRUE(erro.isVisible());
            EXPECT_TRUE(erro.windowHandle() &&
                        erro.windowHandle()->transientParent() == detalhe.windowHandle());
            processa();
            EXPECT_EQ(QApplication::activeWindow(), &erro);
            EXPECT_EQ(erro.focusWidget(), erro.Memo1);
            // Borderless, with a picture that draws its edge.
            EXPECT_TRUE(erro.windowFlags() & Qt::FramelessWindowHint);
            const QImage fundo = erro.Image1->pixmap().toImage();
            EXPECT_NE(fundo.pixelColor(1, 100), QColor(Qt::white));
            EXPECT_EQ(fundo.pixelColor(240, 100), QColor(Qt::white));
            return ui::ModalResult::Ok;
        }
        if (mostrado)
            return ui::ModalResult::No;
        mostrado = true;
        auto &d = static_cast<apuracao::TF_ApuracaoIcmsIPIDetalhe &>(*r.form);
        EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
        QApplication::setActiveWindow(&d);
        d.PageControl1->setActivePage(d.TbsParametros);
        processa();
        d.edtEscritorioContabilidade->setFocus(Qt::TabFocusReason);
        processa();
        // A handler of the form fails.
        ui::guarded([] { throw db::Error("ORA-01400: cannot insert NULL"); });
        processa();
        return ui::ModalResult::No;
    };
    l.B_Altera->click();
    responde = nullptr;
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(erroMostrado, 1);
    EXPECT_EQ(erro.sMensagemTecnica, "ORA-01400: cannot insert NULL");
}

TEST_F(Telas, EachCompanyShowsItsStatesFileTabsWhateverWasOpenedBefore) {
    const std::vector<std::string> comuns = {"EFD", "Sintegra", "GIA", "PGVAT", "DIEF"};
    const struct {
        int empresa;
        const char *cnpj, *uf;
        std::vector<std::string> abas;
    } estados[] = {
        {1, "11222333000181", "MS", comuns},
        {2, "22333444000172", "BA", {"EFD", "Sintegra", "GIA", "DMA", "PGVAT", "DIEF"}},
        {3, "33444555000163", "SC", {"EFD", "Sintegra", "GIA", "DIME", "PGVAT", "DIEF"}},
        {4, "44555666000154", "SP", comuns},
        {5, "55666777000145", "PA", comuns},
    };
    for (int i = 1; i < 5; ++i) {
        empresa(estados[i].empresa, estados[i].cnpj, estados[i].uf);
        builder().addAssessment(estados[i].empresa, 2024, 3);
    }
    apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
    // Every state after every other one, in one walk of the list's company box.
    const int ordem[] = {0, 1, 0, 2, 0, 3, 0, 4, 1, 2, 1, 3, 1, 4, 2, 3, 2, 4, 3, 4, 0};
    int anterior = -1;
    for (int k : ordem) {
        const auto &e = estados[k];
        SCOPED_TRACE(std::string(anterior < 0 ? "-" : estados[anterior].uf) + " -> " + e.uf);
        anterior = k;
        l.cmbEmpresa->chooseKey(db::Value(e.empresa));
        ASSERT_TRUE(l.MainTable.locate("MES", db::Value(3)));
        std::vector<std::string> abas;
        std::string lugares;
        bool visto = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && !visto) {
                visto = true;
                apuracao::TF_ApuracaoIcmsIPIDetalhe &d = l.Detalhe();
                d.PageControl1->setActivePage(d.TabSheet4);
                processa();
                // The tabs as the bar draws them: side by side from its left edge, no gap, no
                // place for a hidden one.
                const QTabBar *barra = d.PgcArquivos->tabBar();
                int x = barra->tabRect(0).isEmpty() ? -1 : barra->tabRect(0).left();
                for (int i = 0; i < d.PgcArquivos->count(); ++i) {
                    const QRect rect = barra->tabRect(i);
                    const std::string texto = d.PgcArquivos->tabText(i).toStdString();
                    if (!d.PgcArquivos->isTabVisible(i)) {
                        if (!rect.isEmpty())
                            lugares += texto + " escondida com lugar; ";
                        continue;
                    }
                    abas.push_back(texto);
                    if (rect.isEmpty() || !barra->isVisible())
                        lugares += texto + " sem lugar; ";
                    else if (x >= 0 && std::abs(rect.left() - x) > 2)
                        lugares += texto + " em " + std::to_string(rect.left()) + " e não " +
                                   std::to_string(x) + "; ";
                    x = rect.right() + 1;
                }
                d.Lista.MainTable.cancel();
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        responde = nullptr;
        ASSERT_TRUE(visto);
        EXPECT_EQ(abas, e.abas);
        EXPECT_EQ(lugares, "");
    }
}

} // namespace

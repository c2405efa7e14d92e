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
#include "efd/exportacao_efd316.h"
#include "framework/erro.h"
#include "framework/filtro_global2.h"
#include "framework/pesquisa_global5.h"
#include "framework/relatorio_exportar.h"
#include "framework/tf_preview.h"
#include "platform/db/datetime.h"

#include "ui/application.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLayout>
#include <QTabWidget>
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

void olhaControles(const QWidget &form, const std::string &onde, std::vector<std::string> &falhas) {
    for (const QWidget *w : form.findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisible() || !controle(w) || w->size().isEmpty())
            continue;
        const std::string motivo = foraDoAlcance(form, *w);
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

const Tela kTelas[] = {
    {"lista de apurações",
     [](Telas &t, const std::function<void(QWidget &)> &olha) { olha(t.abreLista()); }},
    {"detalhe da apuração",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         auto &a = t;
         apuracao::TF_ApuracaoIcmsIPI &l = a.abreLista();
         ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(a.marco)));
         bool visto = false;
         a.responde = [&](const ui::DialogRequest &r) {
             if (r.type == ui::DialogRequest::Type::Form && !visto) {
                 visto = true;
                 olha(*r.form);
             }
             return ui::ModalResult::No;
         };
         l.B_Altera->click();
         a.responde = nullptr;
         EXPECT_TRUE(visto);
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
    {"escritor GIA",
     [](Telas &t, const std::function<void(QWidget &)> &olha) {
         // Shown to the user only for MS and MT; the fixture's company 1 is in MS.
         t.mostraPreparado<declaracoes::TF_ExportacaoNovaGIA>(
             olha, [](declaracoes::TF_ExportacaoNovaGIA &f) {
                 f.v_empresa = 1;
                 f.v_data_inicial = db::dates::encode(2024, 3, 1);
                 f.v_data_final = db::dates::encode(2024, 3, 31);
                 f.v_arquivo = "NOVAGIA-03.txt";
             });
     }},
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

} // namespace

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
        d.edtEscritorioContabilidade->selectAll();
        QTest::keyClicks(d.edtEscritorioContabilidade, "abc");
        d.DBEdit2->setFocus(Qt::TabFocusReason);
        processa();
        return ui::ModalResult::No;
    };
    l.B_Altera->click();
    responde = nullptr;
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(erroMostrado, 1); // once for one typo
    EXPECT_EQ(erro.sMensagemTecnica, "'abc' não é um valor numérico válido.");
}

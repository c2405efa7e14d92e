#include "assessment/apuracao_icms_ipi.h"
#include "framework/campos_json.h"
#include "framework/erro.h"
#include "framework/tf_preview.h"
#include "module/data_module.h"
#include "module/modulo.h"

#include "erpdb/builders.h"
#include "erpdb/schema.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/routines.h"
#include "platform/db/session.h"
#include "platform/db/sqlite/backend.h"
#include "report/report.h"
#include "report/viewer.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/translator.h"

#if __has_include("framework/pesquisa_global5.h")
#include "framework/pesquisa_global5.h"
#define COM_PESQUISAS 1
#endif

#include <QApplication>
#include <QBuffer>
#include <QClipboard>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using db::dates::encode;

// The module loaded as the host loads it, on an in-memory ERP database; every dialog answered
// through the seam by `responde` and recorded.
class ModuloTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto &s = db::Session::defaultSession();
        handle = s.openHandle({"SERVER NAME=:memory:", "USER NAME=GERENTE"});
        erpdb::createSchema(s.connection(handle));
        ui::LanguageDispatcher::global().setLanguage(ui::Language::Portuguese);
        modulo::InicializaBiblioteca();
        responder = std::make_unique<ui::ScopedResponder>([this](const ui::DialogRequest &r) {
            if (responde)
                return responde(r);
            return r.type == ui::DialogRequest::Type::Form ? ui::ModalResult::Cancel
                                                           : ui::ModalResult::Ok;
        });
    }
    void TearDown() override {
        modulo::RestauraRelogios();
        modulo::LibExit();
        modulo::FinalizaBiblioteca();
        responder.reset();
        ui::LanguageDispatcher::global().setLanguage(ui::Language::Portuguese);
        db::Session::defaultSession().closeHandle(handle);
    }

    db::Connection &conexao() { return db::Session::defaultSession().connection(handle); }
    void sessao(const std::string &nome, const std::string &valor, double ordem) {
        conexao().execute("insert into korva.korva_session (name, c_value, n_value) values "
                          "(:n, :c, :o)",
                          {{"n", nome, db::DataType::Text},
                           {"c", valor, db::DataType::Text},
                           {"o", ordem, db::DataType::Float}});
    }
    long long conta(const std::string &sql) {
        auto c = conexao().query(sql, {});
        c->next();
        return c->value(0).toInteger();
    }
    db::Database &database1() { return modulo::DataModule_Library->Database1; }

    std::vector<ui::DialogRequest> pedidos() const { return ui::DialogSeam::recorded(); }
    std::vector<std::string> formsMostrados() const {
        std::vector<std::string> r;
        for (const auto &p : ui::DialogSeam::recorded())
            if (p.type == ui::DialogRequest::Type::Form)
                r.push_back(p.formName);
        return r;
    }
    std::vector<std::string> mensagens() const {
        std::vector<std::string> r;
        for (const auto &p : ui::DialogSeam::recorded())
            if (p.type == ui::DialogRequest::Type::Message)
                r.push_back(p.text);
        return r;
    }
    int listasVivas() const {
        return static_cast<int>(ui::Application::instance()
                                    .mainWindow()
                                    ->findChildren<modulo::TF_ApuracaoIcmsIPI *>()
                                    .size());
    }

    db::Handle handle = 0;
    std::function<ui::ModalResult(const ui::DialogRequest &)> responde;
    std::unique_ptr<ui::ScopedResponder> responder;
};

// --- the clock check before the list is shown -------------------------------------------------

struct CasoRelogio {
    const char *nome;
    double diferencaSegundos; // local minus server
    bool modal;
    bool mostra;
};

const CasoRelogio kRelogios[] = {
    {"tres horas adiante", 3 * 3600, true, true},
    {"tres horas atras", -3 * 3600, true, true},
    {"tres horas e um segundo adiante", 3 * 3600 + 1, true, false},
    {"tres horas e um segundo atras", -3 * 3600 - 1, true, false},
    {"meio segundo alem de tres horas", 3 * 3600 + 0.5, true, false},
    {"relogios iguais", 0, true, true},
    {"sem modal, um dia de diferenca", 86400, false, true},
    {"sem modal, um dia atras", -86400, false, true},
};

TEST_F(ModuloTest, ClockCheckOfTheModalShowOnly) {
    modulo::DBSync(handle);
    const db::DateTime servidor = encode(2024, 3, 15, 12, 0, 0);
    for (const auto &c : kRelogios) {
        SCOPED_TRACE(c.nome);
        ui::DialogSeam::clearRecorded();
        modulo::RelogiosAtivos() = {
            [&] { return servidor; },
            [&] { return db::DateTime{servidor.days + c.diferencaSegundos / 86400.0}; }};
        const int antes = listasVivas();
        modulo::Ex_F_ApuracaoIcmsIPI(c.modal);
        if (c.mostra) {
            // A modal show goes through the seam; a modeless one is simply visible.
            if (c.modal) {
                EXPECT_EQ(formsMostrados(), std::vector<std::string>{"F_ApuracaoIcmsIPI"});
            }
            EXPECT_TRUE(mensagens().empty());
        } else {
            EXPECT_TRUE(formsMostrados().empty());
            EXPECT_EQ(mensagens(), std::vector<std::string>{
                                       "Data/hora do servidor é muito diferente do computador "
                                       "local."});
            EXPECT_EQ(pedidos().at(0).kind, ui::MessageKind::Warning);
        }
        if (c.modal) {
            // Freed in both cases, and the global no longer points at it.
            EXPECT_EQ(listasVivas(), antes);
            EXPECT_EQ(modulo::F_ApuracaoIcmsIPI, nullptr);
        } else {
            EXPECT_EQ(listasVivas(), antes + 1);
            ASSERT_NE(modulo::F_ApuracaoIcmsIPI, nullptr);
            EXPECT_TRUE(modulo::F_ApuracaoIcmsIPI->isVisible());
        }
    }
    // The modeless lists stay with the application object until the module goes.
    EXPECT_EQ(listasVivas(), 2);
}

TEST_F(ModuloTest, ServerClockIsReadThroughTheDatabase) {
    modulo::DBSync(handle);
    const db::DateTime servidor = modulo::RelogiosAtivos().servidor();
    EXPECT_TRUE(modulo::RelogiosProximos(servidor, modulo::RelogioLocal()));
    // Whole seconds.
    EXPECT_DOUBLE_EQ(servidor.days * 86400, std::round(servidor.days * 86400));
}

// --- the hand-over of the host's parameters ---------------------------------------------------

TEST_F(ModuloTest, HandOverRowsInOrderWithoutPrefixThenDeleted) {
    sessao("*BDE*USER NAME", "GERENTE", 2);
    sessao("*BDE*LANGUAGE", "2", 1);
    sessao("*BDE*DEFAULT*BDE* COMPANY", "3", 3);
    sessao("*bde*CASE", "x", 4); // the prefix is case-sensitive
    sessao("HOST ROW", "y", 5);
    modulo::DBSync(handle);

    EXPECT_EQ(database1().params(),
              (std::vector<std::string>{"LANGUAGE=2", "USER NAME=GERENTE", "DEFAULT COMPANY=3"}));
    EXPECT_TRUE(database1().attached());
    EXPECT_EQ(conta("select count(*) from korva.korva_session where name like '*BDE*%'"), 0);
    EXPECT_EQ(conta("select count(*) from korva.korva_session"), 2);
    EXPECT_EQ(ui::LanguageDispatcher::global().language(), ui::Language::Spanish);

    // A second call with no rows: an empty list and the language back to Portuguese.
    modulo::DBSync(handle);
    EXPECT_TRUE(database1().params().empty());
    EXPECT_EQ(ui::LanguageDispatcher::global().language(), ui::Language::Portuguese);
}

struct CasoIdioma {
    const char *valor; // nullptr: no LANGUAGE row
    ui::Language esperado;
};

TEST_F(ModuloTest, LanguageFromTheHandOver) {
    const CasoIdioma casos[] = {
        {"2", ui::Language::Spanish},        {"3", ui::Language::English},
        {"1", ui::Language::Portuguese},     {"x", ui::Language::Portuguese},
        {nullptr, ui::Language::Portuguese}, {"2.5", ui::Language::Portuguese},
        {"0", ui::Language::English},        {"7", ui::Language::English},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "(none)");
        // 0 and 7 leave the texts as they were: English here.
        ui::LanguageDispatcher::global().setLanguage(ui::Language::English);
        if (c.valor)
            sessao("*BDE*LANGUAGE", c.valor, 1);
        modulo::DBSync(handle);
        EXPECT_EQ(ui::LanguageDispatcher::global().language(), c.esperado);
    }
}

TEST_F(ModuloTest, SpanishReachesTheBaseFormTexts) {
    sessao("*BDE*LANGUAGE", "2", 1);
    modulo::DBSync(handle);
    modulo::TF_ApuracaoIcmsIPI lista;
    EXPECT_EQ(lista.B_Novo->caption(), "&Nuevo");
    sessao("*BDE*LANGUAGE", "7", 1);
    modulo::DBSync(handle);
    EXPECT_EQ(lista.B_Novo->caption(), "&Nuevo");
    modulo::DBSync(handle);
    EXPECT_EQ(lista.B_Novo->caption(), "&Novo");
}

TEST_F(ModuloTest, FailingDBSyncReachesTheHostWithTheHandleAttached) {
    conexao().executeNative("DROP TABLE temp.\"KORVA.KORVA_SESSION\"; DROP TABLE "
                            "main.\"KORVA.KORVA_SESSION\"");
    EXPECT_THROW(modulo::DBSync(handle), db::Error);
    EXPECT_TRUE(database1().attached());
}

// --- LibExit and unloading --------------------------------------------------------------------

TEST_F(ModuloTest, LibExitWithoutDBSyncAndTwice) {
    ASSERT_NE(modulo::F_Erro, nullptr);
    ASSERT_NE(modulo::DataModule_Library, nullptr);
#ifdef COM_PESQUISAS
    EXPECT_NE(framework::F_PesquisaGlobal5, nullptr);
#endif
    EXPECT_NO_THROW(modulo::LibExit());
    EXPECT_EQ(modulo::F_Erro, nullptr);
    EXPECT_EQ(modulo::DataModule_Library, nullptr);
#ifdef COM_PESQUISAS
    EXPECT_EQ(framework::F_PesquisaGlobal5, nullptr);
#endif
    EXPECT_NO_THROW(modulo::LibExit());
    // No export but the unload afterwards; a late DBSync says so instead of crashing.
    EXPECT_THROW(modulo::DBSync(handle), db::Error);
}

TEST_F(ModuloTest, TheJsonFieldListsAreBuiltAtLoadAndFreedAtUnload) {
    ASSERT_TRUE(framework::CamposTitulo && framework::CamposTipoImpressao &&
                framework::CamposCedente && framework::CamposConta && framework::CamposConvenio);
    EXPECT_EQ(framework::CamposTitulo->Count(), 58);
    EXPECT_EQ(framework::CamposTipoImpressao->Count(), 1);
    EXPECT_EQ(framework::CamposCedente->Count(), 11);
    EXPECT_EQ(framework::CamposConta->Count(), 10);
    EXPECT_EQ(framework::CamposConvenio->Count(), 15);
    modulo::FinalizaBiblioteca();
    EXPECT_FALSE(framework::CamposTitulo || framework::CamposTipoImpressao ||
                 framework::CamposCedente || framework::CamposConta || framework::CamposConvenio);
    modulo::InicializaBiblioteca(); // for the fixture's own unload
}

TEST_F(ModuloTest, UnloadFreesModelessListsBeforeTheApplicationObject) {
    modulo::DBSync(handle);
    modulo::Ex_F_ApuracaoIcmsIPI(false);
    modulo::Ex_F_ApuracaoIcmsIPI(false);
    QPointer<modulo::TF_ApuracaoIcmsIPI> ultima = modulo::F_ApuracaoIcmsIPI;
    QPointer<QObject> adiada = new QObject;
    adiada->deleteLater(); // still pending when the module goes
    modulo::LibExit();
    ASSERT_TRUE(ultima);
    modulo::FinalizaBiblioteca();
    EXPECT_FALSE(ultima);
    EXPECT_FALSE(adiada);
    EXPECT_EQ(modulo::F_ApuracaoIcmsIPI, nullptr);
    modulo::InicializaBiblioteca(); // for TearDown
}

// --- the list's printed listing --------------------------------------------------------------

TEST_F(ModuloTest, TheListingOfTheListCarriesTheSessionCompanysLogo) {
    modulo::DBSync(handle);
    QImage logo(145, 47, QImage::Format_RGB32);
    logo.fill(QColor(200, 0, 0));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "BMP"));
    erpdb::CompanyData empresa;
    empresa.code = 2;
    empresa.cnpj = "11222333000181";
    empresa.extra = {{"LOGOTIPO", db::Blob(bmp.begin(), bmp.end())}};
    erpdb::Builder(conexao()).addCompany(empresa);
    db::Query q("Data_Base");
    q.sql().add("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(2); END;");
    q.execSql();

    modulo::Ex_F_ApuracaoIcmsIPI(false);
    ASSERT_NE(modulo::F_ApuracaoIcmsIPI, nullptr);
    QImage pagina;
    responde = [&](const ui::DialogRequest &r) {
        if (auto *p = qobject_cast<framework::TF_Preview *>(r.form))
            pagina = p->ppViewer1->report()->pageImage(1);
        return ui::ModalResult::Cancel;
    };
    modulo::F_ApuracaoIcmsIPI->B_Print->click();
    ASSERT_FALSE(pagina.isNull());
    // The header's logo stands inside the 10 mm margin (38 pixels at 96 dpi), 145 x 47.
    EXPECT_EQ(pagina.pixelColor(38 + 70, 38 + 20), QColor(200, 0, 0));
    EXPECT_EQ(pagina.pixelColor(38 + 200, 38 + 20), QColor(Qt::white));
}

// --- the data module's own connection ---------------------------------------------------------

class ConexaoPropria : public ModuloTest {
protected:
    void SetUp() override {
        ModuloTest::SetUp();
        arquivo = (std::filesystem::temp_directory_path() /
                   ("modulo_conexao_" + std::to_string(::getpid()) + ".db"))
                      .string();
        std::filesystem::remove(arquivo);
        auto &s = db::Session::defaultSession();
        proprio = s.openHandle({"SERVER NAME=" + arquivo, "CREATE=1"});
        erpdb::createSchema(s.connection(proprio));
        dynamic_cast<db::sqlite::SqliteConnection &>(s.connection(proprio))
            .setRolePassword("KORVA_USER", modulo::SenhaPapelAplicacao());
    }
    void TearDown() override {
        ModuloTest::TearDown();
        db::Session::defaultSession().closeHandle(proprio);
        std::filesystem::remove(arquivo);
    }
    // Detaches Database1 and lets a query connect it by itself.
    db::Value empresaAoConectar(std::vector<std::string> parametros) {
        database1().setHandle(0);
        parametros.push_back("SERVER NAME=" + arquivo);
        parametros.push_back("USER NAME=GERENTE");
        database1().setParams(parametros);
        db::Query q("Data_Base");
        q.sql().add("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual");
        q.open();
        return q.fieldByName("EMPRESA").value();
    }
    std::string arquivo;
    db::Handle proprio = 0;
};

TEST_F(ConexaoPropria, AfterConnectSetsRoleFormatsAndCompany) {
    struct Caso {
        const char *empresa; // nullptr: no DEFAULT COMPANY line
        double esperada;
    };
    for (const Caso &c : {Caso{"3", 3}, Caso{"abc", 1}, Caso{nullptr, 1}}) {
        SCOPED_TRACE(c.empresa ? c.empresa : "(none)");
        std::vector<std::string> p;
        if (c.empresa)
            p.push_back(std::string("DEFAULT COMPANY=") + c.empresa);
        EXPECT_DOUBLE_EQ(empresaAoConectar(p).toFloat(), c.esperada);
        auto &estado = database1().connection().packageState();
        EXPECT_TRUE(estado.count("ROLE:KORVA_USER"));
        EXPECT_EQ(estado["NLS_DATE_FORMAT"], db::Value("DD/MM/YYYY"));
    }
}

TEST_F(ConexaoPropria, WrongRolePasswordFailsTheConnectWithoutShowingIt) {
    ::setenv("KORVA_ROLE_PASSWORD", "segredo-errado", 1);
    try {
        empresaAoConectar({"DEFAULT COMPANY=3"});
        ADD_FAILURE() << "the connect should fail";
    } catch (const db::Error &e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01979"), std::string::npos);
        EXPECT_EQ(std::string(e.what()).find("segredo-errado"), std::string::npos);
    }
    ::unsetenv("KORVA_ROLE_PASSWORD");
    EXPECT_FALSE(database1().connected());
}

TEST_F(ModuloTest, AttachingRunsNoneOfTheAfterConnectSteps) {
    modulo::DBSync(handle);
    auto &estado = conexao().packageState();
    EXPECT_FALSE(estado.count("ROLE:KORVA_USER"));
    EXPECT_FALSE(estado.count("NLS_DATE_FORMAT"));
}

// --- the error form ---------------------------------------------------------------------------

// What the error form showed, and what its copy put on the clipboard.
struct Mostrado {
    std::string memo, tecnica, copia;
    int vezes = 0;
};

class ErroTest : public ModuloTest {
protected:
    void SetUp() override {
        ModuloTest::SetUp();
        modulo::DBSync(handle);
        responde = [this](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && r.formName == "F_Erro") {
                auto &f = static_cast<framework::TF_Erro &>(*r.form);
                erro.memo = f.Memo1->value();
                erro.tecnica = f.sMensagemTecnica;
                f.Copiarinformaestcnicas1->click();
                erro.copia = QApplication::clipboard()->text().toStdString();
                ++erro.vezes;
                return ui::ModalResult::Ok;
            }
            if (r.type == ui::DialogRequest::Type::Form &&
                r.formName == "F_ProcessarContabilizacaoInconsistencia") {
                auto &f =
                    static_cast<framework::TF_ProcessarContabilizacaoInconsistencia &>(*r.form);
                linhasLista = f.cxGrid1->rowCount();
                rodapeLista = f.cxGrid1->footerText(0);
            }
            return ui::ModalResult::Cancel;
        };
    }
    // A failure reaching the application object, as any handler's would.
    void falha(const std::function<void()> &f) { ui::guarded(f); }

    Mostrado erro;
    int linhasLista = -1;
    std::string rodapeLista;
};

TEST_F(ErroTest, UniqueKeyViolationShowsTheDatabaseTextAndCopiesBoth) {
    falha([] {
        db::Query q;
        q.sql().add("insert into KORVA.ERPDB_VERSION (VERSAO) select VERSAO from "
                    "KORVA.ERPDB_VERSION");
        q.execSql();
    });
    ASSERT_EQ(erro.vezes, 1);
    EXPECT_EQ(erro.memo,
              "Registro já cadastrado: já existe um registro com esta chave. Verifique!");
    EXPECT_EQ(erro.tecnica, "UNIQUE constraint failed: KORVA.ERPDB_VERSION.VERSAO");
    EXPECT_EQ(erro.copia, "****** Mensagem Exibida ******\n" + erro.memo +
                              "\n\n****** Mensagem Técnica ******\n" + erro.tecnica + "\n");
}

TEST_F(ErroTest, DatabaseGoneShowsTheRawText) {
    database1().setHandle(0);
    database1().setParams({"SERVER NAME=/nonexistent/folder/erp.db"});
    falha([] { throw db::Error("ORA-03113: end-of-file on communication channel"); });
    ASSERT_EQ(erro.vezes, 1);
    EXPECT_EQ(erro.memo, "ORA-03113: end-of-file on communication channel");
    EXPECT_EQ(erro.tecnica, erro.memo);
}

TEST_F(ErroTest, SilentAbortShowsNothing) {
    falha([] { ui::silentAbort(); });
    EXPECT_TRUE(pedidos().empty());
}

// The accounting package of the stand-in database for these tests: how many rows it records
// and whether it fails.
struct Contabil {
    static int &linhas() {
        static int n = 0;
        return n;
    }
    static bool &falha() {
        static bool f = false;
        return f;
    }
    static int &zerou() {
        static int n = 0;
        return n;
    }
};

class ContabilTest : public ErroTest {
protected:
    void SetUp() override {
        ErroTest::SetUp();
        static bool registrado = false;
        if (!registrado) {
            auto &r = db::Routines::instance();
            r.addProcedure("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                           [](db::ProcedureCall &call) {
                               if (Contabil::falha())
                                   throw db::Error("ORA-20001: contabilização indisponível");
                               for (int i = 1; i <= Contabil::linhas(); ++i)
                                   call.connection().execute(
                                       "insert into KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                       "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
                                       "DESCRICAO_ERRO) values (1, sysdate, :c, 'NFE', '10', "
                                       "'Conta não informada')",
                                       {{"c", std::to_string(i), db::DataType::Text}});
                           });
            r.addProcedure("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
                           [](db::ProcedureCall &) { ++Contabil::zerou(); });
            registrado = true;
        }
        Contabil::linhas() = 0;
        Contabil::falha() = false;
        Contabil::zerou() = 0;
    }
    long long registradas() {
        return conta("select count(*) from KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
    }
};

TEST_F(ContabilTest, RecordedInconsistenciesAreListedThenEmptied) {
    Contabil::linhas() = 3;
    falha([] { throw db::Error("ORA-20000: erro CTB_ONLINE na integração"); });
    EXPECT_EQ(formsMostrados(),
              std::vector<std::string>{"F_ProcessarContabilizacaoInconsistencia"});
    EXPECT_EQ(linhasLista, 3);
    EXPECT_EQ(rodapeLista, "Total:3");
    EXPECT_EQ(erro.vezes, 0);
    EXPECT_EQ(Contabil::zerou(), 1);
    EXPECT_EQ(registradas(), 0);
}

TEST_F(ContabilTest, NothingRecordedOrFailingStillShowsTheFailure) {
    struct Caso {
        const char *nome;
        int linhas;
        bool falha;
        int zera;
    };
    for (const Caso &c : {Caso{"nenhuma linha", 0, false, 1}, Caso{"pacote falha", 2, true, 0}}) {
        SCOPED_TRACE(c.nome);
        Contabil::linhas() = c.linhas;
        Contabil::falha() = c.falha;
        Contabil::zerou() = 0;
        erro = {};
        ui::DialogSeam::clearRecorded();
        falha([] { throw db::Error("ORA-20000: CTB_ONLINE lote 7 rejeitado"); });
        EXPECT_EQ(formsMostrados(), std::vector<std::string>{"F_Erro"});
        ASSERT_EQ(erro.vezes, 1);
        EXPECT_EQ(erro.memo, "ORA-20000: CTB_ONLINE lote 7 rejeitado");
        EXPECT_EQ(Contabil::zerou(), c.zera);
        EXPECT_EQ(registradas(), 0);
    }
}

TEST_F(ContabilTest, ListHeaderTexts) {
    conexao().execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(0); END;", {});
    framework::TF_ProcessarContabilizacaoInconsistencia f;
    EXPECT_EQ(f.sEmpresaContabil, "<Todas>");
    const std::string hoje = db::dates::formatDate(modulo::RelogiosAtivos().servidor());
    EXPECT_EQ(f.sPeriodoContabil, hoje + " a " + hoje);
    EXPECT_TRUE(f.Q_Inconsistencia.active());
}

} // namespace

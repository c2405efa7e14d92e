#include "module/modulo.h"

#include "common/rotinas_banco.h"
#include "framework/campos_json.h"
#include "framework/erro.h"
#include "module/data_module.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#if __has_include("framework/pesquisa_global_instancias.h")
#include "framework/pesquisa_global_instancias.h"
#define KORVA_PESQUISAS_GLOBAIS 1
#endif

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace modulo {

framework::TF_Erro *F_Erro = nullptr;
TDataModule_Library *DataModule_Library = nullptr;
const char *FormatoDataCurta = nullptr;

namespace {

const char *const kRelogiosDiferentes =
    "Data/hora do servidor é muito diferente do computador local.";
constexpr long long kToleranciaMs = 3LL * 60 * 60 * 1000;

// What the start-up made that is not a form of the application object.
struct Carga {
    int argc = 1;
    char nome[16] = "korva-module";
    char *argv[2] = {nome, nullptr};
    std::unique_ptr<QApplication> aplicacao;
    std::unique_ptr<TDataModule_Library> dataModule;
};

Carga &carga() {
    static Carga c;
    return c;
}

bool &fechaAposMostrar() {
    static bool on = false;
    return on;
}

long long emMilissegundos(db::DateTime d) {
    return std::llround(d.days * 86400000.0);
}

std::vector<std::string> linhasDe(const std::string &texto) {
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos)
            fim = texto.size();
        std::string linha = texto.substr(inicio, fim - inicio);
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        linhas.push_back(std::move(linha));
        inicio = fim + 1;
    }
    return linhas;
}

void relataTratamento(const ui::DialogRequest &r) {
    if (r.type == ui::DialogRequest::Type::Form)
        std::printf("korva-module: shown %s\n", r.formName.c_str());
    else
        std::printf("korva-module: message %s\n", r.text.c_str());
    std::fflush(stdout);
}

ui::ModalResult respondeFechando(const ui::DialogRequest &r) {
    relataTratamento(r);
    if (r.type == ui::DialogRequest::Type::Form)
        return ui::ModalResult::Cancel;
    return r.buttons == ui::Buttons::Ok ? ui::ModalResult::Ok : ui::ModalResult::Yes;
}

std::vector<TF_ApuracaoIcmsIPI *> listasVisiveis() {
    std::vector<TF_ApuracaoIcmsIPI *> r;
    for (auto *f : ui::Application::instance().mainWindow()->findChildren<TF_ApuracaoIcmsIPI *>(
             Qt::FindDirectChildrenOnly))
        if (f->isVisible())
            r.push_back(f);
    return r;
}

void trataExcecao(std::exception_ptr e) {
    if (F_Erro)
        F_Erro->Translate(e);
    else
        ui::messageBox(ui::errorText(e), ui::MessageKind::Error);
}

} // namespace

db::DateTime RelogioLocal() {
    using namespace std::chrono;
    const long long ms =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm l{};
    localtime_r(&t, &l);
    db::DateTime d =
        db::dates::encode(l.tm_year + 1900, l.tm_mon + 1, l.tm_mday, l.tm_hour, l.tm_min, l.tm_sec);
    d.days += static_cast<double>(ms % 1000) / 86400000.0;
    return d;
}

Relogios &RelogiosAtivos() {
    static Relogios r{common::DataHoraServidor, RelogioLocal};
    return r;
}

void RestauraRelogios() {
    RelogiosAtivos() = Relogios{common::DataHoraServidor, RelogioLocal};
}

bool RelogiosProximos(db::DateTime servidor, db::DateTime local) {
    // In whole milliseconds, so that exactly three hours is not lost to rounding.
    return std::llabs(emMilissegundos(servidor) - emMilissegundos(local)) <= kToleranciaMs;
}

void InicializaBiblioteca() {
    // The units' own lists come first, as the library's initializations run before its start-up.
    framework::CriaCamposJSON();
    Carga &c = carga();
    if (!QCoreApplication::instance())
        c.aplicacao = std::make_unique<QApplication>(c.argc, c.argv);
    QWidget *dono = ui::Application::instance().mainWindow();
#ifdef KORVA_PESQUISAS_GLOBAIS
    framework::CriaPesquisasGlobais(dono);
#endif
    if (!F_Erro)
        F_Erro = new framework::TF_Erro(dono); // the application object's until LibExit
    if (!c.dataModule) {
        c.dataModule = std::make_unique<TDataModule_Library>();
        DataModule_Library = c.dataModule.get();
    }
    FormatoDataCurta = "dd/mm/yyyy";
}

void FinalizaBiblioteca() {
    // The units' lists go last, whatever path the unload takes.
    struct LiberaListas {
        ~LiberaListas() { framework::LiberaCamposJSON(); }
    } liberaListas;
    if (!QCoreApplication::instance())
        return;
    LibExit();
    F_ApuracaoIcmsIPI = nullptr;
#ifdef KORVA_PESQUISAS_GLOBAIS
    framework::LiberaPesquisaGlobal5Report();
#endif
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The forms the application object still owns, modeless lists among them.
    ui::Application::shutdown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::DialogSeam::clearResponder();
    carga().aplicacao.reset();
}

void DBSync(db::Handle Handle) {
    if (!DataModule_Library)
        throw db::Error("The module was finalized: DBSync after LibExit");
    ui::Application::instance().setExceptionHandler(trataExcecao);
    db::Database &d = DataModule_Library->Database1;
    d.closeDatasets();
    d.close();
    d.setHandle(Handle);
    const std::string parametros = SincronizaParametrosBDE();
    d.setHandle(0);
    d.setParams(linhasDe(parametros));
    d.setHandle(Handle);
    const long long idioma = ParametroInteiro(d, "LANGUAGE", 1);
    // Other numbers leave every text as it is.
    if (idioma >= 1 && idioma <= 3)
        DataModule_Library->siLangDispatcher_Main.setLanguage(ui::languageFromNumber(idioma));
}

std::string SincronizaParametrosBDE() {
    std::string linhas;
    {
        db::Query q("Data_Base");
        q.sql().add("select * from korva.korva_session where name like '*BDE*%' order by n_value");
        q.open();
        for (; !q.eof(); q.next()) {
            std::string nome =
                common::SubstituiTexto(q.fieldByName("NAME").asString(), "*BDE*", "");
            if (!linhas.empty())
                linhas += "\n";
            linhas += nome + "=" + q.fieldByName("C_VALUE").asString();
        }
    }
    db::Query d("Data_Base");
    d.sql().add("delete korva.korva_session where name like '*BDE*%'");
    d.execSql();
    return linhas;
}

void Ex_F_ApuracaoIcmsIPI(bool Modal) {
    auto form = std::make_unique<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = form.get();
    ExibeFormulario(std::move(form), Modal);
}

void ExibeFormulario(std::unique_ptr<TF_ApuracaoIcmsIPI> Form, bool Modal) {
    // A freed list must not stay behind in the global.
    struct Libera {
        std::unique_ptr<TF_ApuracaoIcmsIPI> &form;
        ~Libera() {
            if (form && F_ApuracaoIcmsIPI == form.get())
                F_ApuracaoIcmsIPI = nullptr;
        }
    } libera{Form};

    const db::DateTime servidor = RelogiosAtivos().servidor();
    const db::DateTime local = RelogiosAtivos().local();
    if (!Modal) {
        Form->showModeless();
        if (fechaAposMostrar()) {
            relataTratamento({ui::DialogRequest::Type::Form,
                              ui::MessageKind::Information,
                              ui::Buttons::Ok,
                              Form->caption(),
                              {},
                              Form.get(),
                              Form->name()});
            QTimer::singleShot(0, Form.get(), [f = QPointer<TF_ApuracaoIcmsIPI>(Form.get())] {
                if (f)
                    f->close();
            });
        }
        Form.release(); // the application object's from now on
        return;
    }
    if (!RelogiosProximos(servidor, local))
        ui::messageBox(kRelogiosDiferentes, ui::MessageKind::Warning, ui::Buttons::Ok);
    else
        Form->showModal();
}

void LibExit() {
#ifdef KORVA_PESQUISAS_GLOBAIS
    framework::LiberaPesquisasGlobais();
#endif
    std::unique_ptr<framework::TF_Erro> erro(std::exchange(F_Erro, nullptr));
    erro.reset();
    DataModule_Library = nullptr;
    carga().dataModule.reset();
}

void FechaAposMostrar(bool on) {
    fechaAposMostrar() = on;
    if (on)
        ui::DialogSeam::setResponder(respondeFechando);
    else
        ui::DialogSeam::clearResponder();
}

void ExecutaAteFecharListas() {
    QEventLoop laco;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &laco, [&laco] {
        if (listasVisiveis().empty())
            laco.quit();
    });
    vigia.start(50);
    laco.exec();
}

} // namespace modulo

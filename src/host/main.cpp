// The host program: opens the ERP database through the engine, hands its connection to the
// module and shows the assessment list.
#include "db/connection.h"
#include "db/error.h"
#include "db/session.h"
#include "erpdb/functions.h"
#include "erpdb/schema.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Exit codes a caller can tell apart.
enum Saida {
    kOk = 0,
    kFalha = 1,        // the database or an export failed
    kUso = 2,          // bad command line
    kSemModulo = 3,    // the module cannot be loaded
    kSemExportacao = 4 // the module lacks an export
};

using FnDBSync = void (*)(std::uintptr_t, std::uintptr_t, std::uintptr_t);
using FnExibe = void (*)(std::uintptr_t, std::uintptr_t);
using FnSemArgumentos = void (*)();
using FnFechaAposMostrar = void (*)(int);

const char *const kNomeModulo = "libapuracao_icms_ipi.so";

std::filesystem::path pastaDoPrograma(const char *argv0) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = std::filesystem::canonical(argv0, ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

struct Opcoes {
    std::string database;
    std::string module;
    std::string user = "GERENTE";
    std::string language = "1";
    bool modeless = false;
    bool closeAfterShow = false;
};

void uso() {
    std::fprintf(stderr, "usage: korva-host [--database FILE] [--module FILE] [--user NAME] "
                         "[--language N] [--modeless] [--close-after-show]\n");
}

// The hand-over rows: what the module takes as its connection's parameter list. The login's
// password is never among them.
void escreveParametros(db::Connection &conn, const Opcoes &o) {
    const std::vector<std::pair<std::string, std::string>> linhas = {
        {"SERVER NAME", o.database}, {"USER NAME", o.user}, {"LANGUAGE", o.language}};
    double ordem = 0;
    for (const auto &[nome, valor] : linhas)
        conn.execute("insert into korva.korva_session (name, c_value, n_value) "
                     "values (:name, :c_value, :n_value)",
                     {{"name", db::Value("*BDE*" + nome), db::DataType::Text},
                      {"c_value", db::Value(valor), db::DataType::Text},
                      {"n_value", db::Value(++ordem), db::DataType::Float}});
}

// A file of an older schema is upgraded in place, in one transaction, once the user agrees;
// one of a newer schema is refused. False when the file cannot be used.
bool confereVersao(db::Connection &conn, const std::string &arquivo, int versao) {
    if (versao > erpdb::kSchemaVersion) {
        std::fprintf(stderr,
                     "korva-host: o banco de dados %s foi criado por uma versão mais nova do "
                     "sistema (esquema %d; esta versão conhece até o esquema %d). Atualize o "
                     "sistema para abri-lo.\n",
                     arquivo.c_str(), versao, erpdb::kSchemaVersion);
        return false;
    }
    if (versao == erpdb::kSchemaVersion)
        return true;
    std::fprintf(stderr,
                 "O banco de dados %s está no esquema %d; esta versão do sistema usa o esquema "
                 "%d. Atualizar o banco de dados agora? Faça antes uma cópia do arquivo. (s/n) ",
                 arquivo.c_str(), versao, erpdb::kSchemaVersion);
    std::fflush(stderr);
    char resposta[16] = {};
    const bool sim =
        std::fgets(resposta, sizeof resposta, stdin) && (resposta[0] == 's' || resposta[0] == 'S');
    if (!sim) {
        std::fprintf(stderr,
                     "\nkorva-host: o banco de dados %s não foi atualizado; esta versão "
                     "do sistema não o abre no esquema %d.\n",
                     arquivo.c_str(), versao);
        return false;
    }
    try {
        erpdb::createSchema(conn);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "korva-host: não foi possível atualizar o banco de dados %s: %s\n",
                     arquivo.c_str(), erpdb::userErrorMessage(e.what()).c_str());
        return false;
    }
    std::fprintf(stderr, "korva-host: banco de dados %s atualizado para o esquema %d.\n",
                 arquivo.c_str(), erpdb::kSchemaVersion);
    return true;
}

// The loaded module; unloaded when it goes.
class Modulo {
public:
    explicit Modulo(void *h) : h_(h) {}
    ~Modulo() {
        if (h_)
            dlclose(h_);
    }
    Modulo(const Modulo &) = delete;
    Modulo &operator=(const Modulo &) = delete;
    template <class F> F entrada(const char *nome) const {
        return reinterpret_cast<F>(dlsym(h_, nome));
    }

private:
    void *h_;
};

} // namespace

int main(int argc, char **argv) {
    const auto pasta = pastaDoPrograma(argv[0]);
    Opcoes o;
    o.database = (pasta.parent_path() / "demo.db").string();
    o.module = (pasta / kNomeModulo).string();
    for (int i = 1; i < argc; ++i) {
        auto valor = [&](std::string &destino) {
            if (i + 1 >= argc)
                return false;
            destino = argv[++i];
            return true;
        };
        const std::string a = argv[i];
        bool ok = true;
        if (a == "--database")
            ok = valor(o.database);
        else if (a == "--module")
            ok = valor(o.module);
        else if (a == "--user")
            ok = valor(o.user);
        else if (a == "--language")
            ok = valor(o.language);
        else if (a == "--modeless")
            o.modeless = true;
        else if (a == "--close-after-show")
            o.closeAfterShow = true;
        else
            ok = false;
        if (!ok) {
            uso();
            return kUso;
        }
    }
    if (!std::filesystem::exists(o.database)) {
        std::fprintf(stderr, "korva-host: o banco de dados %s não existe.\n", o.database.c_str());
        return kFalha;
    }

    auto &session = db::Session::defaultSession();
    db::Handle h = 0;
    try {
        h = session.openHandle({"SERVER NAME=" + o.database, "USER NAME=" + o.user});
        const int versao = erpdb::schemaVersion(session.connection(h));
        if (versao == 0) {
            std::fprintf(stderr,
                         "korva-host: o arquivo %s não é um banco de dados do ERP (não tem versão "
                         "de esquema) e não foi aberto. O arquivo não foi alterado.\n",
                         o.database.c_str());
            session.closeHandle(h);
            return kFalha;
        }
        if (!confereVersao(session.connection(h), o.database, versao)) {
            session.closeHandle(h);
            return kFalha;
        }
        erpdb::prepareConnection(session.connection(h));
        escreveParametros(session.connection(h), o);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "korva-host: %s\n", erpdb::userErrorMessage(e.what()).c_str());
        return kFalha;
    }

    int saida = kOk;
    {
        void *carregado = dlopen(o.module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!carregado) {
            std::fprintf(stderr, "korva-host: cannot load the module %s: %s\n", o.module.c_str(),
                         dlerror());
            session.closeHandle(h);
            return kSemModulo;
        }
        Modulo modulo(carregado);
        auto dbSync = modulo.entrada<FnDBSync>("DBSync");
        auto exibe = modulo.entrada<FnExibe>("Ex_F_ApuracaoIcmsIPI");
        auto libExit = modulo.entrada<FnSemArgumentos>("LibExit");
        for (auto [nome, fn] : {std::pair<const char *, bool>{"DBSync", dbSync != nullptr},
                                {"Ex_F_ApuracaoIcmsIPI", exibe != nullptr},
                                {"LibExit", libExit != nullptr}}) {
            if (!fn) {
                std::fprintf(stderr, "korva-host: the module %s lacks the export %s\n",
                             o.module.c_str(), nome);
                saida = kSemExportacao;
            }
        }
        auto laco = modulo.entrada<FnSemArgumentos>("korva_run_event_loop");
        if (saida == kOk && o.modeless && !laco) {
            std::fprintf(stderr, "korva-host: the module %s cannot run a modeless list\n",
                         o.module.c_str());
            saida = kSemExportacao;
        }
        if (saida == kOk) {
            if (o.closeAfterShow)
                if (auto fecha = modulo.entrada<FnFechaAposMostrar>("korva_close_after_show"))
                    fecha(1);
            try {
                dbSync(0, h, 0);
                exibe(0, o.modeless ? 0 : 1);
                if (o.modeless)
                    laco();
            } catch (const std::exception &e) {
                std::fprintf(stderr, "korva-host: %s\n", e.what());
                saida = kFalha;
            }
            try {
                libExit();
            } catch (const std::exception &e) {
                std::fprintf(stderr, "korva-host: LibExit: %s\n", e.what());
                saida = kFalha;
            }
        }
    } // unloads the module
    session.closeHandle(h);
    return saida;
}

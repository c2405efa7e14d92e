// The EFD writer of layout 3.1.6 on a generated month with its assessment: the file written
// through the engine, without the form. Each run is a child process, so its peak memory is its
// own. Prints time, lines, lines per second, statements and peak memory for the month asked
// (--documents, default 100,000) and for one tenth of it, and the growth of the peak between
// them.
#include "efd/layout316.h"

#include "common/texto_arquivo.h"
#include "erpdb/builders.h"
#include "erpdb/generator.h"
#include "erpdb/plans.h"
#include "erpdb/schema.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct Figuras {
    double segundos = 0;
    long linhas = 0, comandos = 0, picoKb = 0;
};

void define(efd::Execucao &e, long id) {
    e.define("codigo_empresa", db::Value(1.0));
    e.define("data_inicial", db::Value(db::dates::encode(2024, 3, 1)));
    e.define("data_final", db::Value(db::dates::encode(2024, 3, 31)));
    e.define("id_apuracao_icms", db::Value(static_cast<double>(id)));
    e.define("codigo_finalidade", db::Value(0));
}

long picoKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Generates the month into `arquivo`, then writes (or reads) it; in a child process.
Figuras mede(const std::string &banco) {
    int canal[2];
    if (pipe(canal) != 0)
        std::exit(1);
    const pid_t filho = fork();
    if (filho == 0) {
        close(canal[0]);
        auto &s = db::Session::defaultSession();
        db::Handle h = s.openHandle({"SERVER NAME=" + banco, "USER NAME=GERENTE"});
        erpdb::prepareConnection(s.connection(h));
        db::Database base;
        base.setDatabaseName("Data_Base");
        base.setHandle(h);
        long id = 0;
        {
            auto cur = s.connection(h).query(
                "SELECT MAX(ID_APURACAO_ICMS) FROM KORVA_FIS.APURACAO_ICMS", {});
            if (cur->next())
                id = static_cast<long>(cur->value(0).toInteger());
        }
        Figuras f;
        const efd::Layout layout = efd::Layout316();
        common::TextFile arquivo;
        arquivo.abre(banco + ".txt");
        erpdb::StatementRecorder gravador(s.connection(h));
        const auto t0 = std::chrono::steady_clock::now();
        efd::Execucao e(layout, arquivo);
        define(e, id);
        e.escreveArquivo();
        f.linhas = e.linhasArquivo();
        arquivo.fecha();
        f.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        f.comandos = static_cast<long>(gravador.statements().size());
        f.picoKb = picoKb();
        if (write(canal[1], &f, sizeof f) != sizeof f)
            std::_Exit(1);
        std::_Exit(0);
    }
    close(canal[1]);
    Figuras f;
    if (read(canal[0], &f, sizeof f) != sizeof f)
        std::fprintf(stderr, "run failed\n");
    close(canal[0]);
    waitpid(filho, nullptr, 0);
    return f;
}

std::string gera(int documentos) {
    const std::string banco = (std::filesystem::temp_directory_path() /
                               ("efd_bench_" + std::to_string(documentos) + ".db"))
                                  .string();
    std::filesystem::remove(banco);
    auto &s = db::Session::defaultSession();
    db::Handle h = s.openHandle({"SERVER NAME=" + banco, "USER NAME=KORVA", "CREATE=1"});
    erpdb::GeneratorOptions o;
    o.documents = documentos;
    erpdb::generateMonth(s.connection(h), o);
    erpdb::Builder(s.connection(h))
        .addAssessment(1, 2024, 3, {{"NOME_CONTADOR", "Contador"}, {"CPF_CONTADOR", 1234567890.0}});
    s.closeHandle(h);
    return banco;
}

} // namespace

int main(int argc, char **argv) {
    int documentos = 100000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--documents") == 0)
            documentos = std::atoi(argv[i + 1]);
    Figuras escritor10{}, escritor{};
    for (int n : {documentos / 10, documentos}) {
        const std::string banco = gera(n);
        const Figuras w = mede(banco);
        std::printf("%7d documents: %.2f s, %ld lines, %.0f lines/s, %ld statements, "
                    "peak %ld KiB\n",
                    n, w.segundos, w.linhas, w.linhas / std::max(w.segundos, 1e-9), w.comandos,
                    w.picoKb);
        (n == documentos ? escritor : escritor10) = w;
        std::filesystem::remove(banco);
        std::filesystem::remove(banco + ".txt");
    }
    std::printf("peak memory growth from %d to %d documents: %ld KiB (goal: under 32 MiB)\n",
                documentos / 10, documentos, escritor.picoKb - escritor10.picoKb);
    return 0;
}

// The PGVAT writer against the Sintegra writer on the same generated month (10,000 documents
// unless --documents says otherwise): both run through their forms as a user runs them, in
// one database, each file written to a temporary folder. Prints each writer's time and lines
// and PGVAT's time as a ratio of Sintegra's (goal: at most 3).
//
//   declaracoes_bench [--documents N]
#include "declarations/exportacao_pgvat.h"
#include "declarations/exportacao_sintegra.h"
#include "erpdb/builders.h"
#include "erpdb/generator.h"
#include "erpdb/schema.h"
#include "framework/exporta_relatorio.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/session.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

constexpr int kEmpresa = 1;

long linhas(const std::string &arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    long n = 0;
    for (std::string l; std::getline(in, l);)
        ++n;
    return n;
}

double cronometra(const std::function<void()> &passo) {
    const auto t0 = std::chrono::steady_clock::now();
    passo();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    return d.count();
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int documentos = 10000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--documents") == 0)
            documentos = std::atoi(argv[i + 1]);
    if (documentos < 1) {
        std::fprintf(stderr, "usage: declaracoes_bench [--documents N]\n");
        return 2;
    }
    const std::filesystem::path pasta =
        std::filesystem::temp_directory_path() / ("declaracoes_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(pasta);
    const std::string banco = (pasta / "erp.db").string();
    auto &s = db::Session::defaultSession();
    const db::Handle h = s.openHandle({"SERVER NAME=" + banco, "USER NAME=KORVA", "CREATE=1"});
    db::Connection &c = s.connection(h);
    erpdb::GeneratorOptions g;
    g.documents = documentos;
    g.companyCode = kEmpresa;
    g.bookCategories = true; // Sintegra writes 50, 54 and 75 of every note
    erpdb::generateMonth(c, g);
    long idApuracao = 0;
    erpdb::runInTransaction(c, [&] {
        idApuracao = erpdb::Builder(c).addAssessment(kEmpresa, g.year, g.month);
        erpdb::Builder b(c);
        // An MS file names the program's developer (record 88-SF).
        const erpdb::Columns desenvolvedor{{"SINTEGRA_DESENVOLVEDOR_NOME", "Bancada"},
                                           {"SINTEGRA_DESENVOLVEDOR_CNPJ", "11444777000161"},
                                           {"SINTEGRA_DESENVOLVEDOR_CPF", "52998224725"},
                                           {"SINTEGRA_DESENVOLVEDOR_FONE", "67933214400"},
                                           {"SINTEGRA_DESENVOLVEDOR_EMAIL", "bancada@example.com"}};
        auto existe = c.query("SELECT COUNT(*) FROM KORVA.CONFIG_KORVA", {});
        if (existe->next() && existe->value(0).toInteger() > 0) {
            std::string set;
            db::Binds binds;
            for (const auto &[coluna, valor] : desenvolvedor) {
                set += (set.empty() ? "" : ", ") + coluna + " = :" + coluna;
                binds.push_back({coluna, valor});
            }
            c.execute("UPDATE KORVA.CONFIG_KORVA SET " + set, binds);
        } else {
            erpdb::Columns config{{"ID_CONFIG", 1}};
            config.insert(desenvolvedor.begin(), desenvolvedor.end());
            b.insert("KORVA.CONFIG_KORVA", config);
        }
    });
    db::Database database;
    database.setDatabaseName("Data_Base");
    database.setHandle(h);
    ui::ScopedResponder responder([](const ui::DialogRequest &r) {
        if (r.type == ui::DialogRequest::Type::Form)
            return ui::ModalResult::Cancel;
        return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::No : ui::ModalResult::Ok;
    });
    framework::AbridorArquivo::setResponder([](const QUrl &) { return true; });
    const db::DateTime inicio = db::dates::encode(g.year, g.month, 1);
    const db::DateTime fim = db::dates::lastDay(inicio);

    const std::string sintegra = (pasta / "sintegra.txt").string();
    bool sintegraGerado = false;
    const double tSintegra = cronometra([&] {
        declaracoes::TF_ExportacaoSintegra f(nullptr);
        f.v_empresa = kEmpresa;
        f.v_data_inicial = inicio;
        f.v_data_final = fim;
        f.v_arquivo = sintegra;
        f.v_uf_empresa = "MS";
        f.showModeless();
        f.CheckBox1->setChecked(true); // records 54 and 75
        ui::guarded([&] { f.B_Visualiza->click(); });
        sintegraGerado = f.ArquivoGerado();
    });
    const std::string pgvat = (pasta / "pgvat.txt").string();
    bool pgvatGerado = false;
    const double tPgvat = cronometra([&] {
        declaracoes::TF_ExportacaoPGVAT f(nullptr, kEmpresa, static_cast<int>(idApuracao), inicio,
                                          fim, pgvat);
        ui::guarded([&] { f.B_Imprime->click(); });
        pgvatGerado = f.ArquivoGerado();
    });
    std::printf("%d documents:\n", documentos);
    std::printf("  Sintegra %8.2f s, %7ld lines%s\n", tSintegra, linhas(sintegra),
                sintegraGerado ? "" : " FAILED");
    std::printf("  PGVAT    %8.2f s, %7ld lines%s\n", tPgvat, linhas(pgvat),
                pgvatGerado ? "" : " FAILED");
    std::printf("  PGVAT / Sintegra: %.2f (goal: at most 3)\n", tPgvat / std::max(tSintegra, 1e-9));
    framework::AbridorArquivo::setResponder({});
    s.closeHandle(h);
    std::error_code e;
    std::filesystem::remove_all(pasta, e);
    return sintegraGerado && pgvatGerado ? 0 : 1;
}

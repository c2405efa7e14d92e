// The PGVAT writer against the Sintegra writer on the same generated month (10,000 documents
// unless --documents says otherwise): both run through their forms as a user runs them, in
// one database, each file written to a temporary folder. Prints each writer's time and lines
// and PGVAT's time as a ratio of Sintegra's (goal: at most 3). With --year, March alone and
// March inside a year of months as large, each writer three times in each database by turns:
// the ratio of each writer's best times and whether its two files are the same.
//
//   declaracoes_bench [--documents N] [--year]
#include "opcoes_mes.h"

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
#include <iterator>
#include <string>
#include <tuple>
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

// A database of `documentos` documents in March 2024 with its assessment and the developer
// Sintegra names; with `doAno` the other eleven months of the year after March, each as large,
// so March's rows are the same in both. Returns the assessment's id.
long prepara(db::Connection &c, int documentos, bool doAno) {
    erpdb::GeneratorOptions g;
    g.documents = documentos;
    g.companyCode = kEmpresa;
    g.bookCategories = true; // Sintegra writes 50, 54 and 75 of every note
    erpdb::generateMonth(c, g);
    for (int mes = 1; doAno && mes <= 12; ++mes)
        if (mes != g.month) {
            erpdb::GeneratorOptions outro = g;
            outro.month = mes;
            outro.seed = static_cast<unsigned>(mes + 100);
            erpdb::generateMonth(c, outro);
        }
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
    // The writers read the file itself, as a database long written would be, not the log.
    c.executeNative("PRAGMA wal_checkpoint(TRUNCATE)");
    return idApuracao;
}

struct Escrita {
    double segundos = 0;
    bool gerado = false;
};

// March of 2024 written by each form into `arquivo`.
Escrita sintegra(const std::string &arquivo) {
    Escrita e;
    e.segundos = cronometra([&] {
        declaracoes::TF_ExportacaoSintegra f(nullptr);
        f.v_empresa = kEmpresa;
        f.v_data_inicial = db::dates::encode(2024, 3, 1);
        f.v_data_final = db::dates::encode(2024, 3, 31);
        f.v_arquivo = arquivo;
        f.v_uf_empresa = "MS";
        f.showModeless();
        f.CheckBox1->setChecked(true); // records 54 and 75
        ui::guarded([&] { f.B_Visualiza->click(); });
        e.gerado = f.ArquivoGerado();
    });
    return e;
}

Escrita pgvat(long idApuracao, const std::string &arquivo) {
    Escrita e;
    e.segundos = cronometra([&] {
        declaracoes::TF_ExportacaoPGVAT f(nullptr, kEmpresa, static_cast<int>(idApuracao),
                                          db::dates::encode(2024, 3, 1),
                                          db::dates::encode(2024, 3, 31), arquivo);
        ui::guarded([&] { f.B_Imprime->click(); });
        e.gerado = f.ArquivoGerado();
    });
    return e;
}

std::string conteudo(const std::string &arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// March alone and inside its year: each writer's best of three runs in each database, taken by
// turns so that a busy moment of the machine falls on both alike.
int doAno(int documentos, const std::filesystem::path &pasta) {
    auto &s = db::Session::defaultSession();
    struct Base {
        const char *nome = nullptr;
        db::Handle h = 0;
        long idApuracao = 0;
        Escrita sintegra{}, pgvat{};
    } bases[2];
    bases[0].nome = "alone";
    bases[1].nome = "in its year";
    for (Base &b : bases) {
        const bool doAno = &b != &bases[0];
        const std::string banco = (pasta / (doAno ? "ano.db" : "mes.db")).string();
        b.h = s.openHandle({"SERVER NAME=" + banco, "USER NAME=KORVA", "CREATE=1"});
        b.idApuracao = prepara(s.connection(b.h), documentos, doAno);
    }
    db::Database database;
    database.setDatabaseName("Data_Base");
    for (int volta = 0; volta < 3; ++volta)
        for (Base &b : bases) {
            database.setHandle(b.h);
            const std::string nome = pasta / b.nome;
            const Escrita e = sintegra(nome + ".sintegra.txt"),
                          p = pgvat(b.idApuracao, nome + ".pgvat.txt");
            auto melhor = [&](Escrita &guardada, const Escrita &nova) {
                if (volta == 0 || (nova.gerado && nova.segundos < guardada.segundos))
                    guardada = nova;
                guardada.gerado = guardada.gerado && nova.gerado;
            };
            melhor(b.sintegra, e);
            melhor(b.pgvat, p);
        }
    database.setHandle(0);
    std::printf("March of %d documents:\n", documentos);
    bool iguais = true;
    for (const auto &[nome, arquivo, escrita] :
         {std::tuple{"Sintegra", ".sintegra.txt", &Base::sintegra},
          std::tuple{"PGVAT", ".pgvat.txt", &Base::pgvat}}) {
        const Escrita &a = bases[0].*escrita, &b = bases[1].*escrita;
        const bool mesmo = a.gerado && b.gerado &&
                           conteudo((pasta / bases[0].nome).string() + arquivo) ==
                               conteudo((pasta / bases[1].nome).string() + arquivo);
        iguais = iguais && mesmo;
        std::printf(
            "  %-8s alone %6.2f s, in its year %6.2f s, in its year / alone: %.2f (goal: at "
            "most 1.15); files %s\n",
            nome, a.segundos, b.segundos, b.segundos / std::max(a.segundos, 1e-9),
            mesmo ? "identical" : "DIFFER");
    }
    for (Base &b : bases)
        s.closeHandle(b.h);
    return iguais ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const auto [documentos, ano] = leOpcoesMes(argc, argv, 10000);
    if (documentos < 1) {
        std::fprintf(stderr, "usage: declaracoes_bench [--documents N] [--year]\n");
        return 2;
    }
    const std::filesystem::path pasta =
        std::filesystem::temp_directory_path() / ("declaracoes_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(pasta);
    ui::ScopedResponder responder([](const ui::DialogRequest &r) {
        if (r.type == ui::DialogRequest::Type::Form)
            return ui::ModalResult::Cancel;
        return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::No : ui::ModalResult::Ok;
    });
    framework::AbridorArquivo::setResponder([](const QUrl &) { return true; });
    int saida = 0;
    if (ano) {
        saida = doAno(documentos, pasta);
    } else {
        auto &s = db::Session::defaultSession();
        const db::Handle h = s.openHandle(
            {"SERVER NAME=" + (pasta / "erp.db").string(), "USER NAME=KORVA", "CREATE=1"});
        const long idApuracao = prepara(s.connection(h), documentos, false);
        db::Database database;
        database.setDatabaseName("Data_Base");
        database.setHandle(h);
        const std::string arquivoSintegra = (pasta / "sintegra.txt").string();
        const std::string arquivoPgvat = (pasta / "pgvat.txt").string();
        const Escrita e = sintegra(arquivoSintegra), p = pgvat(idApuracao, arquivoPgvat);
        std::printf("%d documents:\n", documentos);
        std::printf("  Sintegra %8.2f s, %7ld lines%s\n", e.segundos, linhas(arquivoSintegra),
                    e.gerado ? "" : " FAILED");
        std::printf("  PGVAT    %8.2f s, %7ld lines%s\n", p.segundos, linhas(arquivoPgvat),
                    p.gerado ? "" : " FAILED");
        std::printf("  PGVAT / Sintegra: %.2f (goal: at most 3)\n",
                    p.segundos / std::max(e.segundos, 1e-9));
        database.setHandle(0);
        s.closeHandle(h);
        saida = e.gerado && p.gerado ? 0 : 1;
    }
    framework::AbridorArquivo::setResponder({});
    std::error_code e;
    std::filesystem::remove_all(pasta, e);
    return saida;
}

// The PGVAT writer against the Sintegra writer on the same generated month (of 2,000, 10,000
// and 20,000 documents, or of --documents N alone): both run through their forms as a user
// runs them, in one database, each file written to a temporary folder. Prints each writer's
// time and lines and PGVAT's time as a ratio of Sintegra's (goal: at most 3, and the same at
// every size: PGVAT grows as Sintegra does). With --year, March alone and
// March inside a year of months as large, each writer three times in each database by turns:
// the ratio of each writer's best times and whether its two files are the same. Every file is
// held to the suite's sum checks (tests/declarations/soma_arquivos.h): "add up", or the faults.
//
//   declaracoes_bench [--documents N] [--year]
#include "../tests/declarations/soma_arquivos.h"
#include "opcoes_mes.h"

#include "common/texto_arquivo.h"

#include "declarations/exportacao_dief.h"
#include "declarations/exportacao_dime.h"
#include "declarations/exportacao_dma.h"
#include "declarations/exportacao_nova_gia.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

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

// A database of `documentos` documents in March 2024 of a company of `estado`, with its
// assessment and the developer Sintegra names; with `doAno` the other eleven months of the year
// after March, each as large, so March's rows are the same in both. Returns the assessment's id.
long prepara(db::Connection &c, int documentos, bool doAno, const std::string &estado = "MS") {
    erpdb::GeneratorOptions g;
    g.documents = documentos;
    g.companyCode = kEmpresa;
    g.state = estado;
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

const db::DateTime kInicio = db::dates::encode(2024, 3, 1), kFim = db::dates::encode(2024, 3, 31);

Escrita mede(const std::function<bool()> &escreve) {
    Escrita e;
    e.segundos = cronometra([&] { e.gerado = escreve(); });
    return e;
}

// March of 2024 written by each form into `arquivo`, run as its page runs it.
Escrita sintegra(long, const std::string &arquivo) {
    return mede([&] {
        declaracoes::TF_ExportacaoSintegra f(nullptr);
        f.v_empresa = kEmpresa;
        f.v_data_inicial = kInicio;
        f.v_data_final = kFim;
        f.v_arquivo = arquivo;
        f.v_uf_empresa = "MS";
        f.showModeless();
        f.CheckBox1->setChecked(true); // records 54 and 75
        ui::guarded([&] { f.B_Visualiza->click(); });
        return f.ArquivoGerado();
    });
}

Escrita pgvat(long idApuracao, const std::string &arquivo) {
    return mede([&] {
        declaracoes::TF_ExportacaoPGVAT f(nullptr, kEmpresa, static_cast<int>(idApuracao), kInicio,
                                          kFim, arquivo);
        ui::guarded([&] { f.B_Imprime->click(); });
        return f.ArquivoGerado();
    });
}

// The GIA of the company's layout; of MS and MT shown and printed, any other state's written
// directly.
Escrita gia(long idApuracao, const std::string &arquivo, bool mostrada) {
    return mede([&] {
        db::Query versao;
        versao.setSql("SELECT VERSAO_PREF FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = " +
                      std::to_string(kEmpresa));
        versao.open();
        std::unique_ptr<declaracoes::TF_ExportacaoNovaGIA> f =
            declaracoes::CriaExportacaoNovaGIA(nullptr, versao.field(0).asString());
        if (auto *f0210 = dynamic_cast<declaracoes::TF_ExportacaoNovaGIA0210 *>(f.get()))
            f0210->v_id_apuracao = static_cast<int>(idApuracao);
        f->v_empresa = kEmpresa;
        f->v_data_inicial = kInicio;
        f->v_data_final = kFim;
        f->v_arquivo = arquivo;
        if (mostrada) {
            f->showModeless();
            ui::guarded([&] { f->B_Imprime->click(); });
        } else {
            ui::guarded([&] { f->B_VisualizaClick(); });
        }
        return f->ArquivoGerado();
    });
}

Escrita dime(long idApuracao, const std::string &arquivo) {
    return mede([&] {
        declaracoes::TF_ExportacaoDIME f(nullptr, kEmpresa, static_cast<int>(idApuracao), kInicio,
                                         kFim, arquivo);
        ui::guarded([&] { f.B_Visualiza->click(); });
        return f.ArquivoGerado();
    });
}

Escrita dma(long idApuracao, const std::string &arquivo) {
    return mede([&] {
        declaracoes::TF_ExportacaoDMA f(nullptr, kEmpresa, static_cast<int>(idApuracao), kInicio,
                                        kFim, arquivo);
        ui::guarded([&] { f.GerarArquivo(); });
        return f.ArquivoGerado();
    });
}

// Over the list's row of the assessment, as the detail form opens it; the accountant typed.
Escrita dief(long idApuracao, const std::string &arquivo) {
    return mede([&] {
        db::Query lista;
        lista.setSql("SELECT A.ID_APURACAO_ICMS, A.CODIGO_EMPRESA, A.MES, A.DATA_INICIAL, "
                     "A.DATA_FINAL, A.USUARIO_GERACAO_DIEF, A.DATA_GERACAO_DIEF, 'DIEF2024' "
                     "VERSAO_DIEF FROM KORVA_FIS.APURACAO_ICMS A WHERE ID_APURACAO_ICMS = :id");
        lista.paramByName("id").setValue(db::Value(static_cast<long long>(idApuracao)));
        lista.setCachedUpdates(true);
        lista.open();
        db::DataSource fonte(&lista);
        declaracoes::TF_ExportacaoDIEF f(
            nullptr, {&lista, &fonte, lista.fieldByName("CODIGO_EMPRESA").value(), arquivo});
        f.showModeless();
        db::Query &q = f.Q_Dief;
        if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert)
            q.edit();
        q.fieldByName("NOME_CONTADOR_DIEF").setAsString("Raimundo Nonato Cardoso");
        ui::guarded([&] { f.B_Visualiza->click(); });
        return f.ArquivoGerado();
    });
}

struct Escritor {
    const char *nome, *estado;
    std::function<Escrita(long idApuracao, const std::string &arquivo)> escreve;
    // The sum checks of its layout (tests/declarations/soma_arquivos.h), on the file's lines.
    std::function<soma::Faltas(const std::vector<std::string> &)> confere;
    // The first bytes of the file that carry the time of writing (SP's record 01).
    size_t momento = 0;
};

const std::vector<Escritor> &escritores() {
    static const std::vector<Escritor> todos = {
        {"Sintegra", "MS", sintegra, soma::Sintegra},
        {"PGVAT", "MS", pgvat, soma::Pgvat},
        {"GIA MS", "MS", [](long id, const std::string &a) { return gia(id, a, true); },
         [](const std::vector<std::string> &l) { return soma::GiaMS(l); }},
        {"GIA MT", "MT", [](long id, const std::string &a) { return gia(id, a, true); },
         [](const std::vector<std::string> &l) { return soma::GiaMT(l); }},
        {"GIA SP", "SP", [](long id, const std::string &a) { return gia(id, a, false); },
         soma::GiaSP, 18},
        {"DIME", "SC", dime, [](const std::vector<std::string> &l) { return soma::Dime(l); }},
        {"DMA", "BA", dma, [](const std::vector<std::string> &l) { return soma::Dma(l); }},
        {"DIEF", "PA", dief, [](const std::vector<std::string> &l) { return soma::Dief(l); }},
    };
    return todos;
}

// "add up", or how many faults the sum checks found in the file and the first of them.
std::string somas(const Escritor &e, const std::string &arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> linhas;
    size_t p = 0;
    for (size_t q; (q = bytes.find("\r\n", p)) != std::string::npos; p = q + 2)
        linhas.push_back(common::Windows1252ParaUtf8(bytes.substr(p, q - p)));
    if (p < bytes.size())
        linhas.push_back(common::Windows1252ParaUtf8(bytes.substr(p)));
    const soma::Faltas f = e.confere(linhas);
    return f.empty() ? "add up" : std::to_string(f.size()) + " sum faults, the first: " + f[0];
}

std::vector<std::string> linhasDe(const std::string &arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// "identical", or which lines of the two files differ; the first `momento` bytes, the time of
// writing, are not compared.
std::string compara(const std::string &a, const std::string &b, size_t momento) {
    auto la = linhasDe(a), lb = linhasDe(b);
    if (!la.empty() && !lb.empty()) {
        la[0].erase(0, std::min(momento, la[0].size()));
        lb[0].erase(0, std::min(momento, lb[0].size()));
    }
    size_t diferentes = 0, primeira = 0;
    for (size_t i = 0; i < std::max(la.size(), lb.size()); ++i)
        if (i >= la.size() || i >= lb.size() || la[i] != lb[i])
            if (diferentes++ == 0)
                primeira = i + 1;
    if (diferentes == 0)
        return "identical";
    return "DIFFER in " + std::to_string(diferentes) + " of " + std::to_string(la.size()) +
           " lines (first: line " + std::to_string(primeira) + ")";
}

// March alone and inside its year, for the writers of one state: each writer's best of three
// runs in each database, taken by turns so that a busy moment of the machine falls on both
// alike.
bool doAno(int documentos, const std::filesystem::path &pasta, const std::string &estado) {
    auto &s = db::Session::defaultSession();
    std::vector<const Escritor *> doEstado;
    for (const Escritor &e : escritores())
        if (estado == e.estado)
            doEstado.push_back(&e);
    struct Base {
        const char *nome = nullptr;
        db::Handle h = 0;
        long idApuracao = 0;
        std::vector<Escrita> melhores;
    } bases[2];
    bases[0].nome = "alone";
    bases[1].nome = "in its year";
    for (Base &b : bases) {
        const bool doAno = &b != &bases[0];
        const std::string banco = (pasta / (estado + (doAno ? "_ano.db" : "_mes.db"))).string();
        b.h = s.openHandle({"SERVER NAME=" + banco, "USER NAME=KORVA", "CREATE=1"});
        b.idApuracao = prepara(s.connection(b.h), documentos, doAno, estado);
        b.melhores.resize(doEstado.size());
    }
    auto arquivo = [&](const Base &b, const Escritor &e) {
        return (pasta / (std::string(b.nome) + "." + e.nome + ".txt")).string();
    };
    db::Database database;
    database.setDatabaseName("Data_Base");
    for (int volta = 0; volta < 3; ++volta)
        for (Base &b : bases) {
            database.setHandle(b.h);
            for (size_t i = 0; i < doEstado.size(); ++i) {
                const Escrita nova = doEstado[i]->escreve(b.idApuracao, arquivo(b, *doEstado[i]));
                Escrita &guardada = b.melhores[i];
                if (volta == 0 || (nova.gerado && nova.segundos < guardada.segundos))
                    guardada = nova;
                guardada.gerado = guardada.gerado && nova.gerado;
            }
        }
    database.setHandle(0);
    bool iguais = true;
    for (size_t i = 0; i < doEstado.size(); ++i) {
        const Escrita &a = bases[0].melhores[i], &b = bases[1].melhores[i];
        const std::string comparacao =
            a.gerado && b.gerado ? compara(arquivo(bases[0], *doEstado[i]),
                                           arquivo(bases[1], *doEstado[i]), doEstado[i]->momento)
                                 : "NOT WRITTEN";
        const std::string soma =
            a.gerado && b.gerado ? somas(*doEstado[i], arquivo(bases[1], *doEstado[i])) : "";
        iguais = iguais && comparacao == "identical" && (soma.empty() || soma == "add up");
        std::printf(
            "  %-8s alone %6.2f s, in its year %6.2f s, in its year / alone: %.2f (goal: at "
            "most 1.15); files %s%s%s\n",
            doEstado[i]->nome, a.segundos, b.segundos, b.segundos / std::max(a.segundos, 1e-9),
            comparacao.c_str(), soma.empty() ? "" : ", ", soma.c_str());
        std::fflush(stdout);
    }
    for (Base &b : bases)
        s.closeHandle(b.h);
    return iguais;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const auto [documentos, ano] = leOpcoesMes(argc, argv, 10000, 1, "declaracoes_bench");
    const std::filesystem::path pasta =
        std::filesystem::temp_directory_path() / ("declaracoes_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(pasta);
    ui::ScopedResponder responder([](const ui::DialogRequest &r) {
        if (r.type == ui::DialogRequest::Type::Form)
            return ui::ModalResult::Cancel;
        if (r.kind == ui::MessageKind::Error || r.kind == ui::MessageKind::Warning)
            std::fprintf(stderr, "%s: %s\n", r.title.c_str(), r.text.c_str());
        return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::No : ui::ModalResult::Ok;
    });
    framework::AbridorArquivo::setResponder([](const QUrl &) { return true; });
    int saida = 0;
    if (ano) {
        std::printf("March of %d documents:\n", documentos);
        std::vector<std::string> estados;
        for (const Escritor &e : escritores())
            if (std::find(estados.begin(), estados.end(), e.estado) == estados.end())
                estados.push_back(e.estado);
        for (const std::string &estado : estados)
            if (!doAno(documentos, pasta, estado))
                saida = 1;
    } else {
        // Without --documents, the sizes whose ratios show whether PGVAT grows as Sintegra does.
        bool tamanhoDado = false;
        for (int i = 1; i < argc; ++i)
            tamanhoDado = tamanhoDado || std::strcmp(argv[i], "--documents") == 0;
        const std::vector<int> tamanhos =
            tamanhoDado ? std::vector<int>{documentos} : std::vector<int>{2000, 10000, 20000};
        auto &s = db::Session::defaultSession();
        for (int tamanho : tamanhos) {
            const std::filesystem::path banco = pasta / ("erp_" + std::to_string(tamanho) + ".db");
            const db::Handle h =
                s.openHandle({"SERVER NAME=" + banco.string(), "USER NAME=KORVA", "CREATE=1"});
            const long idApuracao = prepara(s.connection(h), tamanho, false);
            db::Database database;
            database.setDatabaseName("Data_Base");
            database.setHandle(h);
            const std::string arquivoSintegra = (pasta / "sintegra.txt").string();
            const std::string arquivoPgvat = (pasta / "pgvat.txt").string();
            const Escrita e = sintegra(idApuracao, arquivoSintegra),
                          p = pgvat(idApuracao, arquivoPgvat);
            const std::string somaSintegra =
                                  e.gerado ? somas(escritores()[0], arquivoSintegra) : "",
                              somaPgvat = p.gerado ? somas(escritores()[1], arquivoPgvat) : "";
            std::printf("%d documents:\n", tamanho);
            std::printf("  Sintegra %8.2f s, %7ld lines%s; %s\n", e.segundos,
                        linhas(arquivoSintegra), e.gerado ? "" : " FAILED", somaSintegra.c_str());
            std::printf("  PGVAT    %8.2f s, %7ld lines%s; %s\n", p.segundos, linhas(arquivoPgvat),
                        p.gerado ? "" : " FAILED", somaPgvat.c_str());
            std::printf("  PGVAT / Sintegra: %.2f (goal: at most 3, the same at every size)\n",
                        p.segundos / std::max(e.segundos, 1e-9));
            std::fflush(stdout);
            database.setHandle(0);
            s.closeHandle(h);
            if (!e.gerado || !p.gerado || somaSintegra != "add up" || somaPgvat != "add up")
                saida = 1;
        }
    }
    framework::AbridorArquivo::setResponder({});
    std::error_code e;
    std::filesystem::remove_all(pasta, e);
    return saida;
}

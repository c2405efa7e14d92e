// A generated month of a company of MS: its Sintegra and PGVAT files add up and link their
// records; of SP and BA, their GIA and DMA add up.
#include "assessment/fixture_apuracao.h"
#include "fixture_declaracoes.h"
#include "soma_arquivos.h"

#include "assessment/apuracao_detalhe.h"
#include "declarations/exportacao_dma.h"
#include "declarations/exportacao_nova_gia.h"
#include "declarations/exportacao_pgvat.h"
#include "declarations/exportacao_sintegra.h"
#include "erpdb/generator.h"
#include "framework/exporta_relatorio.h"
#include "textos_digitados.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using teste_declaracoes::LeBytes;
using teste_declaracoes::Linhas;

class MesGerado : public teste_declaracoes::DeclaracaoFixture {
protected:
    void SetUp() override {
        DeclaracaoFixture::SetUp();
        erpdb::GeneratorOptions g;
        g.documents = 300;
        g.bookCategories = true;
        g.everyCase = true;
        erpdb::generateMonth(conn(), g);
        idApuracao = apuracaoGerada();
        // An MS file names the program's developer (record 88-SF).
        builder().insert("KORVA.CONFIG_KORVA",
                         {{"ID_CONFIG", 1},
                          {"SINTEGRA_DESENVOLVEDOR_NOME", "Teste"},
                          {"SINTEGRA_DESENVOLVEDOR_CNPJ", "11444777000161"},
                          {"SINTEGRA_DESENVOLVEDOR_CPF", "52998224725"},
                          {"SINTEGRA_DESENVOLVEDOR_FONE", "67933214400"},
                          {"SINTEGRA_DESENVOLVEDOR_EMAIL", "teste@example.com"}});
        framework::AbridorArquivo::setResponder([](const QUrl &) { return true; });
    }
    void TearDown() override {
        framework::AbridorArquivo::setResponder({});
        DeclaracaoFixture::TearDown();
    }
    // Runs the Sintegra writer of March, records 54 and 75 included, to `caminho`.
    bool sintegra(const std::string &caminho) {
        declaracoes::TF_ExportacaoSintegra f(nullptr);
        f.v_empresa = 1;
        f.v_data_inicial = inicio;
        f.v_data_final = fim;
        f.v_arquivo = caminho;
        f.v_uf_empresa = "MS";
        f.showModeless();
        f.CheckBox1->setChecked(true);
        ui::guarded([&] { f.B_Visualiza->click(); });
        return f.ArquivoGerado();
    }
    // Runs the PGVAT writer of March to `caminho`.
    bool pgvat(const std::string &caminho) {
        declaracoes::TF_ExportacaoPGVAT f(nullptr, 1, static_cast<int>(idApuracao), inicio, fim,
                                          caminho);
        ui::guarded([&] { f.B_Imprime->click(); });
        return f.ArquivoGerado();
    }
    long idApuracao = 0;
    const db::DateTime inicio = db::dates::encode(2024, 3, 1);
    const db::DateTime fim = db::dates::encode(2024, 3, 31);
};

// A writer killed in the middle of the month leaves the file before it as it was; the next run
// writes the whole file and removes what the killed one left beside it.
TEST_F(MesGerado, aRunKilledMidwayLeavesNothingOnceTheNextRunEnds) {
    namespace fs = std::filesystem;
    const std::string caminho = arquivo("sintegra.txt"), referencia = arquivo("referencia.txt");
    ASSERT_TRUE(sintegra(referencia)) << ::testing::PrintToString(mensagens);
    const std::string inteiro = LeBytes(referencia);
    fs::copy_file(referencia, caminho);
    // The run in a child process of its own, killed once part of its file is written.
    const pid_t filho = ::fork();
    if (filho == 0) {
        sintegra(caminho);
        ::_exit(0);
    }
    const std::string resto = caminho + ".~" + std::to_string(filho) + ".tmp";
    bool morto = false, terminou = false;
    for (int i = 0; i < 30000 && !morto && !terminou; ++i) {
        std::error_code e;
        if (fs::file_size(resto, e) >= inteiro.size() / 4 && !e) {
            morto = ::kill(filho, SIGKILL) == 0;
        } else {
            terminou = ::waitpid(filho, nullptr, WNOHANG) == filho;
            ::usleep(200);
        }
    }
    if (!terminou)
        ::waitpid(filho, nullptr, 0);
    ASSERT_TRUE(morto) << "the run ended before it could be killed";
    EXPECT_TRUE(fs::exists(resto));
    EXPECT_TRUE(LeBytes(caminho) == inteiro) << "the file before the killed run changed";

    ASSERT_TRUE(sintegra(caminho)) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(arquivosNaPasta(), (std::vector<std::string>{"referencia.txt", "sintegra.txt"}));
    EXPECT_TRUE(LeBytes(caminho) == inteiro) << "the file is not whole";
}

TEST_F(MesGerado, sintegraAddsUpAndLinksItsRecords) {
    const std::string caminho = arquivo("sintegra.txt");
    const bool gerado = sintegra(caminho);
    teste_declaracoes::GuardaArtefato(caminho, "mes_gerado_");
    ASSERT_TRUE(gerado) << ::testing::PrintToString(mensagens);
    const auto l = Linhas(LeBytes(caminho));
    EXPECT_GT(l.size(), 300u);
    EXPECT_EQ(soma::Sintegra(l), soma::Faltas{});
}

TEST_F(MesGerado, pgvatCountsEveryBlock) {
    const std::string caminho = arquivo("pgvat.txt");
    ASSERT_TRUE(pgvat(caminho)) << ::testing::PrintToString(mensagens);
    const auto l = Linhas(LeBytes(caminho));
    EXPECT_GT(l.size(), 300u);
    EXPECT_EQ(soma::Pgvat(l), soma::Faltas{});
}

// Names, addresses and descriptions typed with "|", line breaks and tabs (textos_digitados.h):
// Sintegra keeps every line whole and of its width, PGVAT of its fields, the texts' breaks
// blanks.
TEST_F(MesGerado, sintegraAndPgvatKeepTheirLinesWithTypedTexts) {
    const std::string antesSintegra = arquivo("antes-sintegra.txt"),
                      antesPgvat = arquivo("antes-pgvat.txt");
    ASSERT_TRUE(sintegra(antesSintegra)) << ::testing::PrintToString(mensagens);
    ASSERT_TRUE(pgvat(antesPgvat)) << ::testing::PrintToString(mensagens);
    textos_digitados::Digita(conn());
    const std::string caminhoSintegra = arquivo("sintegra.txt"),
                      caminhoPgvat = arquivo("pgvat.txt");
    ASSERT_TRUE(sintegra(caminhoSintegra)) << ::testing::PrintToString(mensagens);
    ASSERT_TRUE(pgvat(caminhoPgvat)) << ::testing::PrintToString(mensagens);
    teste_declaracoes::GuardaArtefato(caminhoSintegra, "textos_digitados_sintegra_");
    teste_declaracoes::GuardaArtefato(caminhoPgvat, "textos_digitados_pgvat_");
    textos_digitados::ConfereForma(LeBytes(antesSintegra), LeBytes(caminhoSintegra), 0, true,
                                   "Distrito |Indus");
    textos_digitados::ConfereForma(LeBytes(antesPgvat), LeBytes(caminhoPgvat), '|', false,
                                   "|Rua A  Fundos|");
}

// A generated month of every case (a second company code of the CNPJ, an ST sale, voided
// numbers) of a company of another state: its state's file adds up by the layout's rules.
class MesGeradoDoEstado : public teste_declaracoes::DeclaracaoFixture {
protected:
    void gera(const std::string &uf) {
        erpdb::GeneratorOptions g;
        g.documents = 300;
        g.state = uf;
        g.everyCase = true;
        erpdb::generateMonth(conn(), g);
        idApuracao = apuracaoGerada();
    }
    // The GIA form of a typed version for March 2024, writing to `caminho`.
    std::unique_ptr<declaracoes::TF_ExportacaoNovaGIA> giaDeMarco(const std::string &versao,
                                                                  const std::string &caminho) {
        std::unique_ptr<declaracoes::TF_ExportacaoNovaGIA> f =
            declaracoes::CriaExportacaoNovaGIA(nullptr, versao);
        if (auto *f0210 = dynamic_cast<declaracoes::TF_ExportacaoNovaGIA0210 *>(f.get()))
            f0210->v_id_apuracao = static_cast<int>(idApuracao);
        f->v_empresa = 1;
        f->v_data_inicial = db::dates::encode(2024, 3, 1);
        f->v_data_final = db::dates::encode(2024, 3, 31);
        f->v_arquivo = caminho;
        return f;
    }
    long idApuracao = 0;
};

// SP's GIA in both layouts: record 10 against its 14 lines, 20 against its refunds, the check
// digits of every number; the month's accounting value, base, tax and exempt amounts the same
// in both (the cold store's notes, of the same CNPJ, in each).
TEST_F(MesGeradoDoEstado, giaOfSaoPauloAddsUpInBothLayouts) {
    gera("SP");
    std::map<bool, std::vector<long long>> totais;
    for (const bool v0210 : {true, false}) {
        SCOPED_TRACE(v0210 ? "0210" : "0208");
        executa(std::string("UPDATE KORVA_FIS.EMPRESA SET VERSAO_PREF = '") +
                (v0210 ? "0210" : "0208") + "' WHERE CODIGO_EMPRESA = 1");
        const std::string caminho = arquivo(v0210 ? "gia0210.txt" : "gia0208.txt");
        const auto f = giaDeMarco(v0210 ? "0210" : "0208", caminho);
        ui::guarded([&] { f->B_VisualizaClick(); });
        teste_declaracoes::GuardaArtefato(caminho, v0210 ? "mes_gerado_0210_" : "mes_gerado_0208_");
        ASSERT_TRUE(f->ArquivoGerado()) << ::testing::PrintToString(mensagens);
        const auto l = Linhas(LeBytes(caminho));
        // The month's CFOPs: record 10 per CFOP, 14 per CFOP and state.
        auto registros = [&](const std::string &cr) {
            return std::count_if(l.begin(), l.end(),
                                 [&](const std::string &x) { return x.rfind(cr, 0) == 0; });
        };
        EXPECT_EQ(registros("10"), 9);
        EXPECT_EQ(registros("14"), 20);
        EXPECT_EQ(soma::GiaSP(l), soma::Faltas{});
        std::vector<long long> &t = totais[v0210];
        t.assign(4, 0);
        soma::Faltas faltas;
        for (const std::string &x : l)
            if (x.rfind("10", 0) == 0) {
                const auto v = soma::detalhe::Valores(x, 8, 15, 4, faltas);
                for (size_t i = 0; i < 4; ++i)
                    t[i] += v[i];
            }
        EXPECT_EQ(faltas, soma::Faltas{});
    }
    EXPECT_EQ(totais[false], totais[true]);
}

// MS's GIA under each spelling of either version: the same record 01 lines, those of the CNPJ
// group (the cold store's notes among them).
TEST_F(MesGeradoDoEstado, giaOfMatoGrossoDoSulIsTheMonthsUnderEveryVersion) {
    gera("MS");
    builder().addUser("TESTE", false, false, false, {1});
    std::map<std::string, std::vector<std::string>> porVersao;
    for (const char *versao : {"0210", "02.10", "0208", "02.08"}) {
        SCOPED_TRACE(versao);
        executa(std::string("UPDATE KORVA_FIS.EMPRESA SET VERSAO_PREF = '") + versao +
                "' WHERE CODIGO_EMPRESA = 1");
        const std::string caminho = arquivo("giams.txt");
        const auto f = giaDeMarco(versao, caminho);
        f->showModeless();
        ui::guarded([&] { f->B_Imprime->click(); });
        teste_declaracoes::GuardaArtefato(caminho, "mes_gerado_ms_" + std::string(versao) + "_");
        ASSERT_TRUE(f->ArquivoGerado()) << ::testing::PrintToString(mensagens);
        for (const std::string &x : Linhas(LeBytes(caminho)))
            if (x.size() > 20 && x.substr(18, 2) == "01")
                porVersao[versao].push_back(x);
    }
    EXPECT_GT(porVersao["0210"].size(), 5u);
    EXPECT_EQ(porVersao["02.10"], porVersao["0210"]);
    EXPECT_EQ(porVersao["0208"], porVersao["0210"]);
    EXPECT_EQ(porVersao["02.08"], porVersao["0210"]);
}

// BA's DMA of the generated month computed and closed on the detail form, as a user writes it:
// record 15's balance with the deduction, the sums of its groups, both records the assessment's
// (the month's typed entries in its other debits and credits).
class DmaDoMesGerado : public ApuracaoFixture {};

TEST_F(DmaDoMesGerado, dmaOfBahiaAddsUpToTheAssessmentComputedAndClosed) {
    erpdb::GeneratorOptions g;
    g.documents = 300;
    g.state = "BA";
    g.everyCase = true;
    erpdb::generateMonth(conn(), g);
    const long id = static_cast<long>(
        scalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1 AND "
               "ANO = 2024 AND MES = 3")
            .toInteger());
    // The payment data the user gives the month before closing it.
    erpdb::Builder b(conn());
    for (const auto &[idObrigacao, codigo, descricao] :
         {std::tuple{1, "000", "ICMS a recolher (operações próprias)"},
          std::tuple{2, "003", "Antecipação do diferencial de alíquotas do ICMS"},
          std::tuple{3, "006",
                     "ICMS resultante da alíquota adicional dos itens incluídos no "
                     "Fundo de Combate à Pobreza"}})
        b.insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS", {{"ID_TABELA_OBRIGACAO_ICMS", idObrigacao},
                                                     {"CODIGO_OBRIGACAO", codigo},
                                                     {"DESCRICAO", descricao}});
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET ID_TABELA_OBRIGACAO_ICMS = 1, "
                   "CODIGO_RECEITA_EFD = '0759' WHERE ID_APURACAO_ICMS = :id",
                   {{"id", static_cast<double>(id), db::DataType::Float}});
    respostaDialogo = respondeFechamento;
    abreDetalhe(1, id, [&](apuracao::TF_ApuracaoIcmsIPIDetalhe &d) { calculaEFecha(d, id); });
    const std::string caminho =
        ::testing::TempDir() + "dma_mes_gerado_" + std::to_string(getpid()) + ".txt";
    declaracoes::TF_ExportacaoDMA f(nullptr, 1, static_cast<int>(id), db::dates::encode(2024, 3, 1),
                                    db::dates::encode(2024, 3, 31), caminho);
    ui::guarded([&] { f.GerarArquivo(); });
    teste_declaracoes::GuardaArtefato(caminho, "mes_gerado_");
    ASSERT_TRUE(f.ArquivoGerado()) << ::testing::PrintToString(mensagens);
    const auto a = soma::LeApuracao(id);
    EXPECT_EQ(soma::Dma(Linhas(LeBytes(caminho)), &a), soma::Faltas{});
    EXPECT_GT(a.recolher, 0) << ::testing::PrintToString(mensagens);
    std::remove(caminho.c_str());
}

} // namespace

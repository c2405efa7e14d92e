// An entry of 1.000,00 of an extra-assessment fund in the closed month of each state's demo
// company: every state file leaves it out of its debits, adds up and equals the assessment.
#include "fixture_declaracoes.h"
#include "soma_arquivos.h"

#include "declarations/exportacao_dief.h"
#include "declarations/exportacao_dime.h"
#include "declarations/exportacao_dma.h"
#include "declarations/exportacao_nova_gia.h"
#include "erpdb/demo.h"
#include "platform/db/numtext.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using teste_declaracoes::LeBytes;
using teste_declaracoes::Linhas;

struct Caso {
    const char *nome;
    int empresa, ano, mes;
    // Writes the file of the company's month at `caminho`.
    void (*gera)(int empresa, long apuracao, db::DateTime inicio, db::DateTime fim,
                 const std::string &caminho);
    soma::Faltas (*confere)(const std::vector<std::string> &, const soma::Apuracao *);
};

void PrintTo(const Caso &c, std::ostream *os) {
    *os << c.nome;
}

void GeraGia(int empresa, long apuracao, db::DateTime inicio, db::DateTime fim,
             const std::string &caminho) {
    std::unique_ptr<declaracoes::TF_ExportacaoNovaGIA> f;
    if (empresa == 5) { // layout "0210", as the company's VERSAO_PREF
        auto g = std::make_unique<declaracoes::TF_ExportacaoNovaGIA0210>(nullptr);
        g->v_id_apuracao = static_cast<int>(apuracao);
        f = std::move(g);
    } else {
        f = std::make_unique<declaracoes::TF_ExportacaoNovaGIA>(nullptr);
    }
    f->v_empresa = empresa;
    f->v_data_inicial = inicio;
    f->v_data_final = fim;
    f->v_arquivo = caminho;
    f->showModeless();
    ui::guarded([&] { f->B_Imprime->click(); });
}

void GeraDma(int empresa, long apuracao, db::DateTime inicio, db::DateTime fim,
             const std::string &caminho) {
    declaracoes::TF_ExportacaoDMA f(nullptr, empresa, static_cast<int>(apuracao), inicio, fim,
                                    caminho);
    ui::guarded([&] { f.GerarArquivo(); });
}

void GeraDime(int empresa, long apuracao, db::DateTime inicio, db::DateTime fim,
              const std::string &caminho) {
    declaracoes::TF_ExportacaoDIME f(nullptr, empresa, static_cast<int>(apuracao), inicio, fim,
                                     caminho);
    ui::guarded([&] { f.B_Visualiza->click(); });
}

void GeraDief(int, long apuracao, db::DateTime, db::DateTime, const std::string &caminho) {
    db::Query origem;
    origem.setSql("SELECT A.ID_APURACAO_ICMS, A.CODIGO_EMPRESA, A.MES, A.DATA_INICIAL, "
                  "A.DATA_FINAL, A.USUARIO_GERACAO_DIEF, A.DATA_GERACAO_DIEF, 'DIEF2024' "
                  "VERSAO_DIEF FROM KORVA_FIS.APURACAO_ICMS A WHERE ID_APURACAO_ICMS = :id");
    origem.paramByName("id").setValue(db::Value(static_cast<long long>(apuracao)));
    origem.setCachedUpdates(true);
    origem.open();
    db::DataSource fonte(&origem);
    declaracoes::TF_ExportacaoDIEF f(
        nullptr, declaracoes::OrigemDief{&origem, &fonte,
                                         origem.fieldByName("CODIGO_EMPRESA").value(), caminho});
    f.showModeless();
    db::Query &q = f.Q_Dief;
    if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert)
        q.edit();
    if (q.fieldByName("NOME_CONTADOR_DIEF").asString().empty())
        q.fieldByName("NOME_CONTADOR_DIEF").setAsString("Raimundo Nonato Cardoso");
    ui::guarded([&] { f.B_Visualiza->click(); });
}

// The company's own assessment of the case's month.
class ApuracaoDoCaso : public teste_declaracoes::DeclaracaoFixture {
protected:
    long apuracao(const Caso &c) {
        return escalar(
                   "SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = " +
                   std::to_string(c.empresa) + " AND ANO = " + std::to_string(c.ano) +
                   " AND MES = " + std::to_string(c.mes) + " AND TIPO = 'P'")
            .toInteger();
    }
};

class FundoExtraApuracao : public ApuracaoDoCaso, public ::testing::WithParamInterface<Caso> {};

TEST_P(FundoExtraApuracao, fileAddsUpAndEqualsTheAssessment) {
    const Caso &c = GetParam();
    erpdb::buildDemoDatabase(conn());
    builder().addUser("TESTE", false, false, false, {c.empresa}); // sees the company's state
    const long id = apuracao(c);
    ASSERT_GT(id, 0);
    const soma::Apuracao antes = soma::LeApuracao(id);
    erpdb::HistoryData h;
    h.description = "Fundo extra-apuração";
    h.type = "D";
    h.extraAssessment = true;
    h.subitem = "1.80";
    h.adjustmentCode = "XX059999";
    builder().addAdjustment(id, builder().addHistory(h), 1000.00);
    const soma::Apuracao a = soma::LeApuracao(id);
    ASSERT_EQ(a.totalDebito, antes.totalDebito);

    versaoGia(c.empresa, c.empresa == 5);
    const std::string caminho = arquivo(std::string(c.nome) + ".txt");
    const auto inicio = db::dates::encode(c.ano, c.mes, 1);
    const auto fim = db::dates::encode(c.ano, c.mes, db::dates::daysInMonth(c.ano, c.mes));
    c.gera(c.empresa, id, inicio, fim, caminho);
    teste_declaracoes::GuardaArtefato(caminho, "fundo_extra_");
    ASSERT_TRUE(std::filesystem::exists(caminho)) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(c.confere(Linhas(LeBytes(caminho)), &a), soma::Faltas{});
}

const Caso kCasos[] = {
    {"GIA_MS", 1, 2024, 2, GeraGia, soma::GiaMS}, {"GIA_MT", 5, 2024, 3, GeraGia, soma::GiaMT},
    {"DMA", 6, 2024, 3, GeraDma, soma::Dma},      {"DIME", 7, 2024, 3, GeraDime, soma::Dime},
    {"DIEF", 8, 2024, 2, GeraDief, soma::Dief},
};

INSTANTIATE_TEST_SUITE_P(Estados, FundoExtraApuracao, ::testing::ValuesIn(kCasos),
                         [](const auto &i) { return std::string(i.param.nome); });

// A credit month of 100,00 with a deduction of 50,00 (the assessment carries 150,00): each state's
// file declares the deduction where its layout has a field for it (DMA's record 15, DIEF's 88-20,
// whose subtotal is the debit balance less it) and nowhere else (MT's assessment block has no
// field, so its other credits stay the credit entries), and its credit balance is its credits less
// its debits: 100,00.
struct CasoDeducao {
    Caso caso;
    std::vector<std::string> balanco; // the lines that declare the balance
};

void PrintTo(const CasoDeducao &c, std::ostream *os) {
    *os << c.caso.nome;
}

class DeducaoEmMesCredor : public ApuracaoDoCaso,
                           public ::testing::WithParamInterface<CasoDeducao> {};

TEST_P(DeducaoEmMesCredor, deducaoEmSeuCampoEOSaldoPelosDebitosECreditosDoArquivo) {
    const Caso &c = GetParam().caso;
    erpdb::buildDemoDatabase(conn());
    builder().addUser("TESTE", false, false, false, {c.empresa});
    versaoGia(c.empresa, c.empresa == 5);
    const long id = apuracao(c);
    ASSERT_GT(id, 0);
    const soma::Apuracao antes = soma::LeApuracao(id);
    // A credit entry makes a debit month a credit month of 100,00; a credit month stays one.
    const long long credito = std::max(0LL, antes.totalDebito - antes.totalCredito + 10000);
    auto b = builder();
    if (credito > 0)
        b.addAdjustment(id, b.addHistory({.description = "Crédito do mês", .type = "C"}),
                        credito / 100.0);
    b.addAdjustment(id, b.addHistory({.description = "Dedução", .type = "E"}), 50);
    const long long total = antes.totalCredito + credito;
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET TOTAL_CREDITO = " +
            db::numbers::pointFixed(total / 100.0, 2) +
            ", SALDO_DEVEDOR = 0, DEDUCAO = 50, IMPOSTO_RECOLHER = 0, SALDO_CREDOR_TRANSPORTAR = " +
            db::numbers::pointFixed((total + 5000 - antes.totalDebito) / 100.0, 2) +
            " WHERE ID_APURACAO_ICMS = " + std::to_string(id));
    const soma::Apuracao a = soma::LeApuracao(id);

    const std::string caminho = arquivo(std::string(c.nome) + ".txt");
    const auto inicio = db::dates::encode(c.ano, c.mes, 1);
    const auto fim = db::dates::encode(c.ano, c.mes, db::dates::daysInMonth(c.ano, c.mes));
    c.gera(c.empresa, id, inicio, fim, caminho);
    teste_declaracoes::GuardaArtefato(caminho, "deducao_");
    ASSERT_TRUE(std::filesystem::exists(caminho)) << ::testing::PrintToString(mensagens);
    const auto linhas = Linhas(LeBytes(caminho));
    EXPECT_EQ(c.confere(linhas, &a), soma::Faltas{});
    for (const std::string &esperada : GetParam().balanco)
        EXPECT_NE(std::find(linhas.begin(), linhas.end(), esperada), linhas.end()) << esperada;
}

const CasoDeducao kCasosDeducao[] = {
    {{"DMA", 6, 2024, 3, GeraDma, soma::Dma},
     {"1520240352871406"
      "000000005000"
      "000000000000"
      "000001348636"
      "000001358636"
      "000000000000"
      "000000010000"
      "000000000000"}},
    {{"DIEF", 8, 2024, 2, GeraDief, soma::Dief},
     {"8820" + std::string(14, '0') + "00000000005000" + std::string(14 * 3, '0') +
      "000000000-5000" + std::string(14 * 2, '0') + "00000000010000"}},
    {{"GIA_MT", 5, 2024, 3, GeraGia, soma::GiaMT},
     {"  <valrOutrosCreditos>1850.00</valrOutrosCreditos>",
      "  <valrSaldoCredorFimPeriodo>16489.18</valrSaldoCredorFimPeriodo>",
      "  <valrSaldoDevedorFimPeriodo>0.00</valrSaldoDevedorFimPeriodo>"}},
};

INSTANTIATE_TEST_SUITE_P(Estados, DeducaoEmMesCredor, ::testing::ValuesIn(kCasosDeducao),
                         [](const auto &i) { return std::string(i.param.caso.nome); });

} // namespace

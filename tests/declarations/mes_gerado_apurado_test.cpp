// A generated month of every case of the demo's company of PA and of MT, computed and closed on
// the detail form, its state file written from its page: the DIEF and MT's GIA add up against
// their own lines, their CFOP lines and the assessment.
#include "assessment/fixture_apuracao.h"
#include "declarations/soma_arquivos.h"
#include "fixture_declaracoes.h"

#include "assessment/apuracao_detalhe.h"
#include "declarations/exportacao_dief.h"
#include "declarations/exportacao_nova_gia.h"
#include "erpdb/demo.h"
#include "erpdb/generator.h"

#include <filesystem>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

struct CasoApurado {
    const char *nome, *uf;
    int empresa;
    // The page's path field and button.
    ui::Edit *TF_ApuracaoIcmsIPIDetalhe::*caminho;
    ui::Button *TF_ApuracaoIcmsIPIDetalhe::*botao;
    soma::Faltas (*confere)(const std::vector<std::string> &, const soma::Apuracao *);
    // The totals against the file's CFOP lines.
    soma::Faltas (*porCfop)(const std::vector<std::string> &);
    // The lines of the file's balance, as the month's figures make them.
    std::vector<std::string> balanco;
};

void PrintTo(const CasoApurado &c, std::ostream *os) {
    *os << c.nome;
}

class MesGeradoApurado : public ApuracaoFixture, public ::testing::WithParamInterface<CasoApurado> {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        caminho = ::testing::TempDir() + "mes_gerado_apurado_" + GetParam().nome + "_" +
                  std::to_string(getpid()) + ".txt";
        std::remove(caminho.c_str());
        respostaDialogo = [](const ui::DialogRequest &r) {
            // The writer forms: "Gerar Arquivo" as they open.
            if (auto *f = dynamic_cast<declaracoes::TF_ExportacaoNovaGIA *>(r.form)) {
                ui::guarded([f] { f->B_Imprime->click(); });
                return ui::ModalResult::Ok;
            }
            if (auto *f = dynamic_cast<declaracoes::TF_ExportacaoDIEF *>(r.form)) {
                ui::guarded([f] { f->B_Visualiza->click(); });
                return ui::ModalResult::Ok;
            }
            return respondeFechamento(r);
        };
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        ApuracaoFixture::TearDown();
    }
    std::string caminho;
};

TEST_P(MesGeradoApurado, theStateFileAddsUpAndEqualsTheAssessment) {
    const CasoApurado &c = GetParam();
    erpdb::GeneratorOptions g;
    g.seed = 61;
    g.documents = 120;
    g.itemsPerDocument = 2;
    g.year = 2024;
    g.month = 5;
    g.companyCode = c.empresa;
    g.state = c.uf;
    g.everyCase = true;
    erpdb::generateMonth(conn(), g);
    const long id = apuracaoDoMes(c.empresa, 2024, 5);
    abreDetalhe(c.empresa, id, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        calculaEFecha(d, id, 2024, 5);
        ASSERT_FALSE(d.Lista.MainTable.fieldByName("DATA_FECHAMENTO").isNull())
            << ::testing::PrintToString(mensagens);
        (d.*c.caminho)->setValue(caminho);
        clica(d.*c.botao);
    });
    teste_declaracoes::GuardaArtefato(caminho, "mes_gerado_apurado_");
    ASSERT_TRUE(std::filesystem::exists(caminho)) << ::testing::PrintToString(mensagens);
    const auto linhas = teste_declaracoes::Linhas(teste_declaracoes::LeBytes(caminho));
    const soma::Apuracao a = soma::LeApuracao(id);
    EXPECT_GT(a.saida, 0);
    EXPECT_GT(a.entrada, 0);
    EXPECT_EQ(c.confere(linhas, &a), soma::Faltas{});
    EXPECT_EQ(c.porCfop(linhas), soma::Faltas{});
    for (const std::string &esperada : c.balanco)
        EXPECT_NE(std::find(linhas.begin(), linhas.end(), esperada), linhas.end()) << esperada;
}

const CasoApurado kCasosApurados[] = {
    {"DIEF",
     "PA",
     8,
     &TF_ApuracaoIcmsIPIDetalhe::edtSalvarEmDIEF,
     &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIEF,
     soma::Dief,
     soma::DiefPorCfop,
     {"8820000000836284900000000000987600000000000000000000000000000000000000000000000083618614"
      "000000000000000000008361861400000000000000"}},
    {"GIA_MT",
     "MT",
     5,
     &TF_ApuracaoIcmsIPIDetalhe::EdtSalvarEmGIA,
     &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoGIA,
     soma::GiaMT,
     soma::GiaMTPorCfop,
     {"  <valrDebitoImpostoSaidas>1876467.50</valrDebitoImpostoSaidas>",
      "  <valrOutrosCreditos>456.78</valrOutrosCreditos>",
      "  <valrCreditoImpostoEntradas>1044238.87</valrCreditoImpostoEntradas>",
      "  <valrSaldoDevedorFimPeriodo>833141.10</valrSaldoDevedorFimPeriodo>"}},
};

INSTANTIATE_TEST_SUITE_P(Estados, MesGeradoApurado, ::testing::ValuesIn(kCasosApurados),
                         [](const auto &i) { return std::string(i.param.nome); });

} // namespace

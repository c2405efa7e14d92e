#include "efd/engine/escritor_fixture.h"

#include "efd/versoes.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

class RessarcimentoSt : public EscritorFixture {};

struct CodigoDoAno {
    const efd::VersaoEfd *versao;
    int ano;
};

// The ST row of a closed assessment with a refund's incoming ST (23,45): E210 writes it as the
// refund credit, so its balance is the assessment's (500,00 + 7,00 - 1,10 - 2,20 - 23,45 -
// 10,00 = 470,25, less 4,00 of deductions).
TEST_F(RessarcimentoSt, EachCodeWritesTheRefundCreditAndTheAssessmentsBalance) {
    empresa();
    builder().insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS",
                     {{"ID_TABELA_OBRIGACAO_ICMS", 4}, {"CODIGO_OBRIGACAO", "001"}});
    const long credito = builder().addHistory({.description = "Crédito ST", .type = "C"});
    const long debito = builder().addHistory({.description = "Débito ST", .type = "D"});
    const long deducao = builder().addHistory({.description = "Dedução ST", .type = "E"});
    long chave = 0;
    for (const CodigoDoAno &c :
         {CodigoDoAno{&efd::kVersao204B, 2012}, CodigoDoAno{&efd::kVersao209B, 2012},
          CodigoDoAno{&efd::kVersao211, 2013}, CodigoDoAno{&efd::kVersao213, 2014},
          CodigoDoAno{&efd::kVersao214, 2015}, CodigoDoAno{&efd::kVersao218, 2016},
          CodigoDoAno{&efd::kVersao219, 2017}, CodigoDoAno{&efd::kVersao221, 2018},
          CodigoDoAno{&efd::kVersao301, 2019}, CodigoDoAno{&efd::kVersao303, 2020},
          CodigoDoAno{&efd::kVersao306, 2021}, CodigoDoAno{&efd::kVersao308, 2022},
          CodigoDoAno{&efd::kVersao312, 2023}, CodigoDoAno{&efd::kVersao316, 2024}}) {
        SCOPED_TRACE(c.versao->codigo);
        const long id = apuracao(c.ano, 3);
        const long st = ++chave;
        builder().insert("KORVA_FIS.APURACAO_ICMS_ST",
                         {{"ID_APURACAO_ICMS_ST", st},
                          {"ID_APURACAO_ICMS", id},
                          {"UF", "SP"},
                          {"VALOR_SAIDA", 500.0},
                          {"VALOR_ENTRADA", 23.45},
                          {"SALDO_CREDOR_PERIODO_ANTERIOR", 1.1},
                          {"VALOR_DEVOLUCAO_ICMS_ST", 2.2},
                          {"SALDO_DEVEDOR", 470.25},
                          {"DEDUCAO", 4.0},
                          {"IMPOSTO_RECOLHER", 466.25},
                          {"SALDO_CREDOR_TRANSPORTAR", 0.0},
                          {"ID_TABELA_OBRIGACAO_ICMS", 4},
                          {"DATA_VENCIMENTO_RECOLHER", data(c.ano, 4, 9)},
                          {"CODIGO_RECEITA_EFD", "100099"}});
        for (const auto &[historico, valor, codigo] :
             {std::tuple{credito, 10.0, "SP120001"}, std::tuple{debito, 7.0, "SP110001"},
              std::tuple{deducao, 4.0, "SP140001"}})
            builder().insert("KORVA_FIS.APURACAO_ICMS_ST_ITEM",
                             {{"ID_APURACAO_ICMS_ST_ITEM", ++chave},
                              {"ID_APURACAO_ICMS_ST", st},
                              {"ID_HISTORICO_ICMS", historico},
                              {"VALOR", valor},
                              {"CODIGO_AJUSTE", codigo}});
        const std::vector<std::string> todas =
            linhasDaVersao(*c.versao, id, data(c.ano, 3, 1), data(c.ano, 3, 31));
        EXPECT_EQ(de(todas, "E210"),
                  (std::vector<std::string>{"|E210|1|1,10|2,20|23,45|10,00|0,00|500,00|7,00|0,00|"
                                            "470,25|4,00|466,25|0,00|0,00|"}));
        ExpectValidaEfd(bytes());
    }
}

} // namespace

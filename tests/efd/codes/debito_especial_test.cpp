#include "efd/expect_valida_efd.h"
#include "efd/v004/primeira_geracao_fixture.h"

#include <string>
#include <vector>

namespace {

// Company 1's March assessment through codes 002 to 007: the first generation through its
// form of the company list, the later codes through the assessment's.
class DebitoEspecial : public PrimeiraGeracaoFixture {
protected:
    DebitoEspecial() : PrimeiraGeracaoFixture(2008, efd::kVersao203) {}
};

using LinhasE = std::vector<std::string>;

// The assessment's entries: a typed debit of 12,30 and a credit of 2,10 in the balance, two
// typed extra-assessment debits, 67,89 under a special code and 4,56 under `codigo` due 20/04.
void ajustes(erpdb::Builder b, long id, int ano, const char *codigo) {
    b.addAdjustment(id, b.addHistory({.description = "Outros débitos", .type = "D"}), 12.3,
                    {{"CODIGO_AJUSTE", "MS000001"}});
    b.addAdjustment(id, b.addHistory({.description = "Outros créditos", .type = "C"}), 2.1,
                    {{"CODIGO_AJUSTE", "MS020001"}});
    const long extra = b.addHistory(
        {.description = "Débito extra-apuração", .type = "D", .extraAssessment = true});
    b.addAdjustment(id, extra, 67.89, {{"CODIGO_AJUSTE", "MS056002"}});
    b.addAdjustment(
        id, extra, 4.56,
        {{"CODIGO_AJUSTE", codigo}, {"DATA_VENCIMENTO", db::dates::encode(ano, 4, 20)}});
}

struct CasoEspecial {
    const efd::VersaoEfd *versao;
    int ano;
    bool primeiraGeracao;
    LinhasE linhas; // E110, E111 and E116, in file order
};

// A typed debit of 12,30 and a credit of 2,10 in the balance (10,20 to collect, due 09/04),
// and two extra-assessment debits outside it: 67,89 without a due date, 4,56 due 20/04. These
// are DEB_ESP (72,45), listed in E111 as special debits and paid by E116 lines of their own
// beside the ICMS to collect: Σ E116 = VL_ICMS_RECOLHER + DEB_ESP.
TEST_F(DebitoEspecial, ExtraAssessmentDebitsAreSpecialDebitsWithTheirObligationLines) {
    // The first generation writes E111's amounts as stored.
    // MES_REF from 2011.
    const auto linhas = [](const std::string &a, const std::string &debito,
                           const std::string &credito) {
        const std::string mes = a >= "2011" ? "03" + a + "|" : "";
        return LinhasE{
            "|E110|0,00|0,00|12,30|0,00|0,00|0,00|2,10|0,00|0,00|10,20|0,00|10,20|0,00|72,45|",
            "|E111|MS009999|Outros débitos|" + debito + "|",
            "|E111|MS029999|Outros créditos|" + credito + "|",
            "|E111|MS059999|Débito extra-apuração|67,89|",
            "|E111|MS059999|Débito extra-apuração|4,56|",
            "|E116|000|10,20|0904" + a + "|1120|||||" + mes,
            "|E116|090|67,89|0904" + a + "|1120||||Valores recolhidos ou a recolher " +
                "extra-apuração|" + mes,
            "|E116|090|4,56|2004" + a + "|1120||||Valores recolhidos ou a recolher " +
                "extra-apuração|" + mes};
    };
    const CasoEspecial casos[] = {
        {&efd::kVersao002, 2009, true, linhas("2009", "12,3", "2,1")},
        {&efd::kVersao003, 2010, true, linhas("2010", "12,3", "2,1")},
        {&efd::kVersao203, 2011, true, linhas("2011", "12,3", "2,1")},
        {&efd::kVersao204B, 2012, false, linhas("2012", "12,30", "2,10")},
        {&efd::kVersao209B, 2012, false, linhas("2012", "12,30", "2,10")},
        {&efd::kVersao211, 2013, false, linhas("2013", "12,30", "2,10")},
    };
    for (const CasoEspecial &c : casos) {
        SCOPED_TRACE(c.versao->codigo);
        TearDown();
        SetUp();
        builder().insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS",
                         {{"ID_TABELA_OBRIGACAO_ICMS", 3}, {"CODIGO_OBRIGACAO", "000"}});
        const long id = apuracao(c.ano, 3,
                                 {{"TIPO", "P"},
                                  {"SALDO_DEVEDOR", 10.2},
                                  {"IMPOSTO_RECOLHER", 10.2},
                                  {"ID_TABELA_OBRIGACAO_ICMS", 3},
                                  {"DATA_VENCIMENTO_RECOLHER", data(c.ano, 4, 9)},
                                  {"CODIGO_RECEITA_EFD", "1120"}});
        ajustes(builder(), id, c.ano, "MS056002");
        if (c.primeiraGeracao) {
            ASSERT_TRUE(rodaMarco(c.ano, *c.versao)) << ::testing::PrintToString(mensagens);
        } else {
            ASSERT_TRUE(geraVersao(id, data(c.ano, 3, 1), data(c.ano, 3, 31), *c.versao))
                << ::testing::PrintToString(mensagens);
        }
        LinhasE bloco;
        for (const char *r : {"E110", "E111", "E116"})
            for (const std::string &l : de(r))
                bloco.push_back(l);
        EXPECT_EQ(bloco, c.linhas);
        ExpectValidaEfd(bytes());
    }
}

// 017 and 018: a typed extra-assessment debit under a code that is no special debit (MS000002,
// fourth character "0") is an adjustment of the balance by its code, as 010 to 016 have it: in
// VL_TOT_AJ_DEBITOS (12,30 + 4,56) and its E111 line, not in DEB_ESP nor an E116 line of its
// own; the one under the special code (MS056002) is DEB_ESP with its E116 line.
TEST_F(DebitoEspecial, ATypedExtraDebitUnderAnOrdinaryCodeIsAnAdjustmentIn017And018) {
    for (const auto &[versao, ano] :
         {std::pair{&efd::kVersao312, 2023}, std::pair{&efd::kVersao316, 2024}}) {
        SCOPED_TRACE(versao->codigo);
        TearDown();
        SetUp();
        builder().insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS",
                         {{"ID_TABELA_OBRIGACAO_ICMS", 3}, {"CODIGO_OBRIGACAO", "000"}});
        const long id = apuracao(ano, 3,
                                 {{"TIPO", "P"},
                                  {"SALDO_DEVEDOR", 14.76},
                                  {"IMPOSTO_RECOLHER", 14.76},
                                  {"ID_TABELA_OBRIGACAO_ICMS", 3},
                                  {"DATA_VENCIMENTO_RECOLHER", data(ano, 4, 9)},
                                  {"CODIGO_RECEITA_EFD", "1120"}});
        ajustes(builder(), id, ano, "MS000002");
        ASSERT_TRUE(geraVersao(id, data(ano, 3, 1), data(ano, 3, 31), *versao))
            << ::testing::PrintToString(mensagens);
        const std::string a = std::to_string(ano);
        EXPECT_EQ(de("E110"), LinhasE{"|E110|0,00|0,00|16,86|0,00|0,00|0,00|2,10|0,00|0,00|14,76|"
                                      "0,00|14,76|0,00|67,89|"});
        EXPECT_EQ(de("E116"), (LinhasE{"|E116|000|14,76|0904" + a + "|1120|||||03" + a + "|",
                                       "|E116|090|67,89|0904" + a +
                                           "|1120||||Valores recolhidos ou a "
                                           "recolher extra-apuração|03" +
                                           a + "|"}));
        ExpectValidaEfd(bytes());
    }
}

} // namespace

#include "efd/validacao/validador_efd.h"

#include "common/texto_arquivo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using efd::validacao::ValidaEfd;

// A small file of the later generations (layout 018) every rule holds on: each summed term its
// own amount.
const std::vector<std::string> kLimpo = {
    "|0000|018|0|01032024|31032024|Frigorifico|45123456000187||MS|283456787|5002704|||A|0|",
    "|0150|10|Cliente|01058|80987654000190||9012345663|4106902||Rua XV de Novembro|100|||",
    "|0190|KG|Quilograma|",
    "|0200|1003|Alcatra|||KG|04|02013000||02||12||",
    "|0400|5101|Venda de producao|",
    "|0450|000009|Informacao|",
    "|0460|000001|Observacao|",
    "|C100|1|0|10|55|00|1|12001|35240345123456000187550010000120011000120010|05032024|05032024|"
    "1000,00|0|0,00|0|1000,00|9|0,00|0|0,00|900,00|108,00|0,00|0,00|0,00|0,00|0,00|0|0|",
    "|C110|000009|Informacao|",
    "|C113|1|0|10|55|1||11|01032024||",
    "|C170|1|1003|Alcatra|10,00000|KG|1000,00|0,00|0|000|5101|5101|900,00|12,00|108,00|0,00|0,00|"
    "0,00|0|||0,00|0,00|0,00|01|0,00|0,0000|||0,00|01|0,00|0,0000|||0,00|||",
    "|C190|000|5101|12,00|1000,00|900,00|108,00|0,00|0,00|0,00|0,00|000001|",
    "|C195|000001|Observacao|",
    "|C197|MS40000001||1003|0,00|0,00|30,00|0,00|",
    "|E100|01032024|31032024|",
    "|E110|108,00|30,00|20,00|5,00|0,00|0,00|40,00|8,00|1,00|114,00|7,00|107,00|0,00|0,00|",
    "|E111|MS000001|Outros debitos|20,00|",
    "|E111|MS010001|Estorno de credito|5,00|",
    "|E111|MS020001|Outros creditos|40,00|",
    "|E111|MS030001|Estorno de debito|8,00|",
    "|E111|MS040001|Deducao|7,00|",
    "|E116|000|107,00|10042024|110|||||032024|",
    "|E200|SP|01032024|31032024|",
    "|E210|1|2,00|0,00|0,00|10,00|0,00|50,00|15,00|0,00|53,00|5,00|48,00|0,00|0,00|",
    "|E220|SP100001|Outros debitos ST|15,00|",
    "|E220|SP120001|Outros creditos ST|10,00|",
    "|E220|SP140001|Deducao ST|5,00|",
    "|E250|999|48,00|09042024|100099|||||032024|",
    "|E300|SP|01032024|31032024|",
    "|E310|1|0,00|100,00|3,00|0,00|0,00|103,00|0,00|103,00|0,00|0,00|"
    "0,00|20,00|0,00|0,00|0,00|20,00|0,00|20,00|0,00|0,00|",
    "|E311|SP200001|Outros debitos DIFAL|3,00|",
    "|E316|003|103,00|09042024|100102|||||032024|",
    "|E316|006|20,00|09042024|100129|||||032024|",
    "|E500|0|01032024|31032024|",
    "|E520|4,00|100,00|30,00|12,00|7,00|0,00|71,00|",
    "|E530|0|12,00|099|9||Outro debito|",
    "|E530|1|7,00|099|9||Outro credito|",
    "|H005|31032024|500,00|01|",
    "|H010|1003|KG|10,000|50,000000|500,00|0|||246|500,00|",
    "|1400|1003|5002704|1000,00|",
};

std::string Arquivo(const std::vector<std::string> &linhas) {
    std::string s;
    for (const std::string &l : linhas)
        s += l + "\r\n";
    return s;
}

// A clean file of the first generation (layout 002): C190 of 11 fields, a received NF-e of 2009
// without its key, a cancelled note in its short form and the obligation of E116 without the
// month of reference (from 2011).
const std::vector<std::string> kLimpo002 = {
    "|0000|002|0|01032009|31032009|Frigorifico|45123456000187||MS|283456787|5002704|||B|0|",
    "|0150|10|Cliente|01058|80987654000190||9012345663|4106902||Rua XV de Novembro|100|||",
    "|0190|KG|Quilograma|",
    "|0200|1003|Alcatra|||KG|04|02013000||02||12,00|",
    "|0460|000001|Observacao|",
    "|C100|1|0|10|55|00|1|9001|50090345123456000187550010000090011000090010|05032009|05032009|"
    "1000,00|0|0,00|0,00|1000,00|9|0,00|0,00|0,00|900,00|108,00|0,00|0,00|0,00|0,00|0,00|0,00|"
    "0,00|",
    "|C190|000|5101|12,00|1000,00|900,00|108,00|0,00|0,00|100,00|0,00|",
    "|C195|000001|Observacao|",
    "|C100|1|0||55|02|1|9002||||||||||||||||||||||",
    "|C100|0|1|10|55|00|1|551||02032009|03032009|500,00|1|0,00|0,00|500,00|9|0,00|0,00|0,00|"
    "500,00|35,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
    "|C190|000|1101|7,00|500,00|500,00|35,00|0,00|0,00|0,00|0,00|",
    "|E100|01032009|31032009|",
    "|E110|108,00|0,00|0,00|0,00|35,00|0,00|0,00|0,00|0,00|73,00|0,00|73,00|0,00|0,00|",
    "|E116|000|73,00|09042009|110|||||",
    "|1400|1003|5002704|1000,00|",
};

// `base` with the line starting with `de` replaced by `por` (removed when empty, added after it
// when `acrescenta`).
std::string TrocaEm(const std::vector<std::string> &base, const std::string &de,
                    const std::string &por, bool acrescenta = false) {
    std::vector<std::string> l;
    for (const std::string &x : base) {
        if (x.rfind(de, 0) != 0) {
            l.push_back(x);
            continue;
        }
        if (acrescenta)
            l.push_back(x);
        if (!por.empty())
            l.push_back(por);
    }
    return Arquivo(l);
}
std::string Troca(const std::string &de, const std::string &por, bool acrescenta = false) {
    return TrocaEm(kLimpo, de, por, acrescenta);
}
std::string Troca002(const std::string &de, const std::string &por, bool acrescenta = false) {
    return TrocaEm(kLimpo002, de, por, acrescenta);
}

TEST(ValidaEfd, ACleanFileOfEachGenerationBreaksNoRule) {
    EXPECT_EQ(ValidaEfd(Arquivo(kLimpo)), std::vector<std::string>{});
    EXPECT_EQ(ValidaEfd(Arquivo(kLimpo002)), std::vector<std::string>{});
}

// The writers' fixtures check the sums alone: a required field left empty and E110 against the
// documents are the full rules'.
TEST(ValidaEfd, TheSumsAloneLeaveTheFieldTablesAndTheDocumentsTotals) {
    const std::string arquivo =
        Troca("|C190|", "|C190|000|5101|12,00|1000,00|900,00|108,00|0,00|0,00|0,00||000001|");
    EXPECT_EQ(ValidaEfd(arquivo),
              std::vector<std::string>{"linha 12 C190: campo 11 VL_IPI obrigatório não informado"});
    EXPECT_EQ(ValidaEfd(arquivo, efd::validacao::Regras::SomasEntreRegistros),
              std::vector<std::string>{});
    EXPECT_EQ(ValidaEfd(Troca002("|E116|", ""), efd::validacao::Regras::SomasEntreRegistros),
              std::vector<std::string>{});
}

// The messages of line 2 of a file of a 0000 line and `linha`: the rules of that line alone, but
// for the codes it names or declares.
std::vector<std::string> DaLinha2(const std::string &codigo, const std::string &periodo,
                                  const std::string &linha) {
    const std::string mes = periodo.substr(0, 2), ano = periodo.substr(3);
    const std::string fim =
        mes == "02" ? "28" : (mes == "06" || mes == "09" || mes == "11" ? "30" : "31");
    std::vector<std::string> out;
    for (const std::string &m :
         ValidaEfd(Arquivo({"|0000|" + codigo + "|0|01" + mes + ano + "|" + fim + mes + ano +
                                "|Frigorifico|45123456000187||MS|283456787|5002704|||A|0|",
                            linha})))
        if (m.rfind("linha 2 ", 0) == 0 && m.find(" declarado") == std::string::npos)
            out.push_back(m);
    return out;
}

// Each field or record a Guia includes from a period inside its code's life: a line of the
// month before the date and one of the month of the date, with and without it.
TEST(ValidaEfd, TheDatedInclusionsOfTheGuias) {
    const std::string c500 = "|C500|0|1|64|06|00|1|||4471203|08032011|12032011|3200,00|0,00|"
                             "3200,00|0|0||3200,00|544,00|0|0||||";
    const std::string d500 = "|D500|0|1|65|22|00|U||5511203|15032011|18032011|489,90|0,00|"
                             "489,90|0|0|0|0,00|0,00|||||";
    const std::string e116 = "|E116|000|73,00|09042010|110|||||";
    const std::string e250 = "|E250|002|44,60|09042010|315|||||";
    const std::string i0200 = "|0200|1001|Carne bovina|||KG|00|02013000||02||18,00|";
    struct Caso {
        std::string codigo, periodo, linha;
        std::vector<std::string> mensagens;
    };
    const std::vector<Caso> casos = {
        {"002", "12/2009", c500, {}},
        {"002",
         "12/2009",
         c500 + "||",
         {"linha 2 C500: registro com 27 campos, o leiaute 002 tem 25 (TP_LIGACAO só a partir de "
          "01/2010; COD_GRUPO_TENSAO só a partir de 01/2010)"}},
        {"003", "01/2010", c500 + "||", {}},
        {"003", "01/2010", c500, {"linha 2 C500: registro com 25 campos, o leiaute 003 tem 27"}},
        {"002", "12/2009", d500, {}},
        {"002",
         "12/2009",
         d500 + "1|",
         {"linha 2 D500: registro com 24 campos, o leiaute 002 tem 23 (TP_ASSINANTE só a partir "
          "de 01/2010)"}},
        {"003", "01/2010", d500 + "1|", {}},
        {"002", "12/2009", "|C120|0|1103456789|202,95|934,85|", {}},
        {"002",
         "12/2009",
         "|C120|0|1103456789|202,95|934,85|20090012345|",
         {"linha 2 C120: registro com 6 campos, o leiaute 002 tem 5 (NUM_ACDRAW só a partir de "
          "01/2010)"}},
        {"003", "12/2010", e116, {}},
        {"003",
         "12/2010",
         e116 + "122010|",
         {"linha 2 E116: registro com 10 campos, o leiaute 003 tem 9 (MES_REF só a partir de "
          "01/2011)"}},
        {"004", "01/2011", e116 + "012011|", {}},
        {"004", "01/2011", e116, {"linha 2 E116: registro com 9 campos, o leiaute 004 tem 10"}},
        {"003", "12/2010", e250, {}},
        {"003",
         "12/2010",
         e250 + "122010|",
         {"linha 2 E250: registro com 10 campos, o leiaute 003 tem 9 (MES_REF só a partir de "
          "01/2011)"}},
        {"004", "01/2011", e250 + "012011|", {}},
        {"010", "12/2016", i0200, {}},
        {"010",
         "12/2016",
         i0200 + "0100100|",
         {"linha 2 0200: registro com 13 campos, o leiaute 010 tem 12 (CEST só a partir de "
          "01/2017)"}},
        {"011", "01/2017", i0200 + "0100100|", {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DaLinha2(c.codigo, c.periodo, c.linha), c.mensagens)
            << c.codigo << " " << c.periodo << " " << c.linha;
}

// A line's field count is its own code's: 0200 of 2024 without CEST (018 has 13 fields); the
// code is the one of DT_FIN's month; CPF has 11 digits.
TEST(ValidaEfd, TheLinesCodeAndSizesOfTheFilesOwnPeriod) {
    EXPECT_EQ(
        DaLinha2("018", "03/2024", "|0200|1003|Alcatra|||KG|04|02013000||02||12|"),
        std::vector<std::string>{"linha 2 0200: registro com 12 campos, o leiaute 018 tem 13"});
    EXPECT_EQ(ValidaEfd(Troca("|0000|", "|0000|017|0|01032024|31032024|Frigorifico|"
                                        "45123456000187||MS|283456787|5002704|||A|0|"))
                  .at(0),
              "linha 1 0000: COD_VER 017 não é o leiaute de DT_FIN 31032024 (vale de 1/2023 a "
              "12/2023)");
    EXPECT_EQ(ValidaEfd(Troca("|0000|", "|0000|018|0|01032024|31032024|Produtor||1234567890|MS|"
                                        "283456787|5002704|||A|0|"))
                  .at(0),
              "linha 1 0000: campo 8 CPF '1234567890' com 10 dígitos, exige 11");
}

// What a file the authority's program signed holds (layout 014): units written in another case
// than 0190's, a document whose total differs from Σ C190 VL_OPR by two cents (a warning of the
// Guia, no rule) and an item that 1300 alone names.
TEST(ValidaEfd, ASignedFilesUnitCaseTotalsAndFuelItemAreNoRule) {
    std::vector<std::string> l = {
        "|0000|014|0|01032020|31032020|Posto|45123456000187||MS|283456787|5002704|||A|0|",
        "|0150|10|Cliente|01058|80987654000190||9012345663|4106902||Rua XV de Novembro|100|||",
        "|0190|LT|Litro|",
        "|0190|PÇ|Peça|",
        "|0200|1003|Alcatra|||Lt|04|02013000||02||12||",
        "|0200|1004|Faca|||pç|07|82111000||82||12||",
        "|0200|4|Diesel|||LT|04|27101921||27||12||",
        "|C100|1|0|10|55|00|1|12001|50200345123456000187550010000120011000120019|05032020|"
        "05032020|1000,00|0|0,00|0|1000,02|9|0,00|0|0,00|900,00|108,00|0,00|0,00|0,00|0,00|0,00|"
        "0|0|",
        "|C170|1|1003|Alcatra|10,00000|lt|1000,02|0,00|0|000|5101||900,00|12,00|108,00|0,00|"
        "0,00|0,00|0|||0,00|0,00|0,00|01|0,00|0,0000|||0,00|01|0,00|0,0000|||0,00|||",
        "|C190|000|5101|12,00|1000,02|900,00|108,00|0,00|0,00|0,00|0,00||",
        "|H005|31032020|50,00|01|",
        "|H010|1004|Pç|10,000|5,000000|50,00|0|||246|50,00|",
        "|1300|4|01032020|100,000|0,000|100,000|0,000|0,000|0,000|0,000|",
    };
    const efd::validacao::Validacao v = efd::validacao::ValidaEfdComAdvertencias(
        common::Utf8ParaWindows1252(Arquivo(l)), efd::validacao::Regras::SomasEntreRegistros);
    EXPECT_EQ(v.regras, std::vector<std::string>{});
    EXPECT_EQ(v.advertencias,
              std::vector<std::string>{"linha 8 C100: VL_DOC 1.000,00 difere de Σ C190 VL_OPR "
                                       "1.000,02"});
}

// The end message counts rules: one rule on many documents is one, two rules of one record or
// one rule of two records are two.
TEST(ValidaEfd, RulesAreCountedApartFromTheirLines) {
    using efd::validacao::ContaRegras;
    EXPECT_EQ(ContaRegras({"linha 8 C100: CHV_NFE '' do documento 12001 não tem 44 dígitos",
                           "linha 12 C100: CHV_NFE '' do documento 12002 não tem 44 dígitos",
                           "linha 16 C100: CHV_NFE '123' do documento 7 não tem 44 dígitos"}),
              1u);
    EXPECT_EQ(ContaRegras({"linha 8 C100: VL_ICMS 108,00 difere de Σ C190 110,00",
                           "linha 12 C190: VL_ICMS 110,00 difere de Σ C170 108,00",
                           "linha 20 C100: VL_ICMS 1.108,00 difere de Σ C190 1.110,00",
                           "linha 20 C100: VL_IPI 1,00 difere de Σ C190 0,00"}),
              3u);
    EXPECT_EQ(ContaRegras({}), 0u);
}

struct Caso {
    const char *nome;
    std::string arquivo;
    std::vector<std::string> mensagens;
};

void PrintTo(const Caso &c, std::ostream *os) {
    *os << c.nome;
}

class ValidaEfdCaso : public ::testing::TestWithParam<Caso> {};

TEST_P(ValidaEfdCaso, ReportsEachBrokenRule) {
    EXPECT_EQ(ValidaEfd(GetParam().arquivo), GetParam().mensagens);
}

INSTANTIATE_TEST_SUITE_P(
    Regras, ValidaEfdCaso,
    ::testing::Values(
        Caso{"C190AgainstItsItems",
             Troca("|C190|", "|C190|000|5101|12,00|1000,00|900,00|110,00|0,00|0,00|0,00|0,00|"
                             "000001|"),
             {"linha 8 C100: VL_ICMS 108,00 difere de Σ C190 110,00",
              "linha 12 C190: VL_ICMS 110,00 difere de Σ C170 108,00",
              "linha 16 E110: VL_TOT_DEBITOS 108,00 difere de Σ VL_ICMS dos documentos de saída "
              "110,00"}},
        // 2.0.0 has no warning of the document's total: a rule.
        Caso{"C100AgainstC190In2009",
             Troca002("|C100|1|0|10|",
                      "|C100|1|0|10|55|00|1|9001|50090345123456000187550010000090011000090010|"
                      "05032009|05032009|1100,00|0|0,00|0,00|1000,00|9|0,00|0,00|0,00|900,00|"
                      "108,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"),
             {"linha 6 C100: VL_DOC 1.100,00 difere de Σ C190 VL_OPR 1.000,00"}},
        Caso{"ItemLineWithoutItsC190",
             Troca("|C170|",
                   "|C170|2|1003|Alcatra|1,00000|KG|0,00|0,00|0|000|5101|5101|0,00|7,00|0,00|"
                   "0,00|0,00|0,00|0|||0,00|0,00|0,00|01|0,00|0,0000|||0,00|01|0,00|0,0000|||"
                   "0,00|||",
                   true),
             {"linha 12 C170: sem C190 de CST, CFOP e alíquota iguais"}},
        Caso{"ReferencedDocumentTwice",
             Troca("|C113|", "|C113|1|0|10|55|1||11|01032024||", true),
             {"linha 11 C113: documento referenciado repetido no documento 12001"}},
        Caso{"AccessKeyWithAWrongCheckDigit",
             Troca("|C100|",
                   "|C100|1|0|10|55|00|1|12001|35240345123456000187550010000120011000120011|"
                   "05032024|05032024|1000,00|0|0,00|0|1000,00|9|0,00|0|0,00|900,00|108,00|0,00|"
                   "0,00|0,00|0,00|0,00|0|0|"),
             {"linha 8 C100: CHV_NFE 35240345123456000187550010000120011000120011 com dígito "
              "verificador errado (esperado 0)"}},
        Caso{"NfeWithoutAccessKey",
             Troca("|C100|", "|C100|1|0|10|55|00|1|12001||05032024|05032024|1000,00|0|0,00|0|"
                             "1000,00|9|0,00|0|0,00|900,00|108,00|0,00|0,00|0,00|0,00|0,00|0|0|"),
             {"linha 8 C100: CHV_NFE '' do documento 12001 não tem 44 dígitos"}},
        Caso{"InventoryAgainstItsLines",
             Troca("|H010|", "|H010|1003|KG|10,000|45,000000|450,00|0|||246|450,00|"),
             {"linha 38 H005: VL_INV 500,00 difere de Σ H010 VL_ITEM 450,00"}},
        Caso{"AdjustmentWithoutItsE111Line",
             Troca("|E111|MS000001|", ""),
             {"linha 16 E110: VL_TOT_AJ_DEBITOS 20,00 difere de Σ E111 0,00"}},
        Caso{"DocumentAdjustmentOutsideE110",
             Troca("|C197|", "|C197|MS40000001||1003|0,00|0,00|"
                             "45,00|0,00|"),
             {"linha 16 E110: VL_AJ_DEBITOS 30,00 difere de Σ C197/D197 45,00"}},
        // 114,00 of balance and 120,00 of deductions: nothing to pay and 6,00 to carry.
        Caso{"DeductionAboveTheBalanceNotCarried",
             Troca("|E110|",
                   "|E110|108,00|30,00|20,00|5,00|0,00|0,00|40,00|8,00|1,00|114,00|120,00|0,00|"
                   "0,00|0,00|"),
             {"linha 16 E110: VL_TOT_DED 120,00 difere de Σ E111/C197/D197 7,00",
              "linha 16 E110: VL_SLD_CREDOR_TRANSPORTAR 0,00 difere do saldo credor a "
              "transportar 6,00",
              "linha 16 E110: VL_ICMS_RECOLHER + DEB_ESP 0,00 difere de Σ E116 VL_OR 107,00"}},
        Caso{"StReversalCountedOnBothSides",
             Troca("|E220|SP120001|", "|E220|SP110001|Estorno de credito ST|10,00|"),
             {"linha 24 E210: VL_OUT_CRED_ST 10,00 difere de Σ E220 0,00",
              "linha 24 E210: VL_OUT_DEB_ST 15,00 difere de Σ E220 25,00"}},
        Caso{"FcpUnderTheDifalCode",
             Troca("|E316|006|", "|E316|003|20,00|09042024|100129|||||"
                                 "032024|"),
             {"linha 30 E310: VL_RECOL_DIFAL + DEB_ESP_DIFAL 103,00 difere de Σ E316 VL_OR de "
              "código diferente de 006 123,00",
              "linha 30 E310: VL_RECOL_FCP + DEB_ESP_FCP 20,00 difere de Σ E316 VL_OR de código "
              "006 0,00"}},
        Caso{"IpiToPayAgainstItsExpression",
             Troca("|E520|", "|E520|4,00|100,00|30,00|12,00|7,00|0,00|75,00|"),
             {"linha 35 E520: VL_SD_IPI 75,00 difere da expressão do saldo 71,00"}},
        Caso{"IpiSideAgainstItsE530",
             Troca("|E530|1|", "|E530|0|7,00|099|9||Outro credito|"),
             {"linha 35 E520: VL_OD_IPI 12,00 difere de Σ E530 IND_AJ 0 19,00",
              "linha 35 E520: VL_OC_IPI 7,00 difere de Σ E530 IND_AJ 1 0,00"}},
        Caso{"NoteCodeDeclaredNowhere",
             Troca("|C110|", "|C110|000010|Informacao|"),
             {"linha 9 C110: COD_INF 000010 não declarado em 0450",
              "linha 6 0450: COD_INF 000009 declarado e não usado"}},
        Caso{"UnitDeclaredNowhere",
             Troca("|0190|", ""),
             {"linha 3 0200: UNID KG não declarado em 0190",
              "linha 10 C170: UNID KG não declarado em 0190",
              "linha 38 H010: UNID KG não declarado em 0190"}},
        Caso{
            "ParticipantDeclaredTwice",
            Troca(
                "|0150|",
                "|0150|10|Cliente|01058|80987654000190||9012345663|4106902||Rua XV de Novembro|100|||",
                true),
            {"linha 3 0150: COD_PART 10 declarado mais de uma vez"}},
        Caso{"NatureUnused",
             Troca("|0400|", "|0400|5102|Venda de mercadoria|", true),
             {"linha 6 0400: COD_NAT 5102 declarado e não usado"}},
        Caso{"MunicipalityOfTheStateTable",
             Troca("|1400|", "|1400|1003|2951|1000,00|"),
             {"linha 40 1400: campo 3 MUN '2951' com 4 dígitos, exige 7"}},
        // The field tables of the Guia of the file's layout code.
        Caso{"RequiredFieldEmptyOnEveryLineCountedOnce",
             Troca002("|C100|1|0|10|",
                      "|C100|1|0|10|55|00|1|9001|50090345123456000187550010000090011"
                      "000090010|05032009|05032009|1000,00||0,00|0,00|1000,00|9|"
                      "0,00|0,00|0,00|900,00|108,00|0,00|0,00|0,00|0,00|0,00|0,00|"
                      "0,00|") +
                 "|C100|0|1|10|55|00|1|552||02032009|03032009|0,00||0,00|0,00|0,00|9|0,00|0,00|"
                 "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n"
                 "|C190|000|1101|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n",
             {"linha 6 C100: campo 13 IND_PGTO obrigatório não informado (2 linhas)"}},
        Caso{"NumberWithLettersOrTooManyDecimals",
             Troca002("|C190|000|5101|", "|C190|000|5101|12,000|1000,00|900,00|108,00|0,00|0,00|"
                                         "1OO,00|0,00|"),
             {"linha 7 C190: campo 4 ALIQ_ICMS '12,000' não é um número de até 2 decimais",
              "linha 7 C190: campo 10 VL_RED_BC '1OO,00' não é um número de até 2 decimais"}},
        Caso{"SizesAndExactSizes",
             Troca("|0190|", "|0190|QUILOGR|Quilograma|"),
             {"linha 3 0190: campo 2 UNID 'QUILOGR' com 7 caracteres, até 6",
              "linha 4 0200: UNID KG não declarado em 0190",
              "linha 11 C170: UNID KG não declarado em 0190",
              "linha 39 H010: UNID KG não declarado em 0190",
              "linha 3 0190: UNID QUILOGR declarado e não usado"}},
        Caso{"DateThatIsNoDay",
             Troca002("|C100|0|1|", "|C100|0|1|10|55|00|1|551||30022009|03032009|500,00|1|0,00|"
                                    "0,00|500,00|9|0,00|0,00|0,00|500,00|35,00|0,00|0,00|0,00|0,00|"
                                    "0,00|0,00|0,00|"),
             {"linha 10 C100: campo 10 DT_DOC '30022009' não é uma data ddmmaaaa"}},
        Caso{"FieldCountNoTableGivesAndUnknownRecord",
             Troca002("|C195|", "|C195|000001|Observacao|Sobra|") + "|C199|1|\r\n",
             {"linha 8 C195: registro com 4 campos, o leiaute 002 tem 3",
              "linha 16 C199: registro desconhecido no leiaute 002"}},
        // Between records.
        Caso{"DebitsAndCreditsAgainstTheDocumentsByTheCfopsFirstDigit",
             Troca002("|E110|", "|E110|100,00|0,00|0,00|0,00|43,00|0,00|0,00|0,00|0,00|57,00|0,00|"
                                "57,00|0,00|0,00|"),
             {"linha 13 E110: VL_ICMS_RECOLHER + DEB_ESP 57,00 difere de Σ E116 VL_OR 73,00",
              "linha 13 E110: VL_TOT_DEBITOS 100,00 difere de Σ VL_ICMS dos documentos de saída "
              "108,00",
              "linha 13 E110: VL_TOT_CREDITOS 43,00 difere de Σ VL_ICMS dos documentos de entrada "
              "35,00"}},
        Caso{"FirstGenerationWithoutItsObligation",
             Troca002("|E116|", ""),
             {"linha 13 E110: VL_ICMS_RECOLHER + DEB_ESP 73,00 difere de Σ E116 VL_OR 0,00"}},
        // Any record's field the layout names after a declared code, as the items of a freight
        // summary's participant.
        Caso{"ParticipantOfAnyRecordDeclared",
             Arquivo(kLimpo) + "|D400|99|07|00|1||123|05032024|10,00||10,00||||||\r\n",
             {"linha 41 D400: COD_PART 99 não declarado em 0150"}},
        Caso{"ObservationOfTheDocumentNotDeclared",
             Troca("|0460|", ""),
             {"linha 11 C190: COD_OBS 000001 não declarado em 0460",
              "linha 12 C195: COD_OBS 000001 não declarado em 0460"}}),
    [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

} // namespace

// Block C of layout 2.0.3, the consumer notes (model 02) of the listed companies: their daily
// summaries per series (C300 with the cancelled numbers, the analytic lines and their items)
// and the notes written one by one (C350 with their items and analytic lines).
#include "efd/v004/layout.h"

#include "efd/sql/004.h"

#include <tuple>

namespace efd {

namespace {

// clang-format off
#define EFD1_NAO_CANCELADA "   AND NVL(N.SITUACAO, 'N') <> 'C'\n"
// EXISTS only tests for a matching item, so a note stays one row however many CFOP-5 items it has.
// As a join, a note of 100.00 with three such items would add 300.00 to the C300 total and come
// out three times as a C350. The text starts with AND and refers to N, so it fits only after a
// WHERE condition in a query that has that alias.
#define EFD1_TEM_CFOP5                                                                             \
    "   AND EXISTS (SELECT 1 FROM KORVA_NFE.ITEM_NOTA I\n"                                         \
    "                WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND " EFD1_CFOP5 ")\n"
// The notes of the C300 row: its number range, its series and its day.
#define EFD1_DO_RESUMO                                                                             \
    "   AND N.NUMERO_DOCUMENTO BETWEEN :doc_inicial AND :doc_final\n"                              \
    "   AND NVL(N.SERIE, ' ') = NVL(:serie, ' ')\n"                                                \
    "   AND N.DATA_EMISSAO >= :dia AND N.DATA_EMISSAO < :dia + 1\n"
// Cuts to three decimals instead of rounding: 1.2349 becomes 1.234 and 0.5 becomes 0.500, with the
// session's decimal character at the D. A quantity with more integer digits than the mask comes
// out as # signs. The argument is pasted between string literals, so it must be a literal itself.
#define EFD1_QUANTIDADE(x) "TO_CHAR(TRUNC(" x ", 3), 'FM9999999999999990D000')"

// The not cancelled consumer notes with a CFOP-5 item, per series and day.
const char *const kSqlRegistroC300 = R"(SELECT /*PRG# 8819*/ 'C300' REG, '02' COD_MOD, N.SERIE SER,
       MIN(N.NUMERO_DOCUMENTO) NUM_DOC_INI, MAX(N.NUMERO_DOCUMENTO) NUM_DOC_FIN,
       TO_CHAR(TRUNC(N.DATA_EMISSAO), 'DDMMYYYY') DT_DOC,
       )" EFD1_VALOR("SUM(N.VALOR_TOTAL)") R"( VL_DOC,
       )" EFD1_VALOR("NVL(SUM(T.VALOR_PIS), 0)") R"( VL_PIS,
       )" EFD1_VALOR("NVL(SUM(T.VALOR_COFINS), 0)") R"( VL_COFINS,
       TRUNC(N.DATA_EMISSAO) DIA
)" EFD1_SAIDAS_COM(EFD1_TOTAIS) R"(   AND CAT.EFD_REGISTROC300 = 1
)" EFD1_NAO_CANCELADA EFD1_TEM_CFOP5 R"( GROUP BY N.SERIE, TRUNC(N.DATA_EMISSAO)
 ORDER BY DIA, SER)";

// The cancelled notes of the summary.
const char *const kSqlRegistroC310 = R"(SELECT /*PRG# 8819*/ 'C310' REG,
       N.NUMERO_DOCUMENTO NUM_DOC_CANC
)" EFD1_SAIDAS R"(   AND CAT.EFD_REGISTROC310 = 1 AND N.SITUACAO = 'C'
)" EFD1_DO_RESUMO R"( ORDER BY N.NUMERO_DOCUMENTO)";

// The summary's CFOP-5 items by CST, CFOP and rate.
const char *const kSqlRegistroC320 = R"(SELECT /*PRG# 8819*/ 'C320' REG,
       )" EFD1_CST("I.CST_ICMS") R"( CST_ICMS, )" EFD1_CFOP("I.CFOP") R"( CFOP,
       )" EFD1_VALOR("TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2)") R"( ALIQ_ICMS,
       )" EFD1_VALOR("SUM(ROUND(I.TOTAL_ITEM, 2))") R"( VL_OPR,
       )" EFD1_VALOR("NVL(SUM(I.BASE_CALCULO_ICMS), 0)") R"( VL_BC_ICMS,
       )" EFD1_VALOR("NVL(SUM(I.VALOR_ICMS), 0)") R"( VL_ICMS,
       SUM(CASE WHEN I.REDUCAO_BASE_ICMS > 0 THEN )" EFD1_REDUCAO R"( ELSE 0 END) VL_RED_ICMS
)" EFD1_SAIDAS_COM("  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n") R"(   AND CAT.EFD_REGISTROC320 = 1 AND )" EFD1_CFOP5 R"(
)" EFD1_NAO_CANCELADA EFD1_DO_RESUMO R"( GROUP BY I.CST_ICMS, )" EFD1_CFOP("I.CFOP") R"(, TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2)
 ORDER BY CST_ICMS, CFOP, ALIQ_ICMS)";

// The items of the C320 line (its CFOP, CST and rate as texts), per item code and unit.
const char *const kSqlRegistroC321 = R"(SELECT /*PRG# 8819*/ 'C321' REG,
       )" EFD1_ITEM_SAIDA R"( COD_ITEM,
       )" EFD1_QUANTIDADE("SUM(I.QUANTIDADE)") R"( QTD,
       TRIM(I.UNIDADE_MEDIDA) UNID,
       )" EFD1_VALOR("SUM(ROUND(I.TOTAL_ITEM, 2))") R"( VL_ITEM,
       )" EFD1_VALOR("SUM(I.VALOR_DESCONTO)") R"( VL_DESC,
       )" EFD1_VALOR("SUM(I.BASE_CALCULO_ICMS)") R"( VL_BC_ICMS,
       )" EFD1_VALOR("SUM(I.VALOR_ICMS)") R"( VL_ICMS,
       )" EFD1_VALOR("SUM(I.VALOR_PIS)") R"( VL_PIS,
       )" EFD1_VALOR("SUM(I.VALOR_COFINS)") R"( VL_COFINS
)" EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) R"(   AND CAT.EFD_REGISTROC321 = 1 AND )" EFD1_CFOP5 R"(
   AND )" EFD1_CFOP("I.CFOP") R"( = :cfop
   AND )" EFD1_CST("I.CST_ICMS") R"( = :cst_icms
   AND )" EFD1_VALOR("NVL(I.ALIQUOTA_ICMS, 0)") R"( = :aliq_icms
)" EFD1_NAO_CANCELADA EFD1_DO_RESUMO R"( GROUP BY )" EFD1_ITEM_SAIDA R"(, I.UNIDADE_MEDIDA
 ORDER BY COD_ITEM)";

// The not cancelled consumer notes with a CFOP-5 item, one by one.
const char *const kSqlRegistroC350 = R"(SELECT /*PRG# 8819*/ 'C350' REG,
       SUBSTR(N.SERIE, 1, 3) SER, N.NUMERO_DOCUMENTO NUM_DOC,
       TO_CHAR(N.DATA_EMISSAO, 'DDMMYYYY') DT_DOC,
       )" EFD1_SEM_SEPARADORES("N.CNPJ_CPF_DEST") R"( CNPJ_CPJ,
       )" EFD1_VALOR("N.VALOR_TOTAL") R"( VL_MERC, )" EFD1_VALOR("N.VALOR_TOTAL") R"( VL_DOC,
       )" EFD1_VALOR("T.VALOR_DESCONTO") R"( VL_DESC,
       )" EFD1_VALOR("NVL(T.VALOR_PIS, 0)") R"( VL_PIS,
       )" EFD1_VALOR("NVL(T.VALOR_COFINS, 0)") R"( VL_COFINS,
       N.ID_NOTA_FISCAL
)" EFD1_SAIDAS_COM(EFD1_TOTAIS) R"(   AND CAT.EFD_REGISTROC350 = 1
)" EFD1_NAO_CANCELADA EFD1_TEM_CFOP5 R"( ORDER BY N.ID_NOTA_FISCAL)";

// A C350 note's CFOP-5 items, in item order.
#define EFD1_ITENS_C350(flag)                                                                      \
    "  FROM KORVA_NFE.NOTA_FISCAL N\n"                                                             \
    "  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA\n"                       \
    EFD1_ITENS_SAIDA                                                                               \
    " WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND N.TIPO_DOCUMENTO = 1\n" EFD1_NAO_CANCELADA                                             \
    "   AND CAT.EFD_REGISTRO" flag " = 1 AND CAT.LIVRO_FISCAL = 1\n"                               \
    "   AND " EFD1_CFOP5 "\n"
// ROW_NUMBER is computed after the WHERE, so only the items that pass the filters are counted: if
// the second of three items is not CFOP-5, the other two get 1 and 2, without a gap. The window
// and the final ORDER BY must keep the same key, or the numbers would no longer rise down the
// list.
const char *const kSqlRegistroC370 = R"(SELECT /*PRG# 8819*/ 'C370' REG,
       ROW_NUMBER() OVER (ORDER BY I.ID_ITEM_NOTA) NUM_ITEM,
       )" EFD1_ITEM_SAIDA R"( COD_ITEM,
       )" EFD1_QUANTIDADE("I.QUANTIDADE") R"( QTD,
       TRIM(I.UNIDADE_MEDIDA) UNID,
       )" EFD1_VALOR_ARREDONDADO("I.TOTAL_ITEM") R"( VL_ITEM,
       )" EFD1_VALOR("I.VALOR_DESCONTO") R"( VL_DESC
)" EFD1_ITENS_C350("C370") R"( ORDER BY I.ID_ITEM_NOTA)";

// A C350 note's CFOP-5 items by CST, CFOP and rate; a complementary note's base loses its
// reduction.
const char *const kSqlRegistroC390 = R"(SELECT /*PRG# 8819*/ 'C390' REG,
       )" EFD1_CST("X.CST_ICMS") R"( CST_ICMS, )" EFD1_CFOP("X.CFOP") R"( CFOP,
       )" EFD1_VALOR("NVL(X.ALIQUOTA_ICMS, 0)") R"( ALIQ_ICMS,
       )" EFD1_VALOR("SUM(X.TOTAL)") R"( VL_OPR,
       )" EFD1_VALOR("NVL(SUM(X.BASE), 0)") R"( VL_BC_ICMS,
       )" EFD1_VALOR("NVL(SUM(X.VALOR_ICMS), 0)") R"( VL_ICMS,
       SUM(X.REDUCAO) VL_RED_BC
  FROM (SELECT I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS, I.VALOR_ICMS, ROUND(I.TOTAL_ITEM, 2) TOTAL,
               )" EFD1_REDUCAO_SAIDA("                    ") R"( REDUCAO,
               CASE WHEN )" EFD1_COMPLEMENTAR R"( THEN I.BASE_CALCULO_ICMS - )" EFD1_REDUCAO_BASE R"(
                    ELSE I.BASE_CALCULO_ICMS END BASE
)" EFD1_ITENS_C350("C390") R"() X
 GROUP BY X.CST_ICMS, X.CFOP, X.ALIQUOTA_ICMS
 ORDER BY CST_ICMS, CFOP, ALIQ_ICMS)";
// clang-format on

} // namespace

// Builds two trees that are returned side by side: C300 with C310 and C320 (which holds C321), and
// C350 with C370 and C390. Both roots apply the same cancellation and CFOP-5 tests and differ in
// the category flag, so a category with both flags set feeds both. Children get their keys from
// columns of the rows above them, so renaming an alias in a parent query means changing the
// binding here too.
std::vector<Registro> ConsumidoresC_004() {
    // The C300 row's range, series and day, with the period.
    std::vector<Vinculo> resumo = Periodo004();
    // The first name of each tuple must match a bind in EFD1_DO_RESUMO and the second an alias of
    // the C300 query. DIA is selected there just for this purpose, as DT_DOC is already text: with
    // DIA at 5 March the filter runs from midnight to before midnight of the 6th, so a note issued
    // at 23:59 counts. SER must stay unformatted in C300, since it is compared with N.SERIE again;
    // a null series matches through the NVL on both sides.
    for (const auto &[parametro, coluna, tipo] :
         {std::tuple{"doc_inicial", "NUM_DOC_INI", db::DataType::Float},
          std::tuple{"doc_final", "NUM_DOC_FIN", db::DataType::Float},
          std::tuple{"serie", "SER", db::DataType::Text},
          std::tuple{"dia", "DIA", db::DataType::Date}})
        resumo.push_back(doIrmao(parametro, "C300", coluna, tipo, db::Value()));
    // The range comes from the notes that were not cancelled: if those run from 100 to 120, a
    // cancelled 110 of the same series and day is listed here. No CFOP test applies to it.
    Registro c310 = Registro004("C310", kSqlRegistroC310, {{"REG"}, {"NUM_DOC_CANC"}}, resumo);
    std::vector<Vinculo> linha = resumo;
    // These are bound as text because C320 selects them already formatted, and C321 formats its
    // own columns before comparing. A change to the CFOP or CST format must reach both queries, or
    // the line finds no items. They go into a copy of the list, so C310 and C320 do not receive
    // binds their SQL lacks.
    for (const char *c : {"CFOP", "CST_ICMS", "ALIQ_ICMS"})
        linha.push_back(doPai(c, c, db::DataType::Text));
    // An item sold in two units gives two rows, so their quantities are never added together.
    // Totals are rounded per item before the sum, as in C320: two items of 1.005 give 2.02, not
    // 2.01.
    Registro c321 = Registro004("C321", kSqlRegistroC321,
                                {{"REG"},
                                 {"COD_ITEM"},
                                 {"QTD"},
                                 {"UNID"},
                                 {"VL_ITEM"},
                                 {"VL_DESC"},
                                 {"VL_BC_ICMS"},
                                 {"VL_ICMS"},
                                 {"VL_PIS"},
                                 {"VL_COFINS"}},
                                linha);
    // The field VL_RED_BC reads the alias VL_RED_ICMS here, while C390 uses the same name for
    // both. Items without a reduction add 0 to it.
    Registro c320 =
        Registro004("C320", kSqlRegistroC320,
                    Analiticos004({{"VL_RED_BC", "VL_RED_ICMS"}, Vazio("COD_OBS")}), resumo);
    c320.filhos = {c321};
    // Notes 10, 12 and 15 of one series and day, worth 50, 20 and 30, become one row with range 10
    // to 15 and VL_DOC 100.
    Registro c300 = Registro004("C300", kSqlRegistroC300,
                                {{"REG"},
                                 {"COD_MOD"},
                                 {"SER"},
                                 Vazio("SUB"),
                                 {"NUM_DOC_INI"},
                                 {"NUM_DOC_FIN"},
                                 {"DT_DOC"},
                                 {"VL_DOC"},
                                 {"VL_PIS"},
                                 {"VL_COFINS"},
                                 Vazio("COD_CTA")},
                                Periodo004());
    c300.filhos = {c310, c320};

    // ID_NOTA_FISCAL is not among the C350 fields, but its query must keep selecting it, because
    // both child queries find their note by it. The id alone picks the note, so no period is
    // bound.
    const std::vector<Vinculo> nota = {
        doPai("id_nota_fiscal", "ID_NOTA_FISCAL", db::DataType::Float)};
    Registro c370 = Registro004(
        "C370", kSqlRegistroC370,
        {{"REG"}, {"NUM_ITEM"}, {"COD_ITEM"}, {"QTD"}, {"UNID"}, {"VL_ITEM"}, {"VL_DESC"}}, nota);
    // The inner query works out total, reduction and base per item before the outer one groups
    // them. In a complementary note, a base of 100 with a reduction of 20 enters the sum as 80.
    Registro c390 = Registro004("C390", kSqlRegistroC390,
                                Analiticos004({{"VL_RED_BC"}, Vazio("COD_OBS")}), nota);
    // The pair ties the field CNPJ_CPF to the query's alias CNPJ_CPJ, so the two spellings must
    // change together. VL_MERC and VL_DOC both carry the note's total.
    Registro c350 = Registro004("C350", kSqlRegistroC350,
                                {{"REG"},
                                 {"SER"},
                                 Vazio("SUB"),
                                 {"NUM_DOC"},
                                 {"DT_DOC"},
                                 {"CNPJ_CPF", "CNPJ_CPJ"},
                                 {"VL_MERC"},
                                 {"VL_DOC"},
                                 {"VL_DESC"},
                                 {"VL_PIS"},
                                 {"VL_COFINS"},
                                 Vazio("COD_CTA")},
                                Periodo004());
    c350.filhos = {c370, c390};
    // The list takes copies of both roots, so their children must be attached before this point.
    return {c300, c350};
}

} // namespace efd

// Block C of layout 2.0.3, the utility bills (models 06 and 28) of the listed companies: C500
// with the items of an outgoing bill (C510) and the analytic lines (C590).
#include "efd/v004/layout.h"

#include "efd/sql/004.h"

namespace efd {

namespace {

// clang-format off
// The utility bills of one direction (`notas`) under the profile's test (`perfil`). A bill
// without items takes its ICMS base and tax from its purchase or outgoing note (`nota` by
// `chave`) through the note functions (`f`), as its analytic line does.
#define EFD1_C500(notas, perfil, nota, chave, f)                                                   \
    "SELECT 'C500' REG, N.TIPO_DOCUMENTO IND_OPER, N.EMITENTE IND_EMIT, N.ID_ENTIDADE_DEST COD_PART,\n" \
    "       CASE WHEN TRIM(MD.CODIGO) IN ('06', '28') THEN TRIM(MD.CODIGO) ELSE '06' END COD_MOD,\n" \
    "       " EFD1_SITUACAO " COD_SIT,\n"                                                          \
    "       SUBSTR(N.SERIE, 1, 3) SER, SUBSTR(TO_CHAR(N.NUMERO_DOCUMENTO), 1, 9) NUM_DOC,\n"       \
    "       " EFD1_DATA("N.DATA_EMISSAO") " DT_DOC, " EFD1_DATA(EFD1_DATA_ENTRADA) " DT_E_S,\n"    \
    "       " EFD1_VALOR("N.VALOR_TOTAL") " VL_DOC, " EFD1_VALOR("T.VALOR_DESCONTO") " VL_DESC,\n" \
    "       " EFD1_VALOR("N.VALOR_TOTAL") " VL_FORN, '0' VL_SERV_NT, '0' VL_TERC,\n"              \
    "       " EFD1_VALOR("T.DESPESAS") " VL_DA,\n"                                                \
    "       " EFD1_VALOR(EFD1_SEM_ITENS("BASE_ICMS", "T.BASE_ICMS", chave, f)) " VL_BC_ICMS,\n"   \
    "       " EFD1_VALOR(EFD1_SEM_ITENS("VALOR_ICMS", "T.VALOR_ICMS", chave, f)) " VL_ICMS,\n"    \
    "       '0' VL_BC_ICMS_ST, '0' VL_ICMS_ST,\n"                                                  \
    EFD1_CONTA_TEXTO_PIS_COFINS                                                                \
    "       N.ID_NOTA_FISCAL\n"                                                                    \
    notas(EFD1_TOTAIS "  LEFT JOIN " nota " NT ON NT.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n")        \
    "   AND CAT.EFD_REGISTROC500 = 1 AND N.VALOR_TOTAL > 0" perfil "\n"
// The bills received, and those issued unless the taxpayer's profile is "B".
const char *const kSqlRegistroC500 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD1_C500(EFD1_ENTRADAS_COM, "", "KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "KORVA_MAT.F_") R"(UNION ALL
)" EFD1_C500(EFD1_SAIDAS_COM, " AND NVL(:perfil, ' ') <> 'B'", "KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "KORVA_FIS.") R"()
 ORDER BY IND_OPER, ID_NOTA_FISCAL)";

// The items of an outgoing bill, in item order; the class is the material's.
const char *const kSqlRegistroC510 =
    EFD1_ITENS_CONTA("C510")
    "       " EFD1_VALOR("I.ALIQUOTA_ICMS_ST") " ALIQ_ST, " EFD1_VALOR("I.VALOR_ICMS_ST") " VL_ICMS_ST,\n"
    EFD1_ITENS_CONTA_FIM R"(  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA
)" EFD1_ITENS_SAIDA R"( WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 1
   AND CAT.EFD_REGISTROC510 = 1 AND CAT.LIVRO_FISCAL = 1
 ORDER BY I.ID_ITEM_NOTA)";

// A bill's items by CST, CFOP and rate.
#define EFD1_C590(notas)                                                                           \
    "SELECT " EFD1_CST("I.CST_ICMS") " CST_ICMS, " EFD1_CFOP("I.CFOP") " CFOP,\n"                 \
    "       " EFD1_VALOR("TRUNC(I.ALIQUOTA_ICMS, 2)") " ALIQ_ICMS,\n"                             \
    "       " EFD1_VALOR("SUM(ROUND(I.TOTAL_ITEM, 2))") " VL_OPR,\n"                              \
    "       " EFD1_VALOR("SUM(I.BASE_CALCULO_ICMS)") " VL_BC_ICMS,\n"                             \
    "       " EFD1_VALOR("SUM(I.VALOR_ICMS)") " VL_ICMS,\n"                                       \
    "       " EFD1_VALOR("SUM(I.BASE_CALCULO_ICMS_ST)") " VL_BC_ICMS_ST,\n"                       \
    "       " EFD1_VALOR("SUM(I.VALOR_ICMS_ST)") " VL_ICMS_ST,\n"                                 \
    "       SUM(CASE WHEN I.REDUCAO_BASE_ICMS > 0 THEN " EFD1_REDUCAO " ELSE 0 END) VL_RED_ICMS\n"        \
    "  FROM KORVA_NFE.NOTA_FISCAL N\n"                                                             \
    "  JOIN " notas "\n"                                                                           \
    "  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                        \
    " WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND CAT.EFD_REGISTROC590 = 1 AND CAT.LIVRO_FISCAL = 1\n"                                   \
    " GROUP BY I.CST_ICMS, " EFD1_CFOP("I.CFOP") ", TRUNC(I.ALIQUOTA_ICMS, 2)\n"
// A bill without items: one line of its note's tax rows.
#define EFD1_C590_SEM_ITENS(categoria, nota, tributos, chave, f)                                 \
    EFD1_TRIBUTOS_SEM_ITENS(tributos, chave, f)                                                    \
    "       0 VL_RED_ICMS\n"                                                                      \
    EFD1_CONTA_SEM_ITENS(categoria, nota)                                                          \
    "   AND CAT.EFD_REGISTROC590 = 1 AND CAT.LIVRO_FISCAL = 1\n"
#define EFD1_CAT_C590_ENTRADA "KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA AND N.TIPO_DOCUMENTO = 0"
#define EFD1_CAT_C590_SAIDA "KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA AND N.TIPO_DOCUMENTO = 1"
// A bill's items by CST, CFOP and rate; a bill without items by its tax rows.
const char *const kSqlRegistroC590 = R"(SELECT /*PRG# 8819*/ 'C590' REG, X.* FROM (
)" EFD1_C590(EFD1_CAT_C590_ENTRADA) R"(UNION ALL
)" EFD1_C590(EFD1_CAT_C590_SAIDA) R"(UNION ALL
)" EFD1_C590_SEM_ITENS(EFD1_CAT_C590_ENTRADA, "KORVA_MAT.NOTA_ENTRADA", "KORVA_MAT.TRIBUTACAO_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "KORVA_MAT.F_") R"(UNION ALL
)" EFD1_C590_SEM_ITENS(EFD1_CAT_C590_SAIDA, "KORVA_MAT.NOTA_SAIDA", "KORVA_FIS.TRIBUTACAO_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "KORVA_FIS.") R"() X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ_ICMS)";
// clang-format on

// The bill's situations whose line keeps its identification alone.
const std::vector<std::string> kCancelada = {"02", "03"};

Campo valor(std::string nome, std::string coluna = {}) {
    return Campo{std::move(nome), std::move(coluna), "COD_SIT", kCancelada};
}

} // namespace

Registro ContasC500_004() {
    const std::vector<Vinculo> nota = {
        doPai("id_nota_fiscal", "ID_NOTA_FISCAL", db::DataType::Float)};
    Registro c510 =
        Registro004("C510", kSqlRegistroC510,
                    {{"REG"},         {"NUM_ITEM"},  {"COD_ITEM"}, {"COD_CLASS"},     {"QTD"},
                     {"UNID"},        {"VL_ITEM"},   {"VL_DESC"},  {"CST_ICMS"},      {"CFOP"},
                     {"VL_BC_ICMS"},  {"ALIQ_ICMS"}, {"VL_ICMS"},  {"VL_BC_ICMS_ST"}, {"ALIQ_ST"},
                     {"VL_ICMS_ST"},  {"IND_REC"},   {"COD_PART"}, {"VL_PIS"},        {"VL_COFINS"},
                     Vazio("COD_CTA")},
                    nota);
    Registro c590 = Registro004(
        "C590", kSqlRegistroC590,
        Analiticos004(
            {{"VL_BC_ICMS_ST"}, {"VL_ICMS_ST"}, {"VL_RED_BC", "VL_RED_ICMS"}, Vazio("COD_OBS")}),
        nota);
    std::vector<Vinculo> periodo = Periodo004();
    periodo.push_back(do0000("perfil", "IND_PERFIL", db::DataType::Text));
    Registro c500 = Registro004("C500", kSqlRegistroC500,
                                {{"REG"},
                                 {"IND_OPER"},
                                 {"IND_EMIT"},
                                 valor("COD_PART"),
                                 {"COD_MOD"},
                                 {"COD_SIT"},
                                 {"SER"},
                                 Vazio("SUB"),
                                 Vazio("COD_CONS"),
                                 {"NUM_DOC"},
                                 {"DT_DOC"},
                                 valor("DT_E_S"),
                                 valor("VL_DOC"),
                                 valor("VL_DESC"),
                                 valor("VL_FORN"),
                                 valor("VL_SERV_NT"),
                                 valor("VL_TERC"),
                                 valor("VL_DA"),
                                 valor("VL_BC_ICMS"),
                                 valor("VL_ICMS"),
                                 valor("VL_BC_ICMS_ST"),
                                 valor("VL_ICMS_ST"),
                                 valor("COD_INF"),
                                 valor("VL_PIS"),
                                 valor("VL_COFINS"),
                                 // Fields 26 and 27 from January 2010.
                                 APartirDe(201001, Vazio("TP_LIGACAO")),
                                 APartirDe(201001, Vazio("COD_GRUPO_TENSAO"))},
                                periodo);
    c500.filhos = {c510, c590};
    return c500;
}

} // namespace efd

// Block C of layout 3.1.6: ECF receipts with their Z reductions (C400), energy, water and gas
// bills (C500) and SAT coupons, one by one (C800) or per day (C860).
#include "efd/v018/bloco_c.h"
#include "efd/v018/layout.h"

#include "efd/sql/bloco_c.h"

namespace efd {

namespace {

// The receipt N was issued on the equipment P: the note names it, or carries its series.
#define EFD_RECIBO_DO_ECF                                                                          \
    "P.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND (N.SEQUENCIAL_PDV = P.SEQUENCIAL_PDV OR "             \
    "(N.SEQUENCIAL_PDV IS NULL AND N.SERIE = P.SERIE))"

#define EFD_OUTRA_REDUCAO_DO_DIA                                                                   \
    "SELECT 1 FROM KORVA_FIS.REDUCAO_Z Z2 WHERE Z2.SEQUENCIAL_PDV = Z.SEQUENCIAL_PDV"              \
    " AND TRUNC(Z2.DATA_EMISSAO) = TRUNC(Z.DATA_EMISSAO)"

// The receipt N belongs to the reduction Z of its equipment and day with the lowest COO above
// its number, or else to the day's last reduction: each receipt falls under exactly one.
#define EFD_RECIBO_DA_REDUCAO                                                                      \
    "TRUNC(N.DATA_EMISSAO) = TRUNC(Z.DATA_EMISSAO)"                                                \
    " AND ((Z.NUMERO_COO > N.DOCUMENTO AND NOT EXISTS (" EFD_OUTRA_REDUCAO_DO_DIA                  \
    " AND Z2.NUMERO_COO > N.DOCUMENTO AND Z2.NUMERO_COO < Z.NUMERO_COO))"                          \
    " OR (NOT EXISTS (" EFD_OUTRA_REDUCAO_DO_DIA " AND Z2.NUMERO_COO > N.DOCUMENTO)"               \
    " AND NOT EXISTS (" EFD_OUTRA_REDUCAO_DO_DIA " AND Z2.NUMERO_COO > Z.NUMERO_COO)))"

// The receipts N of the reduction :id_reducao_z, of its day :dia_reducao_z: the day's range
// reads only that day's receipts of the month.
#define EFD_RECIBOS_DA_REDUCAO                                                                     \
    "  FROM KORVA_FIS.REDUCAO_Z Z\n"                                                               \
    "  JOIN KORVA_FIN.PDV P ON P.SEQUENCIAL_PDV = Z.SEQUENCIAL_PDV\n"                              \
    "  JOIN KORVA_FIS.V_NOTA_SAIDA_ICMS N ON " EFD_RECIBO_DO_ECF "\n"                              \
    " WHERE Z.ID_REDUCAO_Z = :id_reducao_z\n"                                                      \
    "   AND N.REGISTRO_EFD = 'C400'\n"                                                             \
    "   AND N.DATA_EMISSAO >= :dia_reducao_z\n"                                                    \
    "   AND N.DATA_EMISSAO < :dia_reducao_z + 1\n"                                                 \
    "   AND " EFD_RECIBO_DA_REDUCAO "\n"

// Equipment with receipts or Z reductions in the period.
const char *const kSqlRegistroC400 = R"(SELECT /*PRG# 8819*/ 'C400' REG,
       NVL(P.MODELO_EFD, '2D') COD_MOD,
       P.MODELO_ECF ECF_MOD,
       SUBSTR(P.NUMERO_SERIE, 1, 21) ECF_FAB,
       SUBSTR(P.NUMERO_CAIXA, 1, 3) ECF_CX,
       P.SEQUENCIAL_PDV
  FROM KORVA_FIN.PDV P
 WHERE )" EFD_GRUPO_CNPJ("P.CODIGO_EMPRESA") R"(
   AND NVL(P.MODELO_EFD, '2D') IN ('02', '2D', '2E')
   AND (EXISTS (SELECT 1 FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
                 WHERE N.REGISTRO_EFD = 'C400'
                   AND )" EFD_PERIODO("N.DATA_EMISSAO") R"(
                   AND )" EFD_RECIBO_DO_ECF R"()
        OR EXISTS (SELECT 1 FROM KORVA_FIS.REDUCAO_Z Z
                    WHERE Z.SEQUENCIAL_PDV = P.SEQUENCIAL_PDV
                      AND )" EFD_PERIODO("Z.DATA_EMISSAO") R"())
 ORDER BY P.SEQUENCIAL_PDV)";

const char *const kSqlRegistroC405 = R"(SELECT /*PRG# 8819*/ 'C405' REG,
       )" EFD_DATA("Z.DATA_EMISSAO") R"( DT_DOC,
       SUBSTR(TO_CHAR(NVL(Z.NUMERO_CRO, 0)), 1, 3) CRO,
       SUBSTR(TO_CHAR(Z.NUMERO_CRZ), 1, 6) CRZ,
       SUBSTR(TO_CHAR(Z.NUMERO_COO), 1, 6) NUM_COO_FIN,
       )" EFD_T2("Z.GRANDE_TOTAL") R"( GT_FIN,
       )" EFD_T2("Z.VALOR_VENDA_BRUTA") R"( VL_BRT,
       Z.ID_REDUCAO_Z,
       TRUNC(Z.DATA_EMISSAO) DIA_REDUCAO
  FROM KORVA_FIS.REDUCAO_Z Z
 WHERE Z.SEQUENCIAL_PDV = :sequencial_pdv
   AND )" EFD_GRUPO_CNPJ("Z.CODIGO_EMPRESA") R"(
   AND )" EFD_PERIODO("Z.DATA_EMISSAO") R"(
 ORDER BY Z.DATA_EMISSAO, Z.NUMERO_COO)";

const char *const kSqlRegistroC410 = R"(SELECT /*PRG# 8819*/ 'C410' REG,
       )" EFD_T2("SUM(N.VALOR_PIS)") R"( VL_PIS,
       )" EFD_T2("SUM(N.VALOR_COFINS)") R"( VL_COFINS
)" EFD_RECIBOS_DA_REDUCAO R"(   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
HAVING COUNT(*) > 0)";

// The partial totals; only those with a tax load carry their number and description.
const char *const kSqlRegistroC420 = R"(SELECT /*PRG# 8819*/ 'C420' REG,
       I.CODIGO_TOTALIZADOR COD_TOT_PAR,
       )" EFD_T2("I.VALOR") R"( VLR_ACUM_TOT,
       CASE WHEN NVL(T.TRIBUTADO, 0) = 1 THEN T.NUMERO_TOTALIZADOR ELSE ' ' END NR_TOT,
       CASE WHEN NVL(T.TRIBUTADO, 0) = 1 THEN T.DESCRICAO ELSE ' ' END DESCR_NR_TOT
  FROM KORVA_FIS.REDUCAO_Z_ITEM I
  LEFT JOIN KORVA_FIS.TIPO_TOTALIZADOR_ECF T ON T.CODIGO_TOTALIZADOR = I.CODIGO_TOTALIZADOR
 WHERE I.ID_REDUCAO_Z = :id_reducao_z
 ORDER BY I.CODIGO_TOTALIZADOR)";

// The reduction's receipts; a cancelled one keeps only its identification.
const char *const kSqlRegistroC460 = R"(SELECT /*PRG# 8819*/ 'C460' REG,
       N.MODELO COD_MOD,
       N.COD_SIT,
       TO_CHAR(N.DOCUMENTO) NUM_DOC,
       CASE WHEN N.COD_SIT = '02' THEN ' ' ELSE )" EFD_DATA("N.DATA_EMISSAO") R"( END DT_DOC,
       CASE WHEN N.COD_SIT = '02' THEN ' ' ELSE )" EFD_T2("SUM(N.VALOR_CONTABIL)") R"( END VL_DOC,
       CASE WHEN N.COD_SIT = '02' THEN ' ' ELSE )" EFD_T2("SUM(N.VALOR_PIS)") R"( END VL_PIS,
       CASE WHEN N.COD_SIT = '02' THEN ' ' ELSE )" EFD_T2("SUM(N.VALOR_COFINS)") R"( END VL_COFINS,
       ' ' CPF_CNPJ,
       ' ' NOM_ADQ,
       N.ID_NOTA_FISCAL
)" EFD_RECIBOS_DA_REDUCAO R"(   AND N.COD_SIT NOT IN ('04', '05')
 GROUP BY N.ID_NOTA_FISCAL, N.MODELO, N.COD_SIT, N.DOCUMENTO, N.DATA_EMISSAO
 ORDER BY N.DOCUMENTO)";

const char *const kSqlRegistroC470 = R"(SELECT /*PRG# 8819*/ 'C470' REG,
       )" EFD_COD_ITEM_DA_LINHA("N") R"( COD_ITEM,
       REPLACE(TO_CHAR(TRUNC(N.QUANTIDADE, 3), 'FM9999999990.000'), '.', ',') QTD,
       '000' QTD_CANC,
       N.UNIDADE_MEDIDA UNID,
       )" EFD_T2("N.VALOR_CONTABIL") R"( VL_ITEM,
       N.CST_ICMS,
       TO_CHAR(N.CFOP) CFOP,
       )" EFD_R2("N.ALIQUOTA_ICMS") R"( ALIQ_ICMS,
       )" EFD_T2("N.VALOR_PIS") R"( VL_PIS,
       )" EFD_T2("N.VALOR_COFINS") R"( VL_COFINS
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
)" EFD_JOIN_PRODUTO_PRINCIPAL("N") R"(
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.QUANTIDADE > 0
 ORDER BY N.ID_ITEM_NOTA)";

const char *const kSqlRegistroC490 = R"(SELECT /*PRG# 8819*/ 'C490' REG,
       N.CST_ICMS,
       TO_CHAR(N.CFOP) CFOP,
       )" EFD_R2("NVL(N.ALIQUOTA_ICMS, 0)") R"( ALIQ_ICMS,
       )" EFD_R2("SUM(N.VALOR_CONTABIL)") R"( VL_OPR,
       )" EFD_T2("SUM(N.BASE_CALCULO_ICMS)") R"( VL_BC_ICMS,
       )" EFD_T2("SUM(N.VALOR_ICMS)") R"( VL_ICMS,
       ' ' COD_OBS
)" EFD_RECIBOS_DA_REDUCAO R"(   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
 GROUP BY N.CST_ICMS, N.CFOP, NVL(N.ALIQUOTA_ICMS, 0)
 ORDER BY N.CST_ICMS, N.CFOP, NVL(N.ALIQUOTA_ICMS, 0))";

// clang-format off
#define EFD_C500_ARM(view, periodo, dtes, destino, condicao)                                       \
    EFD_C500_ARM_DE(view, periodo, dtes, destino, condicao,                                        \
                    EFD_C500_VALIDA("NVL(MAX(N.CLASSE_CONSUMO), ' ')"),                            \
                    EFD_C500_VALIDA(EFD_DATA("N.DATA_EMISSAO")), "SUM(N.TOTAL_ITEM)",              \
                    "       " EFD_C500_VALIDA(EFD_T2("SUM(N.BASE_CALCULO_ICMS_ST)")) " VL_BC_ICMS_ST,\n" \
                    "       " EFD_C500_VALIDA(EFD_T2("SUM(N.VALOR_ICMS_ST)")) " VL_ICMS_ST,\n",      \
                    "' '", EFD_C500_LIGACAO(EFD_C500_VALIDA), "   AND N.COD_SIT NOT IN ('04', '05')\n")
// clang-format on

const char *const kSqlRegistroC500 = EFD_C500_CONTAS(EFD_C500_ARM);

} // namespace

namespace {

// The NF-e item class of the material of the product an item names.
#define EFD_C510_CLASSE_PRODUTO                                                                    \
    "(SELECT MP.CLASSE_COMUNICACAO FROM KORVA_VEN.PRODUTO PN JOIN KORVA_MAT.MATERIAL MP ON "       \
    "MP.CODIGO_MATERIAL = PN.CODIGO_MATERIAL WHERE PN.CODIGO_PRODUTO = N.CODIGO_PRODUTO)"

// clang-format off
#define EFD_C510_ARM(view)                                                                         \
    "SELECT N.ID_ITEM_NOTA,\n"                                                                     \
    "       " EFD_COD_ITEM_DA_LINHA("N") " COD_ITEM,\n"                                            \
    "       NVL(" EFD_C510_CLASSE_PRODUTO ", NVL(M.CLASSE_COMUNICACAO, ' ')) COD_CLASS,\n"         \
    EFD_ITEM_QTD_A_ICMS                                                                            \
    "       " EFD_T2("N.BASE_CALCULO_ICMS_ST") " VL_BC_ICMS_ST,\n"                                 \
    "       " EFD_R2("N.ALIQUOTA_ICMS_ST") " ALIQ_ST,\n"                                           \
    "       " EFD_T2("N.VALOR_ICMS_ST") " VL_ICMS_ST,\n"                                           \
    "       TO_CHAR(N.COD_PART) COD_PART,\n"                                                       \
    "       " EFD_T2("N.VALOR_PIS") " VL_PIS,\n"                                                   \
    "       " EFD_T2("N.VALOR_COFINS") " VL_COFINS,\n"                                             \
    "       N.COD_CTA_ITEM COD_CTA\n"                                                              \
    "  FROM " view " N\n"                                                                          \
    "  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = N.CODIGO_MATERIAL\n"                  \
    "" EFD_JOIN_PRODUTO_PRINCIPAL("N") "\n"                                                        \
    " WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                  \
    "   AND N.GERAREGISTROITEM = 1\n"
// clang-format on

// The bill's items, numbered in item order; the class code is the NF-e item class of the
// product's material, else of the item's material.
const char *const kSqlRegistroC510 = R"(SELECT /*PRG# 8819*/ 'C510' REG,
       TO_CHAR(ROWNUM) NUM_ITEM,
       X.COD_ITEM, X.COD_CLASS, X.QTD, X.UNID, X.VL_ITEM, X.VL_DESC, X.CST_ICMS, X.CFOP,
       X.VL_BC_ICMS, X.ALIQ_ICMS, X.VL_ICMS, X.VL_BC_ICMS_ST, X.ALIQ_ST, X.VL_ICMS_ST,
       '0' IND_REC,
       X.COD_PART, X.VL_PIS, X.VL_COFINS, X.COD_CTA
  FROM ()" EFD_C510_ARM("KORVA_FIS.V_NOTA_ENTRADA_ICMS") R"(        UNION ALL
)" EFD_C510_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS") R"(        ORDER BY 1) X)";

// clang-format off
#define EFD_ANALITICO_ARM(reg, view, extra)                                                        \
    EFD_ANALITICO_INICIO(reg)                                                                      \
    "" extra "       ' ' COD_OBS,\n"                                                               \
    "       N.CFOP CODIGO_CFOP,\n"                                                                 \
    "       NVL(N.ALIQUOTA_ICMS, 0) ALIQUOTA\n"                                                    \
    "  FROM " view " N\n"
// clang-format on

// clang-format off
#define EFD_C590_ST                                                                                \
    "       " EFD_T2("SUM(N.BASE_CALCULO_ICMS_ST)") " VL_BC_ICMS_ST,\n"                            \
    "       " EFD_T2("SUM(N.VALOR_ICMS_ST)") " VL_ICMS_ST,\n"                                      \
    "       " EFD_T2("SUM(CASE WHEN NVL(N.REDUCAO_BASE_ICMS, 0) > 0 THEN NVL(N.TOTAL_ITEM, 0) - NVL(N.BASE_CALCULO_ICMS, 0) ELSE 0 END)") " VL_RED_BC,\n"
// clang-format on

#define EFD_C590_WHERE                                                                             \
    " WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                  \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                           \
    " GROUP BY N.CST_ICMS, N.CFOP, NVL(N.ALIQUOTA_ICMS, 0)\n"

const char *const kSqlRegistroC590 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_ANALITICO_ARM("C590", "KORVA_FIS.V_NOTA_ENTRADA_ICMS", EFD_C590_ST) EFD_C590_WHERE
    R"(UNION ALL
)" EFD_ANALITICO_ARM("C590", "KORVA_FIS.V_NOTA_SAIDA_ICMS", EFD_C590_ST) EFD_C590_WHERE R"()
 ORDER BY CST_ICMS, CODIGO_CFOP, ALIQUOTA)";

// A cancelled coupon (NF-e situation "C", or cancelled in the ERP) keeps its identification
// only.
#define EFD_C800_VALOR(x) "CASE WHEN N.COD_SIT = '02' THEN ' ' ELSE " x " END"

// SAT coupons one by one, for a company of profile "A".
const char *const kSqlRegistroC800 = R"(SELECT /*PRG# 8819*/ 'C800' REG,
       N.MODELO COD_MOD,
       N.COD_SIT,
       TO_CHAR(N.DOCUMENTO) NUM_CFE,
       )" EFD_C800_VALOR(EFD_DATA("N.DATA_EMISSAO")) R"( DT_DOC,
       )" EFD_C800_VALOR(EFD_T2("MAX(N.VALOR_TOTAL_NOTA)")) R"( VL_CFE,
       )" EFD_C800_VALOR(EFD_T2("SUM(N.VALOR_PIS)")) R"( VL_PIS,
       )" EFD_C800_VALOR(EFD_T2("SUM(N.VALOR_COFINS)")) R"( VL_COFINS,
       REPLACE(REPLACE(REPLACE(N.CPF_CNPJ, '.', ''), '-', ''), '/', '') CNPJ_CPF,
       SUBSTR(MAX(PDV.SAT_NUMERO_SERIE_EQUIPAMENTO), 1, 9) NR_SAT,
       CASE WHEN :data_inicial >= TO_DATE('01/04/2012', 'DD/MM/YYYY') OR N.EMITENTE = 0
            THEN N.CHAVE_ACESSO ELSE ' ' END CHV_CFE,
       )" EFD_C800_VALOR(EFD_T2("SUM(N.VALOR_DESCONTO)")) R"( VL_DESC,
       )" EFD_C800_VALOR(EFD_T2("SUM(N.TOTAL_ITEM)")) R"( VL_MERC,
       )" EFD_C800_VALOR(EFD_T2("SUM(N.DESPESAS_ACESSORIAS)")) R"( VL_OUT_DA,
       )" EFD_C800_VALOR(EFD_T2("SUM(N.VALOR_ICMS)")) R"( VL_ICMS,
       )" EFD_C800_VALOR("'0,00'") R"( VL_PIS_ST,
       )" EFD_C800_VALOR("'0,00'") R"( VL_COFINS_ST,
       N.ID_NOTA_FISCAL
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
  LEFT JOIN KORVA_PDV.CUPOM CP ON CP.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  LEFT JOIN KORVA_FIN.PDV PDV ON PDV.SEQUENCIAL_PDV = CP.SEQUENCIAL_PDV
 WHERE N.REGISTRO_EFD = 'C800'
   AND N.COD_SIT NOT IN ('04', '05')
   AND NVL(EMP.PERFIL_EFD, 'B') = 'A'
   AND )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND )" EFD_PERIODO("N.DATA_EMISSAO") R"(
 GROUP BY N.ID_NOTA_FISCAL, N.MODELO, N.COD_SIT, N.DOCUMENTO, N.DATA_EMISSAO, N.SITUACAO_NFE,
          N.CPF_CNPJ, N.CHAVE_ACESSO, N.EMITENTE
 ORDER BY N.ID_NOTA_FISCAL)";

const char *const kSqlRegistroC850 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_ANALITICO_ARM("C850", "KORVA_FIS.V_NOTA_SAIDA_ICMS",
                     "") R"( WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
   AND N.COD_SIT NOT IN ('02', '03')
 GROUP BY N.CST_ICMS, N.CFOP, NVL(N.ALIQUOTA_ICMS, 0))
 ORDER BY CST_ICMS, CODIGO_CFOP, ALIQUOTA)";

const char *const kSqlRegistroC855 = R"(SELECT /*PRG# 8819*/ 'C855' REG,
       )" EFD_SEIS_DIGITOS("O.ID_OBSERVACAO_LIVRO") R"( COD_OBS,
       )" EFD_TEXTO_247("O.DESCRICAO") R"( TXT_COMPL,
       '#FIM#' FIM
)" EFD_OBSERVACOES_DA_NOTA;

// The coupons N of a C860 line: that day's coupons of the equipment (or of the model).
#define EFD_CUPONS_DO_DIA                                                                          \
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                                       \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"                      \
    "  LEFT JOIN KORVA_PDV.CUPOM CP ON CP.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                     \
    "  LEFT JOIN KORVA_FIN.PDV PDV ON PDV.SEQUENCIAL_PDV = CP.SEQUENCIAL_PDV\n"                    \
    " WHERE N.REGISTRO_EFD = 'C800'\n"                                                             \
    "   AND N.COD_SIT NOT IN ('04', '05')\n"                                                       \
    "   AND NVL(EMP.PERFIL_EFD, 'B') IN ('B', 'C')\n"

// SAT coupons per model, equipment and day, for a company of profile "B" or "C".
const char *const kSqlRegistroC860 = R"(SELECT /*PRG# 8819*/ 'C860' REG,
       N.MODELO COD_MOD,
       SUBSTR(NVL(PDV.SAT_NUMERO_SERIE_EQUIPAMENTO, ' '), 1, 9) NR_SAT,
       )" EFD_DATA("TRUNC(N.DATA_EMISSAO)") R"( DT_DOC,
       TO_CHAR(MIN(N.DOCUMENTO)) DOC_INI,
       TO_CHAR(MAX(N.DOCUMENTO)) DOC_FIM,
       TRUNC(N.DATA_EMISSAO) DATA_EMISSAO,
       N.CODIGO_EMPRESA
)" EFD_CUPONS_DO_DIA R"(   AND )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND )" EFD_PERIODO("N.DATA_EMISSAO") R"(
 GROUP BY N.MODELO, NVL(PDV.SAT_NUMERO_SERIE_EQUIPAMENTO, ' '), TRUNC(N.DATA_EMISSAO),
          N.CODIGO_EMPRESA
 ORDER BY TRUNC(N.DATA_EMISSAO), N.CODIGO_EMPRESA, N.MODELO, 3)";

const char *const kSqlRegistroC890 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_ANALITICO_ARM("C890", "KORVA_FIS.V_NOTA_SAIDA_ICMS",
                     "") R"(  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
  LEFT JOIN KORVA_PDV.CUPOM CP ON CP.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  LEFT JOIN KORVA_FIN.PDV PDV ON PDV.SEQUENCIAL_PDV = CP.SEQUENCIAL_PDV
 WHERE N.REGISTRO_EFD = 'C800'
   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
   AND N.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND TRUNC(N.DATA_EMISSAO) = TRUNC(:DATA_EMISSAO)
   AND SUBSTR(NVL(PDV.SAT_NUMERO_SERIE_EQUIPAMENTO, ' '), 1, 9) = NVL(:SAT_NUMERO_SERIE_EQUIPAMENTO, ' ')
 GROUP BY N.CST_ICMS, N.CFOP, NVL(N.ALIQUOTA_ICMS, 0))
 ORDER BY CST_ICMS, CODIGO_CFOP, ALIQUOTA)";

// The book notes of that day's coupons of the model, one line per distinct text.
const char *const kSqlRegistroC895 = R"(SELECT /*PRG# 8819*/ 'C895' REG,
       )" EFD_SEIS_DIGITOS("MIN(O.ID_OBSERVACAO_LIVRO)") R"( COD_OBS,
       )" EFD_TEXTO_247("O.DESCRICAO") R"( TXT_COMPL,
       '#FIM#' FIM
  FROM KORVA_FIS.OBSERVACAO_LIVRO O
  JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
 WHERE NS.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND NS.MODELO = :COD_MOD
   AND TRUNC(NS.DATA_EMISSAO) = TRUNC(:DATA_EMISSAO)
   AND NVL(EMP.PERFIL_EFD, 'B') IN ('B', 'C')
   AND )" EFD_NOTA_VALIDA("NS") R"(
   AND )" EFD_OBSERVACAO_COM_TEXTO("O") R"(
 GROUP BY O.DESCRICAO
 ORDER BY MIN(O.ID_OBSERVACAO_LIVRO))";

Vinculo doPaiFloat(const std::string &parametro, const std::string &coluna) {
    return doPai(parametro, coluna, db::DataType::Float);
}

} // namespace

std::vector<Registro> RegistrosC400aC895_316() {
    std::vector<Vinculo> c405Vinculos = vinculosPeriodo();
    c405Vinculos.push_back(doPaiFloat("sequencial_pdv", "SEQUENCIAL_PDV"));
    const Vinculo reducao = doPaiFloat("id_reducao_z", "ID_REDUCAO_Z");
    const std::vector<Vinculo> recibos = {
        reducao, doPai("dia_reducao_z", "DIA_REDUCAO", db::DataType::Date)};

    Registro c460 = DeclaraRegistro("C460", kSqlRegistroC460, 10, recibos);
    c460.filhos = {DeclaraRegistro("C470", kSqlRegistroC470, 11,
                                   {doPaiFloat("id_nota_fiscal", "ID_NOTA_FISCAL")})};
    Registro c405 = DeclaraRegistro("C405", kSqlRegistroC405, 7, c405Vinculos);
    c405.filhos = {DeclaraRegistro("C410", kSqlRegistroC410, 3, recibos),
                   DeclaraRegistro("C420", kSqlRegistroC420, 5, {reducao}), c460,
                   DeclaraRegistro("C490", kSqlRegistroC490, 8, recibos)};
    Registro c400 = DeclaraRegistro("C400", kSqlRegistroC400, 5, vinculosPeriodo());
    c400.filhos = {c405};

    const Vinculo nota = doPaiFloat("ID_NOTA_FISCAL", "ID_NOTA_FISCAL");
    Registro c500 = DeclaraRegistro("C500", kSqlRegistroC500, 40, vinculosPeriodo());
    c500.filhos = {DeclaraRegistro("C510", kSqlRegistroC510, 21, {nota}),
                   DeclaraRegistro("C590", kSqlRegistroC590, 11, {nota})};

    Registro c800 = DeclaraRegistro("C800", kSqlRegistroC800, 17, vinculosPeriodo());
    c800.filhos = {DeclaraRegistro("C850", kSqlRegistroC850, 8, {nota}),
                   DeclaraRegistro("C855", kSqlRegistroC855, 0, {nota})};

    Registro c860 = DeclaraRegistro("C860", kSqlRegistroC860, 6, vinculosPeriodo());
    c860.filhos = {
        DeclaraRegistro("C890", kSqlRegistroC890, 8,
                        {doPai("DATA_EMISSAO", "DATA_EMISSAO", db::DataType::Date),
                         doPaiFloat("CODIGO_EMPRESA", "CODIGO_EMPRESA"),
                         doPai("SAT_NUMERO_SERIE_EQUIPAMENTO", "NR_SAT", db::DataType::Text)}),
        DeclaraRegistro("C895", kSqlRegistroC895, 0,
                        {doPaiFloat("CODIGO_EMPRESA", "CODIGO_EMPRESA"),
                         doPai("COD_MOD", "COD_MOD", db::DataType::Text),
                         doPai("DATA_EMISSAO", "DATA_EMISSAO", db::DataType::Date)})};
    return {c400, c500, c800, c860};
}

} // namespace efd

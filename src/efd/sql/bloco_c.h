#pragma once

#include "efd/sql/comum.h"

// SQL pieces of block C's queries, as string-literal macros (each query stays one constant).

// An amount cut (T2) or rounded (R2) to two decimals, with a decimal comma; Null reads 0.
#define EFD_T2(x) "REPLACE(TO_CHAR(TRUNC(NVL(" x ", 0), 2), 'FM9999999999999990.00'), '.', ',')"
#define EFD_R2(x) "REPLACE(TO_CHAR(ROUND(NVL(" x ", 0), 2), 'FM9999999999999990.00'), '.', ',')"
// A PIS or COFINS rate, with four decimals.
#define EFD_R4(x) "REPLACE(TO_CHAR(ROUND(NVL(" x ", 0), 4), 'FM9999990.0000'), '.', ',')"
#define EFD_DATA(x) "TO_CHAR(" x ", 'DDMMYYYY')"

// Cancelled, denied and voided documents carry only their identification.
#define EFD_SIT_CANCELADA(alias) alias ".COD_SIT IN ('02', '03', '04', '05')"
#define EFD_SE_VALIDA(alias, x) "CASE WHEN " EFD_SIT_CANCELADA(alias) " THEN ' ' ELSE " x " END"

// A header of either direction that is not cancelled, denied or voided.
#define EFD_NOTA_VALIDA(alias)                                                                     \
    alias ".SITUACAO NOT IN ('C', 'G', 'I') AND NVL(" alias ".SITUACAO_NFE, ' ') NOT IN ('C', "    \
          "'G', 'I')"

// The main product of the item's material (for the item's description).
#define EFD_JOIN_PRODUTO_PRINCIPAL(alias)                                                          \
    " LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.CODIGO_MATERIAL = " alias ".CODIGO_MATERIAL"            \
    " AND PR.PRINCIPAL = 1"
// The product code an item names, or "M" + the material code when it names no product: the code
// block 0 lists the item under, so every COD_ITEM has its 0200.
#define EFD_PRODUTO_DO_ITEM(alias)                                                                  \
    "(SELECT TO_CHAR(PN.CODIGO_PRODUTO) FROM KORVA_VEN.PRODUTO PN WHERE PN.CODIGO_PRODUTO = " alias \
    ".CODIGO_PRODUTO)"
#define EFD_COD_ITEM_DA_LINHA(alias)                                                               \
    "NVL(" EFD_PRODUTO_DO_ITEM(alias) ", 'M' || TO_CHAR(" alias ".CODIGO_MATERIAL))"

// A text without line breaks, cut to 247 characters.
#define EFD_TEXTO_247(x) "SUBSTR(REPLACE(REPLACE(" x ", CHR(13), ' '), CHR(10), ' '), 1, 247)"
// A book observation with a text: the only ones 0460 declares and C195, D195, C855 and C895 name.
#define EFD_OBSERVACAO_COM_TEXTO(o) "TRIM(" EFD_TEXTO_247(o ".DESCRICAO") ") IS NOT NULL"

#define EFD_PERIODO(coluna) "TRUNC(" coluna ") BETWEEN :data_inicial AND :data_final"

// The rate-differential items of an incoming document, of a company that writes C197.
// clang-format off
#define EFD_C197_DIFAL_DA_NOTA                                                                     \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"                      \
    "  LEFT JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT\n"                                           \
    "    ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA\n"                                      \
    EFD_JOIN_PRODUTO_PRINCIPAL("N") "\n"                                                           \
    " WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                  \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                           \
    "   AND NVL(EMP.GERAR_REGISTRO_C197, 0) = 1\n"                                                 \
    "   AND NVL(N.DIFERENCIAL_ALIQUOTA_ICMS, 0) > 0\n"
// clang-format on

// The C100, C101 and C190 arms and the C500 bills that codes 018 and older share.
// One arm of C100 per direction: `view` the document view, `dtes` the entry/exit date, `vldoc`
// the document total, `vlmerc` its merchandise, `pis`/`cofins` their sums, `titulos` the table
// of the document's titles, `situacoes` the filter of situations (a whole line, or none);
// IND_PGTO the recorded payment form, else on credit when it has titles.
// clang-format off
#define EFD_C100_ARM(view, periodo, dtes, vldoc, vlmerc, pis, cofins, titulos, situacoes)          \
    "SELECT 'C100' REG,\n"                                                                         \
    "       TO_CHAR(N.TIPO_DOCUMENTO) IND_OPER,\n"                                                 \
    "       TO_CHAR(N.EMITENTE) IND_EMIT,\n"                                                       \
    "       CASE WHEN " EFD_SIT_CANCELADA("N") " OR N.MODELO = '65' THEN ' '\n"                    \
    "            ELSE TO_CHAR(N.COD_PART) END COD_PART,\n"                                         \
    "       CASE WHEN N.MODELO IN ('01', '1B', '04', '55', '65') THEN N.MODELO ELSE '55' END COD_MOD,\n"\
    "       N.COD_SIT,\n"                                                                          \
    "       N.SERIE SER,\n"                                                                        \
    "       TO_CHAR(N.DOCUMENTO) NUM_DOC,\n"                                                       \
    "       CASE WHEN N.MODELO IN ('55', '65')\n"                                                  \
    "             AND (:data_inicial >= TO_DATE('01/04/2012', 'DD/MM/YYYY') OR N.EMITENTE = 0)\n"  \
    "            THEN N.CHAVE_ACESSO ELSE ' ' END CHV_NFE,\n"                                      \
    "       " EFD_SE_VALIDA("N", EFD_DATA("N.DATA_EMISSAO")) " DT_DOC,\n"                          \
    "       " EFD_SE_VALIDA("N", EFD_DATA(dtes)) " DT_E_S,\n"                                      \
    "       " EFD_SE_VALIDA("N", EFD_T2(vldoc)) " VL_DOC,\n"                                       \
    "       " EFD_SE_VALIDA("N", "NVL(TO_CHAR(MAX(N.FORMA_PAGAMENTO)), CASE WHEN EXISTS (SELECT 1 FROM " titulos " T WHERE T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL) THEN '1' ELSE '0' END)") " IND_PGTO,\n"\
    "       " EFD_SE_VALIDA("N", EFD_T2("SUM(N.VALOR_DESCONTO)")) " VL_DESC,\n"                    \
    "       " EFD_SE_VALIDA("N", "'0'") " VL_ABAT_NT,\n"                                           \
    "       " EFD_SE_VALIDA("N", EFD_T2(vlmerc)) " VL_MERC,\n"                                     \
    "       " EFD_SE_VALIDA("N", "CASE WHEN N.TIPO_DOCUMENTO = 1 AND N.MODELO = '65' THEN '9' ELSE TO_CHAR(NVL(N.MODALIDADE_FRETE, 9)) END") " IND_FRT,\n"\
    "       " EFD_SE_VALIDA("N", EFD_T2("SUM(N.VALOR_FRETE)")) " VL_FRT,\n"                        \
    "       " EFD_SE_VALIDA("N", "'0'") " VL_SEG,\n"                                               \
    "       " EFD_SE_VALIDA("N", EFD_T2("SUM(N.DESPESAS_ACESSORIAS)")) " VL_OUT_DA,\n"             \
    "       " EFD_SE_VALIDA("N", EFD_T2("SUM(N.BASE_CALCULO_ICMS)")) " VL_BC_ICMS,\n"              \
    "       " EFD_SE_VALIDA("N", EFD_T2("SUM(N.VALOR_ICMS)")) " VL_ICMS,\n"                        \
    "       " EFD_C100_NAO_65(EFD_T2("SUM(N.BASE_CALCULO_ICMS_ST)")) " VL_BC_ICMS_ST,\n"           \
    "       " EFD_C100_NAO_65(EFD_T2("SUM(N.VALOR_ICMS_ST)")) " VL_ICMS_ST,\n"                     \
    "       " EFD_C100_NAO_65(EFD_T2("SUM(N.VLR_IPI_ITEM)")) " VL_IPI,\n"                          \
    "       " EFD_C100_NAO_65(EFD_T2(pis)) " VL_PIS,\n"                                            \
    "       " EFD_C100_NAO_65(EFD_T2(cofins)) " VL_COFINS,\n"                                      \
    "       " EFD_C100_NAO_65("'0'") " VL_PIS_ST,\n"                                               \
    "       " EFD_C100_NAO_65("'0'") " VL_COFINS_ST,\n"                                            \
    "       MAX(N.VALOR_TOTAL_NOTA) VALOR_TOTAL,\n"                                                \
    "       SUM(N.TOTAL_ITEM) TOTAL_ITEM,\n"                                                       \
    "       N.ID_NOTA_FISCAL,\n"                                                                   \
    "       N.ID_ENTIDADE,\n"                                                                      \
    "       N.UF,\n"                                                                               \
    "       N.DATA_EMISSAO DATA_DOCUMENTO\n"                                                       \
    "  FROM " view " N\n"                                                                          \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"                      \
    " WHERE N.REGISTRO_EFD = 'C100'\n"                                                             \
    "" situacoes ""                                                                                \
    "   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND " EFD_PERIODO(periodo) "\n"                                                            \
    " GROUP BY N.ID_NOTA_FISCAL, N.TIPO_DOCUMENTO, N.EMITENTE, N.COD_PART, N.MODELO, N.COD_SIT,\n" \
    "          N.SERIE, N.DOCUMENTO, N.CHAVE_ACESSO, N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA,\n"      \
    "          N.MODALIDADE_FRETE, N.ID_ENTIDADE, N.UF\n"

// clang-format on
#define EFD_C100_NAO_65(x)                                                                         \
    "CASE WHEN " EFD_SIT_CANCELADA("N") " OR N.MODELO = '65' THEN ' ' ELSE " x " END"

// The merchandise of an incoming document: for purchases from producers and the company's own
// entry notes (origins "FE", "ES", "DS") the document total when the items add up to it, else
// the products total (the items' when none was recorded); the items' total otherwise.
#define EFD_C100_VL_MERC_ENTRADA                                                                   \
    "CASE WHEN MAX(N.ORIGEM) IN ('FE', 'ES', 'DS') THEN CASE WHEN ROUND(SUM(N.TOTAL_ITEM), 2) = MAX(N.VALOR_TOTAL_NOTA) THEN MAX(N.VALOR_TOTAL_NOTA) ELSE NVL(MAX(N.TOTAL_PRODUTOS), SUM(N.TOTAL_ITEM)) END ELSE SUM(N.TOTAL_ITEM) END"

#define EFD_C100_ENTRADA(vldoc, situacoes)                                                         \
    EFD_C100_ARM("KORVA_FIS.V_NOTA_ENTRADA_ICMS", "N.DATA_SAIDA_ENTRADA",                          \
                 "GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)", vldoc,                          \
                 EFD_C100_VL_MERC_ENTRADA, "SUM(ROUND(NVL(N.VALOR_PIS, 0), 2))",                   \
                 "SUM(ROUND(NVL(N.VALOR_COFINS, 0), 2))", "KORVA_FIN.TITULO_PAGAR", situacoes)

#define EFD_C100_SAIDA(situacoes)                                                                  \
    EFD_C100_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS", "N.DATA_EMISSAO", "N.DATA_EMISSAO",                \
                 "MAX(N.VALOR_TOTAL_NOTA)", "SUM(N.TOTAL_ITEM)", "SUM(N.VALOR_PIS)",               \
                 "SUM(N.VALOR_COFINS)", "KORVA_FIN.TITULO_RECEBER", situacoes)

// clang-format off
// The rows of the period's C100 documents in a document view, as C100 selects them; `periodo`
// the column that dates them. A merged child reads its rows for all of them at once.
#define EFD_NOTAS_C100(periodo) \
    "N.REGISTRO_EFD = 'C100' AND N.COD_SIT NOT IN ('04', '05')\n" \
    "   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n" \
    "   AND " EFD_PERIODO(periodo)

#define EFD_NOTAS_C100_ENTRADA EFD_NOTAS_C100("N.DATA_SAIDA_ENTRADA")

#define EFD_NOTAS_C100_SAIDA EFD_NOTAS_C100("N.DATA_EMISSAO")

// clang-format on
// A row of a document whose interstate sharing C101 declares.
#define EFD_C101_PARTILHA(n)                                                                       \
    "NVL(" n ".VLR_ICMS_INTER_UF_DESTINO_TOT, 0) > 0 AND NVL(" n                                   \
    ".ALIQ_ICMS_INTERNA_UF_DESTINO, 0) > 0 AND " n ".UF <> " n ".UF_EMPRESA"

// Interstate sharing of an operation with a final consumer: one line per document, the
// sender's and the destination's shares swapped on incoming documents.
// clang-format off
#define EFD_C101_ARM(view, tipo, destino, remetente, notas) \
    "SELECT 'C101' REG,\n" \
    "       " EFD_T2("N.VLR_COMBATE_POBREZA_TOT") " VL_FCP_UF_DEST,\n" \
    "       " EFD_T2(destino) " VL_ICMS_UF_DEST,\n" \
    "       " EFD_T2(remetente) " VL_ICMS_UF_REM,\n" \
    "       N.ID_NOTA_FISCAL\n" \
    "  FROM " view " N\n" \
    " WHERE " notas "\n" \
    "   AND N.TIPO_DOCUMENTO = " tipo "\n" \
    "   AND " EFD_C101_PARTILHA("N") "\n" \
    "   AND NVL(N.SITUACAO_NFE, ' ') NOT IN ('C', 'G')\n" \
    " GROUP BY N.ID_NOTA_FISCAL, N.VLR_COMBATE_POBREZA_TOT, N.VLR_ICMS_INTER_UF_DESTINO_TOT, N.VR_ICMS_INTER_UF_REM_TOT\n"

// The head of an analytic line (C190, C590, D590) by CST, CFOP and rate: the operation, the
// ICMS base and the ICMS.
#define EFD_ANALITICO_INICIO(reg) \
    "SELECT '" reg "' REG,\n" \
    "       N.CST_ICMS,\n" \
    "       TO_CHAR(N.CFOP) CFOP,\n" \
    "       " EFD_R2("NVL(N.ALIQUOTA_ICMS, 0)") " ALIQ_ICMS,\n" \
    "       " EFD_R2("SUM(N.VALOR_CONTABIL)") " VL_OPR,\n" \
    "       " EFD_T2("SUM(N.BASE_CALCULO_ICMS)") " VL_BC_ICMS,\n" \
    "       " EFD_T2("SUM(N.VALOR_ICMS)") " VL_ICMS,\n"

// An item line's columns from the quantity to the ICMS (C510, D510), of the item N.
#define EFD_ITEM_QTD_A_ICMS \
    "       REPLACE(TO_CHAR(TRUNC(N.QUANTIDADE, 3), 'FM9999999990.000'), '.', ',') QTD,\n" \
    "       N.UNIDADE_MEDIDA UNID,\n" \
    "       " EFD_T2("N.TOTAL_ITEM") " VL_ITEM,\n" \
    "       " EFD_T2("N.VALOR_DESCONTO") " VL_DESC,\n" \
    "       N.CST_ICMS,\n" \
    "       TO_CHAR(N.CFOP) CFOP,\n" \
    "       " EFD_T2("N.BASE_CALCULO_ICMS") " VL_BC_ICMS,\n" \
    "       " EFD_R2("N.ALIQUOTA_ICMS") " ALIQ_ICMS,\n" \
    "       " EFD_T2("N.VALOR_ICMS") " VL_ICMS,\n"

// One arm of C190 per direction; `reducao` the field of the reduced base, `notas` the documents
// read. MAIOR_FCP, the line's greatest FCP, tells C191 whether it can have a row.
#define EFD_C190_ARM(view, reducao, notas) \
    EFD_ANALITICO_INICIO("C190") \
    "       " EFD_T2("SUM(CASE WHEN NVL(N.BASE_CALCULO_ICMS_ST, 0) <> 0\n" \
    "              THEN N.BASE_CALCULO_ICMS_ST ELSE 0 END)") " VL_BC_ICMS_ST,\n" \
    "       " EFD_T2("SUM(CASE WHEN NVL(N.BASE_CALCULO_ICMS_ST, 0) <> 0\n" \
    "              THEN N.VALOR_ICMS_ST ELSE 0 END)") " VL_ICMS_ST,\n" \
    "       " reducao " VL_RED_BC,\n" \
    "       " EFD_T2("SUM(CASE WHEN NVL(N.ALIQUOTA_IPI, 0) <> 0 THEN N.VLR_IPI_ITEM ELSE 0 END)") " VL_IPI,\n" \
    "       ' ' COD_OBS,\n" \
    "       N.ID_NOTA_FISCAL,\n" \
    "       N.CST_ICMS CST,\n" \
    "       N.CFOP CODIGO_CFOP,\n" \
    "       NVL(N.ALIQUOTA_ICMS, 0) ALIQUOTA,\n" \
    "       MAX(NVL(N.VALOR_COMBATE_POBREZA, 0)) MAIOR_FCP\n" \
    "  FROM " view " N\n" \
    " WHERE " notas "\n" \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n" \
    " GROUP BY N.ID_NOTA_FISCAL, N.CST_ICMS, N.CFOP, NVL(N.ALIQUOTA_ICMS, 0)\n"

#define EFD_C190_ARMS_DE(reducaoEntrada, reducaoSaida, entrada, saida) \
    EFD_C190_ARM("KORVA_FIS.V_NOTA_ENTRADA_ICMS", reducaoEntrada, entrada) \
    "UNION ALL\n" EFD_C190_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS", reducaoSaida, saida) ")\n"

// clang-format on
// A bill in situation "02" or "03" keeps only its identification.
#define EFD_C500_VALIDA(x) "CASE WHEN N.COD_SIT IN ('02', '03') THEN ' ' ELSE " x " END"

// clang-format off
#define EFD_C500_ARM_DE(view, periodo, dtes, destino, condicao, cons, dtDoc, vlForn, vlSt, codInf, \
                        ligacao, situacoes)                                                        \
    "SELECT 'C500' REG,\n"                                                                         \
    "       TO_CHAR(N.TIPO_DOCUMENTO) IND_OPER,\n"                                                 \
    "       TO_CHAR(N.EMITENTE) IND_EMIT,\n"                                                       \
    "       " EFD_C500_VALIDA("TO_CHAR(N.COD_PART)") " COD_PART,\n"                                \
    "       N.MODELO COD_MOD,\n"                                                                   \
    "       N.COD_SIT,\n"                                                                          \
    "       N.SERIE SER,\n"                                                                        \
    "       N.SUBSERIE SUB,\n"                                                                     \
    "       " cons " COD_CONS,\n"                                                                  \
    "       TO_CHAR(N.DOCUMENTO) NUM_DOC,\n"                                                       \
    "       " dtDoc " DT_DOC,\n"                                                                   \
    "       " EFD_C500_VALIDA(EFD_DATA(dtes)) " DT_E_S,\n"                                         \
    "       " EFD_C500_VALIDA(EFD_T2("MAX(N.VALOR_TOTAL_NOTA)")) " VL_DOC,\n"                      \
    "       " EFD_C500_VALIDA(EFD_T2("SUM(N.VALOR_DESCONTO)")) " VL_DESC,\n"                       \
    "       " EFD_C500_VALIDA(EFD_T2(vlForn)) " VL_FORN,\n"                                        \
    "       " EFD_C500_VALIDA("'0,00'") " VL_SERV_NT,\n"                                           \
    "       " EFD_C500_VALIDA("'0,00'") " VL_TERC,\n"                                              \
    "       " EFD_C500_VALIDA(EFD_T2("SUM(N.DESPESAS_ACESSORIAS)")) " VL_DA,\n"                    \
    "       " EFD_C500_VALIDA(EFD_T2("SUM(N.BASE_CALCULO_ICMS)")) " VL_BC_ICMS,\n"                 \
    "       " EFD_C500_VALIDA(EFD_T2("SUM(N.VALOR_ICMS)")) " VL_ICMS,\n"                           \
    "" vlSt ""                                                                                     \
    "       " codInf " COD_INF,\n"                                                                 \
    "       " EFD_C500_VALIDA(EFD_T2("SUM(N.VALOR_PIS)")) " VL_PIS,\n"                             \
    "       " EFD_C500_VALIDA(EFD_T2("SUM(N.VALOR_COFINS)")) " VL_COFINS,\n"                       \
    "" ligacao ""                                                                                  \
    "       CASE WHEN N.MODELO = '66' THEN N.CHAVE_ACESSO ELSE ' ' END CHV_DOCE,\n"                \
    "       CASE WHEN N.MODELO = '66' THEN '1' ELSE ' ' END FIN_DOCE,\n"                           \
    "       ' ' CHV_DOCE_REF,\n"                                                                   \
    "" destino "       ' ' COD_CTA,\n"                                                             \
    "       ' ' COD_MOD_DOC_REF, ' ' HASH_DOC_REF, ' ' SER_DOC_REF, ' ' NUM_DOC_REF,\n"            \
    "       ' ' MES_DOC_REF, ' ' ENER_INJET, ' ' OUTRAS_DED,\n"                                    \
    "       N.ID_NOTA_FISCAL\n"                                                                    \
    "  FROM " view " N\n"                                                                          \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"                      \
    "  LEFT JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = N.CODIGO_MUNICIPIO\n"              \
    " WHERE N.REGISTRO_EFD = 'C500'\n"                                                             \
    "" situacoes ""                                                                                \
    "   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND " EFD_PERIODO(periodo) "\n"                                                            \
    "" condicao " GROUP BY N.ID_NOTA_FISCAL, N.TIPO_DOCUMENTO, N.EMITENTE, N.COD_PART, N.MODELO, N.COD_SIT,\n"\
    "          N.SERIE, N.SUBSERIE, N.DOCUMENTO, N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA,\n"          \
    "          N.CHAVE_ACESSO, CID.CODIGO_MUNICIPIO_IBGE\n"                                        \
    "HAVING MAX(N.VALOR_TOTAL_NOTA) > 0\n"

#define EFD_C500_LIGACAO(x)                                                                        \
    "       " x("NVL(TO_CHAR(MAX(N.TIPO_LIGACAO)), ' ')") " TP_LIGACAO,\n"                          \
    "       " x("NVL(MAX(N.GRUPO_TENSAO), ' ')") " COD_GRUPO_TENSAO,\n"

// clang-format on
// Energy, water and gas bills of the `arm` of a layout: incoming by the later of their entry and
// issue dates, outgoing by issue (models "06", "28" and "29" only for a company of profile "A").
// clang-format off
#define EFD_C500_CONTAS(arm)                                                                       \
    "SELECT /*PRG# 8819*/ * FROM (\n"                                                              \
    arm("KORVA_FIS.V_NOTA_ENTRADA_ICMS", "GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)",         \
        "GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)",                                          \
        "       ' ' IND_DEST,\n       ' ' COD_MUN_DEST,\n", "")                                    \
    "UNION ALL\n"                                                                                  \
    arm("KORVA_FIS.V_NOTA_SAIDA_ICMS", "N.DATA_EMISSAO", "N.DATA_EMISSAO",                         \
        "       '1' IND_DEST,\n       LPAD(TO_CHAR(CID.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN_DEST,\n",\
        "   AND (N.MODELO NOT IN ('06', '28', '29') OR NVL(EMP.PERFIL_EFD, 'B') = 'A')\n")           \
    ")\n ORDER BY ID_NOTA_FISCAL"

// clang-format on

// The adjustment lines C197 and D197 (`reg`) write alike. The rate differential of an incoming
// item: its code the item's, else its entry category's; the amount in VL_ICMS or VL_OUTROS by
// the company's choice (CONS_DIF_ALIQUOTA_C197 or _D197); the FROM and WHERE follow. The
// FUNDERSUL of each outgoing item of the document since March 2019, under the Mato Grosso do
// Sul fund's code "MS70000002" ("SP90090104" names another state's).
// clang-format off
#define EFD_DIFAL_CODIGO "NVL(N.COD_AJUSTE_DIFAL, CAT.CODIGO_AJUSTE_DIF_ALIQUOTA)"
#define EFD_C197_DESDE_2019 "N.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY')"
#define EFD_LINHA_AJUSTE_DIFAL(reg)                                                                      \
    "SELECT '" reg "' REG,\n"                                                                     \
    "       SUBSTR(" EFD_DIFAL_CODIGO ", 1, 10) COD_AJ,\n"                                        \
    "       ' ' DESCR_COMPL_AJ,\n"                                                                \
    "       " EFD_COD_ITEM_DA_LINHA("N") " COD_ITEM,\n"                                           \
    "       " EFD_T2("N.BASE_CALCULO_ICMS") " VL_BC_ICMS,\n"                                      \
    "       " EFD_R2("N.DIFERENCIAL_ALIQUOTA_ICMS") " ALIQ_ICMS,\n"                               \
    "       CASE WHEN EMP.CONS_DIF_ALIQUOTA_" reg " = 'O' THEN '0,00'\n"                          \
    "            ELSE " EFD_T2("N.VALOR_ICMS_DIFERENCIAL") " END VL_ICMS,\n"                      \
    "       CASE WHEN EMP.CONS_DIF_ALIQUOTA_" reg " = 'O'\n"                                      \
    "            THEN " EFD_T2("N.VALOR_ICMS_DIFERENCIAL") " ELSE '0,00' END VL_OUTROS\n"
#define EFD_LINHA_AJUSTE_FUNDERSUL(reg)                                                                  \
    "SELECT '" reg "' REG,\n"                                                                     \
    "       'MS70000002' COD_AJ,\n"                                                               \
    "       ' ' DESCR_COMPL_AJ,\n"                                                                \
    "       " EFD_COD_ITEM_DA_LINHA("N") " COD_ITEM,\n"                                           \
    "       '0,00' VL_BC_ICMS,\n"                                                                 \
    "       '0,00' ALIQ_ICMS,\n"                                                                  \
    "       " EFD_T2("N.VALOR_FUNDERSUL") " VL_ICMS,\n"                                           \
    "       '0,00' VL_OUTROS\n"                                                                   \
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                                      \
    EFD_JOIN_PRODUTO_PRINCIPAL("N") "\n"                                                          \
    " WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                 \
    "   AND " EFD_C197_DESDE_2019 "\n"                                                            \
    "   AND NVL(N.VALOR_FUNDERSUL, 0) > 0"

// A voided number of the table function I: its identification alone, no document (so no
// children).
#define EFD_C100_INUTILIZADO(indOper, modelo)                                                      \
    "SELECT 'C100' REG,\n"                                                                         \
    "       " indOper " IND_OPER,\n"                                                               \
    "       '0' IND_EMIT, ' ' COD_PART, '" modelo "' COD_MOD, '05' COD_SIT,\n"                      \
    "       SUBSTR(KORVA.RETIRA_ESPACOS(I.SERIE), 1, 3) SER,\n"                                    \
    "       SUBSTR(TO_CHAR(I.NUMERO), 1, 9) NUM_DOC,\n"                                            \
    "       ' ' CHV_NFE, ' ' DT_DOC, ' ' DT_E_S, ' ' VL_DOC, ' ' IND_PGTO, ' ' VL_DESC,\n"          \
    "       ' ' VL_ABAT_NT, ' ' VL_MERC, ' ' IND_FRT, ' ' VL_FRT, ' ' VL_SEG, ' ' VL_OUT_DA,\n"     \
    "       ' ' VL_BC_ICMS, ' ' VL_ICMS, ' ' VL_BC_ICMS_ST, ' ' VL_ICMS_ST, ' ' VL_IPI,\n"          \
    "       ' ' VL_PIS, ' ' VL_COFINS, ' ' VL_PIS_ST, ' ' VL_COFINS_ST,\n"                         \
    "       NULL VALOR_TOTAL, NULL TOTAL_ITEM, NULL ID_NOTA_FISCAL, NULL ID_ENTIDADE, NULL UF,\n"  \
    "       NULL DATA_DOCUMENTO\n"

// The voided NF-e and NFC-e numbers of the CNPJ group, C100's last arms. An NF-e number's
// direction is the one recorded, else its series' in the sales parameters (a company without
// parameters: outgoing).
#define EFD_C100_INUTILIZADOS                                                                      \
    EFD_C100_INUTILIZADO(                                                                          \
    "TO_CHAR(NVL(I.INDICADOR_OPERACAO, CASE WHEN I.SERIE IN (P.SERIE, P.SERIE_DEVOLUCAO_ENTRADA, P.SERIE_DEV_MATERIA_PRIMA, P.SERIE_NFSE) THEN 1 WHEN I.SERIE IN (P.SERIE_MATERIA_PRIMA, P.SERIE_DEVOLUCAO_SAIDA) THEN 0 ELSE 1 END))", \
    "55")                                                                                          \
    "  FROM TABLE(KORVA_MAT.PKG_INUTILIZACAO_NFE.PPL_INUTILIZACAO_NFE(:data_inicial, :data_final)) I\n" \
    "  LEFT JOIN KORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = I.CODIGO_EMPRESA\n"                  \
    " WHERE " EFD_GRUPO_CNPJ("I.CODIGO_EMPRESA") "\n"                                              \
    " UNION ALL\n"                                                                                 \
    EFD_C100_INUTILIZADO("'1'", "65")                                                              \
    "  FROM TABLE(KORVA_PDV.PKG_INUTILIZACAO_NFCE.PPL_INUTILIZACAO_NFCE(:data_inicial, :data_final)) I\n" \
    " WHERE " EFD_GRUPO_CNPJ("I.CODIGO_EMPRESA")

// The book notes O of the document :ID_NOTA_FISCAL with a text, neither cancelled nor denied,
// in their order (C855, D195).
// clang-format off
#define EFD_OBSERVACOES_DA_NOTA                                                                    \
    "  FROM KORVA_FIS.OBSERVACAO_LIVRO O\n"                                                        \
    "  JOIN KORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL\n"                    \
    " WHERE O.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                  \
    "   AND " EFD_NOTA_VALIDA("NF") "\n"                                                           \
    "   AND " EFD_OBSERVACAO_COM_TEXTO("O") "\n"                                                   \
    " ORDER BY O.ID_OBSERVACAO_LIVRO"
// clang-format on

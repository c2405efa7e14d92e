#pragma once

#include "efd/sql/bloco_c.h"

// SQL pieces of block D's queries, as string-literal macros (each query stays one constant).

// clang-format off
// A city's IBGE code from its KORVA_FIN.CIDADE code, seven digits; Null stays Null.
#define EFD_MUNICIPIO(x)                                                                           \
    "LPAD(TO_CHAR((SELECT NVL(MAX(CID.CODIGO_MUNICIPIO_IBGE), " x ") FROM KORVA_FIN.CIDADE CID "   \
    "WHERE CID.CODIGO_MUNICIPIO = " x ")), 7, '0')"
// clang-format on
// Cancelled documents keep their identification and key.
#define EFD_D_VALIDA(x) EFD_SE_VALIDA("D", x)
// A city of a freight document (models "57", "63", "67"); blank for the others.
#define EFD_D100_FRETE(x) "CASE WHEN D.MODELO IN ('57', '63', '67') THEN " x " ELSE ' ' END"
// D100's cities of an outgoing document: its CT-e's, else the company's and the addressee's.
#define EFD_D100_ORIGEM_SAIDA                                                                      \
    "NVL(" EFD_MUNICIPIO("CT.CODIGO_MUNICIPIO_INICIO") ", " EFD_MUNICIPIO(                         \
        "EMP.CODIGO_MUNICIPIO") ")"
#define EFD_D100_DESTINO_SAIDA                                                                     \
    "NVL(" EFD_MUNICIPIO("CT.CODIGO_MUNICIPIO_FIM") ", " EFD_MUNICIPIO("D.CODIGO_MUNICIPIO") ")"
// An incoming one's: the note's freight cities.
#define EFD_D100_ORIGEM_ENTRADA EFD_MUNICIPIO("HE.CODIGO_MUNICIPIO_ORIGEM")
#define EFD_D100_DESTINO_ENTRADA EFD_MUNICIPIO("HE.CODIGO_MUNICIPIO_DESTINO")

// A document of one direction, one row per document: D the aggregate of its items;
// `situacoes` the filter of situations (a whole line, or none).
// clang-format off
#define EFD_D100_DOCUMENTO(view, periodo, situacoes)                                               \
    "SELECT N.ID_NOTA_FISCAL, N.SEQUENCIAL_NOTA, N.CODIGO_EMPRESA, N.TIPO_DOCUMENTO,\n"            \
    "       N.EMITENTE, N.COD_PART, N.MODELO, N.COD_SIT, N.SITUACAO_NFE, N.SERIE, N.SUBSERIE,\n"   \
    "       N.DOCUMENTO, N.CHAVE_ACESSO, N.DATA_EMISSAO, N.MODALIDADE_FRETE,\n"                    \
    "       N.CODIGO_MUNICIPIO,\n"                                                                 \
    "       " periodo " DATA_AP,\n"                                                                \
    "       MAX(N.VALOR_TOTAL_NOTA) VALOR_TOTAL, SUM(N.VALOR_DESCONTO) DESCONTO,\n"                \
    "       SUM(N.BASE_CALCULO_ICMS) BASE_ICMS, SUM(N.VALOR_ICMS) ICMS,\n"                         \
    "       SUM(N.VALOR_ICMS_ISENTAS) ISENTAS, MAX(N.COD_CTA_ITEM) COD_CTA\n"                      \
    "  FROM " view " N\n"                                                                          \
    " WHERE N.REGISTRO_EFD = 'D100'\n"                                                             \
    "" situacoes ""                                                                                \
    "   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND " EFD_PERIODO(periodo) "\n"                                                            \
    " GROUP BY N.ID_NOTA_FISCAL, N.SEQUENCIAL_NOTA, N.CODIGO_EMPRESA, N.TIPO_DOCUMENTO,\n"         \
    "       N.EMITENTE, N.COD_PART, N.MODELO, N.COD_SIT, N.SITUACAO_NFE, N.SERIE, N.SUBSERIE,\n"   \
    "       N.DOCUMENTO, N.CHAVE_ACESSO, N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA,\n"                  \
    "       N.MODALIDADE_FRETE, N.CODIGO_MUNICIPIO\n"

// clang-format on
// The D100 line of a document D: `chave` its key, `tipo` the key TP_CTE tests, `nt` VL_NT, `h`
// its header (observations), `origem` and `destino` its cities (as written, also when cancelled).
// clang-format off
#define EFD_D100_LINHA(chave, tipo, nt, h, origem, destino)                                        \
    "SELECT 'D100' REG,\n"                                                                         \
    "       TO_CHAR(D.TIPO_DOCUMENTO) IND_OPER,\n"                                                 \
    "       TO_CHAR(D.EMITENTE) IND_EMIT,\n"                                                       \
    "       " EFD_D_VALIDA("TO_CHAR(D.COD_PART)") " COD_PART,\n"                                   \
    "       D.MODELO COD_MOD,\n"                                                                   \
    "       D.COD_SIT,\n"                                                                          \
    "       D.SERIE SER,\n"                                                                        \
    "       D.SUBSERIE SUB,\n"                                                                     \
    "       TO_CHAR(D.DOCUMENTO) NUM_DOC,\n"                                                       \
    "       " chave " CHV_CTE,\n"                                                                  \
    "       " EFD_D_VALIDA(EFD_DATA("D.DATA_EMISSAO")) " DT_DOC,\n"                                \
    "       " EFD_D_VALIDA(EFD_DATA("D.DATA_AP")) " DT_A_P,\n"                                     \
    "       CASE WHEN TRIM(" tipo ") IS NOT NULL THEN '0' ELSE ' ' END TP_CTE,\n"                  \
    "       ' ' CHV_CTE_REF,\n"                                                                    \
    "       " EFD_D_VALIDA(EFD_T2("D.VALOR_TOTAL")) " VL_DOC,\n"                                   \
    "       " EFD_D_VALIDA(EFD_T2("D.DESCONTO")) " VL_DESC,\n"                                     \
    "       " EFD_D_VALIDA("DECODE(NVL(D.MODALIDADE_FRETE, 9), 0, '1', 1, '2', 2, '0', TO_CHAR(NVL(D.MODALIDADE_FRETE, 9)))") " IND_FRT,\n"\
    "       " EFD_D_VALIDA(EFD_T2("D.VALOR_TOTAL")) " VL_SERV,\n"                                  \
    "       " EFD_D_VALIDA(EFD_T2("D.BASE_ICMS")) " VL_BC_ICMS,\n"                                 \
    "       " EFD_D_VALIDA(EFD_T2("D.ICMS")) " VL_ICMS,\n"                                         \
    "       " EFD_D_VALIDA(nt) " VL_NT,\n"                                                         \
    "       " EFD_D_VALIDA("CASE WHEN TRIM(" h ".OBSERVACAO) IS NOT NULL THEN " EFD_SEIS_DIGITOS("D.ID_NOTA_FISCAL") " ELSE ' ' END") " COD_INF,\n"\
    "       " EFD_D_VALIDA("NVL(D.COD_CTA, ' ')") " COD_CTA,\n"                                    \
    "       " origem " COD_MUN_ORIG,\n"                                                            \
    "       " destino " COD_MUN_DEST,\n"                                                           \
    "       D.ID_NOTA_FISCAL,\n"                                                                   \
    "       D.DOCUMENTO\n"

// The key of an outgoing and of an incoming document of the given models.
#define EFD_D100_CHAVE_SAIDA(modelos)                                                              \
    "CASE WHEN D.MODELO IN (" modelos ") THEN NVL(CT.CHAVE_ACESSO, D.CHAVE_ACESSO) ELSE ' ' END"

#define EFD_D100_CHAVE_ENTRADA(modelos)                                                            \
    "CASE WHEN D.MODELO IN (" modelos ") AND D.COD_SIT NOT IN ('02', '04') THEN D.CHAVE_ACESSO ELSE ' ' END"

// The company's own transport documents (by issue date, with their CT-e's key and cities, else
// the company's and the addressee's city), CHV_CTE the key of a document of the given models;
// TP_CTE reads the key of every model that has one.
#define EFD_D100_SAIDA(modelos, situacoes)                                                         \
    EFD_D100_LINHA(                                                                                \
        EFD_D100_CHAVE_SAIDA(modelos), EFD_D100_CHAVE_SAIDA("'55', '57', '67'"),                   \
        EFD_T2("D.ISENTAS"), "HS",                                                                 \
        EFD_D_VALIDA(EFD_D100_ORIGEM_SAIDA), EFD_D_VALIDA(EFD_D100_DESTINO_SAIDA))                 \
    "  FROM (" EFD_D100_DOCUMENTO("KORVA_FIS.V_NOTA_SAIDA_ICMS", "N.DATA_EMISSAO", situacoes) ") D\n"\
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = D.CODIGO_EMPRESA\n"                     \
    "  JOIN KORVA_MAT.NOTA_SAIDA HS ON HS.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA\n"            \
    "  LEFT JOIN KORVA_FIS.CTE CT ON CT.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA\n"

// The incoming ones (by the later of entry and issue, the freight cities of models "57", "63"
// and "67"), CHV_CTE the document's key for the given models.
#define EFD_D100_ENTRADA(modelos, situacoes)                                                       \
    EFD_D100_LINHA(                                                                                \
        EFD_D100_CHAVE_ENTRADA(modelos), EFD_D100_CHAVE_ENTRADA("'57', '67'"),                    \
        "'0'", "HE",                                                                               \
        EFD_D_VALIDA(EFD_D100_FRETE(EFD_D100_ORIGEM_ENTRADA)),                                    \
        EFD_D_VALIDA(EFD_D100_FRETE(EFD_D100_DESTINO_ENTRADA)))                                   \
    "  FROM (" EFD_D100_DOCUMENTO("KORVA_FIS.V_NOTA_ENTRADA_ICMS",                                 \
                                  "GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)", situacoes) ") D\n"\
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = D.CODIGO_EMPRESA\n"                     \
    "  JOIN KORVA_MAT.NOTA_ENTRADA HE ON HE.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA"

// The voided CT-e numbers of the company: their identification alone (no children).
#define EFD_D100_INUTILIZADOS                                                                      \
    "SELECT 'D100' REG, '1' IND_OPER, '0' IND_EMIT, ' ' COD_PART, '57' COD_MOD, '05' COD_SIT,\n"  \
    "       SUBSTR(TRIM(I.SERIE), 1, 3) SER, ' ' SUB, SUBSTR(TO_CHAR(I.NUMERO), 1, 9) NUM_DOC,\n" \
    "       ' ' CHV_CTE, ' ' DT_DOC, ' ' DT_A_P, ' ' TP_CTE, ' ' CHV_CTE_REF, ' ' VL_DOC, ' ' VL_DESC,\n"\
    "       ' ' IND_FRT, ' ' VL_SERV, ' ' VL_BC_ICMS, ' ' VL_ICMS, ' ' VL_NT, ' ' COD_INF, ' ' COD_CTA,\n"\
    "       ' ' COD_MUN_ORIG, ' ' COD_MUN_DEST, NULL ID_NOTA_FISCAL, I.NUMERO DOCUMENTO\n"          \
    "  FROM TABLE(KORVA_FIS.PKG_CTE.PPL_INUTILIZACAO_CTE(:codigo_empresa, :data_inicial, :data_final, 1)) I"

// clang-format on
// The interstate sharing of a model "07" or "57" document; sender's and destination's shares
// swapped on incoming documents.
// clang-format off
#define EFD_D101_ARM(view, tipo, destino, remetente)                                               \
    "SELECT 'D101' REG,\n"                                                                         \
    "       " EFD_T2("N.VLR_COMBATE_POBREZA_TOT") " VL_FCP_UF_DEST,\n"                             \
    "       " EFD_T2(destino) " VL_ICMS_UF_DEST,\n"                                                \
    "       " EFD_T2(remetente) " VL_ICMS_UF_REM\n"                                                \
    "  FROM " view " N\n"                                                                          \
    " WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                  \
    "   AND N.TIPO_DOCUMENTO = " tipo "\n"                                                         \
    "   AND N.MODELO IN ('07', '57')\n"                                                            \
    "   AND NVL(N.VLR_ICMS_INTER_UF_DESTINO_TOT, 0) > 0\n"                                         \
    "   AND NVL(N.ALIQ_ICMS_INTERNA_UF_DESTINO, 0) > 0\n"                                          \
    "   AND N.UF <> N.UF_EMPRESA\n"                                                                \
    "   AND NVL(N.SITUACAO_NFE, ' ') NOT IN ('C', 'G')\n"                                          \
    " GROUP BY N.VLR_COMBATE_POBREZA_TOT, N.VLR_ICMS_INTER_UF_DESTINO_TOT, N.VR_ICMS_INTER_UF_REM_TOT\n"

// clang-format on
#define EFD_D500_VALIDA(x) "CASE WHEN N.COD_SIT IN ('02', '03') THEN ' ' ELSE " x " END"

// clang-format off
#define EFD_D500_ARM_DE(view, periodo, condicao, codInf, codCta, situacoes)                        \
    "SELECT 'D500' REG,\n"                                                                         \
    "       TO_CHAR(N.TIPO_DOCUMENTO) IND_OPER,\n"                                                 \
    "       TO_CHAR(N.EMITENTE) IND_EMIT,\n"                                                       \
    "       " EFD_D500_VALIDA("TO_CHAR(N.COD_PART)") " COD_PART,\n"                                \
    "       N.MODELO COD_MOD,\n"                                                                   \
    "       N.COD_SIT,\n"                                                                          \
    "       N.SERIE SER,\n"                                                                        \
    "       N.SUBSERIE SUB,\n"                                                                     \
    "       TO_CHAR(N.DOCUMENTO) NUM_DOC,\n"                                                       \
    "       " EFD_D500_VALIDA(EFD_DATA("N.DATA_EMISSAO")) " DT_DOC,\n"                             \
    "       " EFD_D500_VALIDA(EFD_DATA(periodo)) " DT_A_P,\n"                                      \
    "       " EFD_D500_VALIDA(EFD_T2("MAX(N.VALOR_TOTAL_NOTA)")) " VL_DOC,\n"                      \
    "       " EFD_D500_VALIDA(EFD_T2("SUM(N.VALOR_DESCONTO)")) " VL_DESC,\n"                       \
    "       " EFD_D500_VALIDA(EFD_T2("MAX(N.VALOR_TOTAL_NOTA)")) " VL_SERV,\n"                     \
    "       " EFD_D500_VALIDA("'0'") " VL_SERV_NT,\n"                                              \
    "       " EFD_D500_VALIDA("'0'") " VL_TERC,\n"                                                 \
    "       " EFD_D500_VALIDA("'0'") " VL_DA,\n"                                                   \
    "       " EFD_D500_VALIDA(EFD_T2("SUM(N.BASE_CALCULO_ICMS)")) " VL_BC_ICMS,\n"                 \
    "       " EFD_D500_VALIDA(EFD_T2("SUM(N.VALOR_ICMS)")) " VL_ICMS,\n"                           \
    "       " codInf " COD_INF,\n"                                                                 \
    "       " EFD_D500_VALIDA(EFD_T2("SUM(N.VALOR_PIS)")) " VL_PIS,\n"                             \
    "       " EFD_D500_VALIDA(EFD_T2("SUM(N.VALOR_COFINS)")) " VL_COFINS,\n"                       \
    "       " codCta " COD_CTA,\n"                                                                 \
    "       CASE WHEN N.COD_SIT IN ('02', '04') THEN ' ' ELSE '1' END TP_ASSINANTE,\n"             \
    "       N.ID_NOTA_FISCAL\n"                                                                    \
    "  FROM " view " N\n"                                                                          \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"                      \
    " WHERE N.REGISTRO_EFD = 'D500'\n"                                                             \
    "" situacoes ""                                                                                \
    "   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND " EFD_PERIODO(periodo) "\n"                                                            \
    "" condicao " GROUP BY N.ID_NOTA_FISCAL, N.TIPO_DOCUMENTO, N.EMITENTE, N.COD_PART, N.MODELO, N.COD_SIT,\n"\
    "       N.SERIE, N.SUBSERIE, N.DOCUMENTO, N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA\n"

// clang-format on

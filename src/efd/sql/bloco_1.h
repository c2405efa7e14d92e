#pragma once

#include "efd/sql/comum.h"

// SQL pieces of block 1's queries, as string-literal macros (each query stays one constant).

// Values per item and municipality of the company's state: the producers' notes and the
// transport documents started there, under the item's IPM code when the document's category
// has one. `transporte` narrows the transport documents.
// clang-format off
#define EFD_REGISTRO_1400(transporte)                                                              \
    "SELECT /*PRG# 8819*/ '1400' REG, X.COD_ITEM_IPM, X.MUN, "                                     \
    "" EFD_VALOR("SUM(X.VALOR)") " VALOR, X.UNIDADE_MEDIDA "                                       \
    "FROM (SELECT NVL(DP.CODIGO_IPM, NVL(TO_CHAR(N.CODIGO_PRODUTO), 'M' || N.CODIGO_MATERIAL)) COD_ITEM_IPM, LPAD(TO_CHAR(CID.CODIGO_MUNICIPIO), 7, '0') MUN, N.VALOR_CONTABIL VALOR, DECODE(:lista_unidade_medida, 'S', N.UNIDADE_MEDIDA) UNIDADE_MEDIDA "\
    "FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N "                                                        \
    "JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA "            \
    "JOIN KORVA_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = N.ID_ENTIDADE "                              \
    "JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = ENT.CODIGO_MUNICIPIO "                    \
    "JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = :codigo_empresa "                          \
    "LEFT JOIN KORVA_FIS.PARAMETRO_DIPAM DP "                                                      \
    "ON DP.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA AND DP.CATEGORIA = N.CATEGORIA "                    \
    "WHERE " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") " "                                                \
    "AND TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN :data_inicial AND :data_final "                       \
    "AND NE.ORIGEM IN ('FE', 'ES') AND NVL(ENT.TIPO_PRODUTOR, ' ') NOT IN ('A', 'C') "             \
    "AND CID.CODIGO_GIA IS NOT NULL AND ENT.UF = EMP.UF "                                          \
    "AND N.COD_SIT NOT IN ('02', '03', '04', '05') "                                               \
    "UNION ALL "                                                                                   \
    "SELECT NVL(DP.CODIGO_IPM, NVL(TO_CHAR(N.CODIGO_PRODUTO), 'M' || N.CODIGO_MATERIAL)), "        \
    "LPAD(TO_CHAR(CID.CODIGO_MUNICIPIO), 7, '0'), N.VALOR_CONTABIL, "                              \
    "DECODE(:lista_unidade_medida, 'S', N.UNIDADE_MEDIDA) "                                        \
    "FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N "                                                          \
    "JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA "                \
    "JOIN KORVA_FIN.CIDADE CID "                                                                   \
    "ON CID.CODIGO_MUNICIPIO = NVL(NS.CODIGO_MUNICIPIO_INICIO_CTE, NS.CODIGO_MUNICIPIO_COLETA) "   \
    "JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = :codigo_empresa "                          \
    "LEFT JOIN KORVA_FIS.PARAMETRO_DIPAM DP "                                                      \
    "ON DP.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA AND DP.CATEGORIA = N.CATEGORIA "                    \
    "WHERE N.REGISTRO_EFD = 'D100' "                                                               \
    "AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") " "                                                  \
    "AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial "                                             \
    "AND :data_final "                                                                             \
    "AND CID.UF = EMP.UF AND CID.CODIGO_GIA IS NOT NULL "                                          \
    "AND N.COD_SIT NOT IN ('02', '03', '04', '05') " transporte ") X "                             \
    "WHERE :gera_bloco_1400 = 1 "                                                                  \
    "GROUP BY X.COD_ITEM_IPM, X.MUN, "                                                             \
    "X.UNIDADE_MEDIDA "                                                                            \
    "ORDER BY X.COD_ITEM_IPM, X.MUN"

// clang-format on

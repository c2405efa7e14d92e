#pragma once

#include "common/sql_grupo_cnpj.h"

// Pieces of the GIA queries, as string-literal macros so that each query stays one constant.
// N is the document view's alias.

#define GIA_SAIDA_NO_PERIODO "N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < :data_final + 1"
#define GIA_ENTRADA_NO_PERIODO                                                                     \
    "N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < :data_final + 1"
#define GIA_VALIDO "NVL(N.SITUACAO_NFE, ' ') NOT IN ('C', 'G')"
#define GIA_INTERESTADUAL "((N.CFOP > 2000 AND N.CFOP < 3000) OR (N.CFOP > 6000 AND N.CFOP < 7000))"
// The whole CFOP, as record 10 groups it: a fractional CFOP's detail goes with its code.
#define GIA_CFOP_TEXTO "TO_CHAR(TRUNC(N.CFOP))"
// The sub-item code: a whole number as it is, a fractional one cut to two decimals, without
// the separator, five digits (2.18 and 218 give 00218).
#define GIA_SUBITEM(c)                                                                             \
    "LPAD(CASE WHEN " c " = TRUNC(" c ") THEN TO_CHAR(" c ") ELSE TO_CHAR(ROUND(TRUNC(" c          \
    ", 2) * 100)) END, 5, '0')"
#define GIA_SUBITENS_Q25 "'00218', '00219', '00704', '00705', '00706', '00707', '00729', '00730'"
#define GIA_SUBITENS_Q28 "'00220', '00221', '00740', '00741', '00223', '00744', '00745'"
// The refund rows of an item of one table, counted only for the sub-items of that table when
// `subitens` is given.
#define GIA_CONTA_RESSARCIMENTO(tabela)                                                            \
    "(SELECT COUNT(*) FROM KORVA_FIS.RESSARCIMENTO R WHERE R.ID_APURACAO_ICMS_ITEM = "             \
    "I.ID_APURACAO_ICMS_ITEM AND R.TIPO_TABELA = '" tabela "')"
// The transport CFOPs of DIPAM-B code 23.
#define GIA_CFOP_TRANSPORTE                                                                        \
    "(TRUNC(N.CFOP) BETWEEN 5351 AND 5399 OR TRUNC(N.CFOP) BETWEEN 6351 AND 6399)"

// Record 18: the notes of the 14 line's CFOP and state to the free trade areas; `empresas` is
// the company filter of the layout.
#define GIA_CR18(empresas)                                                                           \
    "SELECT DISTINCT N.SEQUENCIAL_NOTA, N.DOCUMENTO NF, N.DATA_EMISSAO DATA, N.VALOR_TOTAL VALOR,\n" \
    "       REPLACE(REPLACE(REPLACE(N.CPF_CNPJ, '.', ''), '-', ''), '/', '') CNPJ_DEST,\n"           \
    "       NVL(N.CODIGO_DOMICILIO_TRIBUTARIO, 0) MUNICIPIO_DEST\n"                                  \
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                                         \
    "  JOIN KORVA_MAT.ESTADO UF ON UF.UF = N.UF\n"                                                   \
    " WHERE " GIA_SAIDA_NO_PERIODO "\n"                                                              \
    "   AND " GIA_VALIDO "\n"                                                                        \
    "   AND " empresas "\n"                                                                          \
    "   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n"                                                  \
    "   AND N.CFOP > 6000 AND N.CFOP < 7000\n"                                                       \
    "   AND SUBSTR(TO_CHAR(N.CFOP), 1, 4) NOT IN ('6107', '6108')\n"                                 \
    "   AND " GIA_CFOP_TEXTO " = :CFOP\n"                                                            \
    "   AND UF.CODIGO_UF_GIA = :UF\n"                                                                \
    "   AND UF.CODIGO_UF_GIA IN (1, 3, 4, 23, 24)\n"                                                 \
    "   AND N.CODIGO_DOMICILIO_TRIBUTARIO IN (1, 105, 107, 255, 301, 307, 605, 615, 9841, 9843,\n"   \
    "                                         9847, 99998, 99999)\n"                                 \
    "   AND N.VALOR_ICMS_ISENTAS > 0\n"                                                              \
    " ORDER BY N.DOCUMENTO, N.SEQUENCIAL_NOTA"

namespace declaracoes {
extern const char *const kSqlGiaRegistroMestre;
}

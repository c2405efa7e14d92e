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
// The refund lines of an occurrence from one table (:P_TIPO_TABELA): one per key of its record
// (25 the registration, 26 and 27 the registration and note, 28 the authorization code), its
// rows summed, in key order. `juncoes` and `filtro` pick the rows of R the occurrence brings.
#define GIA_RESSARCIMENTO(juncoes, filtro)                                                           \
    "SELECT TIPO_TABELA, IE, NOTA_FISCAL, CODIGO_AUTORIZACAO, SUM(VALOR) VALOR\n"                    \
    "  FROM (SELECT SUBSTR(R.TIPO_TABELA, 2, 2) TIPO_TABELA,\n"                                      \
    "               CASE WHEN R.TIPO_TABELA <> 'Q28' THEN REPLACE(R.IE, '.', '') END IE,\n"          \
    "               CASE WHEN R.TIPO_TABELA IN ('Q26', 'Q27') THEN R.NOTA_FISCAL END NOTA_FISCAL,\n" \
    "               CASE WHEN R.TIPO_TABELA = 'Q28' THEN R.CODIGO_AUTORIZACAO END\n"                 \
    "                 CODIGO_AUTORIZACAO,\n"                                                         \
    "               R.VALOR\n"                                                                       \
    "          FROM KORVA_FIS.RESSARCIMENTO R\n" juncoes                                             \
    "         WHERE R.TIPO_TABELA = :P_TIPO_TABELA\n" filtro ") X\n"                                 \
    " GROUP BY TIPO_TABELA, IE, NOTA_FISCAL, CODIGO_AUTORIZACAO\n"                                   \
    " ORDER BY LPAD(IE, 12, '0'), NOTA_FISCAL, CODIGO_AUTORIZACAO"
// The CFOPs whose operations carry ICMS ST: goods under tax substitution (x.401 to x.449), the
// transport to a substitute (x.360) and the refund of ST (x.603). Record 10's ST fields and its
// 14 lines' are these CFOPs' alone, so that the one is the sum of the others.
#define GIA_CFOP_ST                                                                                \
    "(MOD(TRUNC(N.CFOP), 1000) BETWEEN 401 AND 449 OR MOD(TRUNC(N.CFOP), 1000) IN (360, 603))"
#define GIA_SO_ST(valor) "CASE WHEN " GIA_CFOP_ST " THEN NVL(" valor ", 0) ELSE 0 END"
// The transport CFOPs of DIPAM-B code 23.
#define GIA_CFOP_TRANSPORTE                                                                        \
    "(TRUNC(N.CFOP) BETWEEN 5351 AND 5399 OR TRUNC(N.CFOP) BETWEEN 6351 AND 6399)"

// The states an interstate document's lines may name: not 09, 11 nor 26; with the CT-e rule,
// a CT-e of CFOP 6xxx of code 26 too.
#define GIA_UF_INTERESTADUAL "UF.CODIGO_UF_GIA NOT IN (9, 11, 26)"
#define GIA_UF_INTERESTADUAL_CTE                                                                   \
    "(" GIA_UF_INTERESTADUAL "\n"                                                                  \
    "                OR (UF.CODIGO_UF_GIA = 26 AND UPPER(N.ESPECIE) = 'CTE'\n"                     \
    "                    AND SUBSTR(TO_CHAR(N.CFOP), 1, 1) = '6'))"

// Record 10, per CFOP, its outgoing part then its incoming one. What the layouts take
// differently: the company filter, the outgoing CFOPs left out, the outgoing IPI, the incoming
// "Outras", ST borne and IPI, and the states an incoming interstate document may name.
// clang-format off
#define GIA_CFOP(empresas, cfopsSaida, ipiSaida, outrasEntrada, stEntrada, ipiEntrada, ufEntrada) \
    "SELECT RPAD(TO_CHAR(TRUNC(N.CFOP)), 6, '0') CODIGO_NATUREZA_OPERACAO,\n"                      \
    "       TO_CHAR(TRUNC(N.CFOP)) CFOP,\n"                                                        \
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,\n"                                       \
    "       SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE_CALCULO,\n"                                      \
    "       SUM(NVL(N.VALOR_ICMS, 0)) IMPOSTO,\n"                                                  \
    "       SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTA,\n"                                           \
    "       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRAS,\n"                                            \
    "       SUM(" GIA_SO_ST("N.VALOR_ICMS_ST") ") IMP_RET_SUBSTITUTO_ST,\n"                         \
    "       0 IMP_RET_SUBSTITUIDO,\n"                                                              \
    "       " ipiSaida " OUTROS_IMPOSTOS\n"                                                        \
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                                       \
    "  JOIN KORVA_MAT.ESTADO UF ON UF.UF = N.UF\n"                                                 \
    " WHERE " GIA_SAIDA_NO_PERIODO "\n"                                                            \
    "   AND " GIA_VALIDO "\n"                                                                      \
    "   AND " empresas "\n"                                                                        \
    "   AND N.CFOP IS NOT NULL\n"                                                                  \
    "   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n"                                                \
    "   AND " cfopsSaida "\n"                                                                      \
    "   AND (NOT " GIA_INTERESTADUAL " OR " GIA_UF_INTERESTADUAL ")\n"                              \
    "   AND NVL(N.VALOR_CONTABIL, 0) + NVL(N.BASE_CALCULO_ICMS, 0) + NVL(N.VALOR_ICMS, 0)\n"       \
    "       + NVL(N.VALOR_ICMS_ISENTAS, 0) + NVL(N.VALOR_ICMS_OUTRAS, 0)\n"                        \
    "       + NVL(N.VALOR_ICMS_ST, 0) <> 0\n"                                                      \
    " GROUP BY RPAD(TO_CHAR(TRUNC(N.CFOP)), 6, '0'), TO_CHAR(TRUNC(N.CFOP))\n"                     \
    "UNION ALL\n"                                                                                  \
    "SELECT RPAD(TO_CHAR(TRUNC(N.CFOP)), 6, '0') CODIGO_NATUREZA_OPERACAO,\n"                      \
    "       TO_CHAR(TRUNC(N.CFOP)) CFOP,\n"                                                        \
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,\n"                                       \
    "       SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE_CALCULO,\n"                                      \
    "       SUM(NVL(N.VALOR_ICMS, 0)) IMPOSTO,\n"                                                  \
    "       SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTA,\n"                                           \
    "       SUM(" outrasEntrada ") OUTRAS,\n"                                                      \
    "       0 IMP_RET_SUBSTITUTO_ST,\n"                                                            \
    "       SUM(" GIA_SO_ST(stEntrada) ") IMP_RET_SUBSTITUIDO,\n"                                   \
    "       " ipiEntrada " OUTROS_IMPOSTOS\n"                                                      \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    "  JOIN KORVA_MAT.ESTADO UF ON UF.UF = N.UF\n"                                                 \
    " WHERE " GIA_ENTRADA_NO_PERIODO "\n"                                                          \
    "   AND " GIA_VALIDO "\n"                                                                      \
    "   AND " empresas "\n"                                                                        \
    "   AND N.CFOP IS NOT NULL\n"                                                                  \
    "   AND TRUNC(N.CFOP) NOT IN (1602, 5602, 5927)\n"                                             \
    "   AND (NOT " GIA_INTERESTADUAL " OR " ufEntrada ")\n"                                         \
    "   AND NVL(N.VALOR_CONTABIL, 0) + NVL(N.BASE_CALCULO_ICMS, 0) + NVL(N.VALOR_ICMS, 0)\n"       \
    "       + NVL(N.VALOR_ICMS_ISENTAS, 0)\n"                                                      \
    "       + " outrasEntrada " <> 0\n"                                                            \
    " GROUP BY RPAD(TO_CHAR(TRUNC(N.CFOP)), 6, '0'), TO_CHAR(TRUNC(N.CFOP))\n"                     \
    " ORDER BY 1"
// clang-format on

// Record 14: the interstate lines of record 10's CFOP (:cfop), per state, incoming ("0") and
// outgoing ("BENEF", whose notes to the free trade areas record 18 lists). What the layouts
// take differently, as in record 10's.
// clang-format off
#define GIA_DETALHES_INTERESTADUAIS(empresas, outrasEntrada, stEntrada, ufEntrada)                 \
    "SELECT UF, BENEF, SUM(VALOR_CONTABIL_1) VALOR_CONTABIL_1, SUM(BASE_CALCULO_1) BASE_CALCULO_1,\n"\
    "       SUM(IMPOSTOS) IMPOSTOS, SUM(OUTRAS) OUTRAS, SUM(ICMS_COBRADO_ST) ICMS_COBRADO_ST,\n"     \
    "       SUM(OUTROS_PRODUTOS) OUTROS_PRODUTOS\n"                                                \
    "  FROM (SELECT UF.CODIGO_UF_GIA UF, '0' BENEF, " GIA_CFOP_TEXTO " CFOP_TEXTO,\n"              \
    "               NVL(N.VALOR_CONTABIL, 0) VALOR_CONTABIL_1,\n"                                  \
    "               NVL(N.BASE_CALCULO_ICMS, 0) BASE_CALCULO_1, NVL(N.VALOR_ICMS, 0) IMPOSTOS,\n"  \
    "               " outrasEntrada " OUTRAS,\n"                                                   \
    "               0 ICMS_COBRADO_ST, " GIA_SO_ST(stEntrada) " OUTROS_PRODUTOS\n"                 \
    "          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                             \
    "          JOIN KORVA_MAT.ESTADO UF ON UF.UF = N.UF\n"                                         \
    "         WHERE " GIA_ENTRADA_NO_PERIODO "\n"                                                  \
    "           AND " GIA_VALIDO "\n"                                                              \
    "           AND " empresas "\n"                                                                \
    "           AND " GIA_INTERESTADUAL "\n"                                                       \
    "           AND " ufEntrada "\n"                                                               \
    "        UNION ALL\n"                                                                          \
    "        SELECT UF.CODIGO_UF_GIA UF, 'BENEF' BENEF, " GIA_CFOP_TEXTO " CFOP_TEXTO,\n"          \
    "               NVL(N.VALOR_CONTABIL, 0), NVL(N.BASE_CALCULO_ICMS, 0), NVL(N.VALOR_ICMS, 0),\n"\
    "               NVL(N.VALOR_ICMS_OUTRAS, 0), " GIA_SO_ST("N.VALOR_ICMS_ST") ", 0\n"            \
    "          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                               \
    "          JOIN KORVA_MAT.ESTADO UF ON UF.UF = N.UF\n"                                         \
    "         WHERE " GIA_SAIDA_NO_PERIODO "\n"                                                    \
    "           AND " GIA_VALIDO "\n"                                                              \
    "           AND " empresas "\n"                                                                \
    "           AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n"                                        \
    "           AND " GIA_INTERESTADUAL "\n"                                                       \
    "           AND " GIA_UF_INTERESTADUAL ") X\n"                                                 \
    " WHERE CFOP_TEXTO = :cfop\n"                                                                  \
    " GROUP BY UF, BENEF\n"                                                                        \
    " ORDER BY UF, BENEF"
// clang-format on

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

// DIPAM-B code 23, the freight of the period: the freight records that name the note that
// billed them, the CTR notes without one (when no freight record of the period names the note)
// and the CT-e notes, each with the municipality the freight left from; `empresas` is the
// company filter of the layout, `nfFrete`, `nfCtr` and `nfCte` the note column each arm puts
// after the note's sequence (with its comma), empty where the layout groups no note. The
// freight records' arm has no DISTINCT of its own (the UNION drops repeats): a DISTINCT join
// keeps the note view apart, which is then read for the company's whole history before the join.
// clang-format off
#define GIA_DIPAM_FRETE(empresas, nfFrete, nfCtr, nfCte)                                           \
    "        SELECT '23', N.SEQUENCIAL_NOTA, " nfFrete "C.UF, C.NOME, C.CODIGO_GIA, N.VALOR_TOTAL\n" \
    "          FROM KORVA_PEC.FRETE_CTRC F\n"                                                      \
    "          JOIN KORVA_FIS.V_NOTA_SAIDA_ICMS N ON N.SEQUENCIAL_NOTA = F.SEQUENCIAL_NOTA_SAIDA_FRETE\n" \
    "          JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = F.ID_CIDADE_COLETA\n"                      \
    "         WHERE N.SITUACAO_NFE IN ('D', 'A')\n"                                                \
    "           AND " empresas "\n"                                                                \
    "           AND F.DATA_EMISSAO >= :data_inicial AND F.DATA_EMISSAO < :data_final + 1\n"        \
    "           AND " GIA_CFOP_TRANSPORTE "\n"                                                     \
    "           AND C.CODIGO_GIA IS NOT NULL\n"                                                    \
    "        UNION\n"                                                                              \
    "        SELECT DISTINCT '23', N.SEQUENCIAL_NOTA, " nfCtr "C.UF, C.NOME, C.CODIGO_GIA, N.VALOR_TOTAL\n" \
    "          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                               \
    "          JOIN KORVA_PEC.FRETE_CTRC F\n"                                                      \
    "            ON F.NUMERO_CTRC = N.DOCUMENTO AND F.SEQUENCIAL_NOTA_SAIDA_FRETE IS NULL\n"       \
    "          JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = F.ID_CIDADE_COLETA\n"                      \
    "         WHERE N.ESPECIE = 'CTR'\n"                                                           \
    "           AND N.SITUACAO_NFE IN ('D', 'A')\n"                                                \
    "           AND " empresas "\n"                                                                \
    "           AND " GIA_SAIDA_NO_PERIODO "\n"                                                    \
    "           AND " GIA_CFOP_TRANSPORTE "\n"                                                     \
    "           AND (N.VALOR_TOTAL > 0 OR N.VALOR_TOTAL IS NULL)\n"                                \
    "           AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.FRETE_CTRC F2\n"                           \
    "                             JOIN KORVA_FIN.CIDADE C2 ON C2.ID_CIDADE = F2.ID_CIDADE_COLETA\n" \
    "                            WHERE F2.SEQUENCIAL_NOTA_SAIDA_FRETE = N.SEQUENCIAL_NOTA\n"       \
    "                              AND F2.DATA_EMISSAO >= :data_inicial\n"                         \
    "                              AND F2.DATA_EMISSAO < :data_final + 1\n"                        \
    "                              AND C2.CODIGO_GIA IS NOT NULL)\n"                               \
    "        UNION\n"                                                                              \
    "        SELECT DISTINCT '23', N.SEQUENCIAL_NOTA, " nfCte "N.UF, N.NOME_MUNICIPIO, N.CODIGO_GIA,\n" \
    "               N.VALOR_TOTAL\n"                                                               \
    "          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                               \
    "          JOIN KORVA_FIS.CTE T ON T.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA\n"              \
    "         WHERE N.SITUACAO_NFE IN ('D', 'A')\n"                                                \
    "           AND " empresas "\n"                                                                \
    "           AND " GIA_SAIDA_NO_PERIODO "\n"                                                    \
    "           AND " GIA_CFOP_TRANSPORTE "\n"
// clang-format on

namespace declaracoes {
extern const char *const kSqlGiaRegistroMestre;
}

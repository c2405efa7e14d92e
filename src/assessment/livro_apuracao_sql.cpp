#include "assessment/livro_apuracao_sql.h"

namespace apuracao {

// The company codes of the assessed company's CNPJ.
#define KORVA_GRUPO                                                                                \
    "(SELECT G.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA G WHERE TRIM(G.CGC) = "                       \
    "(SELECT TRIM(G1.CGC) FROM KORVA_FIS.EMPRESA G1 WHERE G1.CODIGO_EMPRESA = :CODIGO_EMPRESA))"

#define KORVA_SOMA_NOTAS(coluna, visao, data)                                                      \
    "NVL((SELECT SUM(N." coluna ") FROM KORVA_FIS." visao                                          \
    " N WHERE N.CODIGO_EMPRESA IN " KORVA_GRUPO " AND TRUNC(N." data                               \
    ") BETWEEN :DATA_INICIAL AND :DATA_FINAL), 0)"

#define KORVA_SOMA_ITENS(tabela, historico, chave, cond)                                           \
    "NVL((SELECT SUM(I.VALOR) FROM KORVA_FIS." tabela " I JOIN KORVA_FIS." historico               \
    " H ON H.ID_" historico " = I.ID_" historico " WHERE I." chave " = :ID_APURACAO AND " cond     \
    "), 0)"

#define KORVA_TIPO(tipo, estorno) "H.TIPO = '" tipo "' AND NVL(H.ESTORNO, 0) = " estorno

// The ICMS entries paid outside the assessment (the state funds), and the other debits that
// are not among them: the closing page's lines.
#define KORVA_EXTRA_APURACAO                                                                       \
    "NVL(I.ORIGEM, 'M') IN ('F', 'U', 'M') AND NVL(H.ESTORNO, 0) = 0 AND "                         \
    "NVL(H.EXTRA_APURACAO, 0) = 1 AND (H.TIPO = 'D' OR NVL(I.ORIGEM, 'M') = 'U')"
#define KORVA_DENTRO_APURACAO "NVL(I.ORIGEM, 'M') <> 'F' AND NVL(H.EXTRA_APURACAO, 0) = 0"
#define KORVA_OUTROS_DEBITOS_ICMS KORVA_TIPO("D", "0") " AND " KORVA_DENTRO_APURACAO

// A partial's own previous balance leaves out the main assessment of the month before, which
// the group's previous balance already holds: a partial starting on the 1st counted it twice.
#define KORVA_NAO_ANTERIOR(p)                                                                      \
    " AND NOT (" p ".DATA_INICIAL = ADD_MONTHS(A.DATA_INICIAL, -1) AND NOT EXISTS (SELECT 1 FROM"  \
    " KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R3 WHERE R3.ID_APURACAO_ICMS_PARCIAL = " p            \
    ".ID_APURACAO_ICMS))\n"

// The IPI to pay stops at 0; what the deductions leave below 0 is carried, as for ICMS.
const char *const kSqlQ_Relatorio = R"(SELECT C.*,
       CASE WHEN C.TOTAL_DEBITO_IMPOSTO_ICMS - C.TOTAL_CREDITO_IMPOSTO_ICMS > 0
            THEN C.TOTAL_DEBITO_IMPOSTO_ICMS - C.TOTAL_CREDITO_IMPOSTO_ICMS ELSE 0 END SALDO_DEVEDOR_ICMS,
       CASE WHEN C.TOTAL_DEBITO_IMPOSTO_ICMS - C.TOTAL_CREDITO_IMPOSTO_ICMS - C.DEDUCAO_ICMS > 0
            THEN C.TOTAL_DEBITO_IMPOSTO_ICMS - C.TOTAL_CREDITO_IMPOSTO_ICMS - C.DEDUCAO_ICMS ELSE 0 END IMPOSTO_RECOLHER_ICMS,
       CASE WHEN C.TOTAL_DEBITO_IMPOSTO_ICMS - C.TOTAL_CREDITO_IMPOSTO_ICMS - C.DEDUCAO_ICMS < 0
            THEN -(C.TOTAL_DEBITO_IMPOSTO_ICMS - C.TOTAL_CREDITO_IMPOSTO_ICMS - C.DEDUCAO_ICMS) ELSE 0 END SALDOCR_TRANS_SEGUINTE_ICMS,
       CASE WHEN C.TOTAL_DEBITO_IMPOSTO_IPI - C.TOTAL_CREDITO_IMPOSTO_IPI > 0
            THEN C.TOTAL_DEBITO_IMPOSTO_IPI - C.TOTAL_CREDITO_IMPOSTO_IPI ELSE 0 END SALDO_DEVEDOR_IPI,
       CASE WHEN C.TOTAL_DEBITO_IMPOSTO_IPI - C.TOTAL_CREDITO_IMPOSTO_IPI > C.DEDUCAO_IPI
            THEN C.TOTAL_DEBITO_IMPOSTO_IPI - C.TOTAL_CREDITO_IMPOSTO_IPI - C.DEDUCAO_IPI ELSE 0 END IMPOSTO_RECOLHER_IPI,
       CASE WHEN C.TOTAL_DEBITO_IMPOSTO_IPI - C.TOTAL_CREDITO_IMPOSTO_IPI - C.DEDUCAO_IPI < 0
            THEN -(C.TOTAL_DEBITO_IMPOSTO_IPI - C.TOTAL_CREDITO_IMPOSTO_IPI - C.DEDUCAO_IPI) ELSE 0 END SALDOCR_TRANS_SEGUINTE_IPI,
       0 DEBITO_IMPOSTO, 1 CREDITO_IMPOSTO, 2 APURACAO_SALDOS, 3 QUEBRA_OUTROS_DEBITOS,
       4 QUEBRA_OUTROS_CREDITOS, 5 QUEBRA_ESTORNO_CREDITOS, 6 QUEBRA_ESTORNO_DEBITOS,
       7 RESUMO_CFOP
  FROM (SELECT B.*,
               B.VALOR_IMPOSTO_ICMS_DEBITO + B.OUTROS_DEBITOS_ICMS + B.ESTORNOS_CREDITO_ICMS TOTAL_DEBITO_IMPOSTO_ICMS,
               B.VALOR_IMPOSTO_ICMS_CREDITO + B.OUTROS_CREDITO_ICMS + B.ESTORNOS_DEBITO_ICMS SUBTOTAL_ICMS,
               B.VALOR_IMPOSTO_ICMS_CREDITO + B.OUTROS_CREDITO_ICMS + B.ESTORNOS_DEBITO_ICMS + B.SALDO_CREDOR_ICMS TOTAL_CREDITO_IMPOSTO_ICMS,
               B.VALOR_IMPOSTO_IPI_DEBITO + B.OUTROS_DEBITOS_IPI + B.ESTORNOS_CREDITO_IPI TOTAL_DEBITO_IMPOSTO_IPI,
               B.VALOR_IMPOSTO_IPI_CREDITO + B.OUTROS_CREDITO_IPI + B.ESTORNOS_DEBITO_IPI SUBTOTAL_IPI,
               B.VALOR_IMPOSTO_IPI_CREDITO + B.OUTROS_CREDITO_IPI + B.ESTORNOS_DEBITO_IPI + B.SALDO_CREDOR_IPI TOTAL_CREDITO_IMPOSTO_IPI
          FROM (SELECT A.ID_APURACAO_ICMS, USER USUARIO, E.RAZAO_SOCIAL,
                       TRANSLATE(E.CGC, 'x./-\; ', 'x') CGC,
                       TRANSLATE(E.INSCRICAO_ESTADUAL, 'x./-\; ', 'x') INSCRICAO_ESTADUAL,
                       )" KORVA_SOMA_NOTAS("VALOR_ICMS", "V_NOTA_SAIDA_ICMS",
                                           "DATA_EMISSAO") R"( VALOR_IMPOSTO_ICMS_DEBITO,
                       )" KORVA_SOMA_NOTAS("VLR_IPI_ITEM", "V_NOTA_SAIDA_ICMS",
                                           "DATA_EMISSAO") R"( VALOR_IMPOSTO_IPI_DEBITO,
                       )" KORVA_SOMA_NOTAS("VALOR_ICMS", "V_NOTA_ENTRADA_ICMS",
                                           "DATA_SAIDA_ENTRADA") R"( VALOR_IMPOSTO_ICMS_CREDITO,
                       )" KORVA_SOMA_NOTAS("VLR_IPI_ITEM", "V_NOTA_ENTRADA_ICMS",
                                           "DATA_SAIDA_ENTRADA") R"( VALOR_IMPOSTO_IPI_CREDITO,
                       )" KORVA_SOMA_ITENS("APURACAO_ICMS_ITEM", "HISTORICO_ICMS",
                                           "ID_APURACAO_ICMS",
                                           KORVA_OUTROS_DEBITOS_ICMS) R"( OUTROS_DEBITOS_ICMS,
                       )" KORVA_SOMA_ITENS("APURACAO_ICMS_ITEM", "HISTORICO_ICMS",
                                           "ID_APURACAO_ICMS",
                                           KORVA_EXTRA_APURACAO) R"( DEBITOS_EXTRA_APURACAO,
                       )" KORVA_SOMA_ITENS("APURACAO_ICMS_ITEM", "HISTORICO_ICMS",
                                           "ID_APURACAO_ICMS",
                                           KORVA_TIPO("C", "1")) R"( ESTORNOS_CREDITO_ICMS,
                       )" KORVA_SOMA_ITENS("APURACAO_ICMS_ITEM", "HISTORICO_ICMS",
                                           "ID_APURACAO_ICMS",
                                           KORVA_TIPO("C", "0")) R"( OUTROS_CREDITO_ICMS,
                       )" KORVA_SOMA_ITENS("APURACAO_ICMS_ITEM", "HISTORICO_ICMS",
                                           "ID_APURACAO_ICMS",
                                           KORVA_TIPO("D", "1")) R"( ESTORNOS_DEBITO_ICMS,
                       )" KORVA_SOMA_ITENS("APURACAO_ICMS_ITEM", "HISTORICO_ICMS",
                                           "ID_APURACAO_ICMS",
                                           KORVA_TIPO(
                                               "E",
                                               "0") " AND NVL(I.ORIGEM, ' ') <> 'U'") R"( DEDUCAO_ICMS,
                       )" KORVA_SOMA_ITENS("APURACAO_IPI_ITEM", "HISTORICO_IPI", "ID_APURACAO_IPI",
                                           KORVA_TIPO("D", "0")) R"( OUTROS_DEBITOS_IPI,
                       )" KORVA_SOMA_ITENS("APURACAO_IPI_ITEM", "HISTORICO_IPI", "ID_APURACAO_IPI",
                                           KORVA_TIPO("C", "1")) R"( ESTORNOS_CREDITO_IPI,
                       )" KORVA_SOMA_ITENS("APURACAO_IPI_ITEM", "HISTORICO_IPI", "ID_APURACAO_IPI",
                                           KORVA_TIPO("C", "0")) R"( OUTROS_CREDITO_IPI,
                       )" KORVA_SOMA_ITENS("APURACAO_IPI_ITEM", "HISTORICO_IPI", "ID_APURACAO_IPI",
                                           KORVA_TIPO("D", "1")) R"( ESTORNOS_DEBITO_IPI,
                       )" KORVA_SOMA_ITENS("APURACAO_IPI_ITEM", "HISTORICO_IPI", "ID_APURACAO_IPI",
                                           KORVA_TIPO("E", "0")) R"( DEDUCAO_IPI,
                       NVL((SELECT SUM(P.SALDO_CREDOR_TRANSPORTAR) FROM KORVA_FIS.APURACAO_ICMS P
                             WHERE P.CODIGO_EMPRESA IN )" KORVA_GRUPO R"(
                               AND P.DATA_INICIAL = ADD_MONTHS(A.DATA_INICIAL, -1)
                               AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                                WHERE R.ID_APURACAO_ICMS_PARCIAL = P.ID_APURACAO_ICMS)), 0) +
                       CASE WHEN EXISTS (SELECT 1 FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                          WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS)
                            THEN NVL((SELECT MAX(P.SALDO_CREDOR_TRANSPORTAR)
                                        FROM KORVA_FIS.APURACAO_ICMS P
                                       WHERE P.CODIGO_EMPRESA = A.CODIGO_EMPRESA
                                         AND P.ID_APURACAO_ICMS <> NVL((SELECT MAX(R.ID_APURACAO_ICMS_PRINCIPAL) FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS), 0)
)" KORVA_NAO_ANTERIOR("P") R"(                                         AND P.DATA_INICIAL = (SELECT MAX(P2.DATA_INICIAL)
                                               FROM KORVA_FIS.APURACAO_ICMS P2
                                              WHERE P2.CODIGO_EMPRESA = A.CODIGO_EMPRESA
                                                AND P2.ID_APURACAO_ICMS <> NVL((SELECT MAX(R.ID_APURACAO_ICMS_PRINCIPAL) FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS), 0)
)" KORVA_NAO_ANTERIOR("P2") R"(                                                AND P2.ID_APURACAO_ICMS <> A.ID_APURACAO_ICMS
                                                AND P2.DATA_INICIAL BETWEEN LAST_DAY(ADD_MONTHS(A.DATA_INICIAL, -2)) + 1 AND A.DATA_INICIAL - 1)), 0)
                            ELSE 0 END SALDO_CREDOR_ICMS,
                       NVL((SELECT SUM(P.SALDO_CREDOR_TRANSPORTAR) FROM KORVA_FIS.APURACAO_IPI P
                             WHERE P.CODIGO_EMPRESA IN )" KORVA_GRUPO R"(
                               AND P.DATA_INICIAL = ADD_MONTHS(A.DATA_INICIAL, -1)), 0) SALDO_CREDOR_IPI
                  FROM KORVA_FIS.APURACAO_ICMS A
                  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
                 WHERE A.ID_APURACAO_ICMS = :ID_APURACAO) B) C)";

// One line per history of a kind: subitem and description, legal basis and summed value.
// clang-format off
#define KORVA_LINHAS(tabela, historico, chave, param, tipo, estorno, descricao, filtro)            \
    "SELECT H.ID_" historico " CODIGO, " descricao " DESCRICAO,\n"                                 \
    "       MAX(H.DESCRICAO_FUNDAMENTACAO_LEGAL) DESCRICAO_FUNDAMENTACAO_LEGAL,\n"                 \
    "       SUM(I.VALOR) VALOR\n"                                                                  \
    "  FROM KORVA_FIS." tabela " I\n"                                                              \
    "  JOIN KORVA_FIS." historico " H ON H.ID_" historico " = I.ID_" historico "\n"                \
    " WHERE I." chave " = :" param "\n"                                                            \
    "   AND " KORVA_TIPO(tipo, estorno) filtro "\n"                                                \
    " GROUP BY H.ID_" historico ", H.CODIGO_SUBITEM, H.DESCRICAO\n"                                \
    " ORDER BY H.ID_" historico ""
// clang-format on

// The ICMS sub-item is a number (1.02) shown as its code, never in the session's decimals.
#define KORVA_SUBITEM_ICMS "TO_CHAR(H.CODIGO_SUBITEM, 'FM990.00')"
#define KORVA_SUBITEM_IPI "H.CODIGO_SUBITEM"
#define KORVA_DESCRICAO(subitem) "TRIM(" subitem " || ' ' || H.DESCRICAO)"
#define KORVA_DESCRICAO_MAIUSCULA(subitem) "UPPER(TRIM(" subitem " || ' ' || H.DESCRICAO))"

// `outros`: what else the other debits' lines ask of an entry.
#define KORVA_QUATRO(sufixo, tabela, historico, chave, param, outros, subitem)                     \
    const char *const kSqlQ_OutrosDebitos##sufixo = KORVA_LINHAS(                                  \
        tabela, historico, chave, param, "D", "0", KORVA_DESCRICAO_MAIUSCULA(subitem), outros);    \
    const char *const kSqlQ_EstornosCredito##sufixo =                                              \
        KORVA_LINHAS(tabela, historico, chave, param, "C", "1", KORVA_DESCRICAO(subitem), "");     \
    const char *const kSqlQ_OutrosCreditos##sufixo =                                               \
        KORVA_LINHAS(tabela, historico, chave, param, "C", "0", KORVA_DESCRICAO(subitem), "");     \
    const char *const kSqlQ_EstornosDebitos##sufixo =                                              \
        KORVA_LINHAS(tabela, historico, chave, param, "D", "1", KORVA_DESCRICAO(subitem), "");

KORVA_QUATRO(ICMS, "APURACAO_ICMS_ITEM", "HISTORICO_ICMS", "ID_APURACAO_ICMS", "ID_APURACAO_ICMS",
             " AND " KORVA_DENTRO_APURACAO, KORVA_SUBITEM_ICMS)
KORVA_QUATRO(IPI, "APURACAO_IPI_ITEM", "HISTORICO_IPI", "ID_APURACAO_IPI", "ID_APURACAO_ICMS", "",
             KORVA_SUBITEM_IPI)
KORVA_QUATRO(ST, "APURACAO_ICMS_ST_ITEM", "HISTORICO_ICMS", "ID_APURACAO_ICMS_ST",
             "ID_APURACAO_ICMS_ST", "", KORVA_SUBITEM_ICMS)
KORVA_QUATRO(Difal, "APURACAO_DIFAL_ITEM", "HISTORICO_ICMS", "ID_APURACAO_DIFAL",
             "id_apuracao_difal", "", KORVA_SUBITEM_ICMS)

// One row per CFOP of the period's documents of the company group.
#define KORVA_CFOP(visao, data, filtro, colunas)                                                   \
    "SELECT N.CFOP,\n" colunas "  FROM KORVA_FIS." visao " N\n"                                    \
    " WHERE N.CODIGO_EMPRESA IN " KORVA_GRUPO "\n"                                                 \
    "   AND TRUNC(N." data ") BETWEEN :DATA_INICIAL AND :DATA_FINAL\n" filtro " GROUP BY N.CFOP\n" \
    " ORDER BY N.CFOP"

#define KORVA_COLUNAS_ICMS                                                                         \
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,\n"                                       \
    "       SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE_CALCULO,\n"                                      \
    "       SUM(NVL(N.VALOR_ICMS, 0)) IMPOSTO,\n"                                                  \
    "       SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTAS,\n"                                          \
    "       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRAS,\n"                                            \
    "       SUM(NVL(N.VLR_IPI_ITEM, 0)) IPI,\n"                                                    \
    "       SUM(NVL(N.VALOR_ICMS_ST, 0)) SUBSTITUICAO,\n"                                          \
    "       SUM(NVL(N.VALOR_ICMS_INTER_UF_DESTINO, 0) + NVL(N.VALOR_ICMS_INTER_UF_REM, 0)) "       \
    "DIFAL\n"
#define KORVA_COLUNAS_IPI                                                                          \
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,\n"                                       \
    "       SUM(NVL(N.BASE_CALCULO_IPI, 0)) BASE_CALCULO,\n"                                       \
    "       SUM(NVL(N.VLR_IPI_ITEM, 0)) IMPOSTO,\n"                                                \
    "       SUM(NVL(N.VALOR_IPI_ISENTAS, 0)) ISENTAS,\n"                                           \
    "       SUM(NVL(N.VALOR_IPI_OUTRAS, 0)) OUTRAS\n"
#define KORVA_VALIDAS "   AND NVL(N.SITUACAO_NFE, ' ') NOT IN ('C', 'G')\n"

const char *const kSqlQ_ResumoCFOP =
    KORVA_CFOP("V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA", "", KORVA_COLUNAS_ICMS);
const char *const kSqlQ_ResumoCFOPSaidas =
    KORVA_CFOP("V_NOTA_SAIDA_ICMS", "DATA_EMISSAO", KORVA_VALIDAS, KORVA_COLUNAS_ICMS);
const char *const kSqlQ_ResumoCFOPIPI =
    KORVA_CFOP("V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA", "", KORVA_COLUNAS_IPI);
const char *const kSqlQ_ResumoCFOPIPISaida =
    KORVA_CFOP("V_NOTA_SAIDA_ICMS", "DATA_EMISSAO", KORVA_VALIDAS, KORVA_COLUNAS_IPI);

#define KORVA_EMPRESA_ESTADO                                                                       \
    "       USER USUARIO, E.RAZAO_SOCIAL, TRANSLATE(E.CGC, 'x./-\\; ', 'x') CGC,\n"                \
    "       TRANSLATE(E.INSCRICAO_ESTADUAL, 'x./-\\; ', 'x') INSCRICAO_ESTADUAL,\n"                \
    "       A.ID_APURACAO_ICMS\n"                                                                  \
    "  FROM KORVA_FIS.APURACAO_ICMS A\n"                                                           \
    "  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"

#define KORVA_ITENS_ESTADO(tabela, chave, tipo, estorno)                                             \
    "NVL((SELECT SUM(I.VALOR) FROM KORVA_FIS." tabela                                                \
    " I JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS WHERE I." chave \
    " = S." chave " AND " KORVA_TIPO(tipo, estorno) "), 0)"

const char *const kSqlQ_RelatorioIcmsST = R"(SELECT T.*,
       CASE WHEN T.R > 0 THEN T.R ELSE 0 END IMPOSTO_RECOLHER_ICMS,
       CASE WHEN T.TOTAL_DEBITO_IMPOSTO_ICMS - T.TOTAL_CREDITO_IMPOSTO_ICMS > 0
            THEN T.TOTAL_DEBITO_IMPOSTO_ICMS - T.TOTAL_CREDITO_IMPOSTO_ICMS ELSE 0 END SALDO_DEVEDOR_ICMS,
       CASE WHEN T.R > 0 THEN 0 ELSE ABS(T.R) END SALDOCR_TRANS_SEGUINTE_ICMS
  FROM (SELECT U.*,
               U.TOTAL_DEBITO_IMPOSTO_ICMS - U.TOTAL_CREDITO_IMPOSTO_ICMS - U.DEDUCAO_ICMS R
          FROM (SELECT V.*,
                       V.VALOR_IMPOSTO_ICMS_DEBITO + V.OUTROS_DEBITOS_ICMS + V.ESTORNOS_CREDITO_ICMS TOTAL_DEBITO_IMPOSTO_ICMS,
                       V.VALOR_IMPOSTO_ICMS_CREDITO + V.OUTROS_CREDITO_ICMS + V.ESTORNOS_DEBITO_ICMS SUBTOTAL_ICMS,
                       V.VALOR_IMPOSTO_ICMS_CREDITO + V.OUTROS_CREDITO_ICMS + V.ESTORNOS_DEBITO_ICMS + V.SALDO_CREDOR_ICMS + V.VALOR_DEVOLUCAO_ICMS TOTAL_CREDITO_IMPOSTO_ICMS
                  FROM (SELECT S.ID_APURACAO_ICMS_ST, S.UF,
                               NVL(S.VALOR_SAIDA, 0) VALOR_IMPOSTO_ICMS_DEBITO,
                               NVL(S.VALOR_ENTRADA, 0) VALOR_IMPOSTO_ICMS_CREDITO,
                               NVL(S.SALDO_CREDOR_PERIODO_ANTERIOR, 0) SALDO_CREDOR_ICMS,
                               NVL(S.VALOR_DEVOLUCAO_ICMS_ST, 0) VALOR_DEVOLUCAO_ICMS,
                               )" KORVA_ITENS_ESTADO("APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST",
                                                     "D", "0") R"( OUTROS_DEBITOS_ICMS,
                               )" KORVA_ITENS_ESTADO("APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST",
                                                     "C", "1") R"( ESTORNOS_CREDITO_ICMS,
                               )" KORVA_ITENS_ESTADO("APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST",
                                                     "C", "0") R"( OUTROS_CREDITO_ICMS,
                               )" KORVA_ITENS_ESTADO("APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST",
                                                     "D", "1") R"( ESTORNOS_DEBITO_ICMS,
                               )" KORVA_ITENS_ESTADO("APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST",
                                                     "E", "0") R"( DEDUCAO_ICMS,
)" KORVA_EMPRESA_ESTADO R"(                          JOIN KORVA_FIS.APURACAO_ICMS_ST S ON S.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
                         WHERE A.ID_APURACAO_ICMS = :p_id_apuracao_icms) V) U) T
 ORDER BY T.UF)";

const char *const kSqlQ_RelatorioDifal = R"(SELECT V.*,
       V.VALOR_DIFAL_DEBITO + V.OUTROS_DEBITOS_DIFAL + V.ESTORNOS_CREDITO_DIFAL TOTAL_DEBITO_IMPOSTO_DIFAL,
       V.VALOR_DIFAL_CREDITO + V.OUTROS_CREDITO_DIFAL + V.ESTORNOS_DEBITO_DIFAL SUBTOTAL_DIFAL,
       V.VALOR_DIFAL_CREDITO + V.OUTROS_CREDITO_DIFAL + V.ESTORNOS_DEBITO_DIFAL + V.SALDO_CREDOR_DIFAL TOTAL_CREDITO_IMPOSTO_DIFAL,
       CASE WHEN V.T > 0 THEN V.T ELSE 0 END IMPOSTO_RECOLHER_DIFAL,
       CASE WHEN V.T > 0 THEN V.T ELSE 0 END SALDO_DEVEDOR_DIFAL,
       CASE WHEN V.T > 0 THEN 0 ELSE ABS(V.T) END SALDOCR_TRANS_SEGUINTE_DIFAL
  FROM (SELECT S.ID_APURACAO_DIFAL, S.UF, S.ORIGEM,
               NVL(S.VALOR_SAIDA_DIFAL, 0) + NVL(S.VALOR_SAIDA_FCP, 0) VALOR_DIFAL_DEBITO,
               NVL(S.VALOR_ENTRADA_DIFAL, 0) VALOR_DIFAL_CREDITO,
               NVL(S.SALDO_CREDOR_PERIODO_ANTERIOR, 0) SALDO_CREDOR_DIFAL,
               NVL(S.VALOR_DEVOLUCAO_DIFAL, 0) VALOR_DEVOLUCAO_DIFAL,
               NVL(S.IMPOSTO_RECOLHER, 0) T,
               )" KORVA_ITENS_ESTADO("APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL", "D",
                                     "0") R"( OUTROS_DEBITOS_DIFAL,
               )" KORVA_ITENS_ESTADO("APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL", "C",
                                     "1") R"( ESTORNOS_CREDITO_DIFAL,
               )" KORVA_ITENS_ESTADO("APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL", "C",
                                     "0") R"( OUTROS_CREDITO_DIFAL,
               )" KORVA_ITENS_ESTADO("APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL", "D",
                                     "1") R"( ESTORNOS_DEBITO_DIFAL,
               )" KORVA_ITENS_ESTADO("APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL", "E",
                                     "0") R"( DEDUCAO_DIFAL,
)" KORVA_EMPRESA_ESTADO R"(          JOIN KORVA_FIS.APURACAO_DIFAL S ON S.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
         WHERE A.ID_APURACAO_ICMS = :p_id_apuracao_icms) V
 ORDER BY V.UF, V.ID_APURACAO_DIFAL)";

// The entries that the closing page's "extra-apuração" line sums, one line per history.
const char *const kSqlQ_ExtraApuracaoICMS = R"(SELECT H.ID_HISTORICO_ICMS CODIGO,
       UPPER(TRIM(TO_CHAR(H.CODIGO_SUBITEM, 'FM990.00') || ' ' || H.DESCRICAO)) DESCRICAO,
       MAX(H.DESCRICAO_FUNDAMENTACAO_LEGAL) DESCRICAO_FUNDAMENTACAO_LEGAL,
       SUM(I.VALOR) VALOR
  FROM KORVA_FIS.APURACAO_ICMS_ITEM I
  JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
 WHERE I.ID_APURACAO_ICMS = :ID_APURACAO_ICMS
   AND )" KORVA_EXTRA_APURACAO R"(
 GROUP BY H.ID_HISTORICO_ICMS, H.CODIGO_SUBITEM, H.DESCRICAO
 ORDER BY H.ID_HISTORICO_ICMS)";

} // namespace apuracao

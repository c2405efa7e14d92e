#include "declarations/dma_sql.h"

#include "common/sql_grupo_cnpj.h"

namespace declaracoes {

// clang-format off
// The companies of the CNPJ that are nobody's branch, and the company itself.
#define DMA_DECLARANTE(coluna)                                                                     \
    "(" coluna " = :codigo_empresa OR (" SQL_GRUPO_CNPJ(coluna) " AND NOT EXISTS (SELECT 1 FROM "  \
    "KORVA_FIS.FILIAL DF WHERE DF.CODIGO_EMPRESA_FILIAL = " coluna ")))"

// Entry items by their book date (the later of entry and issue), outputs by their issue.
#define DMA_ENTRADAS                                                                               \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    " WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND TRUNC(GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)) BETWEEN :data_inicial AND "      \
    ":data_final\n"

#define DMA_SAIDAS                                                                                 \
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                                       \
    " WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final\n"

#define DMA_IE "KORVA.SO_NUMERO(N.INSCRICAO_EMPRESA)"

// Origin "FE" counts in the books' base when the company prints the tax in its books or the note
// is a printed return.
#define DMA_CONTA_BASE                                                                             \
    "((N.ORIGEM IS NOT NULL AND N.ORIGEM <> 'FE') OR (N.ORIGEM = 'FE' AND "                        \
    "(NVL(P.IMPRIME_IMPOSTO_LIVROS, 1) <> 0 OR NVL(N.IMPRIME_NOTA_DEVOLUCAO, 0) <> 0)))"

#define DMA_PARAMETROS "  LEFT JOIN KORVA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = :codigo_empresa\n"

// Whether the exercise configuration covers the reference month.
#define DMA_EXERCICIO_COBRE                                                                        \
    "CE.DATA_INICIO <= :data_inicial AND :data_inicial <= LAST_DAY(CE.DATA_FINAL)"

// Each declaring company with the postal code and city that records 00 and 01 need of it.
const char *const kSqlDmaDeclarantes =
    "SELECT E.CODIGO_EMPRESA, E.CEP, P.CEP CEP_ENCONTRADO, C.ID_CIDADE\n"
    "  FROM KORVA_FIS.EMPRESA E\n"
    "  LEFT JOIN KORVA_FIN.CEP P ON P.CEP = E.CEP\n"
    "  LEFT JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE\n"
    " WHERE " DMA_DECLARANTE("E.CODIGO_EMPRESA") "\n"
    " ORDER BY E.CODIGO_EMPRESA";

// The latest configuration covering the month among the declaring companies'.
const char *const kSqlDmaTipo00 =
    "SELECT KORVA.SO_NUMERO(CE.CONTADOR_CPF) CPF_RESPONSAVEL,\n"
    "       CE.CONTADOR_NOME NOME_RESPONSAVEL\n"
    "  FROM KORVA_FIS.EMPRESA E\n"
    "  JOIN KORVA_FIN.CEP P ON P.CEP = E.CEP\n"
    "  JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE\n"
    "  JOIN KORVA_FIS.CONFIGURACAO_EXERCICIO CE ON CE.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
    " WHERE " DMA_DECLARANTE(
    "E.CODIGO_EMPRESA") "\n"
    "   AND " DMA_EXERCICIO_COBRE "\n"
    " ORDER BY CE.DATA_INICIO DESC, CE.ID_CONFIGURACAO_EXERCICIO DESC";

// 3202 is the layout's code of the IBGE's 2903201.
const char *const kSqlDmaTipo01 =
    "SELECT KORVA.SO_NUMERO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL,\n"
    "       E.RAZAO_SOCIAL,\n"
    "       SUBSTR(LPAD(TO_CHAR(DECODE(C.CODIGO_MUNICIPIO_IBGE, 2903201, 3202,\n"
    "                                  C.CODIGO_MUNICIPIO_IBGE)), 7, '0'), 3, 5) CODIGO_MUNICIPIO\n"
    "  FROM KORVA_FIS.EMPRESA E\n"
    "  JOIN KORVA_FIN.CEP P ON P.CEP = E.CEP\n"
    "  JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE\n"
    " WHERE " DMA_DECLARANTE("E.CODIGO_EMPRESA") "\n"
    " ORDER BY E.CODIGO_EMPRESA";

// Entries from states outside the region (a state without a row counts inside).
const char *const kSqlDmaTipo08 =
    "SELECT " DMA_IE " INSCRICAO_ESTADUAL, N.UF,\n"
    "       SUM(N.VALOR_CONTABIL) VALOR_CONTABIL,\n"
    "       SUM(CASE WHEN (N.ORIGEM IS NOT NULL AND N.ORIGEM <> 'FE')\n"
    "                  OR (N.ORIGEM = 'FE' AND NVL(P.IMPRIME_IMPOSTO_LIVROS, 1) = 1)\n"
    "                THEN N.BASE_CALCULO_ICMS ELSE 0 END) BASE_ICMS,\n"
    "       SUM(CASE WHEN N.VALOR_ICMS_OUTRAS > 0 THEN N.VALOR_ICMS_OUTRAS\n"
    "                WHEN N.ORIGEM = 'FE' AND NVL(P.IMPRIME_IMPOSTO_LIVROS, 1) = 0\n"
    "                 AND NVL(N.IMPRIME_NOTA_DEVOLUCAO, 0) = 0 THEN N.TOTAL_ITEM\n"
    "                ELSE 0 END) OUTRA,\n"
    "       SUM(N.BASE_CALCULO_ICMS_ST) ICMS_ST_OUTROS_PRODUTOS\n"
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"
    "  LEFT JOIN KORVA_MAT.ESTADO EST ON EST.UF = N.UF\n" DMA_PARAMETROS " WHERE " SQL_GRUPO_CNPJ(
    "N.CODIGO_EMPRESA") "\n"
    "   AND TRUNC(GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)) BETWEEN "
    ":data_inicial AND "
    ":data_final\n"
    "   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
    "   AND NVL(EST.CODIGO_REGIAO_UF, 'DE') <> 'DE'\n"
    " GROUP BY " DMA_IE ", N.UF\n"
    " ORDER BY 1, 2";

const char *const kSqlDmaTipo09 =
    "SELECT " DMA_IE " INSCRICAO_ESTADUAL, N.UF,\n"
    "       SUM(CASE WHEN UPPER(N.UF) <> 'BA' THEN N.VALOR_CONTABIL ELSE 0 END)\n"
    "           VALOR_CONTABIL_NAO_CONTR,\n"
    "       SUM(CASE WHEN UPPER(N.UF) = 'BA' THEN N.VALOR_CONTABIL ELSE 0 END) "
    "VALOR_CONTABIL_CONTR,\n"
    "       SUM(CASE WHEN UPPER(N.UF) <> 'BA' THEN N.BASE_CALCULO_ICMS ELSE 0 END)\n"
    "           BASE_CALCULO_NAO_CONTRIBUINTE,\n"
    "       SUM(CASE WHEN UPPER(N.UF) = 'BA' THEN N.BASE_CALCULO_ICMS ELSE 0 END)\n"
    "           BASE_CALCULO_CONTRIBUINTE,\n"
    "       SUM(N.VALOR_ICMS_OUTRAS) OUTRA, SUM(N.BASE_CALCULO_ICMS_ST) ICMS_ST\n"
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"
    "  JOIN KORVA_MAT.ESTADO EST ON EST.UF = N.UF\n"
    " WHERE " SQL_GRUPO_CNPJ(
    "N.CODIGO_EMPRESA") "\n"
    "   AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final\n"
    "   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
    "   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n"
    "   AND NVL(EST.CODIGO_REGIAO_UF, 'DE') <> 'DE'\n"
    " GROUP BY " DMA_IE ", N.UF\n"
    " ORDER BY 1, 2";

// Sums per CFOP; the writer puts the CFOPs into their operation groups.
const char *const kSqlDmaTipo10 =
    "SELECT " DMA_IE " INSCRICAO_ESTADUAL,\n"
    "       CASE WHEN UPPER(NVL(N.UF, 'XX')) = 'BA' THEN 0\n"
    "            WHEN UPPER(NVL(N.UF, 'XX')) = 'EX' THEN 2 ELSE 1 END NUMERO_DETALHAMENTO,\n"
    "       TRUNC(N.CFOP) CFOP, SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,\n"
    "       SUM(CASE WHEN " DMA_CONTA_BASE " THEN NVL(N.BASE_CALCULO_ICMS, 0) ELSE 0 END)\n"
    "           BASE_CALCULO,\n"
    "       SUM(CASE WHEN " DMA_CONTA_BASE
    " THEN NVL(N.VALOR_ICMS_ISENTAS, 0) ELSE 0 END) ISENTA,\n"
    "       SUM(CASE WHEN " DMA_CONTA_BASE " THEN NVL(N.VALOR_ICMS_OUTRAS, 0) ELSE 0 END) OUTRA\n"
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n" DMA_PARAMETROS " WHERE " SQL_GRUPO_CNPJ(
    "N.CODIGO_EMPRESA") "\n"
    "   AND TRUNC(GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)) BETWEEN "
    ":data_inicial AND "
    ":data_final\n"
    "   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
    "   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n"
    " GROUP BY " DMA_IE ",\n"
    "          CASE WHEN UPPER(NVL(N.UF, 'XX')) = 'BA' THEN 0\n"
    "               WHEN UPPER(NVL(N.UF, 'XX')) = 'EX' THEN 2 ELSE 1 END, "
    "TRUNC(N.CFOP)\n"
    " ORDER BY 1, 2, 3";

const char *const kSqlDmaTipo11 =
    "SELECT " DMA_IE " INSCRICAO_ESTADUAL,\n"
    "       CASE WHEN UPPER(NVL(N.UF, 'BA')) = 'BA' THEN 0\n"
    "            WHEN UPPER(NVL(N.UF, 'BA')) = 'EX' THEN 2 ELSE 1 END NUMERO_DETALHAMENTO,\n"
    "       TRUNC(N.CFOP) CFOP, SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,\n"
    "       SUM(NVL(N.BASE_CALCULO, 0)) BASE_CALCULO, SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTA,\n"
    "       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRA\n" DMA_SAIDAS
    "   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
    "   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n"
    " GROUP BY " DMA_IE ",\n"
    "          CASE WHEN UPPER(NVL(N.UF, 'BA')) = 'BA' THEN 0\n"
    "               WHEN UPPER(NVL(N.UF, 'BA')) = 'EX' THEN 2 ELSE 1 END, TRUNC(N.CFOP)\n"
    " ORDER BY 1, 2, 3";

// Record 13, outputs then entries: the accounting value per CFOP.
const char *const kSqlDmaTipo13Saidas =
    "SELECT " DMA_IE " INSCRICAO_ESTADUAL, TRUNC(N.CFOP) CFOP,\n"
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL\n" DMA_SAIDAS
    "   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'R')\n"
    "   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n"
    " GROUP BY " DMA_IE ", TRUNC(N.CFOP)\n"
    " ORDER BY 1, 2";

const char *const kSqlDmaTipo13Entradas =
    "SELECT " DMA_IE " INSCRICAO_ESTADUAL, TRUNC(N.CFOP) CFOP,\n"
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL\n" DMA_ENTRADAS
    "   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
    "   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n"
    " GROUP BY " DMA_IE ", TRUNC(N.CFOP)\n"
    " ORDER BY 1, 2";

#define DMA_AJUSTES(tipo)                                                                          \
    "NVL((SELECT SUM(I.VALOR) FROM KORVA_FIS.APURACAO_ICMS_ITEM I\n"                               \
    "       JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"        \
    "      WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS AND H.TIPO = '" tipo "'\n"                \
    "        AND NVL(H.ESTORNO, 0) = 0), 0)"

const char *const kSqlDmaTipo14 =
    "SELECT KORVA.SO_NUMERO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL,\n"
    "       NVL(A.VALOR_SAIDA, 0) TRIBUTADO_SAIDA,\n"
    "       " DMA_AJUSTES(
    "D") " OUTRAS_SAIDA,\n"
    "       NVL(A.ESTORNO_CREDITO, 0) ESTORNO_CREDITO, NVL(A.VALOR_ENTRADA, 0) "
    "TRIBUTADO_ENTRADA,\n"
    "       " DMA_AJUSTES(
    "C") " OUTRAS_ENTRADA,\n"
    "       NVL(A.ESTORNO_DEBITO, 0) ESTORNO_DEBITO,\n"
    "       NVL(A.SALDO_CREDOR_PERIODO_ANTERIOR, 0) SALDO_CREDOR_ANTERIOR\n"
    "  FROM KORVA_FIS.APURACAO_ICMS A\n"
    "  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
    " WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms";

const char *const kSqlDmaTipo15 =
    "SELECT KORVA.SO_NUMERO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL,\n"
    "       NVL(A.DEDUCAO, 0) CC_DEDUCOES, NVL(A.IMPOSTO_RECOLHER, 0) CC_IMPOSTO_RECOLHER,\n"
    "       NVL(A.TOTAL_DEBITO, 0) IMPOSTO_DEBITADO, NVL(A.TOTAL_CREDITO, 0) IMPOSTO_CREDITADO,\n"
    "       NVL(A.SALDO_DEVEDOR, 0) SALDO_DEVEDOR, NVL(A.SALDO_CREDOR_TRANSPORTAR, 0) "
    "SALDO_CREDOR\n"
    "  FROM KORVA_FIS.APURACAO_ICMS A\n"
    "  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
    " WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms";

const char *const kSqlDmaTipo16 =
    "SELECT INSCRICAO_ESTADUAL, SUM(ANTECIPACAO) ICMS_ST_ANTECIPACAO,\n"
    "       SUM(RETENCAO) ICMS_ST_RETENCAO\n"
    "  FROM (SELECT " DMA_IE " INSCRICAO_ESTADUAL,\n"
    "               CASE WHEN NVL(N.SITUACAO_NFE, 'A') IN ('C', 'G') THEN 0\n"
    "                    ELSE N.VALOR_ICMS_ST END ANTECIPACAO, 0 RETENCAO\n"
    "        " DMA_ENTRADAS "           AND N.VALOR_ICMS_ST > 0\n"
    "        UNION ALL\n"
    "        SELECT " DMA_IE " INSCRICAO_ESTADUAL, 0 ANTECIPACAO,\n"
    "               CASE WHEN NVL(N.SITUACAO, 'N') IN ('C', 'R') THEN 0\n"
    "                    ELSE N.VALOR_ICMS_ST END RETENCAO\n"
    "        " DMA_SAIDAS "           AND N.VALOR_ICMS_ST > 0) ST\n"
    " GROUP BY INSCRICAO_ESTADUAL\n"
    " ORDER BY 1";

const char *const kSqlDmaTipo17 =
    "SELECT KORVA.SO_NUMERO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL\n"
    "  FROM KORVA_FIS.EMPRESA E\n"
    " WHERE " DMA_DECLARANTE("E.CODIGO_EMPRESA") "\n"
    " ORDER BY E.CODIGO_EMPRESA";

// The accountant of the head company (the company's head office of no associate, or the company
// itself when it is nobody's branch): records 21 and 22.
const char *const kSqlDmaTipo21 =
    "SELECT KORVA.SO_NUMERO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL,\n"
    "       CE.CONTADOR_CRC CRC_CONTABILISTA, C.UF UF_CONTABILISTA,\n"
    "       CE.CONTADOR_NOME NOME_CONTABILISTA,\n"
    "       CE.END_ESCRITORIO_CONTABIL ENDERECO_CONTABILISTA, C.UF UF_ENDERECO,\n"
    "       CE.BAIRRO_ESCRITORIO_CONTABIL BAIRRO_LOGRADOURO,\n"
    "       CE.NUM_ESCRITORIO_CONTABIL NUMERO_LOGRADOURO,\n"
    "       KORVA.SO_NUMERO(CE.FONE_ESCRITORIO_CONTABIL) TELEFONE_CONTABILISTA,\n"
    "       KORVA.SO_NUMERO(CE.CEP_ESCRITORIO_CONTABIL) CEP_CONTABILISTA,\n"
    "       TO_CHAR(NVL(C.CODIGO_GIA, 0)) CODIGO_GIA_CONTABILISTA,\n"
    "       C.DESCRICAO MUNICIPIO_CONTABILISTA\n"
    "  FROM KORVA_FIS.CONFIGURACAO_EXERCICIO CE\n"
    "  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = CE.CODIGO_EMPRESA\n"
    "  LEFT JOIN KORVA_FIN.CEP P ON P.CEP = CE.CEP_ESCRITORIO_CONTABIL\n"
    "  LEFT JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE\n"
    " WHERE (CE.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F\n"
    "                               WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa\n"
    "                                 AND NVL(F.COLIGADA, 0) = 0)\n"
    "        OR (CE.CODIGO_EMPRESA = :codigo_empresa\n"
    "            AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.FILIAL F\n"
    "                             WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa)))\n"
    "   AND " DMA_EXERCICIO_COBRE "\n"
    " ORDER BY CE.DATA_INICIO DESC, CE.ID_CONFIGURACAO_EXERCICIO DESC";

// clang-format on

} // namespace declaracoes

#include "declarations/dma_sql.h"

#include "common/sql_grupo_cnpj.h"
#include "declarations/sql_lancamentos.h"

namespace declaracoes {

// clang-format off
// The companies of the CNPJ that are nobody's branch, and the company itself.
#define DMA_DECLARANTE(coluna)                                                                     \
    "(" coluna " = :codigo_empresa OR (" SQL_GRUPO_CNPJ(coluna) " AND NOT EXISTS (SELECT 1 FROM "  \
    "KORVA_FIS.FILIAL DF WHERE DF.CODIGO_EMPRESA_FILIAL = " coluna ")))"

// An entry item's book date (the later of entry and issue) in the period. The day of one of the
// two dates in the period follows from it, and reaches the notes of those days through their
// day indexes instead of the company's whole history.
// clang-format off
#define DMA_ENTRADA_NO_PERIODO                                                                     \
    "TRUNC(GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)) BETWEEN :data_inicial AND :data_final\n" \
    "   AND (TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN :data_inicial AND :data_final\n"                  \
    "        OR TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final)"
// clang-format on

// Entry items by their book date, outputs by their issue.
// clang-format off
#define DMA_ENTRADAS                                                                               \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    " WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND " DMA_ENTRADA_NO_PERIODO "\n"
// clang-format on

// clang-format off
#define DMA_SAIDAS                                                                                 \
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                                       \
    " WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final\n"
// clang-format on

#define DMA_IE "KORVA.SO_NUMERO(N.INSCRICAO_EMPRESA)"

// Origin "FE" counts in the books' base when the company prints the tax in its books or the note
// is a printed return; a note without origin is an ordinary one ("NF").
#define DMA_CONTA_BASE                                                                             \
    "(NVL(N.ORIGEM, 'NF') <> 'FE' OR (N.ORIGEM = 'FE' AND "                                        \
    "(NVL(P.IMPRIME_IMPOSTO_LIVROS, 1) <> 0 OR NVL(N.IMPRIME_NOTA_DEVOLUCAO, 0) <> 0)))"

#define DMA_PARAMETROS "  LEFT JOIN KORVA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = :codigo_empresa\n"

// Whether the exercise configuration covers the reference month.
#define DMA_EXERCICIO_COBRE                                                                        \
    "CE.DATA_INICIO <= :data_inicial AND :data_inicial <= LAST_DAY(CE.DATA_FINAL)"

// Each declaring company with the postal code and city that records 00 and 01 need of it.
const char *const kSqlDmaDeclarantes =
    R"(SELECT E.CODIGO_EMPRESA, E.CEP, P.CEP CEP_ENCONTRADO, C.ID_CIDADE
  FROM KORVA_FIS.EMPRESA E
  LEFT JOIN KORVA_FIN.CEP P ON P.CEP = E.CEP
  LEFT JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE
 WHERE )" DMA_DECLARANTE("E.CODIGO_EMPRESA") R"(
 ORDER BY E.CODIGO_EMPRESA)";

// The latest configuration covering the month among the declaring companies'.
const char *const kSqlDmaTipo00 = R"(SELECT KORVA.SO_NUMERO(CE.CONTADOR_CPF) CPF_RESPONSAVEL,
       CE.CONTADOR_NOME NOME_RESPONSAVEL
  FROM KORVA_FIS.EMPRESA E
  JOIN KORVA_FIN.CEP P ON P.CEP = E.CEP
  JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE
  JOIN KORVA_FIS.CONFIGURACAO_EXERCICIO CE ON CE.CODIGO_EMPRESA = E.CODIGO_EMPRESA
 WHERE )" DMA_DECLARANTE("E.CODIGO_EMPRESA") R"(
   AND )" DMA_EXERCICIO_COBRE R"(
 ORDER BY CE.DATA_INICIO DESC, CE.ID_CONFIGURACAO_EXERCICIO DESC)";

// 3202 is the layout's code of the IBGE's 2903201.
const char *const kSqlDmaTipo01 =
    R"(SELECT KORVA.SO_NUMERO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL,
       E.RAZAO_SOCIAL,
       SUBSTR(LPAD(TO_CHAR(DECODE(C.CODIGO_MUNICIPIO_IBGE, 2903201, 3202,
                                  C.CODIGO_MUNICIPIO_IBGE)), 7, '0'), 3, 5) CODIGO_MUNICIPIO
  FROM KORVA_FIS.EMPRESA E
  JOIN KORVA_FIN.CEP P ON P.CEP = E.CEP
  JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE
 WHERE )" DMA_DECLARANTE("E.CODIGO_EMPRESA") R"(
 ORDER BY E.CODIGO_EMPRESA)";

// Entries from states outside the region (a state without a row counts inside).
const char *const kSqlDmaTipo08 = R"(SELECT )" DMA_IE R"( INSCRICAO_ESTADUAL, N.UF,
       SUM(N.VALOR_CONTABIL) VALOR_CONTABIL,
       SUM(CASE WHEN NVL(N.ORIGEM, 'NF') <> 'FE'
                  OR (N.ORIGEM = 'FE' AND NVL(P.IMPRIME_IMPOSTO_LIVROS, 1) = 1)
                THEN N.BASE_CALCULO_ICMS ELSE 0 END) BASE_ICMS,
       SUM(CASE WHEN N.VALOR_ICMS_OUTRAS > 0 THEN N.VALOR_ICMS_OUTRAS
                WHEN N.ORIGEM = 'FE' AND NVL(P.IMPRIME_IMPOSTO_LIVROS, 1) = 0
                 AND NVL(N.IMPRIME_NOTA_DEVOLUCAO, 0) = 0 THEN N.TOTAL_ITEM
                ELSE 0 END) OUTRA,
       SUM(N.BASE_CALCULO_ICMS_ST) ICMS_ST_OUTROS_PRODUTOS
  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
  LEFT JOIN KORVA_MAT.ESTADO EST ON EST.UF = N.UF
)" DMA_PARAMETROS R"( WHERE )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND )" DMA_ENTRADA_NO_PERIODO R"(
   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND NVL(EST.CODIGO_REGIAO_UF, 'DE') <> 'DE'
 GROUP BY )" DMA_IE R"(, N.UF
 ORDER BY 1, 2)";

const char *const kSqlDmaTipo09 = R"(SELECT )" DMA_IE R"( INSCRICAO_ESTADUAL, N.UF,
       SUM(CASE WHEN UPPER(N.UF) <> 'BA' THEN N.VALOR_CONTABIL ELSE 0 END)
           VALOR_CONTABIL_NAO_CONTR,
       SUM(CASE WHEN UPPER(N.UF) = 'BA' THEN N.VALOR_CONTABIL ELSE 0 END) VALOR_CONTABIL_CONTR,
       SUM(CASE WHEN UPPER(N.UF) <> 'BA' THEN N.BASE_CALCULO_ICMS ELSE 0 END)
           BASE_CALCULO_NAO_CONTRIBUINTE,
       SUM(CASE WHEN UPPER(N.UF) = 'BA' THEN N.BASE_CALCULO_ICMS ELSE 0 END)
           BASE_CALCULO_CONTRIBUINTE,
       SUM(N.VALOR_ICMS_OUTRAS) OUTRA, SUM(N.BASE_CALCULO_ICMS_ST) ICMS_ST
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
  JOIN KORVA_MAT.ESTADO EST ON EST.UF = N.UF
 WHERE )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final
   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1
   AND NVL(EST.CODIGO_REGIAO_UF, 'DE') <> 'DE'
 GROUP BY )" DMA_IE R"(, N.UF
 ORDER BY 1, 2)";

// Sums per CFOP; the writer puts the CFOPs into their operation groups.
const char *const kSqlDmaTipo10 = R"(SELECT )" DMA_IE R"( INSCRICAO_ESTADUAL,
       CASE WHEN UPPER(NVL(N.UF, 'XX')) = 'BA' THEN 0
            WHEN UPPER(NVL(N.UF, 'XX')) = 'EX' THEN 2 ELSE 1 END NUMERO_DETALHAMENTO,
       TRUNC(N.CFOP) CFOP, SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,
       SUM(CASE WHEN )" DMA_CONTA_BASE R"( THEN NVL(N.BASE_CALCULO_ICMS, 0) ELSE 0 END)
           BASE_CALCULO,
       SUM(CASE WHEN )" DMA_CONTA_BASE R"( THEN NVL(N.VALOR_ICMS_ISENTAS, 0) ELSE 0 END) ISENTA,
       SUM(CASE WHEN )" DMA_CONTA_BASE R"( THEN NVL(N.VALOR_ICMS_OUTRAS, 0) ELSE 0 END) OUTRA
  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
)" DMA_PARAMETROS R"( WHERE )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND )" DMA_ENTRADA_NO_PERIODO R"(
   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1
 GROUP BY )" DMA_IE R"(,
          CASE WHEN UPPER(NVL(N.UF, 'XX')) = 'BA' THEN 0
               WHEN UPPER(NVL(N.UF, 'XX')) = 'EX' THEN 2 ELSE 1 END, TRUNC(N.CFOP)
 ORDER BY 1, 2, 3)";

const char *const kSqlDmaTipo11 = R"(SELECT )" DMA_IE R"( INSCRICAO_ESTADUAL,
       CASE WHEN UPPER(NVL(N.UF, 'BA')) = 'BA' THEN 0
            WHEN UPPER(NVL(N.UF, 'BA')) = 'EX' THEN 2 ELSE 1 END NUMERO_DETALHAMENTO,
       TRUNC(N.CFOP) CFOP, SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,
       SUM(NVL(N.BASE_CALCULO, 0)) BASE_CALCULO, SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTA,
       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRA
)" DMA_SAIDAS R"(   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1
 GROUP BY )" DMA_IE R"(,
          CASE WHEN UPPER(NVL(N.UF, 'BA')) = 'BA' THEN 0
               WHEN UPPER(NVL(N.UF, 'BA')) = 'EX' THEN 2 ELSE 1 END, TRUNC(N.CFOP)
 ORDER BY 1, 2, 3)";

// Record 13, outputs then entries: the accounting value per CFOP.
const char *const kSqlDmaTipo13Saidas =
    R"(SELECT )" DMA_IE R"( INSCRICAO_ESTADUAL, TRUNC(N.CFOP) CFOP,
       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL
)" DMA_SAIDAS R"(   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'R')
   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1
 GROUP BY )" DMA_IE R"(, TRUNC(N.CFOP)
 ORDER BY 1, 2)";

const char *const kSqlDmaTipo13Entradas =
    R"(SELECT )" DMA_IE R"( INSCRICAO_ESTADUAL, TRUNC(N.CFOP) CFOP,
       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL
)" DMA_ENTRADAS R"(   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1
 GROUP BY )" DMA_IE R"(, TRUNC(N.CFOP)
 ORDER BY 1, 2)";

#define DMA_AJUSTES(tipo, mais)                                                                    \
    "NVL((SELECT SUM(I.VALOR) FROM KORVA_FIS.APURACAO_ICMS_ITEM I\n"                               \
    "       JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"        \
    "      WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS AND H.TIPO = '" tipo "'\n"                \
    "        AND NVL(H.ESTORNO, 0) = 0" mais "), 0)"

const char *const kSqlDmaTipo14 =
    R"(SELECT KORVA.SO_NUMERO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL,
       NVL(A.VALOR_SAIDA, 0) TRIBUTADO_SAIDA,
       )" DMA_AJUSTES("D", SQL_DEBITO_NA_APURACAO) R"( OUTRAS_SAIDA,
       NVL(A.ESTORNO_CREDITO, 0) ESTORNO_CREDITO, NVL(A.VALOR_ENTRADA, 0) TRIBUTADO_ENTRADA,
       )" DMA_AJUSTES("C", "") R"( OUTRAS_ENTRADA,
       NVL(A.ESTORNO_DEBITO, 0) ESTORNO_DEBITO,
       NVL(A.SALDO_CREDOR_PERIODO_ANTERIOR, 0) SALDO_CREDOR_ANTERIOR
  FROM KORVA_FIS.APURACAO_ICMS A
  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms)";

// The deductions lower the tax to pay alone; the credit balance is the credited less the debited
// tax, as the record adds it up (a deduction a credit month cannot use is not declared as credit).
const char *const kSqlDmaTipo15 =
    R"(SELECT KORVA.SO_NUMERO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL,
       NVL(A.DEDUCAO, 0) CC_DEDUCOES, NVL(A.IMPOSTO_RECOLHER, 0) CC_IMPOSTO_RECOLHER,
       NVL(A.TOTAL_DEBITO, 0) IMPOSTO_DEBITADO, NVL(A.TOTAL_CREDITO, 0) IMPOSTO_CREDITADO,
       NVL(A.SALDO_DEVEDOR, 0) SALDO_DEVEDOR,
       GREATEST(NVL(A.TOTAL_CREDITO, 0) - NVL(A.TOTAL_DEBITO, 0), 0) SALDO_CREDOR
  FROM KORVA_FIS.APURACAO_ICMS A
  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms)";

const char *const kSqlDmaTipo16 =
    R"(SELECT INSCRICAO_ESTADUAL, SUM(ANTECIPACAO) ICMS_ST_ANTECIPACAO,
       SUM(RETENCAO) ICMS_ST_RETENCAO
  FROM (SELECT )" DMA_IE R"( INSCRICAO_ESTADUAL,
               CASE WHEN NVL(N.SITUACAO_NFE, 'A') IN ('C', 'G') THEN 0
                    ELSE N.VALOR_ICMS_ST END ANTECIPACAO, 0 RETENCAO
        )" DMA_ENTRADAS R"(           AND N.VALOR_ICMS_ST > 0
        UNION ALL
        SELECT )" DMA_IE R"( INSCRICAO_ESTADUAL, 0 ANTECIPACAO,
               CASE WHEN NVL(N.SITUACAO, 'N') IN ('C', 'R') THEN 0
                    ELSE N.VALOR_ICMS_ST END RETENCAO
        )" DMA_SAIDAS R"(           AND N.VALOR_ICMS_ST > 0) ST
 GROUP BY INSCRICAO_ESTADUAL
 ORDER BY 1)";

const char *const kSqlDmaTipo17 = R"(SELECT KORVA.SO_NUMERO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL
  FROM KORVA_FIS.EMPRESA E
 WHERE )" DMA_DECLARANTE("E.CODIGO_EMPRESA") R"(
 ORDER BY E.CODIGO_EMPRESA)";

// The accountant of the head company (the company's head office of no associate, or the company
// itself when it is nobody's branch): records 21 and 22.
const char *const kSqlDmaTipo21 =
    R"(SELECT KORVA.SO_NUMERO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL,
       CE.CONTADOR_CRC CRC_CONTABILISTA, C.UF UF_CONTABILISTA,
       CE.CONTADOR_NOME NOME_CONTABILISTA,
       CE.END_ESCRITORIO_CONTABIL ENDERECO_CONTABILISTA, C.UF UF_ENDERECO,
       CE.BAIRRO_ESCRITORIO_CONTABIL BAIRRO_LOGRADOURO,
       CE.NUM_ESCRITORIO_CONTABIL NUMERO_LOGRADOURO,
       KORVA.SO_NUMERO(CE.FONE_ESCRITORIO_CONTABIL) TELEFONE_CONTABILISTA,
       KORVA.SO_NUMERO(CE.CEP_ESCRITORIO_CONTABIL) CEP_CONTABILISTA,
       TO_CHAR(NVL(C.CODIGO_GIA, 0)) CODIGO_GIA_CONTABILISTA,
       C.DESCRICAO MUNICIPIO_CONTABILISTA
  FROM KORVA_FIS.CONFIGURACAO_EXERCICIO CE
  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = CE.CODIGO_EMPRESA
  LEFT JOIN KORVA_FIN.CEP P ON P.CEP = CE.CEP_ESCRITORIO_CONTABIL
  LEFT JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE
 WHERE (CE.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F
                               WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa
                                 AND NVL(F.COLIGADA, 0) = 0)
        OR (CE.CODIGO_EMPRESA = :codigo_empresa
            AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.FILIAL F
                             WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa)))
   AND )" DMA_EXERCICIO_COBRE R"(
 ORDER BY CE.DATA_INICIO DESC, CE.ID_CONFIGURACAO_EXERCICIO DESC)";

// clang-format on

} // namespace declaracoes

// Block C of layout 3.1.6: the notas fiscais of record C100 with their children. The receipt,
// bill and coupon families (C400 to C895) are declared in bloco_c400.cpp.
#include "efd/v018/bloco_c.h"
#include "efd/v018/layout.h"

#include "efd/engine/edicoes.h"
#include "efd/sql/bloco_c.h"

#include "common/rotinas_texto.h"

namespace efd {

namespace {

#define EFD_C100_NAO_INUTILIZADAS "   AND N.COD_SIT NOT IN ('04', '05')\n"

} // namespace

// One row per document, in document order. An incoming document with an item in CST "090"
// under the company's special regime and with relieved ICMS takes as its total the sum of its
// accounting values; the test is made once for the whole document, so it stays one row.
const char *const kSqlRegistroC100 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_C100_ENTRADA(
    "CASE WHEN MAX(CASE WHEN N.CST_ICMS = '090' AND NVL(EMP.REGIME_ESPECIAL, 0) = 1 AND NVL(N.VALOR_DESONERACAO_ICMS, 0) > 0 THEN 1 ELSE 0 END) = 1 THEN SUM(N.VALOR_CONTABIL) ELSE MAX(N.VALOR_TOTAL_NOTA) END",
    EFD_C100_NAO_INUTILIZADAS) R"( UNION ALL
)" EFD_C100_SAIDA(EFD_C100_NAO_INUTILIZADAS) R"()
 ORDER BY ID_NOTA_FISCAL)";

namespace {

// clang-format off
// An outgoing note NS (KORVA_MAT.NOTA_SAIDA) among the period's C100 documents.
#define EFD_NOTA_SAIDA_DO_PERIODO \
    "NS.ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n" \
    "                      WHERE " EFD_NOTAS_C100_SAIDA ")"
// clang-format on

// clang-format off

#define EFD_C101(entrada, saida) \
    "SELECT /*PRG# 8819*/ * FROM (\n" \
    EFD_C101_ARM("KORVA_FIS.V_NOTA_ENTRADA_ICMS", "0", "N.VR_ICMS_INTER_UF_REM_TOT", "N.VLR_ICMS_INTER_UF_DESTINO_TOT", entrada) \
    " UNION ALL\n" \
    EFD_C101_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS", "1", "N.VLR_ICMS_INTER_UF_DESTINO_TOT", "N.VR_ICMS_INTER_UF_REM_TOT", saida) ")"

const char *const kSqlRegistroC101 =
    EFD_C101("N.ID_NOTA_FISCAL = :id_nota_fiscal", "N.ID_NOTA_FISCAL = :id_nota_fiscal");

// C101 of every C100 document of the period, in document order.
const char *const kSqlRegistroC101DoMes =
    EFD_C101(EFD_NOTAS_C100_ENTRADA, EFD_NOTAS_C100_SAIDA) "\n"
    " ORDER BY ID_NOTA_FISCAL, VL_FCP_UF_DEST, VL_ICMS_UF_DEST, VL_ICMS_UF_REM";

// clang-format on

// Additional information: the document's observations; an incoming document also when it
// references others (one line, whatever their number), with a text of its own when it has no
// observations. `selecao` the first SELECT, `entrada` and `saida` the documents read.
// clang-format off
#define EFD_C110(selecao, entrada, saida) \
    selecao " 'C110' REG,\n" \
    "       " EFD_SEIS_DIGITOS("NE.ID_NOTA_FISCAL") " COD_INF,\n" \
    "       NVL(" EFD_TEXTO_247("NE.OBSERVACOES") ", 'NOTA SUPRIMENTOS REFERENCIADA') TXT_COMPL,\n" \
    "       NE.ID_NOTA_FISCAL\n" \
    "  FROM KORVA_MAT.NOTA_ENTRADA NE\n" \
    " WHERE " entrada "\n" \
    "   AND (NE.OBSERVACOES IS NOT NULL\n" \
    "        OR EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS D\n" \
    "                    WHERE D.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA))\n" \
    "   AND " EFD_NOTA_VALIDA("NE") "\n" \
    "UNION ALL\n" \
    "SELECT 'C110' REG,\n" \
    "       " EFD_SEIS_DIGITOS("NS.ID_NOTA_FISCAL") " COD_INF,\n" \
    "       " EFD_TEXTO_247("NS.OBSERVACOES") " TXT_COMPL,\n" \
    "       NS.ID_NOTA_FISCAL\n" \
    "  FROM KORVA_MAT.NOTA_SAIDA NS\n" \
    " WHERE " saida "\n" \
    "   AND NS.OBSERVACOES IS NOT NULL\n" \
    "   AND NS.MODELO <> '65'\n" \
    "   AND " EFD_NOTA_VALIDA("NS")

const char *const kSqlRegistroC110 = EFD_C110("SELECT /*PRG# 8819*/",
                                              "NE.ID_NOTA_FISCAL = :ID_NOTA_FISCAL",
                                              "NS.ID_NOTA_FISCAL = :ID_NOTA_FISCAL");

// C110 of every C100 document of the period, in document order.
const char *const kSqlRegistroC110DoMes =
    "SELECT /*PRG# 8819*/ * FROM (\n"
    EFD_C110("SELECT",
             "NE.ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"
             "                             WHERE " EFD_NOTAS_C100_ENTRADA ")",
             EFD_NOTA_SAIDA_DO_PERIODO) ")\n"
    " ORDER BY ID_NOTA_FISCAL";
// clang-format on

// A referenced document R of KORVA_NFE.NOTA_FISCAL.
// clang-format off
#define EFD_C113_REFERENCIADO                                                                      \
    "SELECT 'C113' REG,\n"                                                                         \
    "       TO_CHAR(R.TIPO_DOCUMENTO) IND_OPER,\n"                                                 \
    "       CASE WHEN R.TIPO_DOCUMENTO = 1 OR NVL(R.EMISSAO_PROPRIA, 0) = 1 THEN '0' ELSE '1' END IND_EMIT,\n"\
    "       TO_CHAR(R.ID_ENTIDADE) COD_PART,\n"                                                    \
    "       R.MODELO COD_MOD,\n"                                                                   \
    "       R.SERIE SER,\n"                                                                        \
    "       ' ' SUB,\n"                                                                            \
    "       TO_CHAR(R.DOCUMENTO) NUM_DOC,\n"                                                       \
    "       " EFD_DATA("R.DATA_EMISSAO") " DT_DOC,\n"                                              \
    "       CASE WHEN R.MODELO = '55' THEN R.CHAVE_ACESSO ELSE ' ' END CHV_DOCE,\n"                \
    "       '#FIM#' FIM\n"
// clang-format on

// Documents the document refers to: the sales it returns, the documents linked to it on the
// incoming screen, the origin of a complement, the producers' notes a cattle purchase
// settles, and the NFC-e a manual outgoing note stands for.
const char *const kSqlRegistroC113 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_C113_REFERENCIADO R"(  FROM KORVA_NFE.NOTA_FISCAL_DEVOLUCAO D
  JOIN KORVA_NFE.NOTA_FISCAL R ON R.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_DEVOLVIDA
 WHERE D.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
UNION
)" EFD_C113_REFERENCIADO R"(  FROM KORVA_MAT.NOTA_ENTRADA NE
  JOIN KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS D
    ON D.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
  JOIN KORVA_NFE.NOTA_FISCAL R ON R.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_REFERENCIADA
 WHERE NE.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
UNION
)" EFD_C113_REFERENCIADO R"(  FROM KORVA_PEC.ACERTO_NOTA_FISCAL A
  JOIN KORVA_NFE.NOTA_FISCAL R ON R.ID_NOTA_FISCAL = A.ID_NOTA_FISCAL_ORIGEM
 WHERE A.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
   AND A.TIPO IN ('J', 'C')
UNION
SELECT 'C113' REG, '0' IND_OPER, '1' IND_EMIT,
       TO_CHAR(P.ID_ENTIDADE) COD_PART,
       CASE WHEN P.MODELO IS NULL THEN '04' WHEN P.MODELO = 5 THEN '55'
            ELSE LPAD(TO_CHAR(P.MODELO), 2, '0') END COD_MOD,
       P.SERIE SER, ' ' SUB,
       TO_CHAR(P.NUMERO) NUM_DOC,
       )" EFD_DATA("P.DATA_EMISSAO") R"( DT_DOC,
       CASE WHEN P.MODELO = 5 THEN P.CHAVE_ACESSO ELSE ' ' END CHV_DOCE,
       '#FIM#' FIM
  FROM KORVA_PEC.NOTA_FISCAL_PRODUTOR P
 WHERE P.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
   AND NVL(P.MODELO, 0) <> 7
UNION
SELECT 'C113' REG, '1' IND_OPER, '0' IND_EMIT, ' ' COD_PART, '65' COD_MOD,
       PDV.SERIE SER, ' ' SUB,
       TO_CHAR(C.NUMERO) NUM_DOC,
       )" EFD_DATA("C.DATA_EMISSAO") R"( DT_DOC,
       ' ' CHV_DOCE,
       '#FIM#' FIM
  FROM KORVA_MAT.NOTA_SAIDA NS
  JOIN KORVA_MAT.NOTA_SAIDA_CUPOM NC ON NC.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
  JOIN KORVA_PDV.CUPOM C ON C.ID_CUPOM = NC.ID_CUPOM
  LEFT JOIN KORVA_FIN.PDV PDV ON PDV.SEQUENCIAL_PDV = C.SEQUENCIAL_PDV
 WHERE NS.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
   AND C.MODELO = '65')
 ORDER BY COD_MOD, SER, NUM_DOC)";

// The ECF receipt an outgoing note covers.
const char *const kSqlRegistroC114 = R"(SELECT /*PRG# 8819*/ 'C114' REG,
       NVL(P.MODELO_EFD, '2D') COD_MOD,
       SUBSTR(P.NUMERO_SERIE, 1, 21) ECF_FAB,
       SUBSTR(P.NUMERO_CAIXA, 1, 3) ECF_CX,
       SUBSTR(TO_CHAR(NS.COO_CUPOM_FISCAL), 1, 6) NUM_DOC,
       )" EFD_DATA("NS.DATA_CUPOM_FISCAL") R"( DT_DOC
  FROM KORVA_MAT.NOTA_SAIDA NS
  JOIN KORVA_FIN.PDV P ON P.SEQUENCIAL_PDV = NS.SEQUENCIAL_PDV
 WHERE NS.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
   AND NS.COO_CUPOM_FISCAL IS NOT NULL
   AND NVL(P.MODELO_EFD, '2D') <> '65')";

#define EFD_SO_DIGITOS(x) "REPLACE(REPLACE(REPLACE(" x ", '.', ''), '-', ''), '/', '')"

// Collection and delivery places of the order behind an outgoing note.
const char *const kSqlRegistroC115 = R"(SELECT /*PRG# 8819*/ 'C115' REG,
       '0' IND_CARGA,
       )" EFD_SO_DIGITOS("L.CNPJ_COLETA") R"( CNPJ_COL,
       )" EFD_SO_DIGITOS("L.IE_COLETA") R"( IE_COL,
       )" EFD_SO_DIGITOS("L.CPF_COLETA") R"( CPF_COL,
       LPAD(TO_CHAR(CC.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN_COL,
       )" EFD_SO_DIGITOS("L.CNPJ_ENTREGA") R"( CNPJ_ENTG,
       )" EFD_SO_DIGITOS("L.IE_ENTREGA") R"( IE_ENTG,
       )" EFD_SO_DIGITOS("L.CPF_ENTREGA") R"( CPF_ENTG,
       LPAD(TO_CHAR(CE.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN_ENTG
  FROM KORVA_MAT.NOTA_SAIDA NS
  JOIN KORVA_VEN.LOCAL_ENTREGA_PEDIDO L ON L.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
  LEFT JOIN KORVA_FIN.CIDADE CC ON CC.CODIGO_MUNICIPIO = L.CODIGO_MUNICIPIO_COLETA
  LEFT JOIN KORVA_FIN.CIDADE CE ON CE.CODIGO_MUNICIPIO = L.CODIGO_MUNICIPIO_ENTREGA
 WHERE NS.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
   AND NS.MODELO IN ('01', '1B', '04'))";

// The CF-e SAT a manual outgoing note stands for.
const char *const kSqlRegistroC116 = R"(SELECT /*PRG# 8819*/ 'C116' REG,
       '59' COD_MOD,
       SUBSTR(P.SAT_NUMERO_SERIE_EQUIPAMENTO, 1, 9) NR_SAT,
       C.CHAVE_ACESSO CHV_CFE,
       SUBSTR(TO_CHAR(C.NUMERO), 1, 6) NUM_CFE,
       )" EFD_DATA("C.DATA_EMISSAO") R"( DT_DOC
  FROM KORVA_MAT.NOTA_SAIDA NS
  JOIN KORVA_MAT.NOTA_SAIDA_CUPOM NC ON NC.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
  JOIN KORVA_PDV.CUPOM C ON C.ID_CUPOM = NC.ID_CUPOM
  LEFT JOIN KORVA_FIN.PDV P ON P.SEQUENCIAL_PDV = C.SEQUENCIAL_PDV
 WHERE NS.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
   AND C.MODELO = '59'
 ORDER BY C.NUMERO)";

// Import declarations of an incoming document that bears PIS or COFINS.
const char *const kSqlRegistroC120 = R"(SELECT /*PRG# 8819*/ 'C120' REG,
       TO_CHAR(NVL(DI.TIPO_DOCUMENTO_IMPORTACAO, 0)) COD_DOC_IMP,
       DI.NUMERO_DECLARACAO NUM_DOC_IMP,
       )" EFD_T2("SUM(N.VALOR_PIS)") R"( PIS_IMP,
       )" EFD_T2("SUM(N.VALOR_COFINS)") R"( COFINS_IMP,
       DI.NUMERO_ACDRAW NUM_ACDRAW
  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
  JOIN KORVA_MAT.DECLARACAO_IMPORTACAO DI ON DI.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA
 WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
 GROUP BY DI.TIPO_DOCUMENTO_IMPORTACAO, DI.NUMERO_DECLARACAO, DI.NUMERO_ACDRAW
HAVING SUM(NVL(N.VALOR_PIS, 0)) + SUM(NVL(N.VALOR_COFINS, 0)) > 0
 ORDER BY DI.NUMERO_DECLARACAO)";

// clang-format off
#define EFD_RETIDO(tipo, coluna) \
    EFD_T2("SUM(CASE WHEN R.TIPO_IMPOSTO = " tipo " THEN R." coluna " ELSE 0 END)")

// ISSQN and withholdings of the outgoing notes of `notas`.
#define EFD_C130(notas) \
    "SELECT /*PRG# 8819*/ 'C130' REG,\n" \
    "       " EFD_RETIDO("11", "BASE_CALCULO") " VL_SERV_NT,\n" \
    "       " EFD_RETIDO("11", "BASE_CALCULO") " VL_BC_ISSQN,\n" \
    "       " EFD_RETIDO("11", "VALOR") " VL_ISSQN,\n" \
    "       " EFD_RETIDO("5", "BASE_CALCULO") " VL_BC_IRRF,\n" \
    "       " EFD_RETIDO("5", "VALOR") " VL_IRRF,\n" \
    "       " EFD_RETIDO("6", "BASE_CALCULO") " VL_BC_PREV,\n" \
    "       " EFD_RETIDO("6", "VALOR") " VL_PREV,\n" \
    "       NS.ID_NOTA_FISCAL\n" \
    "  FROM KORVA_MAT.NOTA_SAIDA NS\n" \
    "  JOIN KORVA_MAT.NOTA_SAIDA_RETENCAO R ON R.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA\n" \
    " WHERE " notas "\n" \
    "   AND NS.MODELO <> '65'\n" \
    "   AND R.TIPO_IMPOSTO IN (5, 6, 11)\n" \
    " GROUP BY NS.ID_NOTA_FISCAL"

const char *const kSqlRegistroC130 = EFD_C130("NS.ID_NOTA_FISCAL = :ID_NOTA_FISCAL");

// C130 of every C100 document of the period, in document order.
const char *const kSqlRegistroC130DoMes =
    EFD_C130(EFD_NOTA_SAIDA_DO_PERIODO) "\n"
    " ORDER BY NS.ID_NOTA_FISCAL";
// clang-format on

#define EFD_IND_TIT(t) "DECODE(" t ".TIPO_TITULO, 'DUP', '00', 'CHQ', '01', '99')"
#define EFD_DESC_TIT(t)                                                                            \
    "CASE WHEN NVL(" t ".TIPO_TITULO, ' ') IN ('DUP', 'CHQ') THEN ' ' ELSE NVL(" t                 \
    ".DESCRICAO, NVL(" t ".TIPO_TITULO, 'OUTROS')) END"

// Titles of a model "01" note: the receivable titles of a sale, the payable ones (a title per
// number, an installment per due date) of a purchase. CHAVE is the title's key for C141.
const char *const kSqlRegistroC140 = R"(SELECT /*PRG# 8819*/ * FROM (
SELECT 'C140' REG, '0' IND_EMIT,
       )" EFD_IND_TIT("T") R"( IND_TIT,
       )" EFD_DESC_TIT("T") R"( DESC_TIT,
       T.DOCUMENTO NUM_TIT,
       '1' QTD_PARC,
       )" EFD_T2("T.VALOR") R"( VL_TIT,
       T.SEQUENCIAL_TITULO_RECEBER CHAVE,
       'R' TIPO
  FROM KORVA_FIN.TITULO_RECEBER T
  JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
 WHERE T.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
   AND NS.MODELO = '01'
UNION ALL
SELECT 'C140' REG, '1' IND_EMIT,
       DECODE(T.TIPO_TITULO, 'DUP', '00', 'CHQ', '01', '99') IND_TIT,
       CASE WHEN NVL(T.TIPO_TITULO, ' ') IN ('DUP', 'CHQ') THEN ' '
            ELSE NVL(T.TIPO_TITULO, 'OUTROS') END DESC_TIT,
       T.DOCUMENTO NUM_TIT,
       '1' QTD_PARC,
       )" EFD_T2("SUM(T.VALOR)") R"( VL_TIT,
       MIN(T.SEQUENCIAL_TITULO_PAGAR) CHAVE,
       'P' TIPO
  FROM KORVA_FIN.TITULO_PAGAR T
  JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
 WHERE T.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
   AND NE.MODELO = '01'
 GROUP BY T.DOCUMENTO, T.TIPO_TITULO)
 ORDER BY CHAVE)";

// The installments of one title, numbered in due-date order. An advance to the supplier falls
// due with the document when its own due date is not later.
const char *const kSqlRegistroC141 = R"(SELECT /*PRG# 8819*/ 'C141' REG,
       TO_CHAR(ROWNUM) NUM_PARC,
       )" EFD_DATA("X.VENCIMENTO") R"( DT_VCTO,
       )" EFD_T2("X.VALOR") R"( VL_PARC
  FROM (SELECT P.DATA_VENCIMENTO VENCIMENTO, P.VALOR, P.PARCELA ORDEM
          FROM KORVA_FIN.PARCELA_TITULO_RECEBER P
          JOIN KORVA_FIN.TITULO_RECEBER T
            ON T.SEQUENCIAL_TITULO_RECEBER = P.SEQUENCIAL_TITULO_RECEBER
         WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE_TITULO
           AND T.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
        UNION ALL
        SELECT CASE WHEN NVL(T.ADIANTAMENTO, 0) = 1 AND T.DATA_VENCIMENTO <= :data_doc
                    THEN TRUNC(:data_doc) ELSE T.DATA_VENCIMENTO END VENCIMENTO,
               T.VALOR, T.SEQUENCIAL_TITULO_PAGAR ORDEM
          FROM KORVA_FIN.TITULO_PAGAR T
          JOIN KORVA_FIN.TITULO_PAGAR K
            ON K.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
           AND NVL(K.DOCUMENTO, ' ') = NVL(T.DOCUMENTO, ' ')
         WHERE K.SEQUENCIAL_TITULO_PAGAR = :CHAVE_TITULO
           AND T.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
         ORDER BY 1, 3) X)";

// clang-format off

// Volumes carried on a model "01"/"04" sale. A company carrying its own goods names no carrier.
// `notas` the documents read.
#define EFD_C160(notas) \
    "SELECT /*PRG# 8819*/ 'C160' REG,\n" \
    "       CASE WHEN T.ID_ENTIDADE IS NULL\n" \
    "              OR " EFD_SO_DIGITOS("T.CPF_CNPJ") " = " EFD_SO_DIGITOS("EMP.CGC") " THEN ' '\n" \
    "            ELSE TO_CHAR(T.ID_ENTIDADE) END COD_PART,\n" \
    "       NS.PLACA_VEICULO VEIC_ID,\n" \
    "       TO_CHAR(ROUND(NVL(NS.QUANTIDADE_VOLUMES, 0))) QTD_VOL,\n" \
    "       " EFD_T2("NS.PESO_BRUTO") " PESO_BRT,\n" \
    "       " EFD_T2("NS.PESO_LIQUIDO") " PESO_LIQ,\n" \
    "       NS.UF_VEICULO UF_ID,\n" \
    "       CASE WHEN T.ID_ENTIDADE IS NULL\n" \
    "              OR " EFD_SO_DIGITOS("T.CPF_CNPJ") " = " EFD_SO_DIGITOS("EMP.CGC") " THEN 0\n" \
    "            ELSE T.ID_ENTIDADE END CODIGO_PARTICIPANTE,\n" \
    "       NS.ID_NOTA_FISCAL\n" \
    "  FROM KORVA_MAT.NOTA_SAIDA NS\n" \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NS.CODIGO_EMPRESA\n" \
    "  LEFT JOIN KORVA_VEN.ENTIDADE T ON T.ID_ENTIDADE = NS.ID_ENTIDADE_TRANSPORTADORA\n" \
    " WHERE " notas "\n" \
    "   AND NS.MODELO IN ('01', '04')\n" \
    "   AND NS.SITUACAO <> 'C'\n" \
    "   AND NVL(NS.SITUACAO_NFE, ' ') <> 'C'"

const char *const kSqlRegistroC160 = EFD_C160("NS.ID_NOTA_FISCAL = :ID_NOTA_FISCAL");

// C160 of every C100 document of the period, in document order.
const char *const kSqlRegistroC160DoMes =
    EFD_C160(EFD_NOTA_SAIDA_DO_PERIODO) "\n"
    " ORDER BY NS.ID_NOTA_FISCAL";

// One arm of C170's items per direction; `vlitem` the item value, `notas` the documents read.
#define EFD_C170_ARM(view, vlitem, extra, notas) \
    "SELECT N.ID_ITEM_NOTA,\n" \
    "       " EFD_COD_ITEM_DA_LINHA("N") " COD_ITEM,\n" \
    "       KORVA.TIRA_ACENTO(REPLACE(REPLACE(REPLACE(NVL(PR.DESCRICAO, M.NOME), CHR(13)),\n" \
    "                         CHR(10)), CHR(9))) DESCR_COMPL,\n" \
    "       REPLACE(TO_CHAR(TRUNC(N.QUANTIDADE, 3), 'FM9999999990.00000'), '.', ',') QTD,\n" \
    "       N.UNIDADE_MEDIDA UNID,\n" \
    "       " EFD_T2(vlitem) " VL_ITEM,\n" \
    "       " EFD_R2("N.VALOR_DESCONTO") " VL_DESC,\n" \
    "       N.CST_ICMS,\n" \
    "       TO_CHAR(N.CFOP) CFOP,\n" \
    "       " EFD_R2("N.BASE_CALCULO_ICMS") " VL_BC_ICMS,\n" \
    "       " EFD_R2("N.ALIQUOTA_ICMS") " ALIQ_ICMS,\n" \
    "       " EFD_R2("N.VALOR_ICMS") " VL_ICMS,\n" \
    "       " EFD_R2("N.BASE_CALCULO_ICMS_ST") " VL_BC_ICMS_ST,\n" \
    "       " EFD_R2("N.ALIQUOTA_ICMS_ST") " ALIQ_ST,\n" \
    "       " EFD_R2("N.VALOR_ICMS_ST") " VL_ICMS_ST,\n" \
    "       N.CST_IPI,\n" \
    "       " EFD_R2("N.BASE_CALCULO_IPI") " VL_BC_IPI,\n" \
    "       " EFD_R2("N.ALIQUOTA_IPI") " ALIQ_IPI,\n" \
    "       " EFD_R2("N.VLR_IPI_ITEM") " VL_IPI,\n" \
    "       N.CST_PIS,\n" \
    "       " EFD_R2("N.BASE_CALCULO_PIS") " VL_BC_PIS,\n" \
    "       " EFD_R4("N.ALIQUOTA_PIS") " ALIQ_PIS,\n" \
    "       " EFD_R2("N.VALOR_PIS") " VL_PIS,\n" \
    "       N.CST_COFINS,\n" \
    "       " EFD_R2("N.BASE_CALCULO_COFINS") " VL_BC_COFINS,\n" \
    "       " EFD_R4("N.ALIQUOTA_COFINS") " ALIQ_COFINS,\n" \
    "       " EFD_R2("N.VALOR_COFINS") " VL_COFINS,\n" \
    "       N.COD_CTA_ITEM COD_CTA,\n" \
    "       N.QUANTIDADE,\n" \
    "       N.ID_NOTA_FISCAL\n" \
    "  FROM " view " N\n" \
    "  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = N.CODIGO_MATERIAL\n" \
    EFD_JOIN_PRODUTO_PRINCIPAL("N") "\n" \
    " WHERE " notas "\n" \
    "   AND N.GERAREGISTROITEM = 1\n" \
    "   AND TRUNC(N.QUANTIDADE, 3) > 0\n" \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n" extra

#define EFD_C170_ENTRADA(notas) EFD_C170_ARM("KORVA_FIS.V_NOTA_ENTRADA_ICMS", "N.TOTAL_ITEM", "", notas)
#define EFD_C170_SAIDA(notas) \
    EFD_C170_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS", "NVL(N.TOTAL_ITEM, 0) + NVL(N.VALOR_FRETE, 0)", \
                 "   AND N.MODELO <> '65'\n", notas)

// The fields of C170 after NUM_ITEM, from the items of its arms.
#define EFD_C170_CAMPOS \
    "       X.COD_ITEM, X.DESCR_COMPL, X.QTD, X.UNID, X.VL_ITEM, X.VL_DESC,\n" \
    "       '0' IND_MOV,\n" \
    "       X.CST_ICMS, X.CFOP, X.CFOP COD_NAT,\n" \
    "       X.VL_BC_ICMS, X.ALIQ_ICMS, X.VL_ICMS, X.VL_BC_ICMS_ST, X.ALIQ_ST, X.VL_ICMS_ST,\n" \
    "       '0' IND_APUR,\n" \
    "       X.CST_IPI, ' ' COD_ENQ, X.VL_BC_IPI, X.ALIQ_IPI, X.VL_IPI,\n" \
    "       X.CST_PIS, X.VL_BC_PIS, X.ALIQ_PIS, ' ' QUANT_BC_PIS, ' ' ALIQ_PIS_QUANT, X.VL_PIS,\n" \
    "       X.CST_COFINS, X.VL_BC_COFINS, X.ALIQ_COFINS, ' ' QUANT_BC_COFINS,\n" \
    "       ' ' ALIQ_COFINS_QUANT, X.VL_COFINS,\n" \
    "       X.COD_CTA,\n" \
    "       '0,00' VL_ABAT_NT,\n" \
    "       X.QUANTIDADE,\n" \
    "       X.ID_ITEM_NOTA"

// The items of a listed document, numbered in item order.
const char *const kSqlRegistroC170 =
    "SELECT /*PRG# 8819*/ 'C170' REG,\n"
    "       TO_CHAR(ROWNUM) NUM_ITEM,\n"
    EFD_C170_CAMPOS "\n"
    "  FROM (" EFD_C170_ENTRADA("N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL")
    "        UNION ALL\n" EFD_C170_SAIDA("N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL")
    "        ORDER BY 1) X";

// C170 of every C100 document of the period, in document order, each numbered in item order.
const char *const kSqlRegistroC170DoMes =
    "SELECT /*PRG# 8819*/ 'C170' REG,\n"
    "       TO_CHAR(ROW_NUMBER() OVER (PARTITION BY X.ID_NOTA_FISCAL ORDER BY X.ID_ITEM_NOTA)) NUM_ITEM,\n"
    EFD_C170_CAMPOS ",\n"
    "       X.ID_NOTA_FISCAL\n"
    "  FROM (" EFD_C170_ENTRADA(EFD_NOTAS_C100_ENTRADA)
    "        UNION ALL\n" EFD_C170_SAIDA(EFD_NOTAS_C100_SAIDA) ") X\n"
    " ORDER BY X.ID_NOTA_FISCAL, X.ID_ITEM_NOTA";

const char *const kSqlRegistroC172 =
    R"(SELECT /*PRG# 8819*/ 'C172' REG, '0' VL_BC_ISSQN, '0' ALIQ_ISSQN, '0' VL_ISSQN
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
 WHERE N.ID_ITEM_NOTA = :ID_ITEM_NOTA
   AND N.MODELO = '01')";

#define EFD_C190_REDUCAO \
    "SUM(CASE WHEN NVL(N.REDUCAO_BASE_ICMS, 0) > 0\n" \
    "         THEN NVL(N.TOTAL_ITEM, 0) - NVL(N.BASE_CALCULO_ICMS, 0) ELSE 0 END)"

// Incoming items add their relieved base times the relief rate to the reduced base.
#define EFD_C190_ARMS(entrada, saida) \
    EFD_C190_ARMS_DE(EFD_T2(EFD_C190_REDUCAO " + SUM(NVL(N.BASE_DESONERACAO_ICMS, 0) * NVL(N.ALIQUOTA_DESONERACAO_ICMS, 0) / 100)"), \
                     EFD_T2(EFD_C190_REDUCAO), entrada, saida)

// The document's analytic lines by CST, CFOP and rate.
const char *const kSqlRegistroC190 =
    "SELECT /*PRG# 8819*/ * FROM (\n"
    EFD_C190_ARMS("N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL", "N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL")
    " ORDER BY CST, CODIGO_CFOP, ALIQUOTA";

// C190 of every C100 document of the period, in document order.
const char *const kSqlRegistroC190DoMes =
    "SELECT /*PRG# 8819*/ * FROM (\n"
    EFD_C190_ARMS(EFD_NOTAS_C100_ENTRADA, EFD_NOTAS_C100_SAIDA)
    " ORDER BY ID_NOTA_FISCAL, CST, CODIGO_CFOP, ALIQUOTA";

} // namespace

namespace {
// clang-format on

#define EFD_FCP(csts)                                                                              \
    EFD_T2("SUM(CASE WHEN N.CST_ICMS IN (" csts ") THEN N.VALOR_COMBATE_POBREZA ELSE 0 END)")

// clang-format off
#define EFD_C191_ARM(view)                                                                         \
    "SELECT 'C191' REG,\n"                                                                         \
    "       " EFD_FCP("'000', '010', '020', '051', '070'") " VL_FCP_OP,\n"                         \
    "       " EFD_FCP("'030', '070', '090', '201', '202', '203', '900'") " VL_FCP_ST,\n"           \
    "       " EFD_FCP("'060', '500'") " VL_FCP_RET\n"                                              \
    "  FROM " view " N\n"                                                                          \
    " WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                  \
    "   AND N.CST_ICMS = :CST_ICMS\n"                                                              \
    "   AND N.CFOP = :CFOP\n"                                                                      \
    "   AND NVL(N.ALIQUOTA_ICMS, 0) = :ALIQUOTA_ICMS\n"                                            \
    "   AND NVL(N.VALOR_COMBATE_POBREZA, 0) > 0\n"                                                 \
    "   AND NVL(N.SITUACAO_NFE, ' ') NOT IN ('C', 'G')\n"                                          \
    "   AND NOT EXISTS (SELECT 1 FROM " view " D\n"                                                  \
    "                    WHERE D.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                               \
    "                      AND " EFD_C101_PARTILHA("D") ")\n"                                       \
    "HAVING SUM(N.VALOR_COMBATE_POBREZA) > 0\n"
// clang-format on

// The FCP of one C190 line (its CST, CFOP and rate), split by the CST: "070" is both an own
// operation and a substitution. A document with C101 declares its FCP there.
const char *const kSqlRegistroC191 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_C191_ARM("KORVA_FIS.V_NOTA_ENTRADA_ICMS") R"(UNION ALL
)" EFD_C191_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS") R"())";

// clang-format off
// The book notes of `notas`: the FUNDERSUL contribution first, then the rate differential, then
// the others. The note is sought by its id (a join to the note view would read every note).
#define EFD_C195(notas, ordem) \
    "SELECT /*PRG# 8819*/ 'C195' REG,\n" \
    "       " EFD_SEIS_DIGITOS("O.ID_OBSERVACAO_LIVRO") " COD_OBS,\n" \
    "       " EFD_TEXTO_247("O.DESCRICAO") " TXT_COMPL,\n" \
    "       '#FIM#' FIM,\n" \
    "       O.ID_NOTA_FISCAL,\n" \
    "       CASE WHEN O.DESCRICAO LIKE 'Recolhimento da contribuição destinada ao FUNDERSUL%'\n" \
    "            THEN 'MS70000002'\n" \
    "            WHEN O.DESCRICAO LIKE '%Dif. Aliquota no vr de%' THEN 'MS70000001'\n" \
    "            ELSE 'OUTROS' END CLASSE\n" \
    "  FROM KORVA_FIS.OBSERVACAO_LIVRO O\n" \
    " WHERE " notas "\n" \
    "   AND EXISTS (SELECT 1 FROM KORVA_NFE.NOTA_FISCAL NF WHERE NF.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL\n" \
    "   AND NF.MODELO <> '65'\n" \
    "   AND " EFD_NOTA_VALIDA("NF") ")\n" \
    "   AND " EFD_OBSERVACAO_COM_TEXTO("O") "\n" \
    " ORDER BY " ordem "DECODE(CLASSE, 'MS70000002', 1, 'MS70000001', 2, 3), O.ID_OBSERVACAO_LIVRO"

// The document's book notes.
const char *const kSqlRegistroC195 = EFD_C195("O.ID_NOTA_FISCAL = :ID_NOTA_FISCAL", "");

// The book notes of every C100 document of the period, in document order.
const char *const kSqlRegistroC195DoMes = EFD_C195(
    "O.ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"
    "                      WHERE " EFD_NOTAS_C100_ENTRADA "\n"
    "                     UNION ALL\n"
    "                     SELECT N.ID_NOTA_FISCAL FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"
    "                      WHERE " EFD_NOTAS_C100_SAIDA ")",
    "O.ID_NOTA_FISCAL, ");
// clang-format on

// Grouped presumed-credit or relief lines of one direction.
// clang-format off
#define EFD_C197_AGRUPADO(view, codigo, aliquota, base, valor, texto, condicao)                    \
    "SELECT 'C197' REG,\n"                                                                         \
    "       SUBSTR(" codigo ", 1, 10) COD_AJ,\n"                                                   \
    "       '" texto "' DESCR_COMPL_AJ,\n"                                                         \
    "       ' ' COD_ITEM,\n"                                                                       \
    "       " EFD_T2("SUM(" base ")") " VL_BC_ICMS,\n"                                             \
    "       " EFD_R2(aliquota) " ALIQ_ICMS,\n"                                                     \
    "       " EFD_T2("SUM(" valor ")") " VL_ICMS,\n"                                               \
    "       '0,00' VL_OUTROS\n"                                                                    \
    "  FROM " view " N\n"                                                                          \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"                      \
    "  LEFT JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT\n"                                           \
    "    ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA AND N.TIPO_DOCUMENTO = 0\n"             \
    " WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                  \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                           \
    "   AND " condicao "\n"                                                                        \
    " GROUP BY SUBSTR(" codigo ", 1, 10), " aliquota "\n"
// clang-format on

// An incoming item's presumed credit keeps its own credit code; the rate differential's code,
// a debit code, only stands in for an item without one.
// The sales' presumed credit is the documents' when the assessment books it, that is under its
// automatic adjustment of the sales' credits.
// clang-format off
#define EFD_C197_SAIDAS_NA_APURACAO "EXISTS (SELECT 1 FROM KORVA_FIS.APURACAO_ICMS AP WHERE AP.ID_APURACAO_ICMS = :id_apuracao_icms AND NVL(AP.SAIDA_CREDITO_REGISTRO_E110, 0) = 1)"
// clang-format on
#define EFD_C197_PRESUMIDO_ENTRADA "NVL(N.COD_AJUSTE_CREDITO_PRESUMIDO, " EFD_DIFAL_CODIGO ")"

// Adjustments of the document: the rate differential of each incoming item, the FUNDERSUL of
// each outgoing item, presumed credit and relieved ICMS per code and rate. UNION writes a line
// that two parts give alike once.
const char *const kSqlRegistroC197 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_LINHA_AJUSTE_DIFAL("C197") EFD_C197_DIFAL_DA_NOTA R"(   AND )" EFD_DIFAL_CODIGO R"( IS NOT NULL
UNION
)" EFD_LINHA_AJUSTE_FUNDERSUL("C197") R"(
UNION
)" EFD_C197_AGRUPADO(
    "KORVA_FIS.V_NOTA_ENTRADA_ICMS", EFD_C197_PRESUMIDO_ENTRADA, "N.ALIQUOTA_CREDITO_PRESUMIDO",
    "N.BASE_CREDITO_PRESUMIDO", "N.VALOR_CREDITO_PRESUMIDO", "CRÉDITO PRESUMIDO",
    ":GERA_CREDITO_PRESUMIDO_C197 = 1 AND " EFD_DIFAL_CODIGO
    " IS NOT NULL AND NVL(N.ALIQUOTA_CREDITO_PRESUMIDO, 0) > 0 AND NVL(N.VALOR_CREDITO_PRESUMIDO, 0) > 0") R"(UNION
)" EFD_C197_AGRUPADO("KORVA_FIS.V_NOTA_SAIDA_ICMS", "N.COD_AJUSTE_CREDITO_PRESUMIDO",
                     "N.ALIQUOTA_CREDITO_PRESUMIDO", "N.BASE_CREDITO_PRESUMIDO",
                     "N.VALOR_CREDITO_PRESUMIDO", "CRÉDITO PRESUMIDO",
                     ":GERA_CREDITO_PRESUMIDO_C197 = 1 AND " EFD_C197_SAIDAS_NA_APURACAO
                     " AND " EFD_C197_DESDE_2019
                     " AND N.COD_AJUSTE_CREDITO_PRESUMIDO IS NOT NULL AND NVL(N.ALIQUOTA_CREDITO_PRESUMIDO, 0) > 0 AND NVL(N.VALOR_CREDITO_PRESUMIDO, 0) > 0") R"(UNION
)" EFD_C197_AGRUPADO("KORVA_FIS.V_NOTA_ENTRADA_ICMS", "N.COD_AJUSTE_ICMS_DESONERADO",
                     "N.ALIQUOTA_DESONERACAO_ICMS", "N.BASE_DESONERACAO_ICMS",
                     "N.VALOR_DESONERACAO_ICMS", "ICMS DESONERADO",
                     "NVL(EMP.GERAR_REGISTRO_C197, 0) = 1 AND N.COD_AJUSTE_ICMS_DESONERADO IS NOT NULL AND NVL(N.ALIQUOTA_DESONERACAO_ICMS, 0) > 0 AND NVL(N.VALOR_DESONERACAO_ICMS, 0) > 0") R"(UNION
)" EFD_C197_AGRUPADO("KORVA_FIS.V_NOTA_SAIDA_ICMS", "N.COD_AJUSTE_ICMS_DESONERADO",
                     "N.ALIQUOTA_DESONERACAO_ICMS", "N.BASE_DESONERACAO_ICMS",
                     "N.VALOR_DESONERACAO_ICMS", "ICMS DESONERADO",
                     "NVL(EMP.GERAR_REGISTRO_C197, 0) = 1 AND " EFD_C197_DESDE_2019
                     " AND N.COD_AJUSTE_ICMS_DESONERADO IS NOT NULL AND NVL(N.ALIQUOTA_DESONERACAO_ICMS, 0) > 0 AND NVL(N.VALOR_DESONERACAO_ICMS, 0) > 0") R"()
 ORDER BY COD_AJ, COD_ITEM, ALIQ_ICMS)";

Vinculo daNota(const std::string &parametro = "ID_NOTA_FISCAL") {
    return doPai(parametro, "ID_NOTA_FISCAL", db::DataType::Float);
}

// C101 when the document's state, or the company's when the document names none, is not the
// company's.
bool OutroEstado(Execucao &e) {
    const db::Value uf = e.registro0000().fieldByName("UF").value();
    const db::Value estado = common::ValorOuPadrao(e.pai()->fieldByName("UF").value(), uf);
    return estado.toString() != uf.toString();
}

void periodo(db::Query &q, Execucao &e) {
    q.paramByName("codigo_empresa").setValue(e.valor("codigo_empresa"));
    q.paramByName("codigo_empresa").setDataType(db::DataType::Float);
    for (const char *p : {"data_inicial", "data_final"}) {
        q.paramByName(p).setValue(e.valor(p));
        q.paramByName(p).setDataType(db::DataType::Date);
    }
}

void chavesC160(db::Query &c160) {
    c160.open();
    for (; !c160.eof(); c160.next())
        ChaveParticipante(c160.fieldByName("CODIGO_PARTICIPANTE").value());
    c160.close();
}

// The carriers of C160 under key 13, before block 0 lists its participants: the layout's C160
// of every document of the period in one query (or, walked per document, under each C100 row).
void ParticipantesC160(Execucao &e) {
    const Registro *r = EncontraRegistro(e.layout(), "C160");
    if (!r)
        return;
    db::Query c160;
    c160.setUniDirectional(true);
    if (r->sqlIntercalada) {
        c160.setSql(r->sqlIntercalada);
        periodo(c160, e);
        chavesC160(c160);
        return;
    }
    db::Query c100;
    c100.setSql(RegistroDe(e.layout(), "C100").sql);
    c100.setUniDirectional(true);
    periodo(c100, e);
    c160.setSql(r->sql);
    for (c100.open(); !c100.eof(); c100.next()) {
        c160.paramByName("ID_NOTA_FISCAL").setValue(c100.fieldByName("ID_NOTA_FISCAL").value());
        c160.paramByName("ID_NOTA_FISCAL").setDataType(db::DataType::Float);
        chavesC160(c160);
    }
}

// C140 and C141 read the titles of a model "01" document alone; a parent without COD_MOD (a
// layout's own C100) opens them.
bool SoModelo01(Execucao &e) {
    const db::Field *modelo = e.pai()->findField("COD_MOD");
    return !modelo || modelo->asString() == "01";
}

// C191 sums the FCP of the C190 line's items: none when the line's greatest FCP is not above 0
// (a C190 without MAIOR_FCP opens it).
bool TemFcp(Execucao &e) {
    const db::Field *fcp = e.pai()->findField("MAIOR_FCP");
    return !fcp || fcp->isNull() || fcp->asFloat() > 0;
}

// The child read for the whole period at once, each document handed its rows.
void intercala(Registro &r, const char *sqlDoMes) {
    r.sqlIntercalada = sqlDoMes;
    r.vinculosIntercalada = vinculosPeriodo();
    r.chave = "ID_NOTA_FISCAL";
}

} // namespace

Registro RegistroC100_316() {
    Registro c100 = DeclaraRegistro("C100", kSqlRegistroC100, 29, vinculosPeriodo());
    c100.arquivamento = Arquivamento::QuandoSecaoRodou;

    Registro c101 = DeclaraRegistro("C101", kSqlRegistroC101, 4, {daNota("id_nota_fiscal")});
    c101.condicao = OutroEstado;
    c101.rotulo = "document's state not the company's";
    intercala(c101, kSqlRegistroC101DoMes);

    Registro c110 = DeclaraRegistro("C110", kSqlRegistroC110, 3, {daNota()});
    intercala(c110, kSqlRegistroC110DoMes);
    c110.sqlDaIntercalada = c110.sql;
    c110.filhos = {DeclaraRegistro("C113", kSqlRegistroC113, 0, {daNota()}),
                   DeclaraRegistro("C114", kSqlRegistroC114, 6, {daNota()}),
                   DeclaraRegistro("C115", kSqlRegistroC115, 10, {daNota()}),
                   DeclaraRegistro("C116", kSqlRegistroC116, 6, {daNota()})};

    Registro c120 = DeclaraRegistro("C120", kSqlRegistroC120, 6, {daNota()});
    c120.condicao = [](Execucao &e) { return e.pai()->fieldByName("COD_MOD").asString() == "01"; };
    c120.rotulo = "COD_MOD 01";

    Registro c130 = DeclaraRegistro("C130", kSqlRegistroC130, 8, {daNota()});
    c130.primeiraLinha = true;
    intercala(c130, kSqlRegistroC130DoMes);
    // Only a model "01" document's titles are read (the query's own filter): no other opens it.
    Registro c140 = DeclaraRegistro("C140", kSqlRegistroC140, 7, {daNota()});
    c140.primeiraLinha = true;
    c140.condicao = SoModelo01;
    c140.rotulo = "COD_MOD 01";
    Registro c141 = DeclaraRegistro(
        "C141", kSqlRegistroC141, 4,
        {daNota(), doPai("data_doc", "DATA_DOCUMENTO", db::DataType::DateTime),
         doIrmao("CHAVE_TITULO", "C140", "CHAVE", db::DataType::Float, db::Value(0.0))});
    c141.condicao = SoModelo01;
    c141.rotulo = "COD_MOD 01";
    Registro c160 = DeclaraRegistro("C160", kSqlRegistroC160, 7, {daNota()});
    c160.primeiraLinha = true;
    intercala(c160, kSqlRegistroC160DoMes);

    Registro c170 = DeclaraRegistro("C170", kSqlRegistroC170, 38, {daNota()});
    Registro c172 = DeclaraRegistro("C172", kSqlRegistroC172, 4,
                                    {doPai("ID_ITEM_NOTA", "ID_ITEM_NOTA", db::DataType::Float)});
    c172.primeiraLinha = true;
    // Only the items of a model "01" document have one.
    c172.rotulo = "C100's COD_MOD 01";
    c172.condicao = [](Execucao &e) {
        return e.consulta("C100").fieldByName("COD_MOD").asString() == "01";
    };
    c170.filhos = {c172};
    intercala(c170, kSqlRegistroC170DoMes);

    Registro c190 = DeclaraRegistro("C190", kSqlRegistroC190, 12, {daNota()});
    Registro c191 = DeclaraRegistro("C191", kSqlRegistroC191, 4,
                                    {daNota(), doPai("CST_ICMS", "CST", db::DataType::Text),
                                     doPai("CFOP", "CODIGO_CFOP", db::DataType::Float),
                                     doPai("ALIQUOTA_ICMS", "ALIQUOTA", db::DataType::Float)});
    c191.condicao = TemFcp;
    c191.rotulo = "C190's MAIOR_FCP above 0";
    c190.filhos = {c191};
    intercala(c190, kSqlRegistroC190DoMes);

    Registro c195 = DeclaraRegistro("C195", kSqlRegistroC195, 0, {daNota()});
    Registro c197 = DeclaraRegistro(
        "C197", kSqlRegistroC197, 8,
        {daNota(),
         do0000("GERA_CREDITO_PRESUMIDO_C197", "GERA_REGISTRO_C197", db::DataType::Integer),
         daExecucao("id_apuracao_icms", db::DataType::Float)});
    c197.condicao = PrimeiraLinhaDaNota("C197");
    c197.rotulo = "first C195 line of the document";
    c195.filhos = {c197};
    intercala(c195, kSqlRegistroC195DoMes);

    c100.filhos = {c101, c110, c120, c130, c140, c141, c160, c170, c190, c195};
    return c100;
}

Condicao PrimeiraLinhaDaNota(std::string registro) {
    return [registro = std::move(registro)](Execucao &e) {
        const double nota = e.pai()->fieldByName("ID_NOTA_FISCAL").asFloat();
        auto &ultima = e.estado[registro];
        if (!ultima.isNull() && ultima.toFloat() == nota)
            return false;
        ultima = db::Value(nota);
        return true;
    };
}

std::vector<Vinculo> vinculosPeriodo() {
    return {daExecucao("codigo_empresa", db::DataType::Float),
            daExecucao("data_inicial", db::DataType::Date),
            daExecucao("data_final", db::DataType::Date)};
}

Bloco BlocoC_316() {
    Bloco c;
    c.abertura = {"C001", kSqlRegistroC001, {"C100", "C400", "C500", "C800", "C860"}};
    c.corpo = {RegistroC100_316()};
    for (Registro &r : RegistrosC400aC895_316())
        c.corpo.push_back(std::move(r));
    c.fechamento = {"C990"};
    c.noBloco0 = {{Encaixe::ParticipantesC160, Acao{"participantes de C160", ParticipantesC160}}};
    return c;
}

const char *const kSqlRegistroC001 =
    "SELECT /*PRG# 8819*/ 'C001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";

} // namespace efd

#include "efd/v018/layout.h"

#include "efd/sql/bloco_e.h"
#include "efd/sql/comum.h"

namespace efd {

namespace {

// The DIFAL of the incoming documents of the outer company E, in the outer assessment A's
// period, each item truncated before summing; `condicao` chooses the records and bookings.
#define EFD_DIFAL_DOCUMENTOS(condicao)                                                             \
    "(SELECT SUM(TRUNC(NVL(N.VALOR_ICMS_DIFERENCIAL, 0), 2)) "                                     \
    "FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N "                                                        \
    "LEFT JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT "                                              \
    "ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA "                                           \
    "WHERE N.CODIGO_EMPRESA = A.CODIGO_EMPRESA "                                                   \
    "AND TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN A.DATA_INICIAL AND A.DATA_FINAL "                     \
    "AND N.COD_SIT NOT IN ('02', '03', '04', '05') "                                               \
    "AND N.DIFERENCIAL_ALIQUOTA_ICMS > 0 "                                                         \
    "AND NVL(N.COD_AJUSTE_DIFAL, CAT.CODIGO_AJUSTE_DIF_ALIQUOTA) IS NOT NULL "                     \
    "AND (" condicao "))"
#define EFD_DIFAL_CODIGO_APARADO "TRIM(NVL(N.COD_AJUSTE_DIFAL, CAT.CODIGO_AJUSTE_DIF_ALIQUOTA))"
#define EFD_DIFAL_70                                                                               \
    "SUBSTR(" EFD_DIFAL_CODIGO_APARADO ", 3, 1) = '7' AND SUBSTR(" EFD_DIFAL_CODIGO_APARADO        \
    ", 4, 1) = '0'"
#define EFD_DIFAL_LANCADO(consideracao)                                                            \
    "(N.REGISTRO_EFD = 'C100' AND E.GERAR_REGISTRO_C197 = 1 "                                      \
    "AND NVL(E.CONS_DIF_ALIQUOTA_C197, 'I') = '" consideracao "') "                                \
    "OR (N.REGISTRO_EFD = 'D100' AND E.GERAR_REGISTRO_D197 = 1 "                                   \
    "AND NVL(E.CONS_DIF_ALIQUOTA_D197, 'I') = '" consideracao "')"

// The states whose FEEF and FUNDERSUL entries are additional information (E115), not E111.
#define EFD_UF_E115                                                                                \
    "('BA', 'PB', 'AL', 'GO', 'MG', 'TO', 'AC', 'AP', 'AM', 'DF', 'MT', 'PR', 'RJ', 'RS')"

const char *const kSqlRegistroE001 = "SELECT /*PRG# 8819*/ 'E001' REG, '0' IND_MOV FROM DUAL";

const char *const kSqlRegistroE100 = R"(SELECT /*PRG# 8819*/ 'E100' REG,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI,
       TO_CHAR(:data_final, 'DDMMYYYY') DT_FIN
  FROM DUAL)";

// The FUNDEINFRA contribution: a special debit outside the balance, with its own obligation.
#define EFD_FUNDEINFRA                                                                             \
    "I.ORIGEM = 'I' AND I.TIPO_AJUSTE = 'FI' AND H.TIPO = 'D' AND H.EFD_GIA = 1 "                  \
    "AND " EFD_NAO_ESTORNO

// With the company's E110 switch off, the extra-assessment debits typed on the assessment,
// whose lines E111 writes.
#define EFD_EXTRA_APURACAO_DA_EMPRESA                                                              \
    EFD_EXTRA_APURACAO " AND (NVL(E.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 1 OR (" EFD_DIGITADO "))" \
                       " AND NOT " EFD_DIGITADO_NAO_ESPECIAL

// One row always: the sums over no assessment row are zeros. Extra-assessment debits stay out
// of the balance's fields: DEB_ESP carries them, but a typed one under a code that is no
// special debit, an adjustment by its code. A "DA" entry of a history with
// EFD_GIA 1 is already among the credit entries and is not added a second time. A rate
// differential the company declares as other amounts (VL_OUTROS of C197/D197) is outside the
// balance, as the assessment leaves it.
// clang-format off
const char *const kSqlRegistroE110 =
    "SELECT /*PRG# 8819*/ 'E110' REG, "
    "" EFD_VALOR("SUM(X.VL_TOT_DEBITOS)") " VL_TOT_DEBITOS, "
    "" EFD_VALOR("SUM(X.VL_AJ_DEBITOS)") " VL_AJ_DEBITOS, "
    "" EFD_VALOR("SUM(X.VL_TOT_AJ_DEBITOS)") " VL_TOT_AJ_DEBITOS, "
    "" EFD_VALOR("SUM(X.VL_ESTORNOS_CRED)") " VL_ESTORNOS_CRED, "
    "" EFD_VALOR("SUM(X.VL_TOT_CREDITOS)") " VL_TOT_CREDITOS, "
    "" EFD_VALOR("SUM(X.VL_AJ_CREDITOS)") " VL_AJ_CREDITOS, "
    "" EFD_VALOR("SUM(X.VL_TOT_AJ_CREDITOS)") " VL_TOT_AJ_CREDITOS, "
    "" EFD_VALOR("SUM(X.VL_ESTORNOS_DEB)") " VL_ESTORNOS_DEB, "
    "" EFD_VALOR("SUM(X.VL_SLD_CREDOR_ANT)") " VL_SLD_CREDOR_ANT, "
    "" EFD_VALOR("SUM(X.VL_SLD_APURADO)") " VL_SLD_APURADO, "
    "" EFD_VALOR("SUM(X.VL_TOT_DED)") " VL_TOT_DED, "
    "" EFD_VALOR("SUM(X.VL_ICMS_RECOLHER)") " VL_ICMS_RECOLHER, "
    "" EFD_VALOR("SUM(X.VL_SLD_CREDOR_TRANSPORTAR)") " VL_SLD_CREDOR_TRANSPORTAR, "
    "" EFD_VALOR("SUM(X.DEB_ESP)") " DEB_ESP "
    "FROM (SELECT A.VALOR_SAIDA VL_TOT_DEBITOS, "
    "(SELECT SUM(I.VALOR) " EFD_LANCAMENTOS ""
    "AND H.TIPO = 'D' AND NVL(I.ORIGEM, 'M') <> 'F' AND H.EFD_GIA = 1 AND " EFD_NAO_ESTORNO ""
    "AND (NVL(H.EXTRA_APURACAO, 0) = 0 OR " EFD_DIGITADO_NAO_ESPECIAL ") AND " EFD_C3 " IN ('3', '4', '5') AND " EFD_C4 " IN ('0', '3', '4', '5', '6', '7', '8')) VL_AJ_DEBITOS, "
    "(SELECT SUM(I.VALOR) " EFD_LANCAMENTOS ""
    "AND H.TIPO = 'D' AND NVL(I.ORIGEM, 'M') <> 'F' AND H.EFD_GIA = 1 AND " EFD_NAO_ESTORNO ""
    "AND (NVL(H.EXTRA_APURACAO, 0) = 0 OR " EFD_DIGITADO_NAO_ESPECIAL ") AND " EFD_C3 " = '0' AND " EFD_C4 " = '0') VL_TOT_AJ_DEBITOS, "
    "A.ESTORNO_CREDITO VL_ESTORNOS_CRED, "
    "A.VALOR_ENTRADA VL_TOT_CREDITOS, "
    "NVL((SELECT SUM(I.VALOR) " EFD_LANCAMENTOS ""
    "AND H.TIPO = 'C' AND " EFD_NAO_ESTORNO ""
    "AND " EFD_C3 " IN ('0', '1', '2') AND " EFD_C4 " IN ('0', '3', '4', '5', '6', '7', '8') "
    "AND (H.EFD_GIA = 1 OR (NVL(E.GERA_AJUSTE_DIFAL_E110, 0) = 1 AND I.AUTOMATICO = 1 "
    "AND I.TIPO_AJUSTE = 'DA' AND NVL(H.EXTRA_APURACAO, 0) = 0))), 0) VL_AJ_CREDITOS, "
    "(SELECT SUM(I.VALOR) " EFD_LANCAMENTOS ""
    "AND H.TIPO = 'C' AND H.EFD_GIA = 1 AND " EFD_NAO_ESTORNO ""
    "AND " EFD_C3 " = '0' AND " EFD_C4 " = '2') VL_TOT_AJ_CREDITOS, "
    "A.ESTORNO_DEBITO VL_ESTORNOS_DEB, "
    "A.SALDO_CREDOR_PERIODO_ANTERIOR VL_SLD_CREDOR_ANT, "
    "A.SALDO_DEVEDOR VL_SLD_APURADO, "
    "A.DEDUCAO VL_TOT_DED, "
    "A.IMPOSTO_RECOLHER VL_ICMS_RECOLHER, "
    "A.SALDO_CREDOR_TRANSPORTAR VL_SLD_CREDOR_TRANSPORTAR, "
    "NVL((SELECT SUM(I.VALOR) " EFD_LANCAMENTOS ""
    "AND I.ORIGEM IN ('F', 'U') AND (H.TIPO = 'D' OR I.ORIGEM = 'U') AND H.EFD_GIA = 1 "
    "AND " EFD_NAO_ESTORNO "), 0) "
    "+ NVL((SELECT SUM(I.VALOR) " EFD_LANCAMENTOS "AND " EFD_FUNDEINFRA "), 0) "
    "+ CASE WHEN NVL(E.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 0 "
    "AND NVL(E.GERA_AJUSTE_DIFAL_E110, 0) = 0 THEN NVL(" EFD_DIFAL_DOCUMENTOS("(" EFD_DIFAL_LANCADO("I") ") AND " EFD_DIFAL_70) ", 0) "
    "ELSE 0 END "
    "+ CASE WHEN NVL(E.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 1 THEN "
    "NVL((SELECT SUM(I.VALOR) " EFD_LANCAMENTOS "AND " EFD_EXTRA_APURACAO " AND NOT " EFD_DIGITADO_NAO_ESPECIAL "), 0) "
    "ELSE NVL((SELECT SUM(I.VALOR) " EFD_LANCAMENTOS "AND " EFD_EXTRA_APURACAO " AND " EFD_DIGITADO " AND NOT " EFD_DIGITADO_NAO_ESPECIAL "), 0) END DEB_ESP "
    "FROM KORVA_FIS.APURACAO_ICMS A "
    "JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
    "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms AND A.TIPO = 'P') X";
// clang-format on

// The entries that E110 sums by their adjustment codes and the funds of its DEB_ESP: each has
// its E111 line, automatic or not, so that every sum equals its lines.
#define EFD_E111_DAS_SOMAS                                                                         \
    "OR (H.TIPO = 'D' AND NVL(I.ORIGEM, 'M') <> 'F' AND " EFD_NAO_ESTORNO                          \
    "AND (NVL(H.EXTRA_APURACAO, 0) = 0 OR " EFD_DIGITADO_NAO_ESPECIAL ") AND " EFD_C3              \
    " = '0' AND " EFD_C4 " = '0') "                                                                \
    "OR (H.TIPO = 'C' AND " EFD_NAO_ESTORNO "AND " EFD_C3 " = '0' AND " EFD_C4 " = '2') "          \
    "OR (I.ORIGEM IN ('F', 'U') AND (H.TIPO = 'D' OR I.ORIGEM = 'U') AND " EFD_NAO_ESTORNO         \
    "AND E.UF NOT IN " EFD_UF_E115 ") OR (" EFD_FUNDEINFRA ")"

// The entries of the main assessment A that E111 lists, with their histories H and company E.
// An entry under a document's adjustment code ("AD") is declared by the documents' C197/D197.
#define EFD_CONDICAO_E111                                                                          \
    "NVL(I.TIPO_AJUSTE, ' ') <> 'AD' AND ((NVL(I.ORIGEM, 'M') NOT IN ('F', 'U', 'I') "             \
    "AND ((NVL(I.AUTOMATICO, 0) = 0 AND H.TIPO IN ('C', 'D', 'E')) "                               \
    "OR (I.AUTOMATICO = 1 AND I.TIPO_AJUSTE IN ('DI', 'EC', 'RE', 'EP')) "                         \
    "OR (I.AUTOMATICO = 1 AND I.TIPO_AJUSTE = 'DA' AND NVL(H.EXTRA_APURACAO, 0) = 0) "             \
    "OR (I.AUTOMATICO = 1 AND NVL(I.TIPO_AJUSTE, ' ') NOT IN ('DA', 'EG') "                        \
    "AND ((H.TIPO = 'C' AND H.ESTORNO = 1 AND A.DEVOLUCAO_SAIDA_E111 = 1 "                         \
    "AND A.DEVOLUCAO_SAIDA_CREDITO_E110 = 1) "                                                     \
    "OR (H.TIPO = 'D' AND " EFD_NAO_ESTORNO "AND A.DEVOLUCAO_SAIDA_E111 = 1 "                      \
    "AND NVL(A.DEVOLUCAO_SAIDA_CREDITO_E110, 0) = 0) "                                             \
    "OR (H.TIPO = 'C' AND " EFD_NAO_ESTORNO "AND A.SAIDA_REGISTRO_E111 = 1))) "                    \
    "OR (I.AUTOMATICO = 1 AND I.TIPO_AJUSTE = 'EG' AND H.TIPO = 'C' AND H.ESTORNO = 1))) "         \
    "OR (I.ORIGEM = 'F' AND NVL(I.AUTOMATICO, 0) = 0 AND H.TIPO = 'D' AND " EFD_NAO_ESTORNO        \
    "AND E.UF NOT IN " EFD_UF_E115 ") " EFD_E111_DAS_SOMAS ") "

// One line per entry: two entries alike stay two lines. The entry's key leads its E112 and
// E113 lines.
const char *const kSqlRegistroE111 =
    "SELECT /*PRG# 8819*/ 'E111' REG, "
    "TRIM(I.CODIGO_AJUSTE) COD_AJ_APUR, "
    "DECODE(I.ORIGEM, 'F', I.OBSERVACAO, H.DESCRICAO) DESCR_COMPL_AJ, "
    "" EFD_VALOR(
        "I.VALOR") " VL_AJ_APUR, "
                   "I.ID_APURACAO_ICMS_ITEM "
                   "FROM KORVA_FIS.APURACAO_ICMS A "
                   "JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
                   "JOIN KORVA_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS "
                   "JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS "
                   "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms AND A.TIPO = 'P' AND H.EFD_GIA = 1 "
                   "AND " EFD_CONDICAO_E111 " "
                   "ORDER BY I.ID_APURACAO_ICMS_ITEM";

const char *const kSqlRegistroE112 = R"(SELECT /*PRG# 8819*/ 'E112' REG,
       SUBSTR(INF.DOCUMENTO_ARRECADACAO, 1, 255) NUM_DA,
       SUBSTR(INF.NUMERO_PROCESSO, 1, 60) NUM_PROC,
       INF.ORIGEM_PROCESSO IND_PROC,
       SUBSTR(INF.DESCRICAO, 1, 255) PROC,
       SUBSTR(INF.DESCRICAO_COMPLEMENTAR, 1, 255) TXT_COMPL
  FROM KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS INF
  JOIN KORVA_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS_ITEM = INF.ID_APURACAO_ICMS_ITEM
  JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
 WHERE INF.ID_APURACAO_ICMS_ITEM = :ID_APURACAO_ICMS_ITEM
   AND NVL(I.ORIGEM, 'M') <> 'U'
   AND H.EFD_GIA = 1
 ORDER BY INF.ID_HIST_ICMS_ADICIONAIS)";

// Each document of the entry with each of its items: the issuer as participant, the item as
// its product's code or "M" and the material code.
const char *const kSqlRegistroE113 = R"(SELECT /*PRG# 8819*/ 'E113' REG,
       CASE WHEN M.CODIGO IN ('63', '65') THEN ' ' ELSE TO_CHAR(D.ID_ENTIDADE_EMITENTE) END COD_PART,
       M.CODIGO COD_MOD,
       D.SERIE SER,
       CASE WHEN M.CODIGO IN ('55', '57', '63', '65', '67') THEN ' ' ELSE D.SUBSERIE END SUB,
       D.NUMERO_DOCUMENTO NUM_DOC,
       TO_CHAR(D.EMISSAO, 'DDMMYYYY') DT_DOC,
       CASE WHEN M.CODIGO = '63' OR DI.CODIGO_MATERIAL IS NULL THEN ' '
            ELSE NVL(TO_CHAR((SELECT MIN(P.CODIGO_PRODUTO) FROM KORVA_VEN.PRODUTO P
                               WHERE P.CODIGO_MATERIAL = DI.CODIGO_MATERIAL)),
                     'M' || DI.CODIGO_MATERIAL) END COD_ITEM,
       )" EFD_VALOR("DI.VALOR_AJUSTE") R"( VL_AJ_ITEM,
       D.CHAVE_ACESSO CHV_DOCE
  FROM KORVA_FIS.HISTORICO_ICMS_DOC D
  JOIN KORVA_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS_ITEM = D.ID_APURACAO_ICMS_ITEM
  JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
  LEFT JOIN KORVA_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = D.MODELO
  LEFT JOIN KORVA_FIS.HISTORICO_ICMS_DOC_ITENS DI ON DI.ID_HISTORICO_ICMS_DOC = D.ID_HISTORICO_ICMS_DOC
 WHERE D.ID_APURACAO_ICMS_ITEM = :ID_APURACAO_ICMS_ITEM
   AND NVL(I.ORIGEM, 'M') <> 'U'
   AND H.EFD_GIA = 1
 ORDER BY D.ID_HISTORICO_ICMS_DOC, DI.ID_DOC_ITEM)";

// The issuers and materials of the documents that E113 writes, for block 0's participants and
// items: the documents of an entry name parties and items that no document query of block 0
// sees.
const char *const kSqlParticipantesE113 =
    "SELECT /*PRG# 8819*/ CASE WHEN M.CODIGO IN ('63', '65') THEN NULL "
    "ELSE D.ID_ENTIDADE_EMITENTE END COD_PART, "
    "CASE WHEN PR.CODIGO_PRODUTO IS NULL THEN 'M' ELSE 'P' END TIPO_MATERIAL, "
    "DI.CODIGO_MATERIAL, TO_CHAR(DI.CODIGO_MATERIAL) MATERIAL, "
    "TO_CHAR(PR.CODIGO_PRODUTO) COD_ITEM, "
    "(SELECT MU.UNIDADE_MEDIDA FROM KORVA_MAT.MATERIAL MU "
    "WHERE MU.CODIGO_MATERIAL = DI.CODIGO_MATERIAL) UNIDADE "
    "FROM KORVA_FIS.APURACAO_ICMS A "
    "JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
    "JOIN KORVA_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS "
    "JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS "
    "JOIN KORVA_FIS.HISTORICO_ICMS_DOC D ON D.ID_APURACAO_ICMS_ITEM = I.ID_APURACAO_ICMS_ITEM "
    "LEFT JOIN KORVA_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = D.MODELO "
    "LEFT JOIN KORVA_FIS.HISTORICO_ICMS_DOC_ITENS DI "
    "ON DI.ID_HISTORICO_ICMS_DOC = D.ID_HISTORICO_ICMS_DOC "
    "LEFT JOIN (SELECT P.CODIGO_MATERIAL, MIN(P.CODIGO_PRODUTO) CODIGO_PRODUTO "
    "FROM KORVA_VEN.PRODUTO P GROUP BY P.CODIGO_MATERIAL) PR "
    "ON PR.CODIGO_MATERIAL = DI.CODIGO_MATERIAL "
    "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms AND A.TIPO = 'P' AND H.EFD_GIA = 1 "
    "AND NVL(I.ORIGEM, 'M') <> 'U' AND " EFD_CONDICAO_E111;

// clang-format off
const char *const kSqlRegistroE115 =
    "SELECT /*PRG# 8819*/ 'E115' REG, "
    "TRIM(I.CODIGO_AJUSTE) COD_INF_ADIC, "
    "" EFD_VALOR("I.VALOR") " VL_INF_ADIC, "
    "DECODE(I.ORIGEM, 'F', I.OBSERVACAO, H.DESCRICAO) DESCR_COMPL_AJ "
    "FROM KORVA_FIS.APURACAO_ICMS A "
    "JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
    "JOIN KORVA_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS "
    "JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS "
    "WHERE A.ID_APURACAO_ICMS = :ID_APURACAO_ICMS AND A.TIPO = 'P' "
    "AND E.UF IN " EFD_UF_E115 " AND H.EFD_GIA = 1 AND " EFD_NAO_ESTORNO ""
    "AND (I.ORIGEM IN ('F', 'U') OR (I.ORIGEM = 'I' AND H.TIPO = 'T')) "
    "ORDER BY I.ID_APURACAO_ICMS_ITEM";
// clang-format on

// The obligations: the ICMS to collect, FEEF, FUNDERSUL and FUNDEINFRA per due date, the
// DIFAL of the incoming documents and the extra-assessment debits of DEB_ESP ("090", the
// assessment's revenue code, their own due date or the assessment's); codes the company's book
// parameters lack take the state's defaults.
// clang-format off
const char *const kSqlRegistroE116 =
    "SELECT /*PRG# 8819*/ 'E116' REG, T.CODIGO_OBRIGACAO COD_OR, "
    "" EFD_VALOR("A.IMPOSTO_RECOLHER") " VL_OR, TO_CHAR(A.DATA_VENCIMENTO_RECOLHER, 'DDMMYYYY') DT_VCTO, A.CODIGO_RECEITA_EFD COD_REC, "
    "' ' NUM_PROC, ' ' IND_PROC, ' ' PROC, ' ' TXT_COMPL, "
    "TO_CHAR(A.DATA_FINAL, 'MMYYYY') MES_REF, 1 ORDEM "
    "FROM KORVA_FIS.APURACAO_ICMS A "
    "LEFT JOIN KORVA_FIS.TABELA_OBRIGACAO_ICMS T "
    "ON T.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS "
    "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms AND A.IMPOSTO_RECOLHER > 0 "
    "UNION ALL "
    "SELECT 'E116', NVL(T.CODIGO_OBRIGACAO, '090'), " EFD_VALOR("SUM(I.VALOR)") ", "
    "TO_CHAR(ADD_MONTHS(TRUNC(A.DATA_FINAL, 'MM'), 1) + 4, 'DDMMYYYY'), "
    "NVL(P.CODIGO_RECEITA_FEEF, '9800'), ' ', ' ', ' ', "
    "'Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT', "
    "TO_CHAR(A.DATA_FINAL, 'MMYYYY'), 2 "
    "FROM KORVA_FIS.APURACAO_ICMS A "
    "JOIN KORVA_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS "
    "JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS "
    "LEFT JOIN KORVA_FIS.PARAMETRO_LIVROS P ON P.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
    "LEFT JOIN KORVA_FIS.TABELA_OBRIGACAO_ICMS T "
    "ON T.ID_TABELA_OBRIGACAO_ICMS = P.ID_TABELA_OBRIGACAO_FEEF "
    "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms AND I.ORIGEM = 'F' AND H.EFD_GIA = 1 "
    "GROUP BY T.CODIGO_OBRIGACAO, A.DATA_FINAL, P.CODIGO_RECEITA_FEEF "
    "UNION ALL "
    "SELECT 'E116', NVL(T.CODIGO_OBRIGACAO, '090'), " EFD_VALOR("SUM(I.VALOR)") ", "
    "TO_CHAR(I.DATA_VENCIMENTO, 'DDMMYYYY'), NVL(P.CODIGO_RECEITA_FUNDERSUL, '910'), "
    "' ', ' ', ' ', 'Recolhimento da contribuição destinada ao FUNDERSUL', "
    "TO_CHAR(A.DATA_FINAL, 'MMYYYY'), 3 "
    "FROM KORVA_FIS.APURACAO_ICMS A "
    "JOIN KORVA_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS "
    "JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS "
    "LEFT JOIN KORVA_FIS.PARAMETRO_LIVROS P ON P.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
    "LEFT JOIN KORVA_FIS.TABELA_OBRIGACAO_ICMS T "
    "ON T.ID_TABELA_OBRIGACAO_ICMS = P.ID_TABELA_OBRIGACAO_FUNDERSUL "
    "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms AND I.ORIGEM = 'U' AND H.EFD_GIA = 1 "
    "GROUP BY T.CODIGO_OBRIGACAO, I.DATA_VENCIMENTO, P.CODIGO_RECEITA_FUNDERSUL, A.DATA_FINAL "
    "UNION ALL "
    "SELECT 'E116', '090', " EFD_VALOR("SUM(I.VALOR)") ", TO_CHAR(I.DATA_VENCIMENTO, 'DDMMYYYY'), "
    "'9000', ' ', ' ', ' ', 'FUNDEINFRA - Fundo Estadual de Infraestrutura', "
    "TO_CHAR(A.DATA_FINAL, 'MMYYYY'), 5 "
    "FROM KORVA_FIS.APURACAO_ICMS A "
    "JOIN KORVA_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS "
    "JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS "
    "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms AND " EFD_FUNDEINFRA ""
    "GROUP BY I.DATA_VENCIMENTO, A.DATA_FINAL "
    "UNION ALL "
    "SELECT 'E116', NVL(T.CODIGO_OBRIGACAO, '090'), " EFD_VALOR("X.VALOR") ", "
    "TO_CHAR(ADD_MONTHS(TRUNC(X.DATA_FINAL, 'MM'), 1) + 9, 'DDMMYYYY'), "
    "NVL(P.CODIGO_RECEITA_DIFAL, '1141'), ' ', ' ', ' ', 'Diferencial de Aliquota', "
    "TO_CHAR(X.DATA_FINAL, 'MMYYYY'), 4 "
    "FROM (SELECT A.CODIGO_EMPRESA, A.DATA_FINAL, "
    "" EFD_DIFAL_DOCUMENTOS(EFD_DIFAL_70) " VALOR "
    "FROM KORVA_FIS.APURACAO_ICMS A "
    "JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
    "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms AND E.GERA_REGISTRO_E116_DIFAL = 1 "
    "AND E.GERAR_REGISTRO_C197 = 1) X "
    "LEFT JOIN KORVA_FIS.PARAMETRO_LIVROS P ON P.CODIGO_EMPRESA = X.CODIGO_EMPRESA "
    "LEFT JOIN KORVA_FIS.TABELA_OBRIGACAO_ICMS T "
    "ON T.ID_TABELA_OBRIGACAO_ICMS = P.ID_TABELA_OBRIGACAO_DIFAL "
    "WHERE X.VALOR > 0 "
    "UNION ALL "
    "SELECT 'E116', '090', " EFD_VALOR("SUM(I.VALOR)") ", "
    "TO_CHAR(NVL(I.DATA_VENCIMENTO, A.DATA_VENCIMENTO_RECOLHER), 'DDMMYYYY'), A.CODIGO_RECEITA_EFD, "
    "' ', ' ', ' ', 'Valores recolhidos ou a recolher extra-apuração', "
    "TO_CHAR(A.DATA_FINAL, 'MMYYYY'), 6 "
    "FROM KORVA_FIS.APURACAO_ICMS A "
    "JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
    "JOIN KORVA_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS "
    "JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS "
    "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms AND A.TIPO = 'P' AND " EFD_EXTRA_APURACAO_DA_EMPRESA " "
    "GROUP BY NVL(I.DATA_VENCIMENTO, A.DATA_VENCIMENTO_RECOLHER), A.CODIGO_RECEITA_EFD, A.DATA_FINAL "
    "ORDER BY 11, 4";
// clang-format on

const char *const kSqlRegistroE200 = R"(SELECT /*PRG# 8819*/ 'E200' REG,
       S.UF,
       TO_CHAR(A.DATA_INICIAL, 'DDMMYYYY') DT_INI,
       TO_CHAR(A.DATA_FINAL, 'DDMMYYYY') DT_FIN,
       S.ID_APURACAO_ICMS_ST
  FROM KORVA_FIS.APURACAO_ICMS_ST S
  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = S.ID_APURACAO_ICMS
 WHERE S.ID_APURACAO_ICMS = :id_apuracao_icms
 ORDER BY S.UF, S.ID_APURACAO_ICMS_ST)";

// Entries of the ST row that are not reversals, credits or debits by the history's type; the
// reversals are the row's own columns, each on the other side.
#define EFD_LANCAMENTOS_ST(tipo)                                                                   \
    "(SELECT SUM(I.VALOR) FROM KORVA_FIS.APURACAO_ICMS_ST_ITEM I "                                 \
    "JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS "                \
    "WHERE I.ID_APURACAO_ICMS_ST = S.ID_APURACAO_ICMS_ST AND H.TIPO = '" tipo "' "                 \
    "AND " EFD_NAO_ESTORNO ")"

// The ST of the refunds (VALOR_ENTRADA, CFOP x.603) is VL_RESSARC_ST.
// clang-format off
const char *const kSqlRegistroE210 =
    "SELECT /*PRG# 8819*/ 'E210' REG, '1' IND_MOV_ST, "
    "" EFD_VALOR("S.SALDO_CREDOR_PERIODO_ANTERIOR") " VL_SLD_CRED_ANT_ST, "
    "" EFD_VALOR("S.VALOR_DEVOLUCAO_ICMS_ST") " VL_DEVOL_ST, "
    "" EFD_VALOR("S.VALOR_ENTRADA") " VL_RESSARC_ST, "
    "" EFD_VALOR("NVL(" EFD_LANCAMENTOS_ST("C") ", 0) + NVL(S.ESTORNO_DEBITO, 0)") " VL_OUT_CRED_ST, "
    "'0,00' VL_AJ_CREDITOS_ST, "
    "" EFD_VALOR("S.VALOR_SAIDA") " VL_RETENCAO_ST, "
    "" EFD_VALOR("NVL(" EFD_LANCAMENTOS_ST("D") ", 0) + NVL(S.ESTORNO_CREDITO, 0)") " VL_OUT_DEB_ST, "
    "'0,00' VL_AJ_DEBITOS_ST, "
    "" EFD_VALOR("S.SALDO_DEVEDOR") " VL_SLD_DEV_ANT_ST, "
    "" EFD_VALOR("S.DEDUCAO") " VL_DEDUCOES_ST, "
    "" EFD_VALOR("S.IMPOSTO_RECOLHER") " VL_ICMS_RECOL_ST, "
    "" EFD_VALOR("S.SALDO_CREDOR_TRANSPORTAR") " VL_SLD_CRED_ST_TRANSPORTAR, "
    "'0,00' DEB_ESP_ST, "
    "S.ID_APURACAO_ICMS_ST "
    "FROM KORVA_FIS.APURACAO_ICMS_ST S "
    "WHERE S.ID_APURACAO_ICMS_ST = :id_apuracao_icms_st";
// clang-format on

const char *const kSqlRegistroE220 = R"(SELECT /*PRG# 8819*/ 'E220' REG,
       TRIM(NVL(I.CODIGO_AJUSTE, H.CODIGO_AJUSTE)) COD_AJ_APUR,
       NVL(I.OBSERVACAO, H.DESCRICAO) DESCR_COMPL_AJ,
       )" EFD_VALOR("I.VALOR") R"( VL_AJ_APUR
  FROM KORVA_FIS.APURACAO_ICMS_ST_ITEM I
  JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
 WHERE I.ID_APURACAO_ICMS_ST = :id_apuracao_icms_st
 ORDER BY I.ID_HISTORICO_ICMS, I.ID_APURACAO_ICMS_ST_ITEM)";

const char *const kSqlRegistroE250 = R"(SELECT /*PRG# 8819*/ 'E250' REG,
       T.CODIGO_OBRIGACAO COD_OR,
)" EFD_OBRIGACAO_VALORES("S") R"(  FROM KORVA_FIS.APURACAO_ICMS_ST S
  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = S.ID_APURACAO_ICMS
  LEFT JOIN KORVA_FIS.TABELA_OBRIGACAO_ICMS T
    ON T.ID_TABELA_OBRIGACAO_ICMS = S.ID_TABELA_OBRIGACAO_ICMS
 WHERE S.ID_APURACAO_ICMS_ST = :id_apuracao_icms_st
   AND S.IMPOSTO_RECOLHER > 0
 GROUP BY T.CODIGO_OBRIGACAO, S.DATA_VENCIMENTO_RECOLHER, S.CODIGO_RECEITA_EFD, A.DATA_FINAL)";

// The DIFAL states, the company's own when there is none, and the states of the substitute
// registrations (0015) without a DIFAL row.
const char *const kSqlRegistroE300 = R"(SELECT /*PRG# 8819*/ 'E300' REG,
       X.UF,
       TO_CHAR(A.DATA_INICIAL, 'DDMMYYYY') DT_INI,
       TO_CHAR(A.DATA_FINAL, 'DDMMYYYY') DT_FIN
  FROM (SELECT D.UF FROM KORVA_FIS.APURACAO_DIFAL D WHERE D.ID_APURACAO_ICMS = :p_id_apuracao_icms
        UNION
        SELECT E.UF
          FROM KORVA_FIS.APURACAO_ICMS A2
          JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A2.CODIGO_EMPRESA
         WHERE A2.ID_APURACAO_ICMS = :p_id_apuracao_icms
           AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.APURACAO_DIFAL D2
                            WHERE D2.ID_APURACAO_ICMS = :p_id_apuracao_icms)
        UNION
        SELECT T.UF_DEST FROM KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0015 T WHERE T.UF_DEST IS NOT NULL) X
  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = :p_id_apuracao_icms
 ORDER BY X.UF)";

// The entries of the state's DIFAL or FCP rows, by the history's type and reversal.
#define EFD_LANCAMENTOS_DIFAL(origem, condicao)                                                    \
    "(SELECT SUM(I.VALOR) FROM KORVA_FIS.APURACAO_DIFAL_ITEM I "                                   \
    "JOIN KORVA_FIS.APURACAO_DIFAL D2 ON D2.ID_APURACAO_DIFAL = I.ID_APURACAO_DIFAL "              \
    "JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS "                \
    "WHERE D2.ID_APURACAO_ICMS = :id_apuracao_icms AND D2.UF = :uf AND D2.ORIGEM = '" origem       \
    "' AND (" condicao "))"
#define EFD_OUTROS_DEBITOS                                                                         \
    "(H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0) OR (H.TIPO = 'C' AND H.ESTORNO = 1)"
#define EFD_OUTROS_CREDITOS                                                                        \
    "(H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0) OR (H.TIPO = 'D' AND H.ESTORNO = 1)"
#define EFD_DEDUCOES "H.TIPO = 'E' AND NVL(H.ESTORNO, 0) = 0"
// The state's figures of one origin: DIFAL ("D") or FCP ("F"), zeros with no row.
// clang-format off
#define EFD_E310(o, saida, entrada)                                                                \
    "" EFD_VALOR("SUM(DECODE(D.ORIGEM, '" o "', D.SALDO_CREDOR_PERIODO_ANTERIOR))") ", " EFD_VALOR("SUM(DECODE(D.ORIGEM, '" o "', D." saida "))") ", " EFD_VALOR(EFD_LANCAMENTOS_DIFAL(o, EFD_OUTROS_DEBITOS)) ", " EFD_VALOR("SUM(DECODE(D.ORIGEM, '" o "', D." entrada "))") ", " EFD_VALOR("NVL(" EFD_LANCAMENTOS_DIFAL(o, EFD_OUTROS_CREDITOS) ", 0) + NVL(SUM(DECODE(D.ORIGEM, '" o "', D.VALOR_DEVOLUCAO_DIFAL)), 0)") ", " EFD_VALOR("SUM(DECODE(D.ORIGEM, '" o "', D.SALDO_DEVEDOR))") ", " EFD_VALOR(EFD_LANCAMENTOS_DIFAL(o, EFD_DEDUCOES)) ", " EFD_VALOR("SUM(DECODE(D.ORIGEM, '" o "', GREATEST(NVL(D.IMPOSTO_RECOLHER, 0), 0)))") ", " EFD_VALOR("SUM(DECODE(D.ORIGEM, '" o "', GREATEST(-NVL(D.IMPOSTO_RECOLHER, 0), NVL(D.SALDO_CREDOR_TRANSPORTAR, 0))))") ", "\
    "'0,00'"
// clang-format on

// One row always: the all-zero row (IND_MOV_FCP_DIFAL 0) when the state has no DIFAL row.
// clang-format off
const char *const kSqlRegistroE310 =
    "SELECT /*PRG# 8819*/ 'E310' REG, "
    "CASE WHEN COUNT(D.ID_APURACAO_DIFAL) > 0 THEN '1' ELSE '0' END IND_MOV_FCP_DIFAL, "
    "" EFD_E310("D", "VALOR_SAIDA_DIFAL", "VALOR_ENTRADA_DIFAL") ", "
    "" EFD_E310("F", "VALOR_SAIDA_FCP", "VALOR_ENTRADA_FCP") ", :uf UF "
    "FROM KORVA_FIS.APURACAO_DIFAL D "
    "WHERE D.ID_APURACAO_ICMS = :id_apuracao_icms AND D.UF = :uf";
// clang-format on

// clang-format off
const char *const kSqlRegistroE311 =
    "SELECT /*PRG# 8819*/ 'E311' REG, "
    "TRIM(NVL(I.CODIGO_AJUSTE, H.CODIGO_AJUSTE)) COD_AJ_APUR, "
    "H.DESCRICAO DESCR_COMPL_AJ, "
    "" EFD_VALOR("SUM(I.VALOR)") " VL_AJ_APUR "
    "FROM KORVA_FIS.APURACAO_DIFAL_ITEM I "
    "JOIN KORVA_FIS.APURACAO_DIFAL D ON D.ID_APURACAO_DIFAL = I.ID_APURACAO_DIFAL "
    "JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS "
    "WHERE D.ID_APURACAO_ICMS = :id_apuracao_icms AND D.UF = :uf "
    "GROUP BY TRIM(NVL(I.CODIGO_AJUSTE, H.CODIGO_AJUSTE)), H.DESCRICAO "
    "ORDER BY 2, 3";
// clang-format on

// The FCP rows pay the FCP's obligation "006"; the DIFAL rows that of their table, "003" when
// it is none or the FCP's. So the DIFAL and the FCP never share a line, whatever table each
// row names, and each side's lines sum to its own amount to collect.
#define EFD_OBRIGACAO_E316                                                                         \
    "CASE WHEN D.ORIGEM = 'F' THEN '006' "                                                         \
    "WHEN NVL(T.CODIGO_OBRIGACAO, '006') = '006' THEN '003' ELSE T.CODIGO_OBRIGACAO END"
const char *const kSqlRegistroE316 = R"(SELECT /*PRG# 8819*/ 'E316' REG,
       )" EFD_OBRIGACAO_E316 R"( COD_OR,
)" EFD_OBRIGACAO_VALORES("D") R"(  FROM KORVA_FIS.APURACAO_DIFAL D
  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = D.ID_APURACAO_ICMS
  LEFT JOIN KORVA_FIS.TABELA_OBRIGACAO_ICMS T
    ON T.ID_TABELA_OBRIGACAO_ICMS = D.ID_TABELA_OBRIGACAO_ICMS
 WHERE D.ID_APURACAO_ICMS = :id_apuracao_icms AND D.UF = :uf
   AND D.IMPOSTO_RECOLHER > 0
 GROUP BY )" EFD_OBRIGACAO_E316 R"(, D.DATA_VENCIMENTO_RECOLHER, D.CODIGO_RECEITA_EFD,
          A.DATA_FINAL
 ORDER BY 5, 6, 2)";

const char *const kSqlRegistroE500 = R"(SELECT /*PRG# 8819*/ 'E500' REG,
       '0' IND_APUR,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI,
       TO_CHAR(:data_final, 'DDMMYYYY') DT_FIN
  FROM DUAL)";

// The IPI of the period's C100 documents by CFOP and CST, summed as numbers.
// clang-format off
const char *const kSqlRegistroE510 =
    "SELECT /*PRG# 8819*/ 'E510' REG, X.CFOP CFOP, X.CST_IPI CST_IPI, "
    "" EFD_VALOR("SUM(X.VALOR_CONTABIL)") " VL_CONT_IPI, "
    "" EFD_VALOR("SUM(X.BASE_CALCULO_IPI)") " VL_BC_IPI, "
    "" EFD_VALOR("SUM(X.VLR_IPI_ITEM)") " VL_IPI "
    "FROM (SELECT N.CFOP, N.CST_IPI, N.VALOR_CONTABIL, N.BASE_CALCULO_IPI, N.VLR_IPI_ITEM "
    "FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N "
    "WHERE N.REGISTRO_EFD = 'C100' AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") " "
    "AND GREATEST(TRUNC(N.DATA_SAIDA_ENTRADA), TRUNC(N.DATA_EMISSAO)) BETWEEN :data_inicial AND :data_final "
    "AND N.VLR_IPI_ITEM > 0 AND N.ALIQUOTA_IPI > 0 AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G') "
    "UNION ALL "
    "SELECT N.CFOP, N.CST_IPI, N.VALOR_CONTABIL, N.BASE_CALCULO_IPI, "
    "N.VLR_IPI_ITEM "
    "FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N "
    "WHERE N.REGISTRO_EFD = 'C100' AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") " "
    "AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final "
    "AND N.VLR_IPI_ITEM > 0 AND N.ALIQUOTA_IPI > 0 "
    "AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')) X "
    "GROUP BY X.CFOP, X.CST_IPI "
    "ORDER BY X.CFOP, X.CST_IPI";
// clang-format on

// The IPI entries of the assessment and of its partial assessments (I, histories H).
#define EFD_AJUSTES_IPI(assessment)                                                                \
    "FROM KORVA_FIS.APURACAO_IPI_ITEM I "                                                          \
    "JOIN KORVA_FIS.HISTORICO_IPI H ON H.ID_HISTORICO_IPI = I.ID_HISTORICO_IPI "                   \
    "WHERE (I.ID_APURACAO_IPI = " assessment " "                                                   \
    "OR I.ID_APURACAO_IPI IN (SELECT R.ID_APURACAO_ICMS_PARCIAL "                                  \
    "FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R "                                               \
    "WHERE R.ID_APURACAO_ICMS_PRINCIPAL = " assessment ")) "
// The sides of E520: other debits with the reversals of credits (D); other credits with the
// reversals of debits and the deductions (C), which the record has no field of their own for.
#define EFD_LADO_IPI_D                                                                             \
    "((H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0) OR (H.TIPO = 'C' AND H.ESTORNO = 1))"
#define EFD_LADO_IPI_C                                                                             \
    "((H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0) OR (H.TIPO = 'D' AND H.ESTORNO = 1) "               \
    "OR (H.TIPO = 'E' AND NVL(H.ESTORNO, 0) = 0))"
#define EFD_LANCAMENTOS_IPI(lado)                                                                  \
    "(SELECT SUM(I.VALOR) " EFD_AJUSTES_IPI("P.ID_APURACAO_IPI") "AND " lado ")"

// The IPI row as the computation stored it; zeros when there is none.
// clang-format off
const char *const kSqlRegistroE520 =
    "SELECT /*PRG# 8819*/ 'E520' REG, "
    "" EFD_VALOR("SUM(X.VL_SD_ANT_IPI)") " VL_SD_ANT_IPI, "
    "" EFD_VALOR("SUM(X.VL_DEB_IPI)") " VL_DEB_IPI, "
    "" EFD_VALOR("SUM(X.VL_CRED_IPI)") " VL_CRED_IPI, "
    "" EFD_VALOR("SUM(X.VL_OD_IPI)") " VL_OD_IPI, "
    "" EFD_VALOR("SUM(X.VL_OC_IPI)") " VL_OC_IPI, "
    "" EFD_VALOR("SUM(X.VL_SC_IPI)") " VL_SC_IPI, "
    "" EFD_VALOR("SUM(X.VL_SD_IPI)") " VL_SD_IPI "
    "FROM (SELECT P.SALDO_CREDOR_PERIODO_ANTERIOR VL_SD_ANT_IPI, P.VALOR_SAIDA VL_DEB_IPI, P.VALOR_ENTRADA VL_CRED_IPI, NVL(" EFD_LANCAMENTOS_IPI(EFD_LADO_IPI_D) ", 0) VL_OD_IPI, NVL(" EFD_LANCAMENTOS_IPI(EFD_LADO_IPI_C) ", 0) VL_OC_IPI, P.SALDO_CREDOR_TRANSPORTAR VL_SC_IPI, P.IMPOSTO_RECOLHER VL_SD_IPI "
    "FROM KORVA_FIS.APURACAO_IPI P WHERE P.ID_APURACAO_IPI = :id_apuracao_icms) X";
// clang-format on

// Every entry behind the two sides of E520, of the assessment and of its partial assessments.
const char *const kSqlRegistroE530 = R"(SELECT /*PRG# 8819*/ 'E530' REG,
       CASE WHEN )" EFD_LADO_IPI_D R"( THEN '0' ELSE '1' END IND_AJ,
       )" EFD_VALOR("I.VALOR") R"( VL_AJ,
       H.CODIGO_SUBITEM COD_AJ,
       '9' IND_DOC,
       ' ' NUM_DOC,
       SUBSTR(REPLACE(REPLACE(REPLACE(KORVA.TIRA_ACENTO(I.OBSERVACAO), CHR(13), ''), CHR(10), ''), CHR(9), ''), 1, 250) DESCR_AJ
  )" EFD_AJUSTES_IPI(":id_apuracao_icms") R"(
   AND ()" EFD_LADO_IPI_D R"( OR )" EFD_LADO_IPI_C R"()
 ORDER BY I.ID_APURACAO_IPI, I.ID_APURACAO_IPI_ITEM)";

Vinculo assessment(const char *parametro = "id_apuracao_icms") {
    return daExecucao(parametro, db::DataType::Float, "id_apuracao_icms");
}

} // namespace

Registro DeclaraRegistro(std::string codigo, const char *sql, int campos,
                         std::vector<Vinculo> vinculos, std::vector<Registro> filhos) {
    Registro r;
    r.codigo = std::move(codigo);
    r.sql = sql;
    r.campos = campos;
    r.vinculos = std::move(vinculos);
    r.filhos = std::move(filhos);
    return r;
}

Bloco BlocoE_316() {
    const Vinculo inicio = daExecucao("data_inicial", db::DataType::Date);
    const Vinculo fim = daExecucao("data_final", db::DataType::Date);
    const Vinculo lancamento =
        doPai("ID_APURACAO_ICMS_ITEM", "ID_APURACAO_ICMS_ITEM", db::DataType::Float);

    // E112 and E113 follow the E111 line of their own entry.
    Registro e111 = DeclaraRegistro("E111", kSqlRegistroE111, 4, {assessment()},
                                    {DeclaraRegistro("E112", kSqlRegistroE112, 6, {lancamento}),
                                     DeclaraRegistro("E113", kSqlRegistroE113, 10, {lancamento})});
    Registro e110 = DeclaraRegistro(
        "E110", kSqlRegistroE110, 15, {assessment()},
        {e111, DeclaraRegistro("E115", kSqlRegistroE115, 4, {assessment("ID_APURACAO_ICMS")}),
         DeclaraRegistro("E116", kSqlRegistroE116, 10, {assessment()})});
    Registro e100 = DeclaraRegistro("E100", kSqlRegistroE100, 3, {inicio, fim}, {e110});

    const Vinculo st = doPai("id_apuracao_icms_st", "ID_APURACAO_ICMS_ST", db::DataType::Float);
    Registro e200 =
        DeclaraRegistro("E200", kSqlRegistroE200, 4, {assessment()},
                        {DeclaraRegistro("E210", kSqlRegistroE210, 15, {st},
                                         {DeclaraRegistro("E220", kSqlRegistroE220, 4, {st})}),
                         DeclaraRegistro("E250", kSqlRegistroE250, 10, {st})});

    const Vinculo uf = doPai("uf", "UF", db::DataType::Text);
    Registro e310 =
        DeclaraRegistro("E310", kSqlRegistroE310, 22, {assessment(), uf},
                        {DeclaraRegistro("E311", kSqlRegistroE311, 4, {assessment(), uf}),
                         DeclaraRegistro("E316", kSqlRegistroE316, 10, {assessment(), uf})});
    Registro e300 =
        DeclaraRegistro("E300", kSqlRegistroE300, 4, {assessment("p_id_apuracao_icms")}, {e310});

    Registro e520 = DeclaraRegistro("E520", kSqlRegistroE520, 8, {assessment()},
                                    {DeclaraRegistro("E530", kSqlRegistroE530, 7, {assessment()})});
    e520.primeiraLinha = true;
    Registro e500 = DeclaraRegistro(
        "E500", kSqlRegistroE500, 4, {inicio, fim},
        {DeclaraRegistro("E510", kSqlRegistroE510, 6,
                         {daExecucao("codigo_empresa", db::DataType::Float), inicio, fim}),
         e520});
    e500.rotulo = "IND_ATIV of 0000 is 0";
    e500.condicao = [](Execucao &e) {
        return e.registro0000().fieldByName("IND_ATIV").asString() == "0";
    };

    PrePasso participantes;
    participantes.nome = "E113_0150";
    participantes.sql = kSqlParticipantesE113;
    participantes.vinculos = {assessment()};
    participantes.regras = {RegraParticipante("COD_PART"),
                            [](db::Query &q, Execucao &) {
                                if (!q.fieldByName("CODIGO_MATERIAL").isNull())
                                    ChaveItem(q.fieldByName("TIPO_MATERIAL").value(),
                                              q.fieldByName("CODIGO_MATERIAL").value(),
                                              q.fieldByName("MATERIAL").value(),
                                              q.fieldByName("COD_ITEM").value());
                            },
                            NaChave(11, "UNIDADE", true, true)};
    participantes.fecha = true;

    Bloco b;
    b.noBloco0 = {{Encaixe::ParticipantesC160, participantes}};
    b.abertura = {"E001", kSqlRegistroE001};
    b.corpo = {e100, e200, e300, e500};
    b.fechamento = {"E990"};
    return b;
}

} // namespace efd

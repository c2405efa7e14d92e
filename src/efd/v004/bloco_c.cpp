// Block C of layout 2.0.3: the listed companies' notes of C100 categories with their
// complementary text, referenced documents, coupons, carriers, items and analytic lines, and
// the utility bills; every family written only when C100 has a row.
#include "efd/v004/layout.h"

#include "efd/sql/004.h"

namespace efd {

namespace {

// clang-format off
// A note without a payment form: on credit when it has a title, else "9".
#define EFD1_A_PRAZO                                                                               \
    "CASE WHEN EXISTS (SELECT 1 FROM KORVA_FIN.TITULO_RECEBER TR WHERE TR.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)\n" \
    "                   OR EXISTS (SELECT 1 FROM KORVA_FIN.TITULO_PAGAR TP WHERE TP.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)\n" \
    "              THEN '1' ELSE '9' END"
#define EFD1_C100(notas, situacao, entrada)                                                        \
    "SELECT 'C100' REG, N.TIPO_DOCUMENTO IND_OPER, N.EMITENTE IND_EMIT,\n"                         \
    "       N.ID_ENTIDADE_DEST COD_PART, " EFD1_MODELO " COD_MOD,\n"                               \
    "       " situacao " COD_SIT,\n"                                                               \
    "       SUBSTR(KORVA.RETIRA_ESPACOS(N.SERIE), 1, 3) SER,\n"                                    \
    "       SUBSTR(TO_CHAR(N.NUMERO_DOCUMENTO), 1, 9) NUM_DOC,\n"                                  \
    "       CASE WHEN N.EMITENTE = 0 AND (" EFD1_MODELO ") = '55' THEN N.CHAVE_ACESSO END CHV_NFE,\n" \
    "       " EFD1_DATA("N.DATA_EMISSAO") " DT_DOC,\n"                                            \
    "       " EFD1_DATA(EFD1_DATA_ENTRADA) " DT_E_S,\n"                                           \
    "       " EFD1_VALOR("N.VALOR_TOTAL") " VL_DOC,\n"                                            \
    "       DECODE(N.FORMA_PAGAMENTO, 0, '0', 1, '1', 2, '9', " EFD1_A_PRAZO ") IND_PGTO,\n"      \
    "       " EFD1_VALOR("T.VALOR_DESCONTO") " VL_DESC, '0' VL_ABAT_NT,\n"                        \
    "       " EFD1_VALOR("CASE WHEN N.EMITENTE = 0 AND (" EFD1_MODELO ") = '55' THEN 0\n"          \
    "                    WHEN " entrada " AND N.ORIGEM IN ('FE', 'ES') AND T.TOTAL_ITENS <> N.VALOR_TOTAL\n" \
    "                    THEN N.TOTAL_PRODUTOS ELSE N.VALOR_TOTAL END") " VL_MERC,\n"              \
    "       DECODE(N.MODALIDADE_FRETE, 0, '1', 2, '2', '9') IND_FRT,\n"                            \
    "       " EFD1_VALOR("T.VALOR_FRETE") " VL_FRT, '0' VL_SEG,\n"                                 \
    "       " EFD1_VALOR("T.DESPESAS") " VL_OUT_DA,\n"                                            \
    "       " EFD1_VALOR("T.BASE_ICMS") " VL_BC_ICMS, " EFD1_VALOR("T.VALOR_ICMS") " VL_ICMS,\n"  \
    "       " EFD1_VALOR("NVL(T.BASE_ST, 0)") " VL_BC_ICMS_ST,\n"                                 \
    "       " EFD1_VALOR("NVL(T.VALOR_ST, 0)") " VL_ICMS_ST,\n"                                   \
    "       " EFD1_VALOR("T.VALOR_IPI") " VL_IPI,\n"                                              \
    "       " EFD1_VALOR("T.VALOR_PIS") " VL_PIS, " EFD1_VALOR("T.VALOR_COFINS") " VL_COFINS,\n" \
    "       '0' VL_PIS_ST, '0' VL_CONFINS_ST, N.ID_NOTA_FISCAL, 0 ORDEM\n"                        \
    notas("  LEFT JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n" EFD1_TOTAIS) \
    "   AND CAT.EFD_REGISTROC100 = 1\n"

// The notes of both directions, then the voided NF-e numbers of the listed companies (a
// voided number has no note and no children).
const char *const kSqlRegistroC100 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD1_C100(EFD1_ENTRADAS_COM, EFD1_SITUACAO, "1 = 1") R"(UNION ALL
)" EFD1_C100(EFD1_SAIDAS_COM, EFD1_SITUACAO_SAIDA, "1 = 0") R"(UNION ALL
SELECT 'C100', 1, 0, NULL, '55', '05', SUBSTR(KORVA.RETIRA_ESPACOS(I.SERIE), 1, 3),
       SUBSTR(TO_CHAR(I.NUMERO), 1, 9), NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
       NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1
  FROM TABLE(KORVA_MAT.PKG_INUTILIZACAO_NFE.PPL_INUTILIZACAO_NFE(:data_inicial, :data_final)) I
 WHERE )" EFD1_EMPRESAS("I.CODIGO_EMPRESA") R"()
 ORDER BY ORDEM, IND_OPER, ID_NOTA_FISCAL, SER, TO_NUMBER(NUM_DOC))";

// The note's complementary text: incoming of another's issue, outgoing of another's issue or
// sold on coupons.
#define EFD1_C110(notas, emitente)                                                                 \
    "SELECT 'C110' REG, " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " COD_INF,\n"                      \
    "       " EFD1_TEXTO_NOTA " TXT_COMPL, N.ID_NOTA_FISCAL\n"                                     \
    notas                                                                                          \
    "   AND N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND CAT.EFD_REGISTROC110 = 1 AND " emitente "\n"                                          \
    "   AND (" EFD1_SITUACAO ") NOT IN ('02', '03')\n"                                            \
    "   AND TRIM(N.INF_COMPLEMENTARES) IS NOT NULL\n"
const char *const kSqlRegistroC110 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD1_C110(EFD1_ENTRADAS, "N.EMITENTE = 1") R"(UNION ALL
)" EFD1_C110(EFD1_SAIDAS, "(N.EMITENTE = 1 OR NVL(CAT.EFD_REGISTROC114, 0) = 1)") R"())";

// The note as its own referenced document: a return of another's (incoming "DS") or of its
// own (outgoing "DE").
#define EFD1_C113(notas, origem)                                                                   \
    "SELECT 'C113' REG, N.TIPO_DOCUMENTO IND_OPER, N.EMITENTE IND_EMIT, N.ID_ENTIDADE_DEST COD_PART,\n" \
    "       NVL(TRIM(MD.CODIGO), '55') COD_MOD, N.SERIE SER,\n"                                    \
    "       SUBSTR(TO_CHAR(N.NUMERO_DOCUMENTO), 1, 9) NUM_DOC, " EFD1_DATA("N.DATA_EMISSAO") " DT_DOC\n" \
    notas                                                                                          \
    "   AND N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND CAT.EFD_REGISTROC113 = 1 AND N.ORIGEM = '" origem "'\n"
const char *const kSqlRegistroC113 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD1_C113(EFD1_ENTRADAS, "DS") R"(UNION ALL
)" EFD1_C113(EFD1_SAIDAS, "DE") R"())";

// The fiscal coupon a sale on coupons refers to (the line writer trims it).
const char *const kSqlRegistroC114 = R"(SELECT /*PRG# 8819*/ 'C114' REG,
       NVL(P.MODELO_EFD, '2D') COD_MOD,
       SUBSTR(P.NUMERO_SERIE, 1, 20) ECF_FAB,
       SUBSTR(P.CODIGO_PDV, 1, 3) ECF_CX,
       SUBSTR(TO_CHAR(S.COO_CUPOM_FISCAL), 1, 6) NUM_DOC,
       TO_CHAR(S.DATA_CUPOM_FISCAL, 'DDMMYYYY') DT_DOC
  FROM KORVA_MAT.NOTA_SAIDA S
  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = S.CATEGORIA
  JOIN KORVA_FIN.PDV P ON P.SEQUENCIAL_PDV = S.SEQUENCIAL_PDV
 WHERE S.ID_NOTA_FISCAL = :id_nota_fiscal
   AND CAT.EFD_REGISTROC114 = 1 AND CAT.LIVRO_FISCAL = 1)";

// The collection and delivery places of a sale on an order with a delivery place: the note's
// company and the delivery place's city, the addressee's documents.
const char *const kSqlRegistroC115 = R"(SELECT /*PRG# 8819*/ 'C115' REG, 0 IND_CARGA,
       CASE WHEN EMP.TIPO_PESSOA = 'J' THEN )" EFD1_SEM_SEPARADORES("EMP.CGC") R"( END CNPJ_COL,
       )" EFD1_SEM_SEPARADORES("EMP.INSCRICAO_ESTADUAL") R"( IE_COL,
       CASE WHEN EMP.TIPO_PESSOA = 'F' THEN )" EFD1_SEM_SEPARADORES("EMP.CGC") R"( END CPF_COL,
       LPAD(TO_CHAR(CC.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN_COL,
       CASE WHEN N.TIPO_DEST = 'J' THEN KORVA.SO_NUMERO(N.CNPJ_CPF_DEST) END CNPJ_ENTG,
       CASE WHEN NVL(N.TIPO_DEST, ' ') <> 'E' THEN KORVA.SO_NUMERO(N.INSCRICAO_ESTADUAL_DEST) END IE_ENTG,
       CASE WHEN N.TIPO_DEST = 'F' THEN KORVA.SO_NUMERO(N.CNPJ_CPF_DEST) END CPF_ENTG,
       LPAD(TO_CHAR(CE.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN_ENTG
  FROM KORVA_NFE.NOTA_FISCAL N
  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA
  JOIN KORVA_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN KORVA_VEN.LOCAL_ENTREGA_PEDIDO L ON L.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO
  LEFT JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
  LEFT JOIN KORVA_FIN.CEP CEP ON CEP.CEP = EMP.CEP
  LEFT JOIN KORVA_FIN.CIDADE CC ON CC.CODIGO_MUNICIPIO = CEP.CODIGO_MUNICIPIO
  LEFT JOIN KORVA_FIN.CIDADE CE ON CE.CODIGO_MUNICIPIO = L.CODIGO_MUNICIPIO_ENTREGA
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 1
   AND CAT.EFD_REGISTROC115 = 1 AND CAT.LIVRO_FISCAL = 1)";

// The import declarations of an incoming note of an import category, with the PIS and COFINS
// of its items (each cut to two decimals before the sum). The stand-in keeps the declarations
// per note: each covers all its items.
const char *const kSqlRegistroC120 = R"(SELECT /*PRG# 8819*/ 'C120' REG,
       DI.TIPO_DOCUMENTO_IMPORTACAO COD_DOC_IMP,
       DI.NUMERO_DECLARACAO NUM_DOC_IMP,
       SUM(TRUNC(I.VALOR_PIS, 2)) PIS_IMP,
       SUM(TRUNC(I.VALOR_COFINS, 2)) CONFINS_IMP,
       DI.NUMERO_ACDRAW NUM_ACDRAW
  FROM KORVA_NFE.NOTA_FISCAL N
  JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA
  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN KORVA_MAT.DECLARACAO_IMPORTACAO DI ON DI.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 0
   AND CAT.EFD_REGISTROC120 = 1 AND CAT.IMPORTACAO = 1
   AND (I.VALOR_PIS > 0 OR I.VALOR_COFINS > 0)
 GROUP BY DI.NUMERO_ACDRAW, DI.TIPO_DOCUMENTO_IMPORTACAO, DI.NUMERO_DECLARACAO
 ORDER BY DI.NUMERO_DECLARACAO)";

// The ISSQN and the withholdings (11 ISSQN, 5 IRRF, 6 social security) of a sale of a C130
// category, by the sale's total.
#define EFD1_RETIDO(tipo, coluna) "SUM(CASE WHEN R.TIPO_IMPOSTO = " tipo " THEN R." coluna " END)"
const char *const kSqlRegistroC130 = R"(SELECT /*PRG# 8819*/ 'C130' REG,
       S.VALOR_TOTAL VL_SERV_NT,
       )" EFD1_RETIDO("11", "BASE_CALCULO") R"( VL_BC_ISSQN,
       )" EFD1_RETIDO("11", "VALOR") R"( VL_ISSQN,
       )" EFD1_RETIDO("5", "BASE_CALCULO") R"( VL_BC_IRRF,
       )" EFD1_RETIDO("5", "VALOR") R"( VL_IRRF,
       )" EFD1_RETIDO("6", "BASE_CALCULO") R"( VL_BC_PREV,
       )" EFD1_RETIDO("6", "VALOR") R"( VL_PREV
  FROM KORVA_MAT.NOTA_SAIDA S
  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = S.CATEGORIA
  JOIN KORVA_MAT.NOTA_SAIDA_RETENCAO R ON R.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA
 WHERE S.ID_NOTA_FISCAL = :id_nota_fiscal
   AND CAT.EFD_REGISTROC130 = 1 AND CAT.LIVRO_FISCAL = 1
   AND R.TIPO_IMPOSTO IN (5, 6, 11)
 GROUP BY S.VALOR_TOTAL)";

// The carrier of an outgoing note.
const char *const kSqlRegistroC160 = R"(SELECT /*PRG# 8819*/ 'C160' REG,
       S.ID_ENTIDADE_TRANSPORTADORA COD_PART,
       S.PLACA_VEICULO VEIC_ID,
       S.QUANTIDADE_VOLUMES QTD_VOL,
       )" EFD1_VALOR("S.PESO_BRUTO") R"( PESO_BRT,
       )" EFD1_VALOR("S.PESO_LIQUIDO") R"( PESO_LIQ,
       S.UF_VEICULO UF_ID
  FROM KORVA_MAT.NOTA_SAIDA S
  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = S.CATEGORIA
 WHERE S.ID_NOTA_FISCAL = :id_nota_fiscal
   AND CAT.EFD_REGISTROC160 = 1 AND CAT.LIVRO_FISCAL = 1)";

#define EFD1_TIRA_QUEBRAS(x) "REPLACE(REPLACE(REPLACE(" x ", CHR(13), ''), CHR(10), ''), CHR(9), '')"
#define EFD1_C170(notas, itens, codigo, descricao)                                                 \
    "SELECT " codigo " COD_ITEM,\n"                                                                \
    "       TRIM(KORVA.TIRA_ACENTO(" EFD1_TIRA_QUEBRAS(descricao) ")) DESCR_COMPL,\n"             \
    "       TO_CHAR(TRUNC(I.QUANTIDADE, 3), 'FM9999999999999990D00000') QTD,\n"                    \
    "       TRIM(I.UNIDADE_MEDIDA) UNID, " EFD1_VALOR("I.TOTAL_ITEM") " VL_ITEM,\n"               \
    "       " EFD1_VALOR("I.VALOR_DESCONTO") " VL_DESC,\n"                                        \
    "       " EFD1_CST("I.CST_ICMS") " CST_ICMS, " EFD1_CFOP("I.CFOP") " CFOP,\n"                 \
    "       " EFD1_VALOR("I.BASE_CALCULO_ICMS") " VL_BC_ICMS, " EFD1_VALOR("I.ALIQUOTA_ICMS") " ALIQ_ICMS,\n" \
    "       " EFD1_VALOR("I.VALOR_ICMS") " VL_ICMS, " EFD1_VALOR("I.BASE_CALCULO_ICMS_ST") " VL_BC_ICMS_ST,\n" \
    "       " EFD1_VALOR("I.ALIQUOTA_ICMS_ST") " ALIQ_ST, " EFD1_VALOR("I.VALOR_ICMS_ST") " VL_ICMS_ST,\n" \
    "       TRIM(TO_CHAR(TO_NUMBER(I.CST_IPI), '00')) CST_IPI,\n"                                  \
    "       " EFD1_VALOR("I.BASE_CALCULO_IPI") " VL_BC_IPI, " EFD1_VALOR("I.ALIQUOTA_IPI") " ALIQ_IPI,\n" \
    "       " EFD1_VALOR("I.VLR_IPI_ITEM") " VL_IPI,\n"                                           \
    "       TO_CHAR(TO_NUMBER(SUBSTR(I.CST_PIS, 1, 2)), 'FM00') CST_PIS,\n"                        \
    "       TO_CHAR(TO_NUMBER(SUBSTR(I.CST_COFINS, 1, 2)), 'FM00') CST_COFINS,\n"                  \
    "       " EFD1_VALOR("I.VALOR_PIS") " VL_PIS, " EFD1_VALOR("I.VALOR_COFINS") " VL_COFINS,\n"  \
    "       I.ID_ITEM_NOTA\n"                                                                      \
    notas(itens) EFD1_ITENS_C170                                                                   \
    "   AND N.ID_NOTA_FISCAL = :id_nota_fiscal\n"
// The listed note's items in item order, numbered.
const char *const kSqlRegistroC170 = R"(SELECT /*PRG# 8819*/ 'C170' REG,
       ROW_NUMBER() OVER (ORDER BY X.ID_ITEM_NOTA) NUM_ITEM, X.*, '1' IND_MOV, '0' IND_APUR,
       '0' QUANT_BC_PIS, '0' QUANT_BC_CONFINS
  FROM ()" EFD1_C170(EFD1_ENTRADAS_COM, EFD1_ITENS_ENTRADA, EFD1_ITEM_ENTRADA, "NVL(M.NOME, I.DESCRICAO)") R"(UNION ALL
)" EFD1_C170(EFD1_SAIDAS_COM, EFD1_ITENS_SAIDA, EFD1_ITEM_SAIDA, "NVL(P.DESCRICAO, I.DESCRICAO)") R"() X
 ORDER BY X.ID_ITEM_NOTA)";

// An item of an outgoing note of a C172 category: no ISSQN.
const char *const kSqlRegistroC172 = R"(SELECT /*PRG# 8819*/ 'C172' REG, '0' VL_BC_ISSQN,
       '0' ALIQ_ISSQN, '0' VL_ISSQN
  FROM KORVA_NFE.ITEM_NOTA I
  JOIN KORVA_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL
  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA
 WHERE I.ID_ITEM_NOTA = :id_item_nota
   AND N.TIPO_DOCUMENTO = 1
   AND CAT.EFD_REGISTROC172 = 1 AND CAT.LIVRO_FISCAL = 1)";

// The item amount of the operation: freight, insurance, ST, IPI and expenses less the discount.
#define EFD1_OPERACAO                                                                              \
    "ROUND(NVL(I.TOTAL_ITEM, 0) + NVL(I.VALOR_FRETE, 0) + NVL(I.VALOR_SEGURO, 0) + NVL(I.VALOR_ICMS_ST, 0)\n" \
    "                   + NVL(I.VLR_IPI_ITEM, 0) + NVL(I.DESPESAS_ACESSORIAS, 0), 2) - NVL(I.VALOR_DESCONTO, 0)"
#define EFD1_C190(notas, st, base, reducao)                                                        \
    "SELECT " EFD1_CST("I.CST_ICMS") " CST_ICMS, " EFD1_CFOP("I.CFOP") " CFOP,\n"                 \
    "       " EFD1_VALOR("NVL(I.ALIQUOTA_ICMS, 0)") " ALIQ_ICMS,\n"                               \
    "       " EFD1_VALOR_ARREDONDADO("SUM(" EFD1_OPERACAO ")") " VL_OPR,\n"                       \
    "       " EFD1_VALOR("NVL(SUM(" base "), 0)") " VL_BC_ICMS,\n"                                \
    "       " EFD1_VALOR("NVL(SUM(I.VALOR_ICMS), 0)") " VL_ICMS,\n"                               \
    "       " EFD1_VALOR("NVL(SUM(I.BASE_CALCULO_ICMS_ST), 0)") " VL_BC_ICMS_ST,\n"               \
    "       " EFD1_VALOR("NVL(SUM(" st "), 0)") " VL_ICMS_ST,\n"                                  \
    "       " EFD1_VALOR("SUM(" reducao ")") " VL_RED_BC,\n"                                      \
    "       " EFD1_VALOR("NVL(SUM(I.VLR_IPI_ITEM), 0)") " VL_IPI\n"                               \
    notas("  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n")                \
    "   AND N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND CAT.EFD_REGISTROC190 = 1\n" EFD1_REGULAR                                               \
    " GROUP BY I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS\n"
// The note's items by CST, CFOP and rate; incoming ST only of items with an ST base; an
// outgoing complementary note's base loses its reduction.
const char *const kSqlRegistroC190 = R"(SELECT /*PRG# 8819*/ 'C190' REG, X.* FROM (
)" EFD1_C190(EFD1_ENTRADAS_COM, "CASE WHEN NVL(I.BASE_CALCULO_ICMS_ST, 0) <> 0 THEN I.VALOR_ICMS_ST END", "I.BASE_CALCULO_ICMS", EFD1_REDUCAO) R"(UNION ALL
)" EFD1_C190(EFD1_SAIDAS_COM, "I.VALOR_ICMS_ST", EFD1_BASE_SAIDA_C190, EFD1_REDUCAO_SAIDA_C190) R"() X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ_ICMS)";

// A receivable title of the stand-in falls due on its first installment's date.
#define EFD1_VENCIMENTO_RECEBER                                                                    \
    "  LEFT JOIN (SELECT P.SEQUENCIAL_TITULO_RECEBER, MIN(P.DATA_VENCIMENTO) DATA_VENCIMENTO\n"    \
    "               FROM KORVA_FIN.PARCELA_TITULO_RECEBER P\n"                                     \
    "              GROUP BY P.SEQUENCIAL_TITULO_RECEBER) V\n"                                      \
    "    ON V.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
#define EFD1_IND_TIT "DECODE(T.TIPO_TITULO, 'DUP', '00', 'CHQ', '01', '99')"
#define EFD1_DESC_TIT "DECODE(T.TIPO_TITULO, 'DUP', 'Duplicata', 'CHQ', 'Cheque', 'Outros')"

// The note's titles, first by due date: a sale's receivable ones, a purchase's payable ones.
// C141 follows the first (TIPO and CHAVE).
const char *const kSqlRegistroC140 = R"(SELECT /*PRG# 8819*/ * FROM (
SELECT 'C140' REG, N.EMITENTE IND_EMIT, )" EFD1_IND_TIT R"( IND_TIT, )" EFD1_DESC_TIT R"( DESC_TIT,
       T.DOCUMENTO NUM_TIT, 1 QTD_PARC, )" EFD1_VALOR("T.VALOR") R"( VL_TIT,
       'R' TIPO, T.SEQUENCIAL_TITULO_RECEBER CHAVE, V.DATA_VENCIMENTO
  FROM KORVA_FIN.TITULO_RECEBER T
  JOIN KORVA_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA
)" EFD1_VENCIMENTO_RECEBER R"( WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 1
   AND CAT.EFD_REGISTROC140 = 1 AND CAT.LIVRO_FISCAL = 1
UNION ALL
SELECT 'C140' REG, N.EMITENTE IND_EMIT, )" EFD1_IND_TIT R"( IND_TIT, )" EFD1_DESC_TIT R"( DESC_TIT,
       T.DOCUMENTO NUM_TIT, 1 QTD_PARC, )" EFD1_VALOR("T.VALOR") R"( VL_TIT,
       'P' TIPO, T.SEQUENCIAL_TITULO_PAGAR CHAVE, T.DATA_VENCIMENTO
  FROM KORVA_FIN.TITULO_PAGAR T
  JOIN KORVA_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
  JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 0
   AND CAT.EFD_REGISTROC140 = 1 AND CAT.LIVRO_FISCAL = 1)
 ORDER BY DATA_VENCIMENTO, CHAVE)";

// The installment of the title :chave_receber or :chave_pagar (the other is Null): its number
// among its note's titles by due date.
const char *const kSqlRegistroC141 = R"(SELECT /*PRG# 8819*/ 'C141' REG, X.NUM_PARC,
       TO_CHAR(X.DATA_VENCIMENTO, 'DDMMYYYY') DT_VCTO,
       )" EFD1_VALOR("X.VALOR") R"( VL_PARC
  FROM (SELECT T.SEQUENCIAL_TITULO_RECEBER CHAVE, V.DATA_VENCIMENTO, T.VALOR,
               ROW_NUMBER() OVER (ORDER BY V.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER) NUM_PARC
          FROM KORVA_FIN.TITULO_RECEBER T
          JOIN KORVA_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
          JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA
)" EFD1_VENCIMENTO_RECEBER R"(         WHERE T.ID_NOTA_FISCAL = (SELECT R.ID_NOTA_FISCAL FROM KORVA_FIN.TITULO_RECEBER R
                                    WHERE R.SEQUENCIAL_TITULO_RECEBER = :chave_receber)
           AND CAT.EFD_REGISTROC141 = 1 AND CAT.LIVRO_FISCAL = 1) X
 WHERE X.CHAVE = :chave_receber
UNION
SELECT 'C141' REG, X.NUM_PARC,
       TO_CHAR(X.DATA_VENCIMENTO, 'DDMMYYYY') DT_VCTO,
       )" EFD1_VALOR("X.VALOR") R"( VL_PARC
  FROM (SELECT T.SEQUENCIAL_TITULO_PAGAR CHAVE, T.DATA_VENCIMENTO, T.VALOR,
               ROW_NUMBER() OVER (ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR) NUM_PARC
          FROM KORVA_FIN.TITULO_PAGAR T
          JOIN KORVA_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
          JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA
         WHERE T.ID_NOTA_FISCAL = (SELECT P.ID_NOTA_FISCAL FROM KORVA_FIN.TITULO_PAGAR P
                                    WHERE P.SEQUENCIAL_TITULO_PAGAR = :chave_pagar)
           AND CAT.EFD_REGISTROC141 = 1 AND CAT.LIVRO_FISCAL = 1) X
 WHERE X.CHAVE = :chave_pagar)";

const char *const kSqlRegistroC001 =
    "SELECT /*PRG# 8819*/ 'C001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";
// clang-format on

// The note's id, and the period its queries also test.
std::vector<Vinculo> daNota() {
    std::vector<Vinculo> v = Periodo004();
    v.push_back(doPai("id_nota_fiscal", "ID_NOTA_FISCAL", db::DataType::Float));
    return v;
}

bool modelo(Execucao &e, std::initializer_list<const char *> modelos) {
    const std::string m = e.pai()->fieldByName("COD_MOD").asString();
    for (const char *x : modelos)
        if (m == x)
            return true;
    return false;
}

// The situations whose line keeps its identification alone.
const std::vector<std::string> kSemDocumento = {"02", "03", "04", "05"};
// ... and a sale on coupons ("08"), which keeps its participant and date too.
const std::vector<std::string> kSemValores = {"02", "03", "04", "05", "08"};

// A C100 field blank in the situations `sem`.
Campo valor(std::string nome, const std::vector<std::string> &sem, std::string coluna = {}) {
    return Campo{std::move(nome), std::move(coluna), "COD_SIT", sem};
}

// The key of an own NF-e (the query gives no other): a cancelled one (02, 03) gives it from
// January 2011, one of situation 08 from January 2012 (C100's first and seventh exceptions).
Campo chaveNfe() {
    Campo c = valor("CHV_NFE", {"04", "05"});
    c.vazioAntesDe = {{"02", 201101}, {"03", 201101}, {"08", 201201}};
    return c;
}

} // namespace

Bloco BlocoC_004() {
    Registro c110 =
        Registro004("C110", kSqlRegistroC110, {{"REG"}, {"COD_INF"}, {"TXT_COMPL"}}, daNota());
    c110.primeiraLinha = true;
    // Bound from C110's row: none without a complementary text.
    const Vinculo daC110 =
        doIrmao("id_nota_fiscal", "C110", "ID_NOTA_FISCAL", db::DataType::Float, db::Value(0));
    Registro c113 = Registro004("C113", kSqlRegistroC113,
                                {{"REG"},
                                 {"IND_OPER"},
                                 {"IND_EMIT"},
                                 {"COD_PART"},
                                 {"COD_MOD"},
                                 {"SER"},
                                 Vazio("SUB"),
                                 {"NUM_DOC"},
                                 {"DT_DOC"}},
                                {Periodo004()[0], Periodo004()[1], daC110});
    // The one record through the line writer (trimmed).
    Registro c114;
    c114.codigo = "C114";
    c114.sql = kSqlRegistroC114;
    c114.campos = 6;
    c114.vinculos = {daNota().back()};
    Registro c115 = Registro004("C115", kSqlRegistroC115,
                                {{"REG"},
                                 {"IND_CARGA"},
                                 {"CNPJ_COL"},
                                 {"IE_COL"},
                                 {"CPF_COL"},
                                 {"COD_MUN_COL"},
                                 {"CNPJ_ENTG"},
                                 {"IE_ENTG"},
                                 {"CPF_ENTG"},
                                 {"COD_MUN_ENTG"}},
                                {daC110});
    Registro c120 = Registro004("C120", kSqlRegistroC120,
                                {{"REG"},
                                 {"COD_DOC_IMP"},
                                 {"NUM_DOC_IMP"},
                                 {"PIS_IMP"},
                                 {"COFINS_IMP", "CONFINS_IMP"},
                                 {"NUM_ACDRAW"}},
                                {daNota().back()});
    c120.condicao = [](Execucao &e) { return modelo(e, {"01"}); };
    c120.rotulo = "COD_MOD 01";
    Registro c130 = Registro004("C130", kSqlRegistroC130,
                                {{"REG"},
                                 {"VL_SERV_NT"},
                                 {"VL_BC_ISSQN"},
                                 {"VL_ISSQN"},
                                 {"VL_BC_IRRF"},
                                 {"VL_IRRF"},
                                 {"VL_BC_PREV"},
                                 {"VL_PREV"}},
                                {daNota().back()});
    c130.primeiraLinha = true;
    Registro c140 = Registro004(
        "C140", kSqlRegistroC140,
        {{"REG"}, {"IND_EMIT"}, {"IND_TIT"}, {"DESC_TIT"}, {"NUM_TIT"}, {"QTD_PARC"}, {"VL_TIT"}},
        {daNota().back()});
    c140.primeiraLinha = true;
    c140.condicao = [](Execucao &e) { return modelo(e, {"01"}); };
    c140.rotulo = "COD_MOD 01";
    Registro c141 =
        Registro004("C141", kSqlRegistroC141, {{"REG"}, {"NUM_PARC"}, {"DT_VCTO"}, {"VL_PARC"}});
    c141.condicao = c140.condicao;
    // The keys of C140's title: a payable one's under chave_pagar, else a receivable one's (0
    // without a title) under chave_receber.
    c141.antesDeAbrir = [](db::Query &q, Execucao &e) {
        db::Query &c = e.consulta("C140");
        const bool tem = c.active() && !c.eof();
        const bool pagar = tem && c.fieldByName("TIPO").asString() == "P";
        const db::Value chave = tem ? c.fieldByName("CHAVE").value() : db::Value(0);
        for (const auto &[nome, valor] :
             {std::pair{"chave_pagar", pagar ? chave : db::Value()},
              std::pair{"chave_receber", pagar ? db::Value() : chave}}) {
            q.paramByName(nome).setValue(valor);
            q.paramByName(nome).setDataType(db::DataType::Float);
        }
    };
    c141.rotulo = "COD_MOD 01; keys by C140's TIPO and CHAVE";
    Registro c160 = Registro004(
        "C160", kSqlRegistroC160,
        {{"REG"}, {"COD_PART"}, {"VEIC_ID"}, {"QTD_VOL"}, {"PESO_BRT"}, {"PESO_LIQ"}, {"UF_ID"}},
        {daNota().back()});
    c160.primeiraLinha = true;
    c160.condicao = [](Execucao &e) { return modelo(e, {"01", "04"}); };
    c160.rotulo = "COD_MOD 01, 04";

    Registro c172 = Registro004("C172", kSqlRegistroC172,
                                {{"REG"}, {"VL_BC_ISSQN"}, {"ALIQ_ISSQN"}, {"VL_ISSQN"}},
                                {doPai("id_item_nota", "ID_ITEM_NOTA", db::DataType::Float)});
    c172.primeiraLinha = true;
    c172.condicao = [](Execucao &e) {
        // The parent is C170's row; its note's model is C100's.
        return e.consulta("C100").fieldByName("COD_MOD").asString() == "01";
    };
    c172.rotulo = "C100's COD_MOD 01";
    // The PIS and COFINS bases and rates the stand-in's items do not keep are written as the
    // layout's zeros.
    const std::vector<Campo> campos170 = {{"REG"},
                                          {"NUM_ITEM"},
                                          {"COD_ITEM"},
                                          {"DESCR_COMPL"},
                                          {"QTD"},
                                          {"UNID"},
                                          {"VL_ITEM"},
                                          {"VL_DESC"},
                                          {"IND_MOV"},
                                          {"CST_ICMS"},
                                          {"CFOP"},
                                          {"COD_NAT", "CFOP"},
                                          {"VL_BC_ICMS"},
                                          {"ALIQ_ICMS"},
                                          {"VL_ICMS"},
                                          {"VL_BC_ICMS_ST"},
                                          {"ALIQ_ST"},
                                          {"VL_ICMS_ST"},
                                          {"IND_APUR"},
                                          {"CST_IPI"},
                                          Vazio("COD_ENQ"),
                                          {"VL_BC_IPI"},
                                          {"ALIQ_IPI"},
                                          {"VL_IPI"},
                                          {"CST_PIS"},
                                          Vazio("VL_BC_PIS"),
                                          Vazio("ALIQ_PIS"),
                                          {"QUANT_BC_PIS"},
                                          Vazio("ALIQ_PIS_QUANT"),
                                          {"VL_PIS"},
                                          {"CST_COFINS"},
                                          Vazio("VL_BC_COFINS"),
                                          Vazio("ALIQ_COFINS"),
                                          {"QUANT_BC_COFINS", "QUANT_BC_CONFINS"},
                                          Vazio("ALIQ_COFINS_QUANT"),
                                          {"VL_COFINS"},
                                          Vazio("COD_CTA")};
    Registro c170 = Registro004("C170", kSqlRegistroC170, campos170, daNota());
    c170.filhos = {c172};
    c170.condicao = [](Execucao &e) {
        return modelo(e, {"01", "1B", "04"}) ||
               (modelo(e, {"55"}) && e.pai()->fieldByName("IND_EMIT").asString() == "1");
    };
    c170.rotulo = "COD_MOD 01, 1B, 04, or 55 with IND_EMIT 1";
    Registro c190 = Registro004(
        "C190", kSqlRegistroC190,
        Analiticos004(
            {{"VL_BC_ICMS_ST"}, {"VL_ICMS_ST"}, {"VL_RED_BC"}, {"VL_IPI"}, Vazio("COD_OBS")}),
        daNota());

    Registro c100 = Registro004("C100", kSqlRegistroC100,
                                {{"REG"},
                                 {"IND_OPER"},
                                 {"IND_EMIT"},
                                 valor("COD_PART", kSemDocumento),
                                 {"COD_MOD"},
                                 {"COD_SIT"},
                                 {"SER"},
                                 {"NUM_DOC"},
                                 chaveNfe(),
                                 valor("DT_DOC", kSemDocumento),
                                 valor("DT_E_S", kSemValores),
                                 valor("VL_DOC", kSemValores),
                                 valor("IND_PGTO", kSemValores),
                                 valor("VL_DESC", kSemValores),
                                 valor("VL_ABAT_NT", kSemValores),
                                 valor("VL_MERC", kSemValores),
                                 valor("IND_FRT", kSemValores),
                                 valor("VL_FRT", kSemValores),
                                 valor("VL_SEG", kSemValores),
                                 valor("VL_OUT_DA", kSemValores),
                                 valor("VL_BC_ICMS", kSemValores),
                                 valor("VL_ICMS", kSemValores),
                                 valor("VL_BC_ICMS_ST", kSemValores),
                                 valor("VL_ICMS_ST", kSemValores),
                                 valor("VL_IPI", kSemValores),
                                 valor("VL_PIS", kSemValores),
                                 valor("VL_COFINS", kSemValores),
                                 valor("VL_PIS_ST", kSemValores),
                                 valor("VL_COFINS_ST", kSemValores, "VL_CONFINS_ST")},
                                Periodo004());
    // A voided number has no note: its children find none (id 0).
    c100.filhos = {c110, c113, c114, c115, c120, c130, c140, c141, c160, c170, c190};
    c100.arquivamento = Arquivamento::QuandoSecaoRodou;
    // Records these writers never write: their counts go under key 2 as 0.
    for (const char *nunca : {"C111", "C112", "C176", "C179", "C195", "C197"}) {
        Registro r;
        r.codigo = nunca;
        r.condicao = [](Execucao &) { return false; };
        r.rotulo = "never written";
        c100.filhos.push_back(r);
    }

    Bloco c;
    c.abertura.codigo = "C001";
    c.abertura.sql = kSqlRegistroC001;
    // Any family with rows gives the block its movement, not the notes alone: a month of
    // coupons or bills without a note keeps them.
    c.abertura.principais = {"C100", "C300", "C350", "C400", "C500"};
    c.abertura.corpoSoComMovimento = true;
    c.corpo = {c100};
    for (Registro &r : ConsumidoresC_004())
        c.corpo.push_back(std::move(r));
    c.corpo.push_back(FiscaisC400_004());
    c.corpo.push_back(ContasC500_004());
    c.fechamento.codigo = "C990";
    return c;
}

} // namespace efd

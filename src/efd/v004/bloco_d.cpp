// Block D of layout 2.0.3: the listed companies' transport documents of D100 categories with
// their services, routes, freights, parties, carried notes and analytic lines; the family is
// filed only when D100 had a row.
#include "efd/v004/layout.h"

#include "efd/sql/004.h"
#include "efd/sql/004_d190.h"
#include "efd/sql/chave_cte.h"

#include <algorithm>

namespace efd {

namespace {

// clang-format off
#define EFD1_D100(notas, indOper, chv, tp, data, nota, chave, f)                                   \
    "SELECT 'D100' REG, '" indOper "' IND_OPER, N.EMITENTE IND_EMIT, N.ID_ENTIDADE_DEST COD_PART,\n" \
    "       TRIM(MD.CODIGO) COD_MOD, " EFD1_SITUACAO " COD_SIT,\n"                                 \
    "       SUBSTR(KORVA.RETIRA_ESPACOS(N.SERIE), 1, 3) SER,\n"                                    \
    "       SUBSTR(TO_CHAR(N.NUMERO_DOCUMENTO), 1, 9) NUM_DOC,\n"                                  \
    "       " chv " CHV_CTE,\n"                                                                   \
    "       " EFD1_DATA("N.DATA_EMISSAO") " DT_DOC, " EFD1_DATA(data) " DT_A_P,\n"                 \
    "       " tp " TP_CTE,\n"                                                                     \
    "       " EFD1_VALOR("N.VALOR_TOTAL") " VL_DOC, " EFD1_VALOR("NVL(T.VALOR_DESCONTO, 0)") " VL_DESC,\n" \
    "       9 IND_FRT,\n"                                                                         \
    "       " EFD1_VALOR("N.VALOR_TOTAL") " VL_SERV,\n"                                           \
    "       " EFD1_VALOR("NVL(" EFD1_SEM_ITENS("BASE_ICMS", "T.BASE_ICMS", chave, f) ", 0)") " VL_BC_ICMS,\n" \
    "       " EFD1_VALOR("NVL(" EFD1_SEM_ITENS("VALOR_ICMS", "T.VALOR_ICMS", chave, f) ", 0)") " VL_ICMS,\n" \
    "       " EFD1_VALOR("N.VALOR_TOTAL - NVL(" EFD1_SEM_ITENS("BASE_ICMS", "T.BASE_ICMS", chave, f) ", 0)") " VL_NT,\n" \
    "       N.ID_NOTA_FISCAL, 0 ORDEM\n"                                                           \
    notas("  LEFT JOIN (SELECT I.ID_NOTA_FISCAL, SUM(I.VALOR_DESCONTO) VALOR_DESCONTO,\n"         \
          "                    SUM(I.BASE_CALCULO_ICMS) BASE_ICMS, SUM(I.VALOR_ICMS) VALOR_ICMS\n" \
          "               FROM KORVA_NFE.ITEM_NOTA I GROUP BY I.ID_NOTA_FISCAL) T\n"             \
          "    ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                                         \
          "  LEFT JOIN " nota " NT ON NT.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n")                   \
    "   AND CAT.EFD_REGISTROD100 = 1\n"

// The transport documents the companies receive and issue, in document order, then the
// companies' voided CT-e numbers (no note, so no children). Only an exit carries a CT-e key;
// its type is "0" whenever the key is set, a single blank included. A document without items
// takes its ICMS base and tax from its note's functions, as its D190 does.
const char *const kSqlRegistroD100 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD1_D100(EFD1_ENTRADAS_COM, "0", "NULL", "NULL", EFD1_DATA_ENTRADA, "KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "KORVA_MAT.F_") R"(UNION ALL
)" EFD1_D100(EFD1_SAIDAS_COM, "1", EFD1_CHAVE_SAIDA_004, EFD1_TIPO_CTE(EFD1_CHAVE_SAIDA_004), "N.DATA_EMISSAO", "KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "KORVA_FIS.") R"(UNION ALL
SELECT 'D100', '1', 0, NULL, '57', '05', SUBSTR(KORVA.RETIRA_ESPACOS(I.SERIE), 1, 3),
       SUBSTR(TO_CHAR(I.NUMERO), 1, 9), NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
       NULL, NULL, NULL, 1
  FROM TABLE(KORVA_MAT.PKG_INUTILIZACAO_CTE.PPL_INUTILIZACAO_CTE(:data_inicial, :data_final)) I
 WHERE )" EFD1_EMPRESAS("I.CODIGO_EMPRESA") R"()
 ORDER BY ORDEM, IND_OPER, ID_NOTA_FISCAL, SER, TO_NUMBER(NUM_DOC))";

#define EFD1_D190(notas)                                                                           \
    "SELECT " EFD1_CST("I.CST_ICMS") " CST_ICMS, " EFD1_CFOP("I.CFOP") " CFOP,\n"                 \
    "       " EFD1_VALOR("NVL(I.ALIQUOTA_ICMS, 0)") " ALIQ_ICMS,\n"                               \
    "       " EFD1_VALOR("SUM(NVL(I.TOTAL_ITEM, 0))") " VL_OPR,\n"                                \
    "       " EFD1_VALOR("SUM(NVL(I.BASE_CALCULO_ICMS, 0))") " VL_BC_ICMS,\n"                     \
    "       " EFD1_VALOR("SUM(NVL(I.VALOR_ICMS, 0))") " VL_ICMS,\n"                               \
    "       " EFD1_VALOR("SUM(ROUND(NVL(I.TOTAL_ITEM, 0) * NVL(I.REDUCAO_BASE_ICMS, 0) / 100, 2))") " VL_RED_BC\n" \
    notas("  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n")                \
    "   AND N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND CAT.EFD_REGISTROD190 = 1\n" EFD1_REGULAR                                               \
    " GROUP BY I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS\n"
// A document's items by CST, CFOP and rate; a transport document without items by its tax rows.
const char *const kSqlRegistroD190 = R"(SELECT /*PRG# 8819*/ 'D190' REG, X.CST_ICMS, X.CFOP, X.ALIQ_ICMS, X.VL_OPR,
       )" EFD1_D190_BASE R"( VL_BC_ICMS, X.VL_ICMS, X.VL_RED_BC FROM (
)" EFD1_D190(EFD1_ENTRADAS_COM) R"(UNION ALL
)" EFD1_D190(EFD1_SAIDAS_COM) R"(UNION ALL
)" EFD1_D190_SAIDA_SEM_ITENS R"(UNION ALL
)" EFD1_D190_ENTRADA_SEM_ITENS R"() X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ_ICMS)";

// The services of a note of model 07, in item order, or the note itself as one service.
#define EFD1_D110_SEM_ITENS(notas)                                                                 \
    "SELECT 0 ORDEM, 'SERVICO TRANSPORTE' COD_ITEM, " EFD1_VALOR("NVL(N.VALOR_TOTAL, 0)") " VL_SERV\n" \
    notas                                                                                          \
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)\n"
#define EFD1_NOTA_D(categoria, tipo, flag)                                                         \
    "  FROM KORVA_NFE.NOTA_FISCAL N\n"                                                             \
    "  JOIN " categoria "\n"                                                                       \
    " WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND N.TIPO_DOCUMENTO = " tipo " AND NVL(N.SITUACAO, 'N') <> 'C'\n"                         \
    "   AND CAT.EFD_REGISTRO" flag " = 1 AND CAT.LIVRO_FISCAL = 1\n"
#define EFD1_CAT_SAIDA "KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA"
#define EFD1_CAT_ENTRADA "KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA"
const char *const kSqlRegistroD110 = R"(SELECT /*PRG# 8819*/ 'D110' REG,
       ROW_NUMBER() OVER (ORDER BY X.ORDEM) NUM_ITEM, X.COD_ITEM, X.VL_SERV, '0' VL_OUTR
  FROM (SELECT I.ID_ITEM_NOTA ORDEM, )" EFD1_ITEM_SAIDA R"( COD_ITEM,
               )" EFD1_VALOR("NVL(I.TOTAL_ITEM, 0)") R"( VL_SERV
  FROM KORVA_NFE.NOTA_FISCAL N
  JOIN )" EFD1_CAT_SAIDA R"(
)" EFD1_ITENS_SAIDA R"( WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 1 AND NVL(N.SITUACAO, 'N') <> 'C'
   AND CAT.EFD_REGISTROD110 = 1 AND CAT.LIVRO_FISCAL = 1
        UNION ALL
        SELECT I.ID_ITEM_NOTA, )" EFD1_ITEM_ENTRADA R"(,
               )" EFD1_VALOR("NVL(I.TOTAL_ITEM, 0)") R"(
  FROM KORVA_NFE.NOTA_FISCAL N
  JOIN )" EFD1_CAT_ENTRADA R"(
  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 0 AND NVL(N.SITUACAO, 'N') <> 'C'
   AND CAT.EFD_REGISTROD110 = 1 AND CAT.LIVRO_FISCAL = 1
        UNION ALL
)" EFD1_D110_SEM_ITENS(EFD1_NOTA_D(EFD1_CAT_SAIDA, "1", "D110")) R"(        UNION ALL
)" EFD1_D110_SEM_ITENS(EFD1_NOTA_D(EFD1_CAT_ENTRADA, "0", "D110")) R"() X
 ORDER BY NUM_ITEM)";

// The freight records F of an outgoing transport document whose category has `flag`, with the
// cities of collection (CO) and delivery (CD).
#define EFD1_FRETE_COM(flag, juncoes)                                                              \
    "  FROM KORVA_PEC.FRETE_CTRC F\n"                                                              \
    "  JOIN KORVA_NFE.NOTA_FISCAL N ON N.SEQUENCIAL_NOTA = F.SEQUENCIAL_NOTA_SAIDA AND N.TIPO_DOCUMENTO = 1\n" \
    "  JOIN " EFD1_CAT_SAIDA "\n"                                                                  \
    "  LEFT JOIN KORVA_FIN.CIDADE CO ON CO.CODIGO_MUNICIPIO = F.CODIGO_MUNICIPIO_COLETA\n"         \
    "  LEFT JOIN KORVA_FIN.CIDADE CD ON CD.CODIGO_MUNICIPIO = F.CODIGO_MUNICIPIO_ENTREGA\n"        \
    juncoes                                                                                        \
    " WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND NVL(N.SITUACAO, 'N') <> 'C'\n"                                                         \
    "   AND CAT.EFD_REGISTRO" flag " = 1 AND CAT.LIVRO_FISCAL = 1\n"
#define EFD1_FRETE(flag) EFD1_FRETE_COM(flag, "")
// ... whose sender (R) and addressee (D) are registered, with their postal codes' cities.
#define EFD1_FRETE_PARTES(flag, juncoes)                                                           \
    EFD1_FRETE_COM(flag,                                                                           \
                   "  JOIN KORVA_VEN.ENTIDADE R ON R.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE\n"      \
                   "  JOIN KORVA_VEN.ENTIDADE D ON D.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO\n"   \
                   "  LEFT JOIN KORVA_FIN.CEP PR ON PR.CEP = R.CEP\n"                               \
                   "  LEFT JOIN KORVA_FIN.CIDADE CR ON CR.CODIGO_MUNICIPIO = PR.CODIGO_MUNICIPIO\n" \
                   "  LEFT JOIN KORVA_FIN.CEP PD ON PD.CEP = D.CEP\n"                               \
                   "  LEFT JOIN KORVA_FIN.CIDADE CDE ON CDE.CODIGO_MUNICIPIO = PD.CODIGO_MUNICIPIO\n" juncoes)
#define EFD1_IBGE(c) "LPAD(TO_CHAR(" c ".CODIGO_MUNICIPIO_IBGE), 7, '0')"

// The route and vehicle of a note of model 07.
const char *const kSqlRegistroD120 = R"(SELECT /*PRG# 8819*/ 'D120' REG,
       )" EFD1_IBGE("CO") R"( COD_MUN_ORIG, )" EFD1_IBGE("CD") R"( COD_MUN_DEST,
       SUBSTR(TRIM(F.PLACA), 1, 7) VEIC_ID, F.UF_PLACA
)" EFD1_FRETE("D120") R"( ORDER BY F.ID_FRETE_CTRC)";

// The freight of a note of model 08 or 8B: redispatch paid by the sender (1) or not (2).
const char *const kSqlRegistroD130 = R"(SELECT /*PRG# 8819*/ 'D130' REG,
       CASE WHEN F.CODIGO_PAGADOR = 0 THEN 1 ELSE 2 END IND_FRT_RED,
       )" EFD1_IBGE("CO") R"( COD_MUN_ORIG, )" EFD1_IBGE("CD") R"( COD_MUN_DEST,
       SUBSTR(TRIM(F.PLACA), 1, 7) VEIC_ID,
       )" EFD1_VALOR("F.VALOR_FRETE") R"( VL_LIQ_FRT,
       )" EFD1_VALOR("F.VALOR_SEC_CAT") R"( VL_SEC_CAT,
       )" EFD1_VALOR("F.VALOR_DESPESAS") R"( VL_DESP,
       )" EFD1_VALOR("F.VALOR_PEDAGIO") R"( VL_PEDG,
       )" EFD1_VALOR("F.VALOR_OUTROS") R"( VL_OUT,
       )" EFD1_VALOR("F.VALOR_FRETE") R"( VL_FRT,
       F.UF_PLACA UF_ID
)" EFD1_FRETE("D130") R"( ORDER BY F.ID_FRETE_CTRC)";

// The sender and the addressee of a freight: their documents, a company's registration (a
// blank for a person or an exempt one) and the cities of their postal codes.
#define EFD1_DOCUMENTO(e) "KORVA.RETIRA_ESPACOS(" EFD1_SEM_SEPARADORES(e ".CPF_CNPJ") ")"
#define EFD1_INSCRICAO(e)                                                                          \
    "CASE WHEN " e ".TIPO_PESSOA = 'J' AND NVL(TRIM(" e ".RG_INSCRICAO), ' ') <> 'ISENTO'\n"       \
    "            THEN KORVA.RETIRA_ESPACOS(" EFD1_SEM_SEPARADORES(e ".RG_INSCRICAO") ") ELSE ' ' END"
const char *const kSqlRegistroD160 = R"(SELECT /*PRG# 8819*/ 'D160' REG,
       )" EFD1_DOCUMENTO("R") R"( CNPJ_CPF_REM,
       )" EFD1_INSCRICAO("R") R"( IE_REM,
       )" EFD1_IBGE("CR") R"( COD_MUN_ORIG,
       )" EFD1_DOCUMENTO("D") R"( CNPJ_CPF_DEST,
       )" EFD1_INSCRICAO("D") R"( IE_DEST,
       )" EFD1_IBGE("CDE") R"( COD_MUN_DEST
)" EFD1_FRETE_PARTES("D160", "") R"( ORDER BY F.ID_FRETE_CTRC)";

// The notes of goods the freight records carry.
const char *const kSqlRegistroD162 = R"(SELECT /*PRG# 8819*/ 'D162' REG,
       CASE WHEN TRIM(MD.CODIGO) IN ('08', '8B', '09', '10', '11', '26', '27') THEN TRIM(MD.CODIGO)
            ELSE '08' END COD_MOD,
       C.SERIE SER, C.NUMERO_DOCUMENTO NUM_DOC, )" EFD1_DATA("C.DATA_EMISSAO") R"( DT_DOC,
       )" EFD1_VALOR("C.VALOR_TOTAL") R"( VL_DOC, )" EFD1_VALOR("C.TOTAL_PRODUTOS") R"( VL_MERC,
       TRUNC(CS.QUANTIDADE_VOLUMES) QTD_VOL,
       )" EFD1_VALOR("CS.PESO_BRUTO") R"( PESO_BRT, )" EFD1_VALOR("CS.PESO_LIQUIDO") R"( PESO_LIQ
)" EFD1_FRETE_PARTES("D162",
    "  JOIN KORVA_MAT.NOTA_SAIDA CS ON CS.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_CARGA\n"
    "  JOIN KORVA_NFE.NOTA_FISCAL C ON C.ID_NOTA_FISCAL = CS.ID_NOTA_FISCAL\n"
    "  LEFT JOIN KORVA_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = CAT.ID_MODELO_DOCUMENTO_EFD\n") R"( ORDER BY F.ID_FRETE_CTRC)";

// The communication bills received, and those issued unless the taxpayer's profile is "B". A
// bill without items takes its ICMS base and tax from its purchase or outgoing note (`nota` by
// `chave`) through the note functions (`f`), as its analytic line does.
#define EFD1_D500(notas, perfil, nota, chave, f)                                                   \
    "SELECT 'D500' REG, N.TIPO_DOCUMENTO IND_OPER, N.EMITENTE IND_EMIT, N.ID_ENTIDADE_DEST COD_PART,\n" \
    "       CASE WHEN TRIM(MD.CODIGO) IN ('21', '22') THEN TRIM(MD.CODIGO) ELSE '22' END COD_MOD,\n" \
    "       " EFD1_SITUACAO " COD_SIT,\n"                                                          \
    "       SUBSTR(KORVA.RETIRA_ESPACOS(N.SERIE), 1, 3) SER,\n"                                    \
    "       SUBSTR(TO_CHAR(N.NUMERO_DOCUMENTO), 1, 9) NUM_DOC,\n"                                  \
    "       " EFD1_DATA("N.DATA_EMISSAO") " DT_DOC, " EFD1_DATA("N.DATA_SAIDA_ENTRADA") " DT_A_P,\n" \
    "       " EFD1_VALOR("N.VALOR_TOTAL") " VL_DOC, " EFD1_VALOR("T.VALOR_DESCONTO") " VL_DESC,\n" \
    "       " EFD1_VALOR("N.VALOR_TOTAL") " VL_SERV, '0' VL_SERV_NT, '0' VL_TERC, '0' VL_DA,\n"    \
    "       " EFD1_VALOR(EFD1_SEM_ITENS("BASE_ICMS", "T.BASE_ICMS", chave, f)) " VL_BC_ICMS,\n"   \
    "       " EFD1_VALOR(EFD1_SEM_ITENS("VALOR_ICMS", "T.VALOR_ICMS", chave, f)) " VL_ICMS,\n"    \
    EFD1_CONTA_TEXTO_PIS_COFINS                                                                \
    "       CASE WHEN NVL(N.SITUACAO, 'N') <> 'C' THEN 1 END TP_ASSINANTE, N.ID_NOTA_FISCAL\n"     \
    notas(EFD1_TOTAIS "  LEFT JOIN " nota " NT ON NT.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n")        \
    "   AND CAT.EFD_REGISTROD500 = 1" perfil "\n"
const char *const kSqlRegistroD500 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD1_D500(EFD1_ENTRADAS_COM, "", "KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "KORVA_MAT.F_") R"(UNION ALL
)" EFD1_D500(EFD1_SAIDAS_COM, " AND NVL(:perfil, ' ') <> 'B'", "KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "KORVA_FIS.") R"()
 ORDER BY IND_OPER, ID_NOTA_FISCAL)";

// The services of an outgoing bill not cancelled, in item order; the class is the material's.
const char *const kSqlRegistroD510 =
    EFD1_ITENS_CONTA("D510")
    "       " EFD1_VALOR("I.VALOR_ICMS_ST") " VL_ICMS_ST,\n"
    EFD1_ITENS_CONTA_FIM R"(  JOIN )" EFD1_CAT_SAIDA R"(
)" EFD1_ITENS_SAIDA R"( WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 1 AND NVL(N.SITUACAO, 'N') <> 'C'
   AND CAT.EFD_REGISTROD510 = 1 AND CAT.LIVRO_FISCAL = 1
   AND NVL(P.PRINCIPAL, 1) = 1
 ORDER BY I.ID_ITEM_NOTA)";

// A bill's items by CST, CFOP and rate, not of a cancelled bill.
#define EFD1_D590(categoria, tipo)                                                                 \
    "SELECT " EFD1_CST("I.CST_ICMS") " CST_ICMS, " EFD1_CFOP("I.CFOP") " CFOP,\n"                 \
    "       " EFD1_VALOR("TRUNC(I.ALIQUOTA_ICMS, 2)") " ALIQ_ICMS,\n"                             \
    "       " EFD1_VALOR("SUM(ROUND(NVL(I.TOTAL_ITEM, 0), 2))") " VL_OPR,\n"                      \
    "       " EFD1_VALOR("SUM(I.BASE_CALCULO_ICMS)") " VL_BC_ICMS,\n"                             \
    "       " EFD1_VALOR("SUM(I.VALOR_ICMS)") " VL_ICMS,\n"                                       \
    "       " EFD1_VALOR("SUM(NVL(I.BASE_CALCULO_ICMS_ST, 0))") " VL_BC_ICMS_ST,\n"               \
    "       " EFD1_VALOR("SUM(NVL(I.VALOR_ICMS_ST, 0))") " VL_ICMS_ST,\n"                         \
    "       " EFD1_VALOR("SUM(CASE WHEN I.REDUCAO_BASE_ICMS > 0 THEN " EFD1_REDUCAO " ELSE 0 END)") " VL_RED_ICMS\n" \
    "  FROM KORVA_NFE.NOTA_FISCAL N\n"                                                             \
    "  JOIN " categoria "\n"                                                                       \
    "  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                        \
    " WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND N.TIPO_DOCUMENTO = " tipo " AND NVL(N.SITUACAO, 'N') <> 'C'\n"                         \
    "   AND CAT.EFD_REGISTROD590 = 1 AND CAT.LIVRO_FISCAL = 1\n"                                   \
    " GROUP BY I.CST_ICMS, " EFD1_CFOP("I.CFOP") ", TRUNC(I.ALIQUOTA_ICMS, 2)\n"
// A bill without items, not cancelled: one line of its note's tax rows.
#define EFD1_D590_SEM_ITENS(categoria, tipo, nota, tributos, chave, f)                             \
    EFD1_TRIBUTOS_SEM_ITENS(tributos, chave, f)                                                    \
    "       '0' VL_RED_ICMS\n"                                                                    \
    EFD1_CONTA_SEM_ITENS(categoria, nota)                                                          \
    "   AND N.TIPO_DOCUMENTO = " tipo " AND NVL(N.SITUACAO, 'N') <> 'C'\n"                         \
    "   AND CAT.EFD_REGISTROD590 = 1 AND CAT.LIVRO_FISCAL = 1\n"
// A bill's items by CST, CFOP and rate; a bill without items by its tax rows.
const char *const kSqlRegistroD590 = R"(SELECT /*PRG# 8819*/ 'D590' REG, X.* FROM (
)" EFD1_D590(EFD1_CAT_ENTRADA, "0") R"(UNION ALL
)" EFD1_D590(EFD1_CAT_SAIDA, "1") R"(UNION ALL
)" EFD1_D590_SEM_ITENS(EFD1_CAT_ENTRADA, "0", "KORVA_MAT.NOTA_ENTRADA", "KORVA_MAT.TRIBUTACAO_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "KORVA_MAT.F_") R"(UNION ALL
)" EFD1_D590_SEM_ITENS(EFD1_CAT_SAIDA, "1", "KORVA_MAT.NOTA_SAIDA", "KORVA_FIS.TRIBUTACAO_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "KORVA_FIS.") R"() X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ_ICMS)";

const char *const kSqlRegistroD001 =
    "SELECT /*PRG# 8819*/ 'D001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";
// clang-format on

const std::vector<std::string> kSemDocumento = {"02", "03", "04", "05"};

// A child written under the D100 documents of the models `modelos`.
Registro filho(std::string codigo, const char *sql, std::vector<Campo> campos,
               std::vector<std::string> modelos, std::string rotulo) {
    Registro r = Registro004(std::move(codigo), sql, std::move(campos),
                             {doPai("id_nota_fiscal", "ID_NOTA_FISCAL", db::DataType::Float)});
    r.condicao = [modelos = std::move(modelos)](Execucao &e) {
        const std::string m = e.pai()->fieldByName("COD_MOD").asString();
        return std::find(modelos.begin(), modelos.end(), m) != modelos.end();
    };
    r.rotulo = std::move(rotulo);
    return r;
}

Campo valor(std::string nome, std::string coluna = {}) {
    return Campo{std::move(nome), std::move(coluna), "COD_SIT", kSemDocumento};
}

// A field whose single blank (an exit that is not a CT-e, an exempt registration) is written
// empty.
Campo semBranco(const std::string &nome) {
    return Campo{nome, {}, nome, {" "}};
}

} // namespace

Bloco BlocoD_004() {
    Registro d190 =
        Registro004("D190", kSqlRegistroD190, Analiticos004({{"VL_RED_BC"}, Vazio("COD_OBS")}),
                    {daExecucao("data_inicial", db::DataType::Date),
                     daExecucao("data_final", db::DataType::Date),
                     doPai("id_nota_fiscal", "ID_NOTA_FISCAL", db::DataType::Float)});
    d190.condicao = [](Execucao &e) {
        const std::string m = e.pai()->fieldByName("COD_MOD").asString();
        for (const char *x : {"07", "08", "8B", "09", "10", "11", "26", "27", "57"})
            if (m == x)
                return true;
        return false;
    };
    d190.rotulo = "COD_MOD 07, 08, 8B, 09, 10, 11, 26, 27, 57";
    Registro d100 = Registro004("D100", kSqlRegistroD100,
                                {{"REG"},
                                 {"IND_OPER"},
                                 {"IND_EMIT"},
                                 valor("COD_PART"),
                                 {"COD_MOD"},
                                 {"COD_SIT"},
                                 {"SER"},
                                 Vazio("SUB"),
                                 {"NUM_DOC"},
                                 semBranco("CHV_CTE"),
                                 valor("DT_DOC"),
                                 valor("DT_A_P"),
                                 valor("TP_CT-e", "TP_CTE"),
                                 Vazio("CHV_CTE_REF"),
                                 valor("VL_DOC"),
                                 valor("VL_DESC"),
                                 valor("IND_FRT"),
                                 valor("VL_SERV"),
                                 valor("VL_BC_ICMS"),
                                 valor("VL_ICMS"),
                                 valor("VL_NT"),
                                 Vazio("COD_INF"),
                                 Vazio("COD_CTA")},
                                Periodo004());
    Registro d110 = filho("D110", kSqlRegistroD110,
                          {{"REG"}, {"NUM_ITEM"}, {"COD_ITEM"}, {"VL_SERV"}, {"VL_OUT", "VL_OUTR"}},
                          {"07"}, "COD_MOD 07");
    Registro d120 =
        filho("D120", kSqlRegistroD120,
              {{"REG"}, {"COD_MUN_ORIG"}, {"COD_MUN_DEST"}, {"VEIC_ID"}, {"UF_ID", "UF_PLACA"}},
              {"07"}, "COD_MOD 07");
    Registro d130 = filho("D130", kSqlRegistroD130,
                          {{"REG"},
                           Vazio("COD_PART_CONSG"),
                           Vazio("COD_PART_RED"),
                           {"IND_FRT_RED"},
                           {"COD_MUN_ORIG"},
                           {"COD_MUN_DEST"},
                           {"VEIC_ID"},
                           {"VL_LIQ_FRT"},
                           {"VL_SEC_CAT"},
                           {"VL_DESP"},
                           {"VL_PEDG"},
                           {"VL_OUT"},
                           {"VL_FRT"},
                           {"UF_ID"}},
                          {"08", "8B"}, "COD_MOD 08, 8B");
    const std::vector<std::string> carga = {"08", "8B", "09", "10", "11", "26", "27"};
    Registro d160 = filho("D160", kSqlRegistroD160,
                          {{"REG"},
                           Vazio("DESPACHO"),
                           {"CNPJ_CPF_REM"},
                           semBranco("IE_REM"),
                           {"COD_MUN_ORI", "COD_MUN_ORIG"},
                           {"CNPJ_CPF_DEST"},
                           semBranco("IE_DEST"),
                           {"COD_MUN_DEST"}},
                          carga, "COD_MOD 08, 8B, 09, 10, 11, 26, 27");
    Registro d162 = filho("D162", kSqlRegistroD162,
                          {{"REG"},
                           {"COD_MOD"},
                           {"SER"},
                           {"NUM_DOC"},
                           {"DT_DOC"},
                           {"VL_DOC"},
                           {"VL_MERC"},
                           {"QTD_VOL"},
                           {"PESO_BRT"},
                           {"PESO_LIQ"}},
                          carga, "COD_MOD 08, 8B, 09, 10, 11, 26, 27");
    d100.filhos = {d110, d120, d130, d160, d162, d190};
    d100.arquivamento = Arquivamento::QuandoSecaoRodou;

    const std::vector<Vinculo> nota = {
        doPai("id_nota_fiscal", "ID_NOTA_FISCAL", db::DataType::Float)};
    Registro d510 = Registro004("D510", kSqlRegistroD510,
                                {{"REG"},      {"NUM_ITEM"},      {"COD_ITEM"},   {"COD_CLASS"},
                                 {"QTD"},      {"UNID"},          {"VL_ITEM"},    {"VL_DESC"},
                                 {"CST_ICMS"}, {"CFOP"},          {"VL_BC_ICMS"}, {"ALIQ_ICMS"},
                                 {"VL_ICMS"},  {"VL_BC_ICMS_ST"}, {"VL_ICMS_ST"}, {"IND_REC"},
                                 {"COD_PART"}, {"VL_PIS"},        {"VL_COFINS"},  Vazio("COD_CTA")},
                                nota);
    Registro d590 = Registro004("D590", kSqlRegistroD590,
                                Analiticos004({{"VL_BC_ICMS_UF", "VL_BC_ICMS_ST"},
                                               {"VL_ICMS_UF", "VL_ICMS_ST"},
                                               {"VL_RED_BC", "VL_RED_ICMS"},
                                               Vazio("COD_OBS")}),
                                nota);
    std::vector<Vinculo> periodo = Periodo004();
    periodo.push_back(do0000("perfil", "IND_PERFIL", db::DataType::Text));
    const std::vector<std::string> cancelada = {"02", "03"};
    auto conta = [&](std::string nome) { return Campo{std::move(nome), {}, "COD_SIT", cancelada}; };
    Registro d500 = Registro004("D500", kSqlRegistroD500,
                                {{"REG"},
                                 {"IND_OPER"},
                                 {"IND_EMIT"},
                                 conta("COD_PART"),
                                 {"COD_MOD"},
                                 {"COD_SIT"},
                                 {"SER"},
                                 Vazio("SUB"),
                                 {"NUM_DOC"},
                                 {"DT_DOC"},
                                 conta("DT_A_P"),
                                 conta("VL_DOC"),
                                 conta("VL_DESC"),
                                 conta("VL_SERV"),
                                 conta("VL_SERV_NT"),
                                 conta("VL_TERC"),
                                 conta("VL_DA"),
                                 conta("VL_BC_ICMS"),
                                 conta("VL_ICMS"),
                                 conta("COD_INF"),
                                 conta("VL_PIS"),
                                 conta("VL_COFINS"),
                                 Vazio("COD_CTA"),
                                 // Field 24 from January 2010.
                                 APartirDe(201001, Campo{"TP_ASSINANTE"})},
                                periodo);
    d500.filhos = {d510, d590};

    Bloco d;
    d.abertura.codigo = "D001";
    d.abertura.sql = kSqlRegistroD001;
    d.abertura.principais = {"D100", "D500"};
    d.corpo = {d100, d500};
    d.fechamento.codigo = "D990";
    return d;
}

} // namespace efd

#pragma once

#include "efd/sql/comum.h"

// SQL pieces of the first-generation layout 2.0.3 (code "004"), as string-literal macros so
// that each query stays one constant. Its documents are the notes of KORVA_NFE.NOTA_FISCAL
// (alias N) of the companies under key 1, chosen by the record flags of their category (alias
// CAT): the entry category of an incoming note, the order category of an outgoing one.

// clang-format off
#define EFD1_EMPRESAS(coluna) coluna " IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1)"

// An incoming note falls in the period by the later of its entry and issue dates.
#define EFD1_DATA_ENTRADA "GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)"
#define EFD1_NO_PERIODO(data) data " >= :data_inicial AND " data " < :data_final + 1"

#define EFD1_ENTRADAS_COM(juncoes)                                                                 \
    "  FROM KORVA_NFE.NOTA_FISCAL N\n"                                                             \
    "  JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA\n" \
    "  LEFT JOIN KORVA_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = CAT.ID_MODELO_DOCUMENTO_EFD\n" \
    juncoes " WHERE N.TIPO_DOCUMENTO = 0\n"                                                                \
    "   AND " EFD1_EMPRESAS("N.CODIGO_EMPRESA") "\n"                                               \
    "   AND " EFD1_NO_PERIODO(EFD1_DATA_ENTRADA) "\n"                                              \
    "   AND CAT.LIVRO_FISCAL = 1\n"
#define EFD1_SAIDAS_COM(juncoes)                                                                   \
    "  FROM KORVA_NFE.NOTA_FISCAL N\n"                                                             \
    "  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA\n"                       \
    "  LEFT JOIN KORVA_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = CAT.ID_MODELO_DOCUMENTO_EFD\n" \
    juncoes " WHERE N.TIPO_DOCUMENTO = 1\n"                                                                \
    "   AND " EFD1_EMPRESAS("N.CODIGO_EMPRESA") "\n"                                               \
    "   AND " EFD1_NO_PERIODO("N.DATA_EMISSAO") "\n"                                               \
    "   AND CAT.LIVRO_FISCAL = 1\n"
#define EFD1_ENTRADAS EFD1_ENTRADAS_COM("")
#define EFD1_SAIDAS EFD1_SAIDAS_COM("")
// The addressee's city.
#define EFD1_CIDADE_DEST "  LEFT JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = N.CODIGO_MUNICIPIO_DEST\n"

// The category's model when it is one of block C's notes, else "55".
#define EFD1_MODELO "CASE WHEN TRIM(MD.CODIGO) IN ('01', '1B', '04', '55') THEN TRIM(MD.CODIGO) ELSE '55' END"

// The document situation of the notes: cancelled, denied (of own issue), complementary; the
// stand-in keeps a voided number as a note of situation "I".
#define EFD1_SITUACAO_NOTA(saida)                                                                  \
    "CASE WHEN N.SITUACAO = 'C' THEN '02'\n"                                                       \
    "            WHEN N.SITUACAO = 'G' AND N.EMITENTE = 0 THEN '04'\n"                             \
    "            WHEN N.SITUACAO = 'I' THEN '05'\n"                                                \
    "            WHEN N.FINALIDADE_EMISSAO = 2 THEN '06'\n" saida                                  \
    "            ELSE '00' END"
#define EFD1_SITUACAO EFD1_SITUACAO_NOTA("")
// Outgoing notes of a category of sales on coupons are "08".
#define EFD1_SITUACAO_SAIDA EFD1_SITUACAO_NOTA("            WHEN NVL(CAT.EFD_REGISTROC114, 0) = 1 THEN '08'\n")
#define EFD1_REGULAR "   AND (" EFD1_SITUACAO ") NOT IN ('02', '03', '04', '05')\n"

// A note's items are listed (C170) unless it is an electronic note of own issue.
#define EFD1_LISTA_ITENS "   AND ((" EFD1_MODELO ") <> '55' OR N.EMITENTE = 1)\n"

// An amount cut to two decimals ("1234,50"); Null stays Null.
#define EFD1_VALOR(x) "TO_CHAR(TRUNC(" x ", 2), 'FM9999999999999990D00')"
// The same rounded.
#define EFD1_VALOR_ARREDONDADO(x) "TO_CHAR(ROUND(" x ", 2), 'FM9999999999999990D00')"
#define EFD1_DATA(x) "TO_CHAR(" x ", 'DDMMYYYY')"
#define EFD1_SEM_SEPARADORES(x) "REPLACE(REPLACE(REPLACE(" x ", '.', ''), '-', ''), '/', '')"
#define EFD1_CST(x) "TRIM(TO_CHAR(TO_NUMBER(" x "), '000'))"
#define EFD1_CFOP(x) "TRIM(TO_CHAR(TRUNC(" x "), '0000'))"
#define EFD1_NCM(x) "LPAD(KORVA.RETIRA_ESPACOS(TRIM(REPLACE(" x ", '.', ''))), 8, '0')"

// The item codes of 0200, C170 and H010: by the material type, a product "P" by its product
// code, a material "M" + its code; an incoming note of a rancher ("FE") "E" + the item's
// code. I (item), P (its product) and M (its material).
#define EFD1_ITEM_SAIDA                                                                            \
    "CASE WHEN M.TIPO_MATERIAL = 'P' THEN TO_CHAR(I.CODIGO_PRODUTO)\n"                             \
    "            WHEN M.TIPO_MATERIAL IN ('M', 'S') THEN 'M' || TO_CHAR(M.CODIGO_MATERIAL)\n"      \
    "            ELSE NVL(TO_CHAR(P.CODIGO_PRODUTO), TO_CHAR(I.CODIGO_PRODUTO) || '-' || TO_CHAR(I.ID_ITEM_NOTA)) END"
#define EFD1_ITEM_ENTRADA                                                                          \
    "CASE WHEN N.ORIGEM = 'FE' THEN 'E' || TO_CHAR(NVL(I.CODIGO_PRODUTO, I.CODIGO_MATERIAL))\n"    \
    "            WHEN M.CODIGO_MATERIAL IS NOT NULL THEN 'M' || TO_CHAR(M.CODIGO_MATERIAL)\n"      \
    "            ELSE TO_CHAR(I.CODIGO_PRODUTO) END"
#define EFD1_ITENS_SAIDA                                                                           \
    "  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                        \
    "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"                     \
    "  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = NVL(P.CODIGO_MATERIAL, I.CODIGO_MATERIAL)\n"
#define EFD1_ITENS_ENTRADA                                                                         \
    "  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                        \
    "  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL\n"                  \
    "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
// The item lines of a utility bill (C510, D510) up to the ST base, and from the receiver on.
#define EFD1_ITENS_CONTA(reg)                                                                      \
    "SELECT /*PRG# 8819*/ '" reg "' REG,\n"                                                        \
    "       ROW_NUMBER() OVER (ORDER BY I.ID_ITEM_NOTA) NUM_ITEM,\n"                               \
    "       " EFD1_ITEM_SAIDA " COD_ITEM,\n"                                                       \
    "       M.CLASSE_COMUNICACAO COD_CLASS,\n"                                                     \
    "       TO_CHAR(TRUNC(I.QUANTIDADE, 3), 'FM9999999999999990D000') QTD,\n"                      \
    "       TRIM(I.UNIDADE_MEDIDA) UNID,\n"                                                        \
    "       " EFD1_VALOR_ARREDONDADO("I.TOTAL_ITEM") " VL_ITEM,\n"                                 \
    "       " EFD1_VALOR("I.VALOR_DESCONTO") " VL_DESC,\n"                                         \
    "       " EFD1_CST("I.CST_ICMS") " CST_ICMS, " EFD1_CFOP("I.CFOP") " CFOP,\n"                   \
    "       " EFD1_VALOR("I.BASE_CALCULO_ICMS") " VL_BC_ICMS, " EFD1_VALOR("I.ALIQUOTA_ICMS") " ALIQ_ICMS,\n" \
    "       " EFD1_VALOR("I.VALOR_ICMS") " VL_ICMS, " EFD1_VALOR("I.BASE_CALCULO_ICMS_ST") " VL_BC_ICMS_ST,\n"
#define EFD1_ITENS_CONTA_FIM                                                                       \
    "       0 IND_REC, N.ID_ENTIDADE_DEST COD_PART,\n"                                             \
    "       " EFD1_VALOR("I.VALOR_PIS") " VL_PIS, " EFD1_VALOR("I.VALOR_COFINS") " VL_COFINS\n"     \
    "  FROM KORVA_NFE.NOTA_FISCAL N\n"
// The items C170 lists: listed notes of C170 categories in regular situation, quantity above 0.
#define EFD1_ITENS_C170                                                                            \
    "   AND CAT.EFD_REGISTROC100 = 1 AND CAT.EFD_REGISTROC170 = 1\n"                               \
    EFD1_REGULAR EFD1_LISTA_ITENS                                                                  \
    "   AND TRUNC(I.QUANTIDADE, 3) > 0\n"
// The note's complementary text of C110 and 0450: one line, no accents, 247 characters.
#define EFD1_TEXTO_NOTA "TRIM(SUBSTR(KORVA.TIRA_ACENTO(REPLACE(REPLACE(N.INF_COMPLEMENTARES, CHR(13), ''), CHR(10), '')), 1, 247))"

// A bill's code in 0450 (when its category lists texts there and it has one), its PIS and COFINS.
#define EFD1_CONTA_TEXTO_PIS_COFINS                                                                \
    "       CASE WHEN CAT.EFD_REGISTRO0450 = 1 AND " EFD1_TEXTO_NOTA " IS NOT NULL\n"              \
    "            THEN " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " END COD_INF,\n"                     \
    "       " EFD1_VALOR("T.VALOR_PIS") " VL_PIS, " EFD1_VALOR("T.VALOR_COFINS") " VL_COFINS,\n"

// An export invoice with a container of a finished order invoiced by a note of a listed company.
#define EFD1_EXPORTADA(invoice)                                                                    \
    "EXISTS (SELECT 1 FROM KORVA_VEN.CONTAINER CT\n"                                                \
    "                JOIN KORVA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = CT.SEQUENCIAL_PEDIDO\n"     \
    "                JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = CT.SEQUENCIAL_PEDIDO\n"  \
    "               WHERE CT.ID_INVOICE = " invoice " AND PE.SITUACAO = 'F'\n"                       \
    "                 AND " EFD1_EMPRESAS("NS.CODIGO_EMPRESA") ")"
// A note's item totals.
#define EFD1_TOTAIS                                                                                \
    "  LEFT JOIN (SELECT I.ID_NOTA_FISCAL, SUM(I.TOTAL_ITEM) TOTAL_ITENS,\n"                       \
    "                    SUM(I.VALOR_DESCONTO) VALOR_DESCONTO, SUM(I.VALOR_FRETE) VALOR_FRETE,\n"   \
    "                    SUM(I.DESPESAS_ACESSORIAS) DESPESAS, SUM(I.BASE_CALCULO_ICMS) BASE_ICMS,\n" \
    "                    SUM(I.VALOR_ICMS) VALOR_ICMS, SUM(I.BASE_CALCULO_ICMS_ST) BASE_ST,\n"     \
    "                    SUM(I.VALOR_ICMS_ST) VALOR_ST, SUM(I.VALOR_PIS) VALOR_PIS,\n"              \
    "                    SUM(I.VALOR_COFINS) VALOR_COFINS,\n"                                      \
    "                    SUM(CASE WHEN NVL(I.VLR_IPI_ITEM, 0) > 0 THEN I.VLR_IPI_ITEM END) VALOR_IPI\n" \
    "               FROM KORVA_NFE.ITEM_NOTA I GROUP BY I.ID_NOTA_FISCAL) T\n"                     \
    "    ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"

// A note's item total `total` (T of EFD1_TOTAIS), or for a note without items the note
// function `funcao` of its purchase or outgoing note NT (`f` the function's schema and prefix).
#define EFD1_SEM_ITENS(funcao, total, chave, f) "CASE WHEN T.ID_NOTA_FISCAL IS NULL THEN " f funcao "(NT." chave ") ELSE " total " END"

// The analytic line of a bill without items (C590, D590), from its note's ICMS tax rows
// (`tributos`, by `chave` of the purchase or outgoing note NT): the taxation type of the first
// row, the highest operation, the note functions' rate, base and tax (`f`: their schema and
// prefix), up to the ST fields; then the bill N of the category `categoria` and its note NT.
#define EFD1_TRIBUTOS_SEM_ITENS(tributos, chave, f)                                                \
    "SELECT CASE (SELECT T.CODIGO_TIPO_TRIBUTACAO FROM " tributos " T\n"                         \
    "              WHERE T." chave " = NT." chave " AND T.CODIGO_TIPO_IMPOSTO = 1 AND ROWNUM = 1)\n" \
    "            WHEN 1 THEN '000' WHEN 2 THEN '040' WHEN 3 THEN '090' END CST_ICMS,\n"            \
    "       NVL((SELECT " EFD1_CFOP("MAX(T.CODIGO_NATUREZA_OPERACAO)") " FROM " tributos " T\n"    \
    "             WHERE T." chave " = NT." chave " AND T.CODIGO_TIPO_IMPOSTO = 1), ' ') CFOP,\n"    \
    "       " EFD1_VALOR("TRUNC(" f "ALIQUOTA_ICMS(NT." chave "), 2)") " ALIQ_ICMS,\n"             \
    "       " EFD1_VALOR("N.VALOR_TOTAL") " VL_OPR,\n"                                            \
    "       " EFD1_VALOR(f "BASE_ICMS(NT." chave ")") " VL_BC_ICMS,\n"                           \
    "       " EFD1_VALOR(f "VALOR_ICMS(NT." chave ")") " VL_ICMS,\n"                             \
    "       '0' VL_BC_ICMS_ST, '0' VL_ICMS_ST,\n"
#define EFD1_CONTA_SEM_ITENS(categoria, nota)                                                      \
    "  FROM KORVA_NFE.NOTA_FISCAL N\n"                                                             \
    "  JOIN " categoria "\n"                                                                       \
    "  JOIN " nota " NT ON NT.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                                 \
    " WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)\n"

// An item's base reduction: its rounded total times the reduction rate.
#define EFD1_REDUCAO "ROUND(ROUND(NVL(I.TOTAL_ITEM, 0), 2) * NVL(I.REDUCAO_BASE_ICMS, 0) / 100, 2)"
// An outgoing item's: a complementary note's ("A") on its base, a price-listed item's on its
// quantity at the list price (not in a complementary category; a category without the mark is
// none), any other's on its total.
#define EFD1_COMPLEMENTAR "NVL(CAT.NOTA_COMPLEMENTO, 0) = 1 AND N.ORIGEM = 'A'"
#define EFD1_REDUCAO_BASE "ROUND(NVL(I.BASE_CALCULO_ICMS, 0) * NVL(I.REDUCAO_BASE_ICMS, 0) / 100, 2)"
#define EFD1_PAUTA "NVL(I.VALOR_UNITARIO_PAUTA, 0) > 0"
#define EFD1_REDUCAO_PAUTA "ROUND(NVL(I.QUANTIDADE, 0) * I.VALOR_UNITARIO_PAUTA * NVL(I.REDUCAO_BASE_ICMS, 0) / 100, 2)"
#define EFD1_REDUCAO_SAIDA(recuo)                                                                  \
    "CASE WHEN " EFD1_COMPLEMENTAR " THEN " EFD1_REDUCAO_BASE "\n"                               \
    recuo "WHEN " EFD1_PAUTA " AND NVL(CAT.NOTA_COMPLEMENTO, 0) = 0 THEN " EFD1_REDUCAO_PAUTA "\n" \
    recuo "ELSE " EFD1_REDUCAO " END"
// C190's outgoing reduction and base (a complementary note's base less its reduction).
#define EFD1_REDUCAO_SAIDA_C190 EFD1_REDUCAO_SAIDA("                              ")
#define EFD1_BASE_SAIDA_C190 "CASE WHEN " EFD1_COMPLEMENTAR " THEN I.BASE_CALCULO_ICMS - " EFD1_REDUCAO_BASE " ELSE I.BASE_CALCULO_ICMS END"
// An item of a consumer note: a CFOP beginning with 5 and a positive total.
#define EFD1_CFOP5 "SUBSTR(" EFD1_CFOP("I.CFOP") ", 1, 1) = '5' AND I.TOTAL_ITEM > 0"
// Record 1400's documents: the items of the exempt ranchers of MT the listed companies buy
// from (their booking date the entry date unless the issue is later), and the outgoing
// freights collected in MT (NS, F and the collection city CC).
#define EFD1_DATA_ENTRADA_1400 "CASE WHEN N.DATA_EMISSAO > N.DATA_SAIDA_ENTRADA THEN N.DATA_EMISSAO ELSE N.DATA_SAIDA_ENTRADA END"
#define EFD1_PRODUTORES_1400                                                                       \
    "  FROM KORVA_NFE.NOTA_FISCAL N\n"                                                             \
    "  JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA\n" \
    EFD1_ITENS_ENTRADA                                                                             \
    " WHERE N.TIPO_DOCUMENTO = 0\n"                                                                \
    "   AND " EFD1_EMPRESAS("N.CODIGO_EMPRESA") "\n"                                               \
    "   AND " EFD1_NO_PERIODO(EFD1_DATA_ENTRADA_1400) "\n"                                         \
    "   AND CAT.LIVRO_FISCAL = 1 AND CAT.EFD_REGISTRO1400 = 1\n"                                   \
    "   AND N.ORIGEM = 'FE' AND N.INSCRICAO_ESTADUAL_DEST = 'ISENTO' AND N.UF_DEST = 'MT'\n"       \
    "   AND NVL(P.PRINCIPAL, 1) = 1\n" EFD1_REGULAR
#define EFD1_FRETES_1400                                                                           \
    "  FROM KORVA_MAT.NOTA_SAIDA NS\n"                                                             \
    "  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = NS.CATEGORIA\n"                      \
    "  JOIN KORVA_PEC.FRETE_CTRC F ON F.SEQUENCIAL_NOTA_SAIDA_FRETE = NS.SEQUENCIAL_NOTA_SAIDA\n"  \
    "  JOIN KORVA_FIN.CIDADE CC ON CC.ID_CIDADE = F.ID_CIDADE_COLETA\n"                            \
    " WHERE " EFD1_EMPRESAS("NS.CODIGO_EMPRESA") "\n"                                              \
    "   AND " EFD1_NO_PERIODO("NS.DATA_EMISSAO") "\n"                                              \
    "   AND NVL(NS.SITUACAO, 'N') <> 'C' AND CC.UF = 'MT' AND CAT.LIVRO_FISCAL = 1\n"
// A transport note of model 07 without items, written as one service (D110).
#define EFD1_TRANSPORTE_SEM_ITENS(flag)                                                            \
    "   AND CAT.EFD_REGISTROD100 = 1 AND CAT.EFD_REGISTROD110 = 1 AND CAT.EFD_REGISTRO" flag " = 1\n" \
    EFD1_SO_MODELO_07                                                                              \
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)\n" \
    EFD1_REGULAR
#define EFD1_SO_MODELO_07 "   AND TRIM(MD.CODIGO) = '07'\n"
// The items D110 lists of the transport documents of model 07 with items.
#define EFD1_ITENS_D110(flag)                                                                      \
    "   AND CAT.EFD_REGISTROD100 = 1 AND CAT.EFD_REGISTROD110 = 1 AND CAT.EFD_REGISTRO" flag " = 1\n" \
    EFD1_SO_MODELO_07 EFD1_REGULAR
// The units (0190) and items (0200) of record 1400, branches of their unions.
#define EFD1_UNIDADES_1400                                                                         \
    "        UNION\n"                                                                             \
    "        SELECT 'UN'\n" EFD1_FRETES_1400                                                      \
    "   AND CAT.EFD_REGISTRO0200 = 1 AND CAT.EFD_REGISTRO1400 = 1\n"                               \
    "        UNION\n"                                                                             \
    "        SELECT TRIM(I.UNIDADE_MEDIDA)\n" EFD1_PRODUTORES_1400
#define EFD1_SERVICO_TRANSPORTE_0200(fonte)                                                        \
    "SELECT " fonte ", 'SERVICO TRANSPORTE', 'SERVICO TRANSPORTE', NULL, 'UN', '09', NULL, NULL, 0\n"
#define EFD1_ITENS_1400                                                                            \
    "                UNION ALL\n"                                                                 \
    EFD1_SERVICO_TRANSPORTE_0200("11") EFD1_FRETES_1400                                            \
    "   AND CAT.EFD_REGISTRO0200 = 1 AND CAT.EFD_REGISTRO1400 = 1\n"                               \
    "                UNION ALL\n"                                                                 \
    "SELECT 12, " EFD1_ITEM_ENTRADA ", TRIM(NVL(M.NOME, I.DESCRICAO)),\n"                          \
    "       P.CODIGO_PRODUTO, NVL(TRIM(I.UNIDADE_MEDIDA), TRIM(M.UNIDADE_MEDIDA)),\n"             \
    "       NVL(TRIM(M.TIPO_ITEM), CASE WHEN NVL(CAT.NOTA_COMPLEMENTO, 0) = 1 THEN '99' ELSE '01' END),\n" \
    "       " EFD1_NCM("NVL(I.NCM, M.NCM)") ", M.CODIGO_MATERIAL, I.ALIQUOTA_ICMS\n"               \
    EFD1_PRODUTORES_1400 "   AND CAT.EFD_REGISTRO0200 = 1\n"
// E210's branch of the ST credited on the period's returns (CFOPs 1410 to 2662) of the listed
// companies, per tax line, of the state or of no state; nothing when a meat packer's own rural
// note of a category that prints no return is kept out of the books.
#define EFD1_DEVOLUCOES_ST                                                                         \
    "        UNION ALL\n"                                                                         \
    "SELECT NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,\n"                                                      \
    "       ROUND(CASE WHEN EMP.RAMO_ATIVIDADE = 'FRIG' AND NE.ORIGEM = 'F'\n"                    \
    "                   AND CAT.IMPRIME_NOTA_DEVOLUCAO = 0 AND NVL(PP.IMPRIME_IMPOSTO_LIVROS, 1) = 0\n" \
    "                  THEN 0 ELSE T.IMPOSTO_CREDITADO END, 2)\n"                             \
    "  FROM KORVA_MAT.TRIBUTACAO_ENTRADA T\n"                                                     \
    "  JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA\n" \
    "  JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA\n" \
    "  JOIN KORVA_MAT.NATUREZA_OPERACAO NO ON NO.CFOP = TRUNC(NE.CODIGO_NATUREZA_OPERACAO)\n"     \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NE.CODIGO_EMPRESA\n"                    \
    "  LEFT JOIN KORVA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = NE.ID_ENTIDADE\n"                      \
    "  LEFT JOIN KORVA_PEC.PARAMETROS PP ON PP.CODIGO_EMPRESA = NE.CODIGO_EMPRESA\n"              \
    " WHERE " EFD1_EMPRESAS("NE.CODIGO_EMPRESA") "\n"                                             \
    "   AND " EFD1_NO_PERIODO("NE.DATA_LIVRO") "\n"                                               \
    "   AND NVL(NE.SITUACAO, 'N') <> 'C'\n"                                                       \
    "   AND CAT.LIVRO_FISCAL = 1 AND NVL(CAT.ISENTA_VALOR_CONTABIL, 0) <> 1\n"                    \
    "   AND NVL(EN.UF, :uf) = :uf\n"                                                              \
    "   AND TRUNC(NE.CODIGO_NATUREZA_OPERACAO) IN (1410, 1411, 1414, 1415, 1660, 1661, 1662,\n"   \
    "                                              2410, 2411, 2414, 2415, 2660, 2661, 2662)\n"   \
    "   AND T.CODIGO_TIPO_IMPOSTO = 1 AND T.CODIGO_TIPO_TRIBUTACAO = 5\n"                         \
    "   AND (NVL(T.BASE_CALCULO, 1) <> 0 OR NE.VALOR_TOTAL = 0)\n"
// clang-format on

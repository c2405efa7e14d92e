#include "efd/v018/layout.h"

#include "efd/sql/bloco0.h"
#include "efd/sql/bloco_c.h"
#include "efd/sql/comum.h"
#include "efd/v018/participantes.h"

#include "common/rotinas_banco.h"

namespace efd {

namespace {

// The company, its CEP and the CEP's city are inner joins: without one of them there is no row.
// COD_VER is the code's own (the engine binds :cod_ver), but 018 writes 017's for a period
// before 2024.
const char *const kSqlRegistro0000 = R"(SELECT /*PRG# 8819*/ '0000' REG,
       CASE WHEN :cod_ver <> '018' OR API.DATA_INICIAL >= '01/01/2024' THEN :cod_ver ELSE '017' END COD_VER,
       :codigo_finalidade COD_FIN,
       TO_CHAR(API.DATA_INICIAL, 'DDMMYYYY') DT_INI,
       TO_CHAR(API.DATA_FINAL, 'DDMMYYYY') DT_FIN,
       SUBSTR(EMP.RAZAO_SOCIAL, 1, 100) NOME,
       DECODE(EMP.TIPO_PESSOA, 'J', REPLACE(REPLACE(REPLACE(EMP.CGC, '.', ''), '-', ''), '/', ''), ' ') CNPJ,
       DECODE(EMP.TIPO_PESSOA, 'F', REPLACE(REPLACE(REPLACE(EMP.CGC, '.', ''), '-', ''), '/', ''), ' ') CPF,
       EMP.UF,
       NVL(REPLACE(REPLACE(REPLACE(EMP.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', ''), ' ') IE,
       LPAD(TO_CHAR(CID.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN,
       NVL(EMP.INSCRICAO_MUNICIPAL, ' ') IM,
       ' ' SUFRAMA,
       NVL(EMP.PERFIL_EFD, 'B') IND_PERFIL,
       DECODE(NVL(API.ATIVIDADE_PREPONDERANTE, 0), 0, '0', '1') IND_ATIV,
       NVL(API.GERA_BLOCO_1400, 0) GERA_BLOCO_1400,
       NVL(API.GERA_BLOCO_K, 0) GERA_BLOCO_K,
       NVL(API.TIPO_DOC_BLOCO_K, 0) TIPO_DOC_BLOCO_K,
       NVL(API.BLOCO_K_COMPLETO, 0) BLOCO_K_COMPLETO,
       NVL(API.GERA_REGISTRO_C197, 0) GERA_REGISTRO_C197,
       NVL(API.SAIDA_CREDITO_REGISTRO_E110, 0) SAIDA_CREDITO_REGISTRO_E110,
       NVL(API.SAIDA_REGISTRO_E111, 0) SAIDA_REGISTRO_E111,
       NVL(API.DEVOLUCAO_SAIDA_DEBITO_E110, 0) DEVOLUCAO_SAIDA_DEBITO_E110,
       NVL(API.DEVOLUCAO_SAIDA_CREDITO_E110, 0) DEVOLUCAO_SAIDA_CREDITO_E110,
       NVL(API.DEVOLUCAO_SAIDA_E111, 0) DEVOLUCAO_SAIDA_E111,
       DECODE(API.BLOCO_K_COMPLETO, 2, '0', 0, '1', '2') IND_TP_LEIAUTE
  FROM KORVA_FIS.APURACAO_ICMS API
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = API.CODIGO_EMPRESA
  JOIN KORVA_FIN.CEP CEP ON CEP.CEP = EMP.CEP
  JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = CEP.CODIGO_MUNICIPIO
 WHERE API.ID_APURACAO_ICMS = :id_apuracao_icms)";

const char *const kSqlRegistro0001 = R"(SELECT /*PRG# 8819*/ '0001' REG, '0' IND_MOV FROM DUAL)";

// clang-format off
// Only when the assessment's preponderant activity is industrial (0, or none).
const char *const kSqlRegistro0002 = R"(SELECT /*PRG# 8819*/ '0002' REG,
       LPAD(NVL(API.EFD_CLAS_ESTAB_IND, '0'), 2, '0') CLAS_ESTAB_IND
  FROM KORVA_FIS.APURACAO_ICMS API
 WHERE API.ID_APURACAO_ICMS = :id_apuracao_icms
   AND NVL(API.ATIVIDADE_PREPONDERANTE, 0) = 0)";

// Telephone and fax: digits only, ten with leading zeros.
#define EFD_SO_FONE(coluna) "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(" coluna ", '-', ''), '.', ''), '(', ''), ')', ''), ' ', '')"
#define EFD_FONE(coluna)                                                                           \
    "DECODE(" EFD_SO_FONE(coluna) ", NULL, ' ', LPAD(" EFD_SO_FONE(coluna) ", 10, '0'))"

const char *const kSqlRegistro0005 = R"(SELECT /*PRG# 8819*/ '0005' REG,
       SUBSTR(KORVA.RETIRA_ESPACOS(EMP.FANTASIA), 1, 60) FANTASIA,
       LPAD(REPLACE(EMP.CEP, '-', ''), 8, '0') CEP,
       NVL(SUBSTR(KORVA.RETIRA_ESPACOS(EMP.ENDERECO), 1, 60), ' ') END_,
       NVL(EMP.NUMERO, ' ') NUM,
       ' ' COMPL,
       EMP.BAIRRO,
       )" EFD_FONE("EMP.FONE") R"( FONE,
       )" EFD_FONE("EMP.FAX") R"( FAX,
       NVL(EMP.E_MAIL, ' ') EMAIL
  FROM KORVA_FIS.APURACAO_ICMS API
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = API.CODIGO_EMPRESA
 WHERE API.ID_APURACAO_ICMS = :id_apuracao_icms)";

// The block-0 document sources: incoming C100, C400, C500 and D500 by entry date, outgoing
// C100, C400, C500, D100 and D500 by issue date, situations 02 to 05 left out.
// clang-format off
#define EFD_ENTRADAS                                                                               \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    " WHERE N.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D500')\n"                                  \
    "" EFD_FILTRO_DOCUMENTO("DATA_SAIDA_ENTRADA") ""
// clang-format on
// clang-format off
#define EFD_SAIDAS                                                                                 \
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                                       \
    " WHERE N.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')\n"                          \
    "" EFD_FILTRO_DOCUMENTO("DATA_EMISSAO") ""
// clang-format on

// The document items a later record names: C170's lines (and C510's, D510's), the ECF's
// (C425, C470), D110's (model 07) and C197's (an incoming rate differential, an outgoing FUNDERSUL,
// on documents with a book note). The items of D197, 1105 and E113 come from their own steps (keys
// 6, 10).
// clang-format off
#define EFD_LINHA_NOMEADA(modelo)                                                                  \
    "   AND (N.REGISTRO_EFD = 'C400'\n"                                                              \
    "        OR (N.GERAREGISTROITEM = 1\n"                                                           \
    "            AND (N.REGISTRO_EFD <> 'C100' OR (TRUNC(N.QUANTIDADE, 3) > 0" modelo ")))\n"
#define EFD_COM_OBSERVACAO                                                                         \
    "            AND EXISTS (SELECT 1 FROM KORVA_FIS.OBSERVACAO_LIVRO O\n"                           \
    "                         WHERE O.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)"
#define EFD_ENTRADA_NOMEADA                                                                        \
    EFD_LINHA_NOMEADA("")                                                                          \
    "        OR (N.REGISTRO_EFD = 'C100' AND NVL(N.DIFERENCIAL_ALIQUOTA_ICMS, 0) > 0\n"              \
    "            AND NVL(N.COD_AJUSTE_DIFAL, (SELECT CAT.CODIGO_AJUSTE_DIF_ALIQUOTA\n"               \
    "                                           FROM KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT\n"         \
    "                                          WHERE CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA)) IS NOT NULL\n" \
    "            AND EXISTS (SELECT 1 FROM KORVA_FIS.EMPRESA EMP\n"                                  \
    "                         WHERE EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND EMP.GERAR_REGISTRO_C197 = 1)\n" \
    EFD_COM_OBSERVACAO "))\n"
#define EFD_SAIDA_NOMEADA                                                                          \
    EFD_LINHA_NOMEADA(" AND N.MODELO <> '65'")                                                     \
    "        OR (N.REGISTRO_EFD = 'D100' AND N.MODELO = '07')\n"                                    \
    "        OR (N.REGISTRO_EFD = 'C100' AND NVL(N.VALOR_FUNDERSUL, 0) > 0\n"                        \
    "            AND N.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY')\n"                        \
    EFD_COM_OBSERVACAO "))\n"
// clang-format on

#define EFD_UNIDADE_MATERIAL                                                                       \
    "(SELECT M.UNIDADE_MEDIDA FROM KORVA_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = N.CODIGO_MATERIAL)"

// The units of the named document items (the document's, else the material's, and the
// material's own where the document's differs), of the inventory's items and of key 11: 0200
// and 0220 write the units of those items, and a unit they name that 0190 lacks makes the file
// invalid. A unit without its registration is still declared, its code as its description.
// The items are read once for both of their units.
const char *const kSqlRegistro0190 =
    R"(SELECT /*PRG# 8819*/ '0190' REG, X.UNID, NVL(U.DESCRICAO, X.UNID) DESCR
  FROM (WITH ITENS AS (
SELECT N.UNIDADE_MEDIDA UNID_DOC, )" EFD_UNIDADE_MATERIAL R"( UNID_MAT
)" EFD_ENTRADAS EFD_ENTRADA_NOMEADA R"(UNION ALL SELECT N.UNIDADE_MEDIDA, )" EFD_UNIDADE_MATERIAL
    R"(
)" EFD_SAIDAS EFD_SAIDA_NOMEADA R"()
SELECT NVL(I.UNID_DOC, I.UNID_MAT) UNID FROM ITENS I
UNION SELECT I.UNID_MAT FROM ITENS I
UNION SELECT M.UNIDADE_MEDIDA FROM KORVA_MAT.MATERIAL M
 WHERE :enviar_inventario = 'S'
   AND M.CODIGO_MATERIAL IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 6)
UNION SELECT M.UNIDADE_MEDIDA FROM KORVA_VEN.PRODUTO P
  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
 WHERE :enviar_inventario = 'S'
   AND TO_CHAR(P.CODIGO_PRODUTO) IN (SELECT C.CARACTER FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 10)
UNION SELECT C.CARACTER FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 11) X
  LEFT JOIN KORVA_MAT.UNIDADE_MEDIDA U ON U.UNIDADE_MEDIDA = X.UNID
 WHERE TRIM(X.UNID) IS NOT NULL
 ORDER BY 2)";

// A document item as a 0200 source: its item code, material, product and the document's
// description, NCM, unit and rate.
// clang-format off
#define EFD_ITEM_0200(fonte, itens)                                                                \
    "SELECT " fonte " FONTE, N.ID_ITEM_NOTA ORDEM,\n"                                              \
    "       " EFD_COD_ITEM("P.CODIGO_PRODUTO", "N.CODIGO_MATERIAL") " COD_ITEM,\n"                 \
    "       NVL(P.CODIGO_MATERIAL, N.CODIGO_MATERIAL) CODIGO_MATERIAL, P.CODIGO_PRODUTO,\n"        \
    "       N.DESCRICAO DESCRICAO_DOC, N.NCM NCM_DOC, N.UNIDADE_MEDIDA UNIDADE_DOC,\n"             \
    "       N.ALIQUOTA_ICMS ALIQUOTA_DOC\n"                                                        \
    "  FROM (SELECT N.*" itens ") N\n"                                                             \
    "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = N.CODIGO_PRODUTO\n"
// clang-format on

#define EFD_NCM_FONTE(x, tabela, chave)                                                            \
    "(SELECT " x ".NCM FROM " tabela " " x " WHERE " x "." chave " = F." chave ")"

// One line per item code (the first source row counts), by item code: the period's document
// items that a record names, then the materials (key 6) and principal products (key 10) of the
// inventory, block K and the other steps; the NCM is looked up for that row alone. COD_NCM is
// NULL when the item has no NCM, which the step after the line reports (keys 8 and 9), and
// blank for "99999999".
const char *const kSqlRegistro0200 = R"(SELECT /*PRG# 8819*/ '0200' REG,
       S.COD_ITEM,
       SUBSTR(KORVA.TIRA_ACENTO(REPLACE(REPLACE(REPLACE(NVL(NVL(P.DESCRICAO, M.NOME), S.DESCRICAO_DOC),
                                                        CHR(13), ''), CHR(10), ''), CHR(9), '')), 1, 250) DESCR_ITEM,
       KORVA.RETIRA_ESPACOS(P.CODIGO_BARRA) COD_BARRA,
       ' ' COD_ANT_ITEM,
       SUBSTR(KORVA.RETIRA_ESPACOS(NVL(M.UNIDADE_MEDIDA, S.UNIDADE_DOC)), 1, 6) UNID_INV,
       NVL(M.TIPO_ITEM, DECODE(P.CODIGO_PRODUTO, NULL, '07', '04')) TIPO_ITEM,
       DECODE(S.NCM, '99999999', ' ', S.NCM) COD_NCM,
       SUBSTR(M.CODIGO_EX, 1, 3) EX_IPI,
       NVL(M.CODIGO_GENERO, SUBSTR(DECODE(S.NCM, '99999999', NULL, S.NCM), 1, 2)) COD_GEN,
       SUBSTR(M.CODIGO_SERVICO, 1, 4) COD_LST,
       TRUNC(NVL(M.ALIQUOTA_ICMS_INTERNA, S.ALIQUOTA_DOC), 2) ALIQ_ICMS,
       CASE WHEN :data_inicial >= CFG.INICIO_VIGENCIA_CODIGO_CEST
            THEN NVL(DECODE(REPLACE(M.CODIGO_CEST, '.', ''), '9999999', ' ', REPLACE(M.CODIGO_CEST, '.', '')), ' ')
            ELSE ' ' END CEST,
       S.CODIGO_MATERIAL
  FROM (SELECT F.*,
               SUBSTR(REPLACE(REPLACE(NVL(NVL(F.NCM_DOC, )" EFD_NCM_FONTE("X", "KORVA_VEN.PRODUTO",
                                                                          "CODIGO_PRODUTO") R"(),
                                          )" EFD_NCM_FONTE("Y", "KORVA_MAT.MATERIAL",
                                                           "CODIGO_MATERIAL") R"(),
                                      '.', ''), '-', ''), 1, 8) NCM
          FROM (SELECT F.*,
               ROW_NUMBER() OVER (PARTITION BY F.COD_ITEM ORDER BY F.FONTE, F.ORDEM) LINHA
          FROM ()" EFD_ITEM_0200("1", EFD_ENTRADAS EFD_ENTRADA_NOMEADA) R"(UNION ALL
)" EFD_ITEM_0200("2", EFD_SAIDAS EFD_SAIDA_NOMEADA) R"(UNION ALL
SELECT 3, M.CODIGO_MATERIAL, 'M' || TO_CHAR(M.CODIGO_MATERIAL), M.CODIGO_MATERIAL, NULL,
       NULL, NULL, NULL, NULL
  FROM KORVA_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 6)
UNION ALL
SELECT 4, P.CODIGO_PRODUTO, TO_CHAR(P.CODIGO_PRODUTO), P.CODIGO_MATERIAL, P.CODIGO_PRODUTO,
       NULL, NULL, NULL, NULL
  FROM KORVA_VEN.PRODUTO P
 WHERE TO_CHAR(P.CODIGO_PRODUTO) IN (SELECT C.CARACTER FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 10)
   AND NVL(P.PRINCIPAL, 1) = 1) F) F
         WHERE F.LINHA = 1) S
  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = S.CODIGO_PRODUTO
  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = S.CODIGO_MATERIAL
  LEFT JOIN KORVA.CONFIG_KORVA CFG ON 1 = 1
 ORDER BY S.COD_ITEM)";

// The earliest description change of the period (ordered, then limited, so that every run
// picks the same row). DT_INI is when the former description was
// set: an earlier change of the period, else the product's creation, else the period start.
const char *const kSqlRegistro0205 =
    R"(SELECT /*PRG# 8819*/ REG, DESCR_ANT_ITEM, DT_INI, DT_FIM, COD_ANT_ITEM
  FROM (SELECT '0205' REG,
               NVL(TRIM(L.VALOR_ANTERIOR), 'SEM DESCRICAO ANTERIOR') DESCR_ANT_ITEM,
               TO_CHAR(NVL((SELECT MIN(A.DATA_ALTERACAO) FROM KORVA.PARAMETRO_LOG A
                             WHERE A.TABELA = L.TABELA AND A.CAMPO = L.CAMPO AND A.CHAVE = L.CHAVE
                               AND A.VALOR_NOVO = L.VALOR_ANTERIOR
                               AND A.DATA_ALTERACAO >= :DATA_INICIO
                               AND A.DATA_ALTERACAO < L.DATA_ALTERACAO),
                           NVL(P.DATA_CADASTRO, :DATA_INICIO)), 'DDMMYYYY') DT_INI,
               TO_CHAR(L.DATA_ALTERACAO, 'DDMMYYYY') DT_FIM,
               ' ' COD_ANT_ITEM
          FROM KORVA.PARAMETRO_LOG L
          LEFT JOIN KORVA_VEN.PRODUTO P
            ON L.TABELA = 'KORVA_VEN.PRODUTO' AND TO_CHAR(P.CODIGO_PRODUTO) = L.CHAVE
         WHERE ((L.TABELA = 'KORVA_VEN.PRODUTO'
                 AND L.CAMPO IN ('DESCRICAO', 'DESCRICAO_FATURAMENTO', 'DESCRICAO_EXPORTACAO')
                 AND L.CHAVE = :CODIGO_PRODUTO)
             OR (L.TABELA = 'KORVA_MAT.MATERIAL' AND L.CAMPO = 'NOME'
                 AND 'M' || L.CHAVE = :CODIGO_PRODUTO))
           AND L.DATA_ALTERACAO >= :DATA_INICIO
           AND L.DATA_ALTERACAO < :DATA_FINAL + 1
         ORDER BY L.DATA_ALTERACAO, L.ID_PARAMETRO_LOG)
 WHERE ROWNUM = 1)";

// A document item of a material (`material`: the filter of its code) in a unit other than the
// material's own.
#define EFD_UNIDADE_0220_DE(itens, material, colunas)                                              \
    "SELECT N.UNIDADE_MEDIDA UNID_CONV,\n"                                                         \
    "       CASE WHEN NVL(M.PADRAO_CODIGO_BARRA, ' ') <> 'UI'\n"                                   \
    "            THEN KORVA.RETIRA_ESPACOS(P.CODIGO_BARRA) END COD_BARRA" colunas "\n"             \
    "  FROM (SELECT N.*" itens ") N\n"                                                             \
    "  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = N.CODIGO_MATERIAL\n"                  \
    "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = N.CODIGO_PRODUTO\n"                     \
    " WHERE " material "\n"                                                                        \
    "   AND N.UNIDADE_MEDIDA <> M.UNIDADE_MEDIDA\n"
#define EFD_UNIDADE_0220(itens)                                                                    \
    EFD_UNIDADE_0220_DE(itens, "N.CODIGO_MATERIAL = :codigo_material", "")
#define EFD_UNIDADE_0220_DO_MES(itens)                                                             \
    EFD_UNIDADE_0220_DE(itens, "N.CODIGO_MATERIAL IS NOT NULL", ",\n       N.CODIGO_MATERIAL")

// The item's other units on the period's documents; the factor is 1 without a registered
// conversion.
const char *const kSqlRegistro0220 =
    R"(SELECT /*PRG# 8819*/ '0220' REG, U.UNID_CONV, NVL(C.FATOR_CONVERSAO, 1) FAT_CONV,
       MAX(U.COD_BARRA) COD_BARRA
  FROM ()" EFD_UNIDADE_0220(EFD_ENTRADAS EFD_ENTRADA_NOMEADA) R"(UNION ALL
)" EFD_UNIDADE_0220(EFD_SAIDAS EFD_SAIDA_NOMEADA) R"() U
  LEFT JOIN KORVA_MAT.CONVERSAO_UNIDADE C
    ON C.CODIGO_MATERIAL = :codigo_material AND C.UNIDADE_MEDIDA = U.UNID_CONV
 GROUP BY U.UNID_CONV, C.FATOR_CONVERSAO
 ORDER BY 2)";

// 0220 of every material of the period at once, by material (none without one), each as its
// own query gives it.
const char *const kSqlRegistro0220DoMes =
    R"(SELECT /*PRG# 8819*/ '0220' REG, U.UNID_CONV, NVL(C.FATOR_CONVERSAO, 1) FAT_CONV,
       MAX(U.COD_BARRA) COD_BARRA, U.CODIGO_MATERIAL
  FROM ()" EFD_UNIDADE_0220_DO_MES(EFD_ENTRADAS EFD_ENTRADA_NOMEADA) R"(UNION ALL
)" EFD_UNIDADE_0220_DO_MES(EFD_SAIDAS EFD_SAIDA_NOMEADA) R"() U
  LEFT JOIN KORVA_MAT.CONVERSAO_UNIDADE C
    ON C.CODIGO_MATERIAL = U.CODIGO_MATERIAL AND C.UNIDADE_MEDIDA = U.UNID_CONV
 GROUP BY U.CODIGO_MATERIAL, U.UNID_CONV, C.FATOR_CONVERSAO
 ORDER BY U.CODIGO_MATERIAL, 2)";

// The item lines C170 writes, the only record naming a nature.
#define EFD_LINHAS_C170                                                                            \
    "   AND N.REGISTRO_EFD = 'C100' AND N.GERAREGISTROITEM = 1 AND TRUNC(N.QUANTIDADE, 3) > 0\n"

// The CFOPs of C170's item lines.
const char *const kSqlRegistro0400 =
    R"(SELECT /*PRG# 8819*/ '0400' REG, LPAD(TO_CHAR(X.CFOP), 4, '0') COD_NAT, NAT.DESCRICAO DESCR_NAT
  FROM (SELECT N.CFOP
)" EFD_ENTRADAS EFD_LINHAS_C170 R"(        UNION SELECT N.CFOP
)" EFD_SAIDAS EFD_LINHAS_C170 R"(   AND N.MODELO <> '65') X
  LEFT JOIN KORVA_MAT.NATUREZA_OPERACAO NAT ON NAT.CFOP = X.CFOP
 ORDER BY 2)";

// The codes C110 and D100 name, from their own sources: a C100 document's observations (an
// incoming one that references others gets a fixed text without them), a D100 document's note.
const char *const kSqlRegistro0450 = R"(SELECT DISTINCT /*PRG# 8819*/ '0450' REG,
       )" EFD_SEIS_DIGITOS("D.ID_NOTA_FISCAL") R"( COD_INF, D.TXT
  FROM (SELECT N.ID_NOTA_FISCAL,
               NVL()" EFD_TEXTO_247("H.OBSERVACOES") R"(, 'NOTA SUPRIMENTOS REFERENCIADA') TXT
          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
          JOIN KORVA_MAT.NOTA_ENTRADA H ON H.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA
         WHERE N.REGISTRO_EFD = 'C100'
)" EFD_FILTRO_DOCUMENTO("DATA_SAIDA_ENTRADA") R"(           AND (H.OBSERVACOES IS NOT NULL
                OR EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS R
                            WHERE R.SEQUENCIAL_NOTA_ENTRADA = H.SEQUENCIAL_NOTA_ENTRADA))
           AND )" EFD_NOTA_VALIDA("H") R"(
        UNION
        SELECT N.ID_NOTA_FISCAL, )" EFD_TEXTO_247("H.OBSERVACOES") R"(
          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
          JOIN KORVA_MAT.NOTA_SAIDA H ON H.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA
         WHERE N.REGISTRO_EFD = 'C100'
)" EFD_FILTRO_DOCUMENTO("DATA_EMISSAO") R"(           AND H.OBSERVACOES IS NOT NULL
           AND H.MODELO <> '65'
           AND )" EFD_NOTA_VALIDA("H") R"(
        UNION
        SELECT N.ID_NOTA_FISCAL, SUBSTR(TRIM(H.OBSERVACAO), 1, 247)
          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
          JOIN KORVA_MAT.NOTA_ENTRADA H ON H.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA
         WHERE N.REGISTRO_EFD = 'D100'
           AND )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
           AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= :data_inicial
           AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < :data_final + 1
           AND N.COD_SIT NOT IN ('02', '03', '04', '05')
           AND TRIM(H.OBSERVACAO) IS NOT NULL
        UNION
        SELECT N.ID_NOTA_FISCAL, SUBSTR(TRIM(H.OBSERVACAO), 1, 247)
          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
          JOIN KORVA_MAT.NOTA_SAIDA H ON H.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA
         WHERE N.REGISTRO_EFD = 'D100'
)" EFD_FILTRO_DOCUMENTO("DATA_EMISSAO") R"(           AND TRIM(H.OBSERVACAO) IS NOT NULL) D
 ORDER BY 2)";

// The codes C195, D195, C855 and C895 name: the book observations linked to the period's C100,
// D100 and C800 documents (coupons of profiles "B" and "C" are C860's), and for each day's
// coupons of C860 the first observation of each text. The coupons are sought in the period and
// the CNPJ group of their notes, which they are: the company's other years stay unread.
const char *const kSqlRegistro0460 = R"(SELECT DISTINCT /*PRG# 8819*/ '0460' REG, X.COD_OBS, X.TXT
  FROM (SELECT )" EFD_SEIS_DIGITOS("O.ID_OBSERVACAO_LIVRO") R"( COD_OBS,
               )" EFD_TEXTO_247("O.DESCRICAO") R"( TXT
          FROM KORVA_FIS.OBSERVACAO_LIVRO O
          JOIN KORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
         WHERE )" EFD_NOTA_VALIDA("NF") R"(
           AND )" EFD_OBSERVACAO_COM_TEXTO("O") R"(
           AND O.ID_NOTA_FISCAL IN (
SELECT N.ID_NOTA_FISCAL FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
 WHERE N.REGISTRO_EFD IN ('C100', 'D100', 'C800')
)" EFD_FILTRO_DOCUMENTO(
    "DATA_SAIDA_ENTRADA") R"(UNION SELECT N.ID_NOTA_FISCAL FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
 WHERE (N.REGISTRO_EFD IN ('C100', 'D100')
        OR (N.REGISTRO_EFD = 'C800' AND NVL(EMP.PERFIL_EFD, 'B') NOT IN ('B', 'C')))
)" EFD_FILTRO_DOCUMENTO("DATA_EMISSAO") R"(   AND N.MODELO <> '65')
        UNION
        SELECT )" EFD_SEIS_DIGITOS("MIN(O.ID_OBSERVACAO_LIVRO)") R"(, )" EFD_TEXTO_247("O.DESCRICAO") R"(
          FROM KORVA_FIS.OBSERVACAO_LIVRO O
          JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
          JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
         WHERE )" EFD_GRUPO_CNPJ("NS.CODIGO_EMPRESA") R"(
           AND NS.DATA_EMISSAO >= :data_inicial AND NS.DATA_EMISSAO < :data_final + 1
           AND NS.ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
                                      WHERE N.REGISTRO_EFD = 'C800' AND N.COD_SIT NOT IN ('04', '05')
                                        AND )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
                                        AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < :data_final + 1)
           AND NVL(EMP.PERFIL_EFD, 'B') IN ('B', 'C')
           AND )" EFD_NOTA_VALIDA("NS") R"(
           AND )" EFD_OBSERVACAO_COM_TEXTO("O") R"(
         GROUP BY NS.CODIGO_EMPRESA, NS.MODELO, TRUNC(NS.DATA_EMISSAO), O.DESCRICAO) X
 ORDER BY 2)";
// clang-format on

} // namespace

namespace {

// Stops the run when 0000 has no line: the file would name no taxpayer.
void ConfereRegistro0000_316(Execucao &e) {
    ConfereRegistro0000(e, kSqlFaltaRegistro0000, "id_apuracao_icms",
                        "a empresa da apuração não está cadastrada");
}

} // namespace

// The accountant from the assessment, the office from its entity; the e-mail is the one of the
// entity carrying the accountant's CPF, else the office's.
const char *const kSqlRegistro0100 = R"(SELECT /*PRG# 8819*/ '0100' REG,
       SUBSTR(KORVA.RETIRA_ESPACOS(API.NOME_CONTADOR), 1, 100) NOME,
       LPAD(REPLACE(REPLACE(REPLACE(REPLACE(API.CPF_CONTADOR, '-', ''), '.', ''), '/', ''), ' ', ''), 11, '0') CPF,
       SUBSTR(REPLACE(REPLACE(REPLACE(REPLACE(API.CRC_CONTADOR, '-', ''), '.', ''), '/', ''), ' ', ''), 1, 15) CRC,
       DECODE(ESC.TIPO_ENTIDADE, 'J', KORVA.SO_NUMERO(ESC.CPF_CNPJ), ' ') CNPJ,
       SUBSTR(REPLACE(ESC.CEP, '-', ''), 1, 8) CEP,
       SUBSTR(ESC.ENDERECO, 1, 60) END_,
       SUBSTR(ESC.NUMERO, 1, 10) NUM,
       SUBSTR(ESC.COMPLEMENTO, 1, 60) COMPL,
       SUBSTR(ESC.BAIRRO, 1, 60) BAIRRO,
       SUBSTR(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(ESC.FONE, '-', ''), '.', ''), '(', ''), ')', ''), ' ', ''), 1, 11) FONE,
       SUBSTR(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(ESC.FAX, '-', ''), '.', ''), '(', ''), ')', ''), ' ', ''), 1, 11) FAX,
       SUBSTR(NVL(CONT.E_MAIL, ESC.E_MAIL), 1, 100) EMAIL,
       LPAD(TO_CHAR(NVL(CID_ESC.CODIGO_MUNICIPIO_IBGE, CID_EMP.CODIGO_MUNICIPIO_IBGE)), 7, '0') COD_MUN
  FROM KORVA_FIS.APURACAO_ICMS API
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = API.CODIGO_EMPRESA
  LEFT JOIN KORVA_FIN.CIDADE CID_EMP ON CID_EMP.CODIGO_MUNICIPIO = EMP.CODIGO_MUNICIPIO
  LEFT JOIN KORVA_VEN.ENTIDADE ESC ON ESC.ID_ENTIDADE = API.ID_ENTIDADE_ESCRITORIO
  LEFT JOIN KORVA_FIN.CIDADE CID_ESC ON CID_ESC.CODIGO_MUNICIPIO = ESC.CODIGO_MUNICIPIO
  LEFT JOIN KORVA_VEN.ENTIDADE CONT
    ON KORVA.SO_NUMERO(CONT.CPF_CNPJ) = LPAD(TO_CHAR(API.CPF_CONTADOR), 11, '0')
   AND CONT.E_MAIL IS NOT NULL
 WHERE API.ID_APURACAO_ICMS = :id_apuracao_icms)";

const char *const kSqlFaltaRegistro0000 = R"(SELECT /*PRG# 8819*/ EMP.CODIGO_EMPRESA,
       EMP.RAZAO_SOCIAL,
       EMP.CEP,
       CEP.CEP CEP_CADASTRADO,
       CID.CODIGO_MUNICIPIO
  FROM KORVA_FIS.APURACAO_ICMS API
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = API.CODIGO_EMPRESA
  LEFT JOIN KORVA_FIN.CEP CEP ON CEP.CEP = EMP.CEP
  LEFT JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = CEP.CODIGO_MUNICIPIO
 WHERE API.ID_APURACAO_ICMS = :id_apuracao_icms)";

// Keys 8 and 9 for the inconsistency report: an item without NCM that needs one.
void ChavesNcm(db::Query &q, Execucao &) {
    if (!q.fieldByName("COD_NCM").isNull())
        return;
    const std::string tipo = q.fieldByName("TIPO_ITEM").asString();
    for (const char *semNcm : {"07", "08", "09", "10", "99"})
        if (tipo == semNcm)
            return;
    if (q.fieldByName("CODIGO_MATERIAL").isNull())
        common::GravaClausulaIN(9, q.fieldByName("DESCR_ITEM").asString());
    else
        IncluirClausulaIN(8, "I", q.fieldByName("CODIGO_MATERIAL").asFloat());
}

namespace {

[[noreturn]] void ParaSemRegistro0000(db::Query &q, std::string falta) {
    if (!q.isEmpty()) {
        const std::string empresa = "da empresa " + q.fieldByName("CODIGO_EMPRESA").asString() +
                                    " - " + q.fieldByName("RAZAO_SOCIAL").asString();
        const std::string cep = q.fieldByName("CEP").asString();
        if (cep.empty())
            falta = "o CEP " + empresa + " não está informado";
        else if (q.fieldByName("CEP_CADASTRADO").isNull())
            falta = "o CEP " + cep + " " + empresa + " não está cadastrado";
        else
            falta = "a cidade do CEP " + cep + " " + empresa + " não está cadastrada";
    }
    throw Recusa("Não foi possível gerar o registro 0000: " + falta + "!");
}

} // namespace

void ConfereRegistro0000(Execucao &e, const char *falta, const std::string &chave,
                         const std::string &semEmpresa) {
    if (e.contador("0000") > 0)
        return;
    db::Query q;
    q.setSql(falta);
    q.paramByName(chave).setValue(e.valor(chave));
    q.paramByName(chave).setDataType(db::DataType::Float);
    q.open();
    ParaSemRegistro0000(q, semEmpresa);
}

namespace {

std::vector<Vinculo> periodoEmpresa() {
    return {daExecucao("codigo_empresa", db::DataType::Float),
            daExecucao("data_inicial", db::DataType::Date),
            daExecucao("data_final", db::DataType::Date)};
}

Acao acao(std::string nome, std::function<void(Execucao &)> f) {
    return Acao{std::move(nome), std::move(f)};
}

} // namespace

Bloco Bloco0_316() {
    Registro r0000 = DeclaraRegistro("0000", kSqlRegistro0000, 15,
                                     {daExecucao("id_apuracao_icms", db::DataType::Float),
                                      daExecucao("codigo_finalidade", db::DataType::Integer),
                                      daExecucao("cod_ver", db::DataType::Text)});
    // Later blocks read its extra columns.
    r0000.instantaneo = true;
    r0000.deixaAberta = true;

    Registro r0002 = DeclaraRegistro("0002", kSqlRegistro0002, 2,
                                     {daExecucao("id_apuracao_icms", db::DataType::Float)});
    r0002.arquivamento = Arquivamento::QuandoEscrito;
    Registro r0005 = DeclaraRegistro("0005", kSqlRegistro0005, 10,
                                     {daExecucao("id_apuracao_icms", db::DataType::Float)});
    Registro r0015 = DeclaraRegistro("0015", kSqlRegistro0015, 3);

    Registro r0100 = DeclaraRegistro("0100", kSqlRegistro0100, 14,
                                     {daExecucao("id_apuracao_icms", db::DataType::Float)});
    r0100.primeiraLinha = true;

    Registro r0150 = DeclaraRegistro("0150", kSqlRegistro0150, 13);

    Registro r0190 = DeclaraRegistro("0190", kSqlRegistro0190, 3, periodoEmpresa());
    r0190.rotulo = "enviar_inventario from gera_inventario";
    r0190.antesDeAbrir = [](db::Query &q, Execucao &e) {
        const bool inventario =
            e.temValor("gera_inventario") && e.valor("gera_inventario").toInteger() == 1;
        q.paramByName("enviar_inventario").setAsString(inventario ? "S" : "N");
    };

    Registro r0205 =
        DeclaraRegistro("0205", kSqlRegistro0205, 5,
                        {doPai("CODIGO_PRODUTO", "COD_ITEM", db::DataType::Text),
                         daExecucao("DATA_INICIO", db::DataType::DateTime, "data_inicial"),
                         daExecucao("DATA_FINAL", db::DataType::DateTime, "data_final")});
    Registro r0220 =
        DeclaraRegistro("0220", kSqlRegistro0220, 4,
                        {daExecucao("codigo_empresa", db::DataType::Integer),
                         daExecucao("data_inicial", db::DataType::Date),
                         daExecucao("data_final", db::DataType::Date),
                         doPai("codigo_material", "CODIGO_MATERIAL", db::DataType::Float)});
    // Read once for all materials and sought by each 0200 line's material: 0200 goes by item
    // code, and two codes can share a material.
    r0220.sqlIntercalada = kSqlRegistro0220DoMes;
    r0220.vinculosIntercalada = {daExecucao("codigo_empresa", db::DataType::Integer),
                                 daExecucao("data_inicial", db::DataType::Date),
                                 daExecucao("data_final", db::DataType::Date)};
    r0220.chave = "CODIGO_MATERIAL";
    r0220.sqlDaIntercalada = kSqlRegistro0220;
    r0220.instantaneo = true;
    Registro r0200 = DeclaraRegistro("0200", kSqlRegistro0200, 13, periodoEmpresa());
    r0200.filhos = {r0205, r0220};
    r0200.aposFilhos = ChavesNcm;
    r0200.rotulo = "after its children: items without NCM under keys 8, 9";

    Registro r0400 = DeclaraRegistro("0400", kSqlRegistro0400, 3, periodoEmpresa());
    Registro r0450 = DeclaraRegistro("0450", kSqlRegistro0450, 3, periodoEmpresa());
    Registro r0460 = DeclaraRegistro("0460", kSqlRegistro0460, 3, periodoEmpresa());

    // The later blocks' pre-pass steps run at these points (Bloco::noBloco0).
    PontoEncaixe inventario{Encaixe::Inventario, [](Execucao &e) {
                                return e.temValor("gera_inventario") &&
                                       e.valor("gera_inventario").toInteger() == 1;
                            }};
    PontoEncaixe blocoK{Encaixe::BlocoK, [](Execucao &e) {
                            return e.registro0000().fieldByName("GERA_BLOCO_K").asInteger() == 1;
                        }};

    Bloco b;
    b.antes = {inventario, r0000, Acao{"confere 0000", ConfereRegistro0000_316},
               PontoEncaixe{Encaixe::Unidades1400, {}}};
    b.abertura = {"0001", kSqlRegistro0001};
    b.corpo = {r0002,
               r0005,
               acao("inscrições 0015", PassoInscricao0015),
               r0015,
               r0100,
               acao("limpa a tabela 0150", LimpaTabela0150),
               blocoK,
               PontoEncaixe{Encaixe::Registro1601, {}},
               PontoEncaixe{Encaixe::Exportacoes, {}},
               PontoEncaixe{Encaixe::ParticipantesC160, {}},
               acao("participantes 0150", PassoInscricao0150),
               r0150,
               r0190,
               r0200,
               PontoEncaixe{Encaixe::Registros0300, {}},
               r0400,
               r0450,
               r0460,
               PontoEncaixe{Encaixe::Registros0500, {}},
               acao("limpa a chave 3", [](Execucao &) { common::LimpaClausulaIN(3); })};
    b.fechamento = {"0990"};
    return b;
}

} // namespace efd

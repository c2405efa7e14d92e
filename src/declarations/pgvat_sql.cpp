/*
 * Holds the Oracle SQL for the PGVAT registers, joined at compile time from adjacent string
 * literals and shared macros. The incoming, outgoing and fixed-asset fragments end inside a WHERE
 * that callers may extend with AND, so participants, items and documents pass the same period and
 * company tests. Participants take a longer path: kSqlPgvatInscricao0150 gathers them, the
 * temporary table is emptied and filled, and only then can register 0150 read it. One item-code
 * macro serves 0300, 5220 and 5440, which keeps their codes equal. The 9900 and kSqlPgvatInscricao
 * queries depend on rows put in CLAUSULA_IN beforehand.
 */
#include "declarations/pgvat_sql.h"

#include "efd/sql/comum.h"

namespace declaracoes {

// clang-format off
#define PG_SEM_SEPARADORES(x) "REPLACE(REPLACE(REPLACE(" x ", '.', ''), '-', ''), '/', '')"

// The PGVAT quantity: cut to three decimals, then written with two, rounded.
#define PG_QUANTIDADE(x) "TO_CHAR(ROUND(TRUNC(NVL(" x ", 0), 3), 2), 'FM999999999999990D00')"

// The item code: the product's, or "99" and the material code for an item without product
// (where the EFD writes "M").
#define PG_COD_MERC(produto, material)                                                             \
    "CASE WHEN " produto " IS NULL THEN '99' || TO_CHAR(" material ") ELSE TO_CHAR(" produto ") END"

// Must stay a parenthesised string literal, because it is pasted straight after IN. A code added
// here widens the participants, 5200, 5220, 5400 and 5440 together. The outgoing part of 0300
// passes a list of its own, which also has C400, so the new code must be added there too or 5440
// could carry items with no 0300 line.
#define PG_MODELOS "('C100', 'C500', 'D100', 'D500')"

// clang-format off
#define PG_ENTRADAS                                                                                \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    " WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN :data_inicial AND :data_final\n"                   \
    "   AND N.REGISTRO_EFD IN " PG_MODELOS "\n"                                                    \
    "   AND N.COD_SIT <> '02'\n"
// clang-format on

// clang-format off
#define PG_SAIDAS(modelos)                                                                         \
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                                       \
    " WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final\n"                         \
    "   AND N.REGISTRO_EFD IN " modelos "\n"
// clang-format on

// Fixed assets of the CNPJ group not written off in the period (no write-off: after it) with a
// CIAP entry of the company in the period, through the incoming item that brought them.
// clang-format off
#define PG_BENS                                                                                    \
    "  FROM KORVA_FIS.BEM B\n"                                                                     \
    "  JOIN KORVA_FIS.V_NOTA_ENTRADA_ICMS N ON N.ID_ITEM_NOTA = B.ID_ITEM_NOTA\n"                  \
    " WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND NVL(B.DATA_BAIXA, :data_final + 1) NOT BETWEEN :data_inicial AND :data_final\n"        \
    "   AND EXISTS (SELECT 1 FROM KORVA_FIS.CONTA_CORRENTE_CIAP CC\n"                              \
    "                WHERE CC.CODIGO_BEM = B.CODIGO_BEM AND CC.CODIGO_EMPRESA = :codigo_empresa\n" \
    "                  AND TRUNC(CC.DATA_LANCAMENTO) BETWEEN :data_inicial AND :data_final)\n"
// clang-format on

// A company whose postal code or city is not found has no row.
const char *const kSqlPgvatRegistro0000 = R"(SELECT '0000' REG, 'PRODCRED' PRODCRED, '01' COD_VER,
       LPAD(TO_CHAR(:codigo_finalidade), 2, '0') COD_FIN,
       TO_CHAR(A.DATA_INICIAL, 'MMYYYY') PERIODO,
       SUBSTR(E.RAZAO_SOCIAL, 1, 100) NOME_PRODUTOR,
       CASE WHEN E.TIPO_PESSOA = 'J' THEN )" PG_SEM_SEPARADORES("E.CGC") R"( ELSE ' ' END CNPJ,
       NVL()" PG_SEM_SEPARADORES("E.INSCRICAO_ESTADUAL") R"(, ' ') IE
  FROM KORVA_FIS.APURACAO_ICMS A
  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  JOIN KORVA_FIN.CEP P ON P.CEP = E.CEP
  JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms)";

// IND_MOV is fixed at '0' here, unlike in 5001 and 9001, so there is no parameter to bind and the
// single row from DUAL comes back whatever the period holds.
const char *const kSqlPgvatRegistro0001 = "SELECT '0001' REG, '0' IND_MOV FROM DUAL";

// One row per participant, the first source row of each code counting: incoming documents,
// outgoing ones and the fixed assets' incoming documents (whose blanks are empty).
const char *const kSqlPgvatInscricao0150 = R"(SELECT TO_CHAR(E.ID_ENTIDADE) COD_PART, E.ID_ENTIDADE,
       SUBSTR(TRIM(E.NOME), 1, 100) NOME,
       LPAD(TO_CHAR(NVL(E.CODIGO_PAIS, 1058)), 5, '0') COD_PAIS,
       CASE WHEN E.TIPO_PESSOA = 'J' THEN )" PG_SEM_SEPARADORES(
    "E.CPF_CNPJ") R"( ELSE S.VAZIO END CNPJ,
       CASE WHEN E.TIPO_PESSOA = 'F' THEN )" PG_SEM_SEPARADORES("E.CPF_CNPJ") R"( ELSE S.VAZIO END CPF,
       CASE WHEN E.TIPO_PESSOA = 'J' AND UPPER(TRIM(E.RG_INSCRICAO)) <> 'ISENTO'
            THEN )" PG_SEM_SEPARADORES("E.RG_INSCRICAO") R"( ELSE S.VAZIO END IE,
       CASE WHEN E.TIPO_PESSOA = 'E' THEN S.VAZIO
            ELSE LPAD(TO_CHAR(E.CODIGO_MUNICIPIO), 7, '0') END COD_MUN,
       ' ' SUFRAMA, TRIM(E.ENDERECO) END_, SUBSTR(TRIM(E.NUMERO), 1, 10) NUM,
       E.TIPO_PESSOA TIPO, ' ' COMPL, E.UF, S.ORIGEM, TRIM(E.BAIRRO) BAIRRO,
       NVL(S.CODIGO_CLIENTE, (SELECT MIN(CL.CODIGO_CLIENTE) FROM KORVA_FIN.CLIENTE CL
                               WHERE CL.ID_ENTIDADE = E.ID_ENTIDADE)) CODIGO_CLIENTE,
       E.CEP CEP_DEST, E.FONE
  FROM (SELECT F.*, ROW_NUMBER() OVER (PARTITION BY F.ID_ENTIDADE ORDER BY F.FONTE, F.ORDEM) LINHA
          FROM (SELECT 1 FONTE, N.ID_ITEM_NOTA ORDEM, N.ID_ENTIDADE, N.ORIGEM, ' ' VAZIO,
                       NULL CODIGO_CLIENTE
)" PG_ENTRADAS R"(                UNION ALL
                SELECT 2, N.ID_ITEM_NOTA, N.ID_ENTIDADE, N.ORIGEM, ' ', N.CODIGO_CLIENTE
)" PG_SAIDAS(PG_MODELOS) R"(                   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
                UNION ALL
                SELECT 3, N.ID_ITEM_NOTA, N.ID_ENTIDADE, N.ORIGEM, NULL, NULL
)" PG_BENS R"(               ) F) S
  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = S.ID_ENTIDADE
 WHERE S.LINHA = 1
 ORDER BY E.ID_ENTIDADE)";

// Has no WHERE, so it empties the whole table. It must run before the first insert of a run: the
// 0150 query reads every row it finds, and participants left from another period would be reported
// again. Being a DELETE, it belongs to the same transaction as the inserts that follow, so a
// rollback before the commit brings the former rows back.
const char *const kSqlPgvatDeleteTable0150 = "DELETE FROM KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0150";

// One participant's row; the writer commits the table once it is filled.
const char *const kSqlPgvatIncluirInscricao0150 =
    "INSERT INTO KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0150 "
    "(INSCRICAO_ESTADUAL_DEST, ID_ENTIDADE_DEST, TIPO_DEST, NOME_DEST, CODIGO_PAIS_DEST, "
    "CNPJ_DEST, CPF_DEST, CODIGO_MUNICIPIO_DEST, SUFRAMA_DEST, LOGRADOURO_DEST, NUMERO_DEST, "
    "BAIRRO_DEST, CODIGO_CLIENTE, UF_DEST, CEP, FONE) VALUES (:INSCRICAO_ESTADUAL_DEST, "
    ":ID_ENTIDADE_DEST, :TIPO_DEST, :NOME_DEST, :CODIGO_PAIS_DEST, :CNPJ_DEST, :CPF_DEST, "
    ":CODIGO_MUNICIPIO_DEST, :SUFRAMA_DEST, :LOGRADOURO_DEST, :NUMERO_DEST, :BAIRRO_DEST, "
    ":CODIGO_CLIENTE, :UF_DEST, :CEP, :FONE)";

// A participant abroad keeps only its code, name, country and complement.
#define PG_SE_NAO_EX(x) "CASE WHEN T.UF_DEST = 'EX' THEN ' ' ELSE " x " END"
// Reads what was inserted in the temporary table, not the registration itself, so a change made to
// a participant's data before the insert shows up here. DISTINCT merges only rows equal in every
// column; two rows with one code and different addresses both come out. The CNPJ column also
// carries the CPF: type 'J' gives CNPJ_DEST and any other type CPF_DEST. Fields withheld for UF
// 'EX' become one space, not null, and a null UF counts as not abroad. ORDER BY 2 means COD_PART
// by position, so moving the columns changes the sort.
const char *const kSqlPgvatRegistro0150 =
    R"(SELECT DISTINCT '0150' REG, T.ID_ENTIDADE_DEST COD_PART, T.NOME_DEST NOME,
       T.CODIGO_PAIS_DEST COD_PAIS,
       )" PG_SE_NAO_EX("CASE WHEN T.TIPO_DEST = 'J' THEN T.CNPJ_DEST ELSE T.CPF_DEST END") R"( CNPJ,
       )" PG_SE_NAO_EX("T.INSCRICAO_ESTADUAL_DEST") R"( IE,
       )" PG_SE_NAO_EX("T.UF_DEST") R"( UF, )" PG_SE_NAO_EX("T.CEP") R"( CEP,
       )" PG_SE_NAO_EX("T.LOGRADOURO_DEST") R"( END_, )" PG_SE_NAO_EX("T.NUMERO_DEST") R"( NUM,
       ' ' COMPL, )" PG_SE_NAO_EX("T.BAIRRO_DEST") R"( BAIRRO,
       )" PG_SE_NAO_EX("T.CODIGO_MUNICIPIO_DEST") R"( COD_MUN, )" PG_SE_NAO_EX("T.FONE") R"( FONE
  FROM KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0150 T
 ORDER BY 2)";

// An item as a 0300 source: its code, material, CFOP and the document's description, NCM and unit.
// clang-format off
#define PG_ITEM_0300(fonte, produto)                                                               \
    "SELECT " fonte " FONTE, N.ID_ITEM_NOTA ORDEM,\n"                                              \
    "       " PG_COD_MERC(produto, "N.CODIGO_MATERIAL") " COD_MERC,\n"                             \
    "       N.CODIGO_MATERIAL, TRUNC(N.CFOP) CFOP, N.DESCRICAO DESCRICAO_DOC,\n"                   \
    "       N.NCM NCM_DOC, N.UNIDADE_MEDIDA UNIDADE_DOC\n"
// clang-format on

#define PG_SERVICOS "(1306, 1356, 2306, 2356, 3356)"

// One line per item code, by code. The item's material gives its principal product, EFD item
// type and fiscal classifications; the largest of the documents' NCMs comes first.
const char *const kSqlPgvatRegistro0300 = R"(SELECT '0300' REG, S.COD_MERC,
       CASE WHEN S.CFOP IN )" PG_SERVICOS R"( THEN NULL
            WHEN S.NCM IS NULL AND NVL(T.CODIGO_EFD, DECODE(P.CODIGO_PRODUTO, NULL, '07', '04'))
                 NOT IN ('07', '08', '09', '10', '99')
            THEN SUBSTR(REPLACE(REPLACE('I' || NVL(TO_CHAR(S.CODIGO_MATERIAL),
                                                   KORVA.TIRA_ACENTO(S.DESCRICAO_DOC)),
                                        '.', ''), ' ', ''), 1, 8)
            ELSE SUBSTR(LPAD(KORVA.SO_NUMERO(S.NCM), 8, '0'), 1, 8) END COD_NCM,
       CASE WHEN S.CFOP IN (1356, 2356, 3356) THEN 'SERVIÇO DE TRANSPORTE'
            WHEN S.CFOP IN (1306, 2306) THEN 'SERVIÇO DE COMUNICAÇÃO'
            ELSE SUBSTR(TRIM(KORVA.TIRA_ACENTO(REPLACE(REPLACE(REPLACE(
                     NVL(NVL(P.DESCRICAO, M.NOME), S.DESCRICAO_DOC), CHR(13), ''), CHR(10), ''),
                     CHR(9), ''))), 1, 250) END DESCRICAO,
       CASE WHEN S.CFOP IN )" PG_SERVICOS R"( THEN NULL
            ELSE SUBSTR(REPLACE(NVL(NVL(P.CODIGO_UNIDADE_MEDIDA, M.UNIDADE_MEDIDA), S.UNIDADE_DOC),
                                ' ', ''), 1, 6) END UNIDADE
  FROM (SELECT F.*,
               NVL(MAX(F.NCM_DOC) OVER (PARTITION BY F.COD_MERC),
                   (SELECT NVL(CP.CODIGO_NCM, CM.CODIGO_NCM)
                      FROM KORVA_MAT.MATERIAL MX
                      LEFT JOIN KORVA_VEN.PRODUTO PX ON PX.CODIGO_PRODUTO =
                           (SELECT MIN(PP.CODIGO_PRODUTO) FROM KORVA_VEN.PRODUTO PP
                             WHERE PP.CODIGO_MATERIAL = MX.CODIGO_MATERIAL
                               AND NVL(PP.PRINCIPAL, 0) = 1)
                      LEFT JOIN KORVA_FIS.CLASSIFICACAO_FISCAL CP
                        ON CP.ID_CLASSIFICACAO_FISCAL = PX.ID_CLASSIFICACAO_FISCAL
                      LEFT JOIN KORVA_FIS.CLASSIFICACAO_FISCAL CM
                        ON CM.ID_CLASSIFICACAO_FISCAL = MX.ID_CLASSIFICACAO_FISCAL
                     WHERE MX.CODIGO_MATERIAL = F.CODIGO_MATERIAL)) NCM,
               ROW_NUMBER() OVER (PARTITION BY F.COD_MERC ORDER BY F.FONTE, F.ORDEM) LINHA
          FROM ()" PG_ITEM_0300("1", "N.CODIGO_PRODUTO_ITEM") PG_ENTRADAS
    R"(                UNION ALL
                )" PG_ITEM_0300("2", "N.CODIGO_PRODUTO_ITEM") PG_SAIDAS(
        "('C100', 'C400', 'C500', 'D100', 'D500')") R"(                   AND N.COD_SIT <> '02'
                UNION ALL
                )" PG_ITEM_0300("3", "N.CODIGO_PRODUTO_ITEM") PG_BENS R"(               ) F) S
  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = S.CODIGO_MATERIAL
  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO =
       (SELECT MIN(PP.CODIGO_PRODUTO) FROM KORVA_VEN.PRODUTO PP
         WHERE PP.CODIGO_MATERIAL = S.CODIGO_MATERIAL AND NVL(PP.PRINCIPAL, 0) = 1)
  LEFT JOIN KORVA_FIS.TIPO_ITEM_EFD T ON T.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD
 WHERE S.LINHA = 1
 ORDER BY S.COD_MERC)";

// A :tem_movimento of 1 gives '0', and any other value gives '1', null included, since a
// comparison with null is not true. DefineEmpresaPeriodo does not bind this parameter, so it has
// to be set separately.
const char *const kSqlPgvatRegistro5001 =
    "SELECT '5001' REG, CASE WHEN :tem_movimento = 1 THEN '0' ELSE '1' END IND_MOV FROM DUAL";

// Cancelled: 02 to 05; without values: those and 08.
#define PG_CANCELADA "N.COD_SIT IN ('02', '03', '04', '05')"
// Must contain every code of PG_CANCELADA. A code added only there would blank the issue date and
// participant but still print the amounts. Status '08' is the one difference: such a document
// keeps its issue date and participant while its second date and its values become a space. A null
// status matches neither list, so everything is shown.
#define PG_SEM_VALORES "N.COD_SIT IN ('02', '03', '04', '05', '08')"
// The expression passed in must yield text, because Oracle wants both branches of the CASE to be
// of one type and the other branch is a space. It may hold an aggregate such as SUM, since the
// tested COD_SIT is among the GROUP BY columns.
#define PG_SE_COM_VALORES(x) "CASE WHEN " PG_SEM_VALORES " THEN ' ' ELSE " x " END"

// The document registers, one row per document (its items summed).
// clang-format off
#define PG_DOCUMENTO(reg, ind_ext, data, chaves)                                                   \
    "SELECT '" reg "' REG," ind_ext "\n"                                                           \
    "       CASE WHEN " PG_CANCELADA " THEN ' ' ELSE TO_CHAR(N.DATA_EMISSAO, 'DDMMYYYY') END DT_EMISSAO,\n"\
    "       LPAD(TO_CHAR(N.CODIGO_CHAVE), 2, '0') TIP_DOC,\n"                                      \
    "       LPAD(SUBSTR(REPLACE(N.SERIE, ' ', ''), 1, 3), 3, ' ') SER,\n"                          \
    "       SUBSTR(TO_CHAR(N.DOCUMENTO), 1, 9) NUM_DOC,\n"                                         \
    "       CASE WHEN " PG_CANCELADA " THEN ' ' ELSE TO_CHAR(N.ID_ENTIDADE) END COD_REMETENTE,\n"  \
    "       " PG_SE_COM_VALORES("CASE WHEN N.TIPO_DOCUMENTO = 1 THEN TO_CHAR(N.DATA_EMISSAO, 'DDMMYYYY') ELSE TO_CHAR(GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO), 'DDMMYYYY') END") " " data ",\n"\
    "       " PG_SE_COM_VALORES(EFD_VALOR("N.VALOR_TOTAL")) " VL_DOC,\n"                           \
    "       " PG_SE_COM_VALORES(EFD_VALOR("SUM(N.BASE_CALCULO_ICMS)")) " VL_BC_ICMS,\n"            \
    "       " PG_SE_COM_VALORES(EFD_VALOR("SUM(N.VALOR_ICMS)")) " VL_ICMS,\n"                      \
    "       CASE WHEN N.CODIGO_CHAVE IN " chaves "\n"                                              \
    "             AND (:data_inicial >= TO_DATE('01/04/2012', 'DD/MM/YYYY') OR N.EMITENTE = 0)\n"  \
    "            THEN N.CHAVE_ACESSO END CHAVE_ACESSO,\n"                                          \
    "       N.ID_NOTA_FISCAL\n"
// clang-format on

#define PG_DOCUMENTO_GRUPO                                                                           \
    " GROUP BY N.ID_NOTA_FISCAL, N.COD_SIT, N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA, N.CODIGO_CHAVE,\n" \
    "          N.SERIE, N.DOCUMENTO, N.ID_ENTIDADE, N.TIPO_DOCUMENTO, N.VALOR_TOTAL, N.EMITENTE,\n"  \
    "          N.CHAVE_ACESSO\n"                                                                     \
    " ORDER BY N.DATA_EMISSAO, N.DOCUMENTO, N.ID_NOTA_FISCAL"

// The IND_EXT argument brings its own comma, as 5400 passes an empty one and has no such column.
// Rows are items, so bases and ICMS are summed while VALOR_TOTAL is grouped: two items with bases
// 100 and 50, both carrying total 165, give VL_BC_ICMS 150 and VL_DOC 165. DT_E is the issue date
// for TIPO_DOCUMENTO 1, otherwise the later of movement and issue: moved on day 3 and issued on
// day 5 gives day 5. Any plain column added to PG_DOCUMENTO must also join PG_DOCUMENTO_GRUPO, or
// Oracle rejects the query.
const char *const kSqlPgvatRegistro5200 =
    PG_DOCUMENTO("5200", " '0' IND_EXT,", "DT_E", "(31, 32)") PG_ENTRADAS PG_DOCUMENTO_GRUPO;

// PG_SAIDAS selects by issue date and, unlike PG_ENTRADAS, does not test COD_SIT, so status '02'
// is dropped here, in a literal that must stand before the GROUP BY. Documents with status '03',
// '04' or '05' still get a row with blank participant and values, but 5440 leaves out their items,
// so a 5400 row may have no item rows. The sort by issue date, document and ID_NOTA_FISCAL is also
// the start of PG_ITENS_ORDEM; change both together, or documents and items can no longer be
// walked in step.
const char *const kSqlPgvatRegistro5400 = PG_DOCUMENTO("5400", "", "DT_S", "(31)")
    PG_SAIDAS(PG_MODELOS) "   AND N.COD_SIT <> '02'\n" PG_DOCUMENTO_GRUPO;

// The items of every document of 5200 and 5400 in the documents' order, each with its key.
#define PG_ITENS_ORDEM                                                                             \
    " ORDER BY N.DATA_EMISSAO, N.DOCUMENTO, N.ID_NOTA_FISCAL, N.SEQUENCIA, N.ID_ITEM_NOTA"

// Items of the incoming documents with a quantity (cut to three decimals) above zero.
const char *const kSqlPgvatRegistro5220 =
    R"(SELECT '5220' REG, LPAD(TO_CHAR(TRUNC(N.CFOP)), 4, '0') CFOP,
       CASE WHEN TRUNC(N.CFOP) = 1604 THEN NULL
            ELSE )" PG_COD_MERC("N.CODIGO_PRODUTO_ITEM", "N.CODIGO_MATERIAL") R"( END COD_MERC,
       CASE WHEN TRUNC(N.CFOP) IN (1306, 1356, 1604, 2306, 2356, 3356) THEN NULL
            ELSE )" PG_QUANTIDADE("N.QUANTIDADE") R"( END QTDE_ENT,
       )" EFD_VALOR("N.TOTAL_ITEM") R"( VL_ENT,
       )" EFD_VALOR("N.BASE_CALCULO_ICMS") R"( VL_BC_ICMS,
       CASE WHEN TRUNC(N.CFOP) = 1604 THEN '0,00' ELSE )" EFD_VALOR(
        "N.ALIQUOTA_ICMS") R"( END ALIQ_ICMS,
       N.ID_NOTA_FISCAL
)" PG_ENTRADAS R"(   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
   AND TRUNC(NVL(N.QUANTIDADE, 0), 3) > 0
)" PG_ITENS_ORDEM;

// Items of the outgoing document whose product is principal, or that have none.
const char *const kSqlPgvatRegistro5440 =
    R"(SELECT '5440' REG, LPAD(TO_CHAR(TRUNC(N.CFOP)), 4, '0') CFOP,
       )" PG_COD_MERC("N.CODIGO_PRODUTO_ITEM", "N.CODIGO_MATERIAL") R"( COD_MERC,
       )" PG_QUANTIDADE("N.QUANTIDADE") R"( QTDE_SAI,
       )" EFD_VALOR("N.TOTAL_ITEM + NVL(N.VALOR_FRETE, 0)") R"( VL_SAI,
       )" EFD_VALOR("N.BASE_CALCULO_ICMS") R"( VL_BC_ICMS,
       )" EFD_VALOR("N.ALIQUOTA_ICMS") R"( ALIQ_ICMS,
       )" EFD_VALOR("N.VALOR_ICMS") R"( VL_ICMS,
       N.ID_NOTA_FISCAL
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = N.CODIGO_PRODUTO_ITEM
 WHERE )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final
   AND N.REGISTRO_EFD IN )" PG_MODELOS R"(
   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
   AND (P.CODIGO_PRODUTO IS NULL OR NVL(P.PRINCIPAL, 1) = 1)
)" PG_ITENS_ORDEM;

// The parameter is :id_apuracao here but :id_apuracao_icms in 0000. DefineParametro passes over a
// name the SQL lacks, so using the wrong one leaves this query unbound without any sign from that
// function. Only items whose history has TIPO 'C' are listed, and A is joined to supply the
// company code for the group test. The quoted alias is case-sensitive and accented, so code
// reading the column must use exactly that name.
const char *const kSqlPgvatRegistro5800 = R"(SELECT '5800' REG, )" EFD_VALOR("I.VALOR") R"( VL_CRED,
       H.DESCRICAO_FUNDAMENTACAO_LEGAL "DESCRIÇÃO"
  FROM KORVA_FIS.APURACAO_ICMS_ITEM I
  JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS
 WHERE I.ID_APURACAO_ICMS = :id_apuracao
   AND H.TIPO = 'C'
   AND )" SQL_GRUPO_CNPJ("A.CODIGO_EMPRESA") R"(
 ORDER BY I.ID_APURACAO_ICMS_ITEM)";

// Follows the same rule as 5001 under the same parameter name, so the value has to be bound for
// each query on its own.
const char *const kSqlPgvatRegistro9001 =
    "SELECT '9001' REG, CASE WHEN :tem_movimento = 1 THEN '0' ELSE '1' END IND_MOV FROM DUAL";

// The counts are not worked out here: they are read from CLAUSULA_IN rows with CHAVE 2, which must
// be final before this runs. A row with CARACTER '5220' and NUMERO 37 becomes a 9900 line saying
// 37 for 5220. Zero and null counts are left out. Nothing is grouped, so two rows for one register
// would give two lines. CHAVE keeps these rows apart from those of kSqlPgvatInscricao, where
// NUMERO under CHAVE 7 is a participant's ID_ENTIDADE and repeated rows raise CONTADOR.
const char *const kSqlPgvatRegistro9900 = R"(SELECT '9900' REG, C.CARACTER REG_BLC, C.NUMERO QTD_REG
  FROM KORVA.CLAUSULA_IN C
 WHERE C.CHAVE = 2 AND C.NUMERO > 0
 ORDER BY C.CARACTER)";

// The participants whose registration failed the check in this run, by code.
const char *const kSqlPgvatInscricao =
    R"(SELECT 'Inconsistências Inscrição Estadual' RELATORIO, 'Código' COLUNA_CODIGO,
       'Nome' COLUNA_NOME, 'Inscrição' COLUNA_DETALHE, 'UF' COLUNA_UF,
       TO_CHAR(E.CODIGO_ENTIDADE) CODIGO, E.NOME, E.RG_INSCRICAO, E.UF, COUNT(*) CONTADOR
  FROM KORVA.CLAUSULA_IN C
  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.NUMERO
 WHERE C.CHAVE = 7
 GROUP BY E.CODIGO_ENTIDADE, E.NOME, E.RG_INSCRICAO, E.UF
 ORDER BY E.CODIGO_ENTIDADE)";
// clang-format on

} // namespace declaracoes

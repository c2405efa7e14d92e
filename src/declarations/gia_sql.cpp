// The record queries of the pre-formatted GIA of every layout but "0210": the documents of the
// company alone, no state join in record 10, one occurrence per adjustment item, the refunds
// of the item, DIPAM-B per note.
#include "declarations/gia_sql.h"
#include "declarations/gia_sql_comum.h"

namespace declaracoes {

const char *const kSqlGiaRegistroMestre =
    "SELECT REPLACE(REPLACE(E.VERSAO_FRONT_END, '.', ''), ',', '') VERSAOFRONTEND,\n"
    "       REPLACE(REPLACE(E.VERSAO_PREF, '.', ''), ',', '') VERSAOPREF,\n"
    "       TO_CHAR(SYSDATE, 'HH24MISS') HORAGERACAO\n"
    "  FROM KORVA_FIS.EMPRESA E\n"
    " WHERE E.CODIGO_EMPRESA = :codigo_empresa";

namespace {

#define EMPRESA "N.CODIGO_EMPRESA = :codigo_empresa"

const char *const kSqlCabecalhoDocumentoFiscal =
    "SELECT LPAD(TRIM(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '-', '')), 12, '0') IE,\n"
    "       REPLACE(REPLACE(REPLACE(E.CGC, '.', ''), '-', ''), '/', '') CGC,\n"
    "       0 SALDOCREDPERIODOANT\n"
    "  FROM KORVA_FIS.EMPRESA E\n"
    " WHERE E.CODIGO_EMPRESA = :codigo_empresa";

const char *const kSqlCfop =
    "SELECT RPAD(TO_CHAR(TRUNC(N.CFOP)), 6, '0') CODIGO_NATUREZA_OPERACAO,\n"
    "       TO_CHAR(TRUNC(N.CFOP)) CFOP,\n"
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,\n"
    "       SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE_CALCULO,\n"
    "       SUM(NVL(N.VALOR_ICMS, 0)) IMPOSTO,\n"
    "       SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTA,\n"
    "       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRAS,\n"
    "       SUM(NVL(N.VALOR_ICMS_ST, 0)) IMP_RET_SUBSTITUTO_ST,\n"
    "       0 IMP_RET_SUBSTITUIDO,\n"
    "       0 OUTROS_IMPOSTOS\n"
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"
    " WHERE " GIA_SAIDA_NO_PERIODO "\n"
    "   AND " GIA_VALIDO "\n"
    "   AND " EMPRESA "\n"
    "   AND N.CFOP IS NOT NULL\n"
    "   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n"
    "   AND TRUNC(N.CFOP) NOT IN (1602, 5602, 5927)\n"
    "   AND NVL(N.VALOR_CONTABIL, 0) + NVL(N.BASE_CALCULO_ICMS, 0) + NVL(N.VALOR_ICMS, 0)\n"
    "       + NVL(N.VALOR_ICMS_ISENTAS, 0) + NVL(N.VALOR_ICMS_OUTRAS, 0)\n"
    "       + NVL(N.VALOR_ICMS_ST, 0) <> 0\n"
    " GROUP BY RPAD(TO_CHAR(TRUNC(N.CFOP)), 6, '0'), TO_CHAR(TRUNC(N.CFOP))\n"
    "UNION ALL\n"
    "SELECT RPAD(TO_CHAR(TRUNC(N.CFOP)), 6, '0') CODIGO_NATUREZA_OPERACAO,\n"
    "       TO_CHAR(TRUNC(N.CFOP)) CFOP,\n"
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,\n"
    "       SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE_CALCULO,\n"
    "       SUM(NVL(N.VALOR_ICMS, 0)) IMPOSTO,\n"
    "       SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTA,\n"
    "       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRAS,\n"
    "       SUM(NVL(N.VALOR_ICMS_ST, 0)) IMP_RET_SUBSTITUTO_ST,\n"
    "       0 IMP_RET_SUBSTITUIDO,\n"
    "       0 OUTROS_IMPOSTOS\n"
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"
    " WHERE " GIA_ENTRADA_NO_PERIODO "\n"
    "   AND " GIA_VALIDO "\n"
    "   AND " EMPRESA "\n"
    "   AND N.CFOP IS NOT NULL\n"
    "   AND TRUNC(N.CFOP) NOT IN (1602, 5602, 5927)\n"
    "   AND NVL(N.VALOR_CONTABIL, 0) + NVL(N.BASE_CALCULO_ICMS, 0) + NVL(N.VALOR_ICMS, 0)\n"
    "       + NVL(N.VALOR_ICMS_ISENTAS, 0) + NVL(N.VALOR_ICMS_OUTRAS, 0) <> 0\n"
    " GROUP BY RPAD(TO_CHAR(TRUNC(N.CFOP)), 6, '0'), TO_CHAR(TRUNC(N.CFOP))\n"
    " ORDER BY 1";

const char *const kSqlDetalhesInterestaduais =
    "SELECT UF, BENEF, SUM(VALOR_CONTABIL_1) VALOR_CONTABIL_1, SUM(BASE_CALCULO_1) "
    "BASE_CALCULO_1,\n"
    "       SUM(IMPOSTOS) IMPOSTOS, SUM(OUTRAS) OUTRAS, SUM(ICMS_COBRADO_ST) ICMS_COBRADO_ST,\n"
    "       SUM(OUTROS_PRODUTOS) OUTROS_PRODUTOS\n"
    "  FROM (SELECT UF.CODIGO_UF_GIA UF, '0' BENEF, " GIA_CFOP_TEXTO " CFOP_TEXTO,\n"
    "               NVL(N.VALOR_CONTABIL, 0) VALOR_CONTABIL_1,\n"
    "               NVL(N.BASE_CALCULO_ICMS, 0) BASE_CALCULO_1, NVL(N.VALOR_ICMS, 0) IMPOSTOS,\n"
    "               NVL(N.VALOR_ICMS_OUTRAS, 0) OUTRAS,\n"
    "               0 ICMS_COBRADO_ST, NVL(N.VALOR_ICMS_ST, 0) OUTROS_PRODUTOS\n"
    "          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"
    "          JOIN KORVA_MAT.ESTADO UF ON UF.UF = N.UF\n"
    "         WHERE " GIA_ENTRADA_NO_PERIODO "\n"
    "           AND " GIA_VALIDO "\n"
    "           AND " EMPRESA "\n"
    "           AND " GIA_INTERESTADUAL "\n"
    "           AND UF.CODIGO_UF_GIA NOT IN (9, 11, 26)\n"
    "        UNION ALL\n"
    "        SELECT UF.CODIGO_UF_GIA UF, 'BENEF' BENEF, " GIA_CFOP_TEXTO " CFOP_TEXTO,\n"
    "               NVL(N.VALOR_CONTABIL, 0), NVL(N.BASE_CALCULO_ICMS, 0), NVL(N.VALOR_ICMS, 0),\n"
    "               NVL(N.VALOR_ICMS_OUTRAS, 0), NVL(N.VALOR_ICMS_ST, 0), 0\n"
    "          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"
    "          JOIN KORVA_MAT.ESTADO UF ON UF.UF = N.UF\n"
    "         WHERE " GIA_SAIDA_NO_PERIODO "\n"
    "           AND " GIA_VALIDO "\n"
    "           AND " EMPRESA "\n"
    "           AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n"
    "           AND " GIA_INTERESTADUAL "\n"
    "           AND UF.CODIGO_UF_GIA NOT IN (9, 11, 26)) X\n"
    " WHERE CFOP_TEXTO = :cfop\n"
    " GROUP BY UF, BENEF\n"
    " ORDER BY UF, BENEF";

const char *const kSqlCr18 = GIA_CR18(EMPRESA);

const char *const kSqlOcorrencias = "SELECT I.ID_APURACAO_ICMS_ITEM, " GIA_SUBITEM(
    "H.CODIGO_SUBITEM") " CODIGO_SUBITEM,\n"
                        "       I.VALOR, DECODE(A.TIPO, 'P', '0', 'S', '1') "
                        "PROPRIA_OU_ST,\n"
                        "       CASE WHEN " GIA_SUBITEM(
                            "H.CODIGO_SUBITEM") " LIKE '%99'\n"
                                                "            THEN "
                                                "SUBSTR(TRIM(H.DESCRICAO), 1, 100) END "
                                                "FLEGAL,\n"
                                                "       CASE WHEN " GIA_SUBITEM(
                                                    "H.CODIGO_SUBITEM") " LIKE '%99'\n"
                                                                        "            THEN "
                                                                        "SUBSTR(TRIM(H."
                                                                        "DESCRICAO_"
                                                                        "FUNDAMENTACAO_"
                                                                        "LEGAL), 1, 300) "
                                                                        "END OCORRENCIA,\n"
                                                                        "       CASE "
                                                                        "WHEN " GIA_SUBITEM(
                                                                            "H.CODIGO_"
                                                                            "SUBITEM") " IN"
                                                                                       " "
                                                                                       "(" GIA_SUBITENS_Q25
                                                                                       ")\n"
                                                                                       "   "
                                                                                       "   "
                                                                                       "   "
                                                                                       "   "
                                                                                       "THE"
                                                                                       "N"
                                                                                       " " GIA_CONTA_RESSARCIMENTO(
                                                                                           "Q25") " ELSE 0 END Q25,\n"
                                                                                                  "       " GIA_CONTA_RESSARCIMENTO(
                                                                                                      "Q26") " Q26,\n"
                                                                                                             "       " GIA_CONTA_RESSARCIMENTO(
                                                                                                                 "Q27") " Q27,\n"
                                                                                                                        "       CASE WHEN " GIA_SUBITEM(
                                                                                                                            "H.CODIGO_SUBITEM") " IN (" GIA_SUBITENS_Q28
                                                                                                                                                ")\n"
                                                                                                                                                "            THEN " GIA_CONTA_RESSARCIMENTO(
                                                                                                                                                    "Q28") " ELSE 0 END Q28\n"
                                                                                                                                                           "  FROM KORVA_FIS.APURACAO_ICMS_ITEM I\n"
                                                                                                                                                           "  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS\n"
                                                                                                                                                           "  JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"
                                                                                                                                                           " WHERE A.CODIGO_EMPRESA = :codigo_empresa\n"
                                                                                                                                                           "   AND A.DATA_INICIAL = :data_inicial AND A.DATA_FINAL = :data_final\n"
                                                                                                                                                           "   AND I.VALOR > 0\n"
                                                                                                                                                           " ORDER BY 2, 4, 1";

const char *const kSqlRessarcimento =
    "SELECT SUBSTR(R.TIPO_TABELA, 2, 2) TIPO_TABELA, REPLACE(R.IE, '.', '') IE,\n"
    "       R.NOTA_FISCAL, R.CODIGO_AUTORIZACAO, R.VALOR\n"
    "  FROM KORVA_FIS.RESSARCIMENTO R\n"
    " WHERE R.ID_APURACAO_ICMS_ITEM = :id_apuracao_icms_item\n"
    " ORDER BY R.TIPO_TABELA, R.IE, R.NOTA_FISCAL, R.CODIGO_AUTORIZACAO, R.ID_RESSARCIMENTO";

// As the 0210 query's parts but the company's own documents, per note (NF).
const char *const kSqlDipamB =
    "SELECT COD_DIP, UF, CIDADE, CODIGO_GIA, CODIGO_GIA MUNICIPIO, NF,\n"
    "       SUM(VALOR_TOTAL) VALOR_TOTAL, SUM(VALOR_TOTAL) VALOR\n"
    "  FROM (SELECT DISTINCT '11' COD_DIP, N.SEQUENCIAL_NOTA, 0 NF, N.UF,\n"
    "               N.NOME_MUNICIPIO CIDADE, N.CODIGO_GIA_DEST CODIGO_GIA, N.VALOR_TOTAL\n"
    "          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"
    "         WHERE " GIA_VALIDO "\n"
    "           AND N.ORIGEM = 'FE'\n"
    "           AND " GIA_ENTRADA_NO_PERIODO "\n"
    "           AND " EMPRESA "\n"
    "           AND N.CODIGO_GIA IS NOT NULL\n"
    "        UNION\n"
    "        SELECT DISTINCT '23', N.SEQUENCIAL_NOTA,\n"
    "               CASE WHEN F.NUMERO_CTRC IS NOT NULL THEN 0 ELSE N.DOCUMENTO END,\n"
    "               C.UF, C.NOME, C.CODIGO_GIA, N.VALOR_TOTAL\n"
    "          FROM KORVA_PEC.FRETE_CTRC F\n"
    "          JOIN KORVA_FIS.V_NOTA_SAIDA_ICMS N ON N.SEQUENCIAL_NOTA = "
    "F.SEQUENCIAL_NOTA_SAIDA_FRETE\n"
    "          JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = F.ID_CIDADE_COLETA\n"
    "         WHERE N.SITUACAO_NFE IN ('D', 'A')\n"
    "           AND " EMPRESA "\n"
    "           AND F.DATA_EMISSAO >= :data_inicial AND F.DATA_EMISSAO < :data_final + 1\n"
    "           AND " GIA_CFOP_TRANSPORTE "\n"
    "           AND C.CODIGO_GIA IS NOT NULL\n"
    "        UNION\n"
    "        SELECT DISTINCT '23', N.SEQUENCIAL_NOTA, N.DOCUMENTO, C.UF, C.NOME, C.CODIGO_GIA,\n"
    "               N.VALOR_TOTAL\n"
    "          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"
    "          JOIN KORVA_PEC.FRETE_CTRC F\n"
    "            ON F.NUMERO_CTRC = N.DOCUMENTO AND F.SEQUENCIAL_NOTA_SAIDA_FRETE IS NULL\n"
    "          JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = F.ID_CIDADE_COLETA\n"
    "         WHERE N.ESPECIE = 'CTR'\n"
    "           AND N.SITUACAO_NFE IN ('D', 'A')\n"
    "           AND " EMPRESA "\n"
    "           AND " GIA_SAIDA_NO_PERIODO "\n"
    "           AND " GIA_CFOP_TRANSPORTE "\n"
    "           AND (N.VALOR_TOTAL > 0 OR N.VALOR_TOTAL IS NULL)\n"
    "           AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.FRETE_CTRC F2\n"
    "                             JOIN KORVA_FIN.CIDADE C2 ON C2.ID_CIDADE = F2.ID_CIDADE_COLETA\n"
    "                            WHERE F2.SEQUENCIAL_NOTA_SAIDA_FRETE = N.SEQUENCIAL_NOTA\n"
    "                              AND F2.DATA_EMISSAO >= :data_inicial\n"
    "                              AND F2.DATA_EMISSAO < :data_final + 1\n"
    "                              AND C2.CODIGO_GIA IS NOT NULL)\n"
    "        UNION\n"
    "        SELECT DISTINCT '23', N.SEQUENCIAL_NOTA, N.DOCUMENTO, N.UF, N.NOME_MUNICIPIO,\n"
    "               N.CODIGO_GIA, N.VALOR_TOTAL\n"
    "          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"
    "          JOIN KORVA_FIS.CTE T ON T.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA\n"
    "         WHERE N.SITUACAO_NFE IN ('D', 'A')\n"
    "           AND " EMPRESA "\n"
    "           AND " GIA_SAIDA_NO_PERIODO "\n"
    "           AND " GIA_CFOP_TRANSPORTE ") X\n"
    " WHERE UF = 'SP'\n"
    " GROUP BY COD_DIP, CODIGO_GIA, CIDADE, UF, NF\n"
    " ORDER BY COD_DIP, CODIGO_GIA, CIDADE, NF";

// The export registrations of the company's notes of the period, through their containers.
const char *const kSqlCr31 =
    "SELECT DISTINCT\n"
    "       CASE WHEN KORVA.SO_CARACTER(X.NUMERO) IS NOT NULL\n"
    "            THEN KORVA.SO_NUMERO(SUBSTR(X.NUMERO, 1,\n"
    "                   INSTR(X.NUMERO, SUBSTR(KORVA.SO_CARACTER(X.NUMERO), 1, 1)) - 1))\n"
    "            ELSE KORVA.SO_NUMERO(X.NUMERO) END RE\n"
    "  FROM (SELECT UPPER(REPLACE(REPLACE(REPLACE(NVL(CP.NUMERO_RE, NVL(C.NUMERO_RE,\n"
    "                 I.NUMERO_RE)), '/', ''), '-', ''), '.', '')) NUMERO\n"
    "          FROM KORVA_MAT.NOTA_SAIDA NS\n"
    "          JOIN KORVA_VEN.CONTAINER C\n"
    "            ON (C.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\n"
    "                AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.CONTAINER_PRODUTO P2\n"
    "                                 WHERE P2.ID_CONTAINER = C.ID_CONTAINER\n"
    "                                   AND P2.SEQUENCIAL_PEDIDO IS NOT NULL))\n"
    "            OR EXISTS (SELECT 1 FROM KORVA_VEN.CONTAINER_PRODUTO P3\n"
    "                        WHERE P3.ID_CONTAINER = C.ID_CONTAINER\n"
    "                          AND P3.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO)\n"
    "          LEFT JOIN KORVA_VEN.CONTAINER_PRODUTO CP\n"
    "            ON CP.ID_CONTAINER = C.ID_CONTAINER AND CP.SEQUENCIAL_PEDIDO = "
    "NS.SEQUENCIAL_PEDIDO\n"
    "          JOIN KORVA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE\n"
    "          JOIN KORVA_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA\n"
    "          JOIN KORVA_FIN.INDICE IX ON IX.CODIGO_INDICE = OV.CODIGO_INDICE\n"
    "          JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OV.CODIGO_EMPRESA\n"
    "          LEFT JOIN KORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = OV.CODIGO_CLIENTE\n"
    "         WHERE NS.CODIGO_EMPRESA = :codigo_empresa\n"
    "           AND NS.DATA_EMISSAO >= :data_inicial AND NS.DATA_EMISSAO < :data_final + 1\n"
    "           AND NVL(NS.SITUACAO, ' ') NOT IN ('C', 'R')\n"
    "           AND NVL(C.SITUACAO, ' ') NOT IN ('C', 'D')) X\n"
    " WHERE X.NUMERO IS NOT NULL\n"
    " ORDER BY 1";

#undef EMPRESA

} // namespace

const SqlGia kSqlGia{kSqlGiaRegistroMestre,
                     kSqlCabecalhoDocumentoFiscal,
                     kSqlCfop,
                     kSqlDetalhesInterestaduais,
                     kSqlCr18,
                     kSqlOcorrencias,
                     kSqlRessarcimento,
                     kSqlDipamB,
                     kSqlCr31};

} // namespace declaracoes

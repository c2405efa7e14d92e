// The record queries of the pre-formatted GIA of layout "0208": the documents of the CNPJ group
// (the month's, as the assessment and the other layout count them), one occurrence per
// adjustment item, the refunds of the item, DIPAM-B per note. Record 10 leaves out the
// interstate documents its 14 lines leave out.
#include "declarations/gia_sql.h"
#include "declarations/gia_sql_comum.h"

namespace declaracoes {

const char *const kSqlGiaRegistroMestre =
    R"(SELECT REPLACE(REPLACE(E.VERSAO_FRONT_END, '.', ''), ',', '') VERSAOFRONTEND,
       TRUNC(SYSDATE) DATAGERACAO, TO_CHAR(SYSDATE, 'HH24MISS') HORAGERACAO
  FROM KORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa)";

namespace {

#define EMPRESA SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA")

const char *const kSqlCabecalhoDocumentoFiscal =
    R"(SELECT LPAD(TRIM(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '-', '')), 12, '0') IE,
       REPLACE(REPLACE(REPLACE(E.CGC, '.', ''), '-', ''), '/', '') CGC,
       0 SALDOCREDPERIODOANT
  FROM KORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa)";

// No IPI column; the documents' own "Outras" and ST.
const char *const kSqlCfop =
    GIA_CFOP(EMPRESA, "TRUNC(N.CFOP) NOT IN (1602, 5602, 5927)", "0", "NVL(N.VALOR_ICMS_OUTRAS, 0)",
             "N.VALOR_ICMS_ST", "0", GIA_UF_INTERESTADUAL);

const char *const kSqlDetalhesInterestaduais = GIA_DETALHES_INTERESTADUAIS(
    EMPRESA, "NVL(N.VALOR_ICMS_OUTRAS, 0)", "N.VALOR_ICMS_ST", GIA_UF_INTERESTADUAL);

const char *const kSqlCr18 = GIA_CR18(EMPRESA);

const char *const kSqlOcorrencias =
    R"(SELECT I.ID_APURACAO_ICMS_ITEM, )" GIA_SUBITEM("H.CODIGO_SUBITEM") R"( CODIGO_SUBITEM,
       I.VALOR, DECODE(A.TIPO, 'P', '0', 'S', '1') PROPRIA_OU_ST,
       CASE WHEN )" GIA_SUBITEM("H.CODIGO_SUBITEM") R"( LIKE '%99'
            THEN SUBSTR(TRIM(H.DESCRICAO), 1, 100) END FLEGAL,
       CASE WHEN )" GIA_SUBITEM("H.CODIGO_SUBITEM") R"( LIKE '%99'
            THEN SUBSTR(TRIM(H.DESCRICAO_FUNDAMENTACAO_LEGAL), 1, 300) END OCORRENCIA
  FROM KORVA_FIS.APURACAO_ICMS_ITEM I
  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS
  JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
 WHERE A.CODIGO_EMPRESA = :codigo_empresa
   AND A.DATA_INICIAL = :data_inicial AND A.DATA_FINAL = :data_final
   AND I.VALOR > 0
 ORDER BY 2, 4, 1)";

// The refund rows of the line's item.
const char *const kSqlRessarcimento =
    GIA_RESSARCIMENTO("", "           AND R.ID_APURACAO_ICMS_ITEM = :id_apuracao_icms_item\n");

// As the 0210 query's parts, per note (NF).
const char *const kSqlDipamB = R"(SELECT COD_DIP, UF, CIDADE, CODIGO_GIA, CODIGO_GIA MUNICIPIO, NF,
       SUM(VALOR_TOTAL) VALOR_TOTAL, SUM(VALOR_TOTAL) VALOR
  FROM (SELECT DISTINCT '11' COD_DIP, N.SEQUENCIAL_NOTA, 0 NF, N.UF,
               N.NOME_MUNICIPIO CIDADE, N.CODIGO_GIA_DEST CODIGO_GIA, N.VALOR_TOTAL
          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
         WHERE )" GIA_VALIDO R"(
           AND N.ORIGEM = 'FE'
           AND )" GIA_ENTRADA_NO_PERIODO R"(
           AND )" EMPRESA R"(
           AND N.CODIGO_GIA IS NOT NULL
        UNION
        )" GIA_DIPAM_FRETE(EMPRESA,
                           "CASE WHEN F.NUMERO_CTRC IS NOT NULL THEN 0 ELSE N.DOCUMENTO END, ",
                           "N.DOCUMENTO, ", "N.DOCUMENTO, ") R"() X
 WHERE UF = 'SP'
 GROUP BY COD_DIP, CODIGO_GIA, CIDADE, UF, NF
 ORDER BY COD_DIP, CODIGO_GIA, CIDADE, NF)";

// The export registrations of the company's notes of the period, through their containers.
const char *const kSqlCr31 = R"(SELECT DISTINCT
       CASE WHEN KORVA.SO_CARACTER(X.NUMERO) IS NOT NULL
            THEN KORVA.SO_NUMERO(SUBSTR(X.NUMERO, 1,
                   INSTR(X.NUMERO, SUBSTR(KORVA.SO_CARACTER(X.NUMERO), 1, 1)) - 1))
            ELSE KORVA.SO_NUMERO(X.NUMERO) END RE
  FROM (SELECT UPPER(REPLACE(REPLACE(REPLACE(NVL(CP.NUMERO_RE, NVL(C.NUMERO_RE,
                 I.NUMERO_RE)), '/', ''), '-', ''), '.', '')) NUMERO
          FROM KORVA_MAT.NOTA_SAIDA NS
          JOIN KORVA_VEN.CONTAINER C
            ON (C.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
                AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.CONTAINER_PRODUTO P2
                                 WHERE P2.ID_CONTAINER = C.ID_CONTAINER
                                   AND P2.SEQUENCIAL_PEDIDO IS NOT NULL))
            OR EXISTS (SELECT 1 FROM KORVA_VEN.CONTAINER_PRODUTO P3
                        WHERE P3.ID_CONTAINER = C.ID_CONTAINER
                          AND P3.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO)
          LEFT JOIN KORVA_VEN.CONTAINER_PRODUTO CP
            ON CP.ID_CONTAINER = C.ID_CONTAINER AND CP.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
          JOIN KORVA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE
          JOIN KORVA_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
          JOIN KORVA_FIN.INDICE IX ON IX.CODIGO_INDICE = OV.CODIGO_INDICE
          JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OV.CODIGO_EMPRESA
          LEFT JOIN KORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = OV.CODIGO_CLIENTE
         WHERE NS.CODIGO_EMPRESA = :codigo_empresa
           AND NS.DATA_EMISSAO >= :data_inicial AND NS.DATA_EMISSAO < :data_final + 1
           AND NVL(NS.SITUACAO, ' ') NOT IN ('C', 'R')
           AND NVL(C.SITUACAO, ' ') NOT IN ('C', 'D')) X
 WHERE X.NUMERO IS NOT NULL
 ORDER BY 1)";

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

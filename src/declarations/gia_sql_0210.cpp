// The record queries of the pre-formatted GIA of layout "0210": the documents of the whole
// CNPJ group, the state join and its interstate rule, the GIA's own amounts.
#include "declarations/gia_sql.h"
#include "declarations/gia_sql_comum.h"

namespace declaracoes {

namespace {

#define GRUPO SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA")

const char *const kSqlCabecalhoDocumentoFiscal =
    R"(SELECT LPAD(TRIM(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '-', '')), 12, '0') IE,
       REPLACE(REPLACE(REPLACE(E.CGC, '.', ''), '-', ''), '/', '') CGC,
       (SELECT TRUNC(NVL(SUM(A.SALDO_CREDOR_PERIODO_ANTERIOR), 0), 2)
          FROM KORVA_FIS.APURACAO_ICMS A
         WHERE A.CODIGO_EMPRESA = E.CODIGO_EMPRESA
           AND A.DATA_INICIAL >= :data_inicial AND A.DATA_FINAL <= :data_final)
         SALDOCREDPERIODOANT
  FROM KORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa)";

#define OUTRAS_GIA "NVL(N.VALOR_ICMS_OUTRAS_GIA, 0) - NVL(N.VALOR_IPI_OUTRAS_GIA, 0)"

// 5927 kept for a São Paulo company; IPI in its own column; the GIA's own "Outras" and ST.
const char *const kSqlCfop =
    GIA_CFOP(GRUPO,
             "(TRUNC(N.CFOP) NOT IN (1602, 5602, 5927)\n"
             "        OR (TRUNC(N.CFOP) = 5927 AND N.UF_EMPRESA = 'SP'))",
             "SUM(NVL(N.VLR_IPI_ITEM, 0))", OUTRAS_GIA, "N.VALOR_ICMS_ST_SUBSTITUIDO",
             "SUM(NVL(N.VALOR_IPI_OUTRAS_GIA, 0))", GIA_UF_INTERESTADUAL_CTE);

const char *const kSqlDetalhesInterestaduais = GIA_DETALHES_INTERESTADUAIS(
    GRUPO, OUTRAS_GIA, "N.VALOR_ICMS_ST_SUBSTITUIDO", GIA_UF_INTERESTADUAL_CTE);

#undef OUTRAS_GIA

const char *const kSqlCr18 = GIA_CR18(GRUPO);

// Per item, then grouped: one line per sub-item, own or ST, and text.
const char *const kSqlOcorrencias =
    R"(SELECT CODIGO_SUBITEM, SUM(VALOR) VALOR, PROPRIA_OU_ST, FLEGAL, OCORRENCIA,
       MAX(ID_APURACAO_ICMS_ITEM) ID_APURACAO_ICMS_ITEM
  FROM (SELECT I.ID_APURACAO_ICMS_ITEM, )" GIA_SUBITEM("H.CODIGO_SUBITEM") R"( CODIGO_SUBITEM,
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
           AND H.EFD_GIA = 1 AND H.DIEF = 0) X
 GROUP BY CODIGO_SUBITEM, PROPRIA_OU_ST, FLEGAL, OCORRENCIA
 ORDER BY CODIGO_SUBITEM, PROPRIA_OU_ST, FLEGAL, OCORRENCIA)";

// The refund rows of the line's group: its sub-item and its own-or-ST indicator.
const char *const kSqlRessarcimento = GIA_RESSARCIMENTO(
    "          JOIN KORVA_FIS.APURACAO_ICMS_ITEM I\n"
    "            ON I.ID_APURACAO_ICMS_ITEM = R.ID_APURACAO_ICMS_ITEM\n"
    "          JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS\n"
    "          JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n",
    "           AND A.CODIGO_EMPRESA = :codigo_empresa\n"
    "           AND A.DATA_INICIAL = :data_inicial AND A.DATA_FINAL = :data_final\n"
    "           AND I.VALOR > 0\n"
    "           AND H.EFD_GIA = 1 AND H.DIEF = 0\n"
    "           AND " GIA_SUBITEM(
        "H.CODIGO_SUBITEM") " = :P_CODIGO_SUBITEM\n"
                            "           AND NVL(DECODE(A.TIPO, 'P', '0', 'S', '1'), ' ') = NVL(:P_PROPRIA_OU_ST, ' ')\n");

// One row per document and part, grouped per code and municipality; only São Paulo's.
const char *const kSqlDipamB =
    R"(SELECT COD_DIP, UF, CIDADE, CODIGO_GIA, CODIGO_GIA MUNICIPIO, SUM(VALOR_TOTAL) VALOR_TOTAL,
       SUM(VALOR_TOTAL) VALOR
  FROM (SELECT DISTINCT '11' COD_DIP, N.SEQUENCIAL_NOTA,
               CASE WHEN P.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PC.UF ELSE N.UF END UF,
               CASE WHEN P.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PC.NOME
                    ELSE N.NOME_MUNICIPIO END CIDADE,
               CASE WHEN P.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PC.CODIGO_GIA
                    ELSE N.CODIGO_GIA_DEST END CODIGO_GIA,
               N.VALOR_TOTAL
          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
          LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL P
            ON P.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL
          LEFT JOIN KORVA_FIN.CEP PCEP ON PCEP.CEP = P.CEP
          LEFT JOIN KORVA_FIN.CIDADE PC ON PC.ID_CIDADE = PCEP.ID_CIDADE
         WHERE )" GIA_VALIDO R"(
           AND N.ORIGEM = 'FE'
           AND )" GIA_ENTRADA_NO_PERIODO R"(
           AND )" GRUPO R"(
           AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.PECUARISTA PE
                            WHERE PE.ID_ENTIDADE = N.ID_ENTIDADE
                              AND PE.TIPO_PESSOA IN ('A', 'C'))
        UNION
        )" GIA_DIPAM_FRETE(GRUPO, "", "", "") R"(
        UNION
        SELECT DISTINCT '23', N.SEQUENCIAL_NOTA,
               CASE WHEN N.UF = 'SP' THEN N.UF ELSE N.UF_EMPRESA END,
               CASE WHEN N.UF = 'SP' THEN N.NOME_MUNICIPIO ELSE EC.NOME END,
               CASE WHEN N.UF = 'SP' THEN N.CODIGO_GIA ELSE EC.CODIGO_GIA END,
               N.VALOR_TOTAL
          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
          JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
          LEFT JOIN KORVA_FIN.CEP ECEP ON ECEP.CEP = EMP.CEP
          LEFT JOIN KORVA_FIN.CIDADE EC ON EC.ID_CIDADE = ECEP.ID_CIDADE
         WHERE N.SITUACAO_NFE IN ('D', 'A')
           AND )" GRUPO R"(
           AND )" GIA_SAIDA_NO_PERIODO R"(
           AND )" GIA_CFOP_TRANSPORTE R"(
           AND (N.UF = 'SP' OR N.UF_EMPRESA = 'SP')
        UNION
        SELECT DISTINCT '25', N.SEQUENCIAL_NOTA, N.UF, N.NOME_MUNICIPIO, N.CODIGO_GIA,
               N.VALOR_TOTAL
          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
         WHERE N.SITUACAO_NFE IN ('D', 'A')
           AND )" GRUPO R"(
           AND )" GIA_SAIDA_NO_PERIODO R"(
           AND (SUBSTR(TO_CHAR(N.CFOP), 1, 3) IN ('542', '543', '544', '545', '546', '641',
                                                 '642', '643', '644', '645', '646')
                OR TRUNC(N.CFOP) IN (5153, 6153, 5251, 5299, 6251, 6299, 7251, 7299))) X
 WHERE UF = 'SP'
   AND (COD_DIP <> '11' OR CODIGO_GIA IS NOT NULL)
 GROUP BY COD_DIP, CODIGO_GIA, CIDADE, UF
 ORDER BY COD_DIP, CODIGO_GIA, CIDADE)";

const char *const kSqlCr31 =
    R"(SELECT DISTINCT NVL(KORVA.SO_NUMERO(I.NUMERO_DECLARACAO_EXP), '0') RE
  FROM KORVA_VEN.INVOICE I
  JOIN KORVA_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
  LEFT JOIN KORVA_FIS.PAIS PA ON PA.CODIGO_PAIS = OV.PAIS_DESTINO
  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = :id_apuracao_icms
 WHERE DECODE(NVL(A.UTILIZA_DATA_AVERBACAO_1100, 0), 1, I.DATA_AVERBACAO_SD, I.DATA_BL)
       >= :data_inicial
   AND DECODE(NVL(A.UTILIZA_DATA_AVERBACAO_1100, 0), 1, I.DATA_AVERBACAO_SD, I.DATA_BL)
       < :data_final + 1
   AND EXISTS (SELECT 1
                 FROM KORVA_VEN.CONTAINER C
                 JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO
                 JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                 JOIN KORVA_FIS.V_NOTA_SAIDA_ICMS N ON N.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
                WHERE C.ID_INVOICE = I.ID_INVOICE
                  AND P.SITUACAO = 'F'
                  AND )" GRUPO R"(
                  AND N.COD_SIT NOT IN ('02', '03', '04', '05'))
 ORDER BY 1)";

#undef GRUPO

} // namespace

const SqlGia kSqlGia0210{kSqlGiaRegistroMestre,
                         kSqlCabecalhoDocumentoFiscal,
                         kSqlCfop,
                         kSqlDetalhesInterestaduais,
                         kSqlCr18,
                         kSqlOcorrencias,
                         kSqlRessarcimento,
                         kSqlDipamB,
                         kSqlCr31};

} // namespace declaracoes

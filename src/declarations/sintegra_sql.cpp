#include "declarations/sintegra_sql.h"

#include "common/sql_grupo_cnpj.h"

namespace declaracoes::sintegra {

// The head office of the CNPJ: the lowest code of the group that is nobody's branch.
#define SIN_MATRIZ(alias)                                                                          \
    alias ".CODIGO_EMPRESA = (SELECT MIN(M.CODIGO_EMPRESA) FROM KORVA_FIS.EMPRESA M "              \
          "WHERE TRIM(M.CGC) = (SELECT TRIM(MX.CGC) FROM KORVA_FIS.EMPRESA MX "                    \
          "WHERE MX.CODIGO_EMPRESA = :codigo_empresa) AND NOT EXISTS (SELECT 1 FROM "              \
          "KORVA_FIS.FILIAL MF WHERE MF.CODIGO_EMPRESA_FILIAL = M.CODIGO_EMPRESA))"

#define SIN_SAIDAS                                                                                 \
    " FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N WHERE " SQL_GRUPO_CNPJ(                                   \
        "N.CODIGO_EMPRESA") " AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final AND :saida = 'S' AND (:uf IS NULL OR N.UF = :uf)"

#define SIN_ENTRADAS                                                                               \
    " FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N WHERE " SQL_GRUPO_CNPJ(                                 \
        "N.CODIGO_EMPRESA") " AND TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN :data_inicial AND :data_final AND :entrada = 'S' AND (:uf IS NULL OR N.UF = :uf)"

// Entries of the GRF categories only, in GRF mode.
#define SIN_RESTRICAO_GRF " AND (:registro_88_grf = 0 OR N.REGISTRO_88_GRF = 1)"
// Records left out of a GRF file.
#define SIN_EXCLUSAO_GRF " AND :registro_88_grf = 1"

#define SIN_NAO_CANCELADA " AND NVL(N.SITUACAO_NFE, ' ') NOT IN ('C', 'G')"

// The participant columns every document record reads.
#define SIN_PARTICIPANTE                                                                           \
    "N.TIPO_ENTIDADE, KORVA.SO_NUMERO(N.CPF_CNPJ) CPF_CNPJ, N.RG_INSCRICAO, N.UF"
#define SIN_PARTICIPANTE_GRUPO "N.TIPO_ENTIDADE, KORVA.SO_NUMERO(N.CPF_CNPJ), N.RG_INSCRICAO, N.UF"
#define SIN_SERIE "NVL(KORVA.SO_NUMERO(N.SERIE), '1')"
// The note's issuer: "P" the company itself, "T" a third party.
#define SIN_EMITENTE "CASE WHEN N.EMITENTE = 1 THEN 'T' ELSE 'P' END"

const char *const kSqlCategoriaGrf =
    "SELECT 1 FROM KORVA_MAT.CATEGORIA_NOTA_ENTRADA WHERE REGISTRO_88_GRF = 1";

const char *const kSqlRegistro10 =
    R"(SELECT REPLACE(REPLACE(REPLACE(E.CGC, '.', ''), '/', ''), '-', '') CGC,
       E.INSCRICAO_ESTADUAL, E.RAZAO_SOCIAL, E.CIDADE, E.UF,
       RPAD(NVL(KORVA.SO_NUMERO(E.FAX), '0'), 10, '0') FAX,
       TO_DATE(:data_inicial) DATA_INICIAL, TO_DATE(:data_final) DATA_FINAL,
       TO_CHAR(:ident_natureza) IDENT_NATUREZA,
       DECODE(:FINALIDADE, 1, '1', '2') FINALIDADE
  FROM KORVA_FIS.EMPRESA E
 WHERE )" SIN_MATRIZ("E");

const char *const kSqlRegistro11 = R"(SELECT E.ENDERECO || ' ' || E.NUMERO ENDERECO,
       NVL(E.IDENTIFICACAO_EMPRESA, 'S/N') COMPLEMENTO, E.BAIRRO,
       REPLACE(E.CEP, '-', '') CEP, NVL(E.DIRETOR, 'X') CONTATO,
       SUBSTR(KORVA.SO_NUMERO(E.FONE), 1, 12) FONE
  FROM KORVA_FIS.EMPRESA E
 WHERE )" SIN_MATRIZ("E");

// Record 50 and 51 read the registration through RETIRA_ESPACOS_ENTER.
#define SIN_DOC50(data, filtro)                                                                          \
    "SELECT N.ID_NOTA_FISCAL, N.TIPO_ENTIDADE, KORVA.SO_NUMERO(N.CPF_CNPJ) CPF_CNPJ,\n"                  \
    "       KORVA.RETIRA_ESPACOS_ENTER(N.RG_INSCRICAO) RG_INSCRICAO, TRUNC(N." data ") DATA,\n"          \
    "       N.UF, N.ESPECIE, " SIN_SERIE " SERIE, N.MODELO, N.DOCUMENTO, TRUNC(N.CFOP) CFOP,\n"          \
    "       NVL(N.ALIQUOTA_ICMS, 0) ALIQUOTA, N.SITUACAO_NFE, " SIN_EMITENTE " EMITENTE,\n"              \
    "       ABS(SUM(NVL(N.VALOR_CONTABIL, 0))) VALOR_CONTABIL,\n"                                        \
    "       SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE_ICMS, SUM(NVL(N.VALOR_ICMS, 0)) VALOR_ICMS,\n"         \
    "       SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTAS, SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRAS\n" filtro \
    " AND N.REGISTRO_50 = 1\n"                                                                           \
    " GROUP BY N.ID_NOTA_FISCAL, " SIN_PARTICIPANTE_GRUPO ", TRUNC(N." data                              \
    "), N.ESPECIE, " SIN_SERIE                                                                           \
    ", N.MODELO, N.DOCUMENTO, TRUNC(N.CFOP), NVL(N.ALIQUOTA_ICMS, 0), N.SITUACAO_NFE, N.EMITENTE\n"

const char *const kSqlRegistro50 = R"(SELECT * FROM (
)" SIN_DOC50("DATA_EMISSAO", SIN_SAIDAS) R"( UNION ALL
)" SIN_DOC50("DATA_SAIDA_ENTRADA",
             SIN_ENTRADAS SIN_RESTRICAO_GRF) R"() ORDER BY DATA, SERIE, DOCUMENTO, CFOP, ALIQUOTA)";

#define SIN_DOC51(data, filtro)                                                                        \
    "SELECT N.TIPO_ENTIDADE, KORVA.SO_NUMERO(N.CPF_CNPJ) CPF_CNPJ,\n"                                  \
    "       KORVA.RETIRA_ESPACOS_ENTER(N.RG_INSCRICAO) RG_INSCRICAO, TRUNC(N." data ") DATA,\n"        \
    "       N.UF, " SIN_SERIE " SERIE, N.DOCUMENTO, TRUNC(N.CFOP) CFOP, N.SITUACAO_NFE,\n"             \
    "       ABS(SUM(NVL(N.VALOR_CONTABIL, 0))) VALOR_CONTABIL, SUM(NVL(N.VLR_IPI_ITEM, 0)) IPI,\n"     \
    "       SUM(NVL(N.VALOR_IPI_ISENTAS, 0)) ISENTAS, SUM(NVL(N.VALOR_IPI_OUTRAS, 0)) OUTRAS\n" filtro \
    " AND N.REGISTRO_51 = 1 AND N.INCIDE_IPI = 1\n"                                                    \
    " GROUP BY " SIN_PARTICIPANTE_GRUPO ", TRUNC(N." data "), " SIN_SERIE                              \
    ", N.DOCUMENTO, TRUNC(N.CFOP), N.SITUACAO_NFE\n"

const char *const kSqlRegistro51 = R"(SELECT * FROM (
)" SIN_DOC51("DATA_EMISSAO", SIN_SAIDAS " AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1") R"( UNION ALL
)" SIN_DOC51("DATA_SAIDA_ENTRADA", SIN_ENTRADAS SIN_RESTRICAO_GRF) R"() ORDER BY DATA, CFOP)";

#define SIN_DOC53(data, filtro)                                                                    \
    "SELECT " SIN_PARTICIPANTE ", TRUNC(N." data ") DATA, N.ESPECIE, " SIN_SERIE " SERIE,\n"       \
    "       N.DOCUMENTO, TRUNC(N.CFOP) CFOP, N.SITUACAO_NFE, " SIN_EMITENTE " EMITENTE,\n"         \
    "       SUM(N.BASE_CALCULO_ICMS_ST) BASE_ST, SUM(NVL(N.VALOR_ICMS_ST, 0)) VALOR_ST\n" filtro   \
    " AND N.REGISTRO_53 = 1 AND N.BASE_CALCULO_ICMS_ST > 0" SIN_EXCLUSAO_GRF "\n"                  \
    " GROUP BY " SIN_PARTICIPANTE_GRUPO ", TRUNC(N." data "), N.ESPECIE, " SIN_SERIE               \
    ", N.DOCUMENTO, TRUNC(N.CFOP), N.SITUACAO_NFE, N.EMITENTE\n"

const char *const kSqlRegistro53 = R"(SELECT * FROM (
)" SIN_DOC53("DATA_EMISSAO", SIN_SAIDAS) R"( UNION ALL
)" SIN_DOC53("DATA_SAIDA_ENTRADA", SIN_ENTRADAS) R"() ORDER BY DATA, CFOP)";

// Record 54's sources share their columns; the item number follows the item's own order.
#define SIN_ITEM54(origem, item, cst, produto, qtd, total, desconto, base, st, ipi, aliq)          \
    "SELECT " SIN_PARTICIPANTE ", N.ESPECIE, " SIN_SERIE " SERIE, N.DOCUMENTO, TRUNC(N.CFOP) "     \
    "CFOP,\n       " cst " CST, " item " ITEM, " produto " CODIGO_PRODUTO, " qtd                   \
    " QUANTIDADE,\n       " total " TOTAL_ITEM, " desconto " DESCONTO, " base " BASE_ICMS, " st    \
    " BASE_ST,\n       " ipi " IPI, " aliq " ALIQUOTA, '" origem "' ORIGEM\n"

#define SIN_LINHA54(origem)                                                                        \
    SIN_ITEM54(origem,                                                                             \
               "ROW_NUMBER() OVER (PARTITION BY N.ID_NOTA_FISCAL ORDER BY N.SEQUENCIA, "           \
               "N.ID_ITEM_NOTA)",                                                                  \
               "N.CST_ICMS", "N.CODIGO_PRODUTO", "N.QUANTIDADE", "N.TOTAL_ITEM",                   \
               "NVL(N.VALOR_DESCONTO, 0)", "N.BASE_CALCULO_ICMS",                                  \
               "NVL(N.BASE_CALCULO_ICMS_ST, 0)", "N.VLR_IPI_ITEM", "N.ALIQUOTA_ICMS")

#define SIN_SOMA54(origem, item, coluna)                                                           \
    SIN_ITEM54(origem, item, "'0'", "NULL", "0", "0", "SUM(N." coluna ")", "0", "0", "0", "0")

#define SIN_GRUPO54                                                                                \
    " GROUP BY " SIN_PARTICIPANTE_GRUPO ", N.ID_NOTA_FISCAL, N.ESPECIE, " SIN_SERIE                \
    ", N.DOCUMENTO, TRUNC(N.CFOP)\n"

#define SIN_FILTRO54 SIN_NAO_CANCELADA " AND N.REGISTRO_54 = 1"

const char *const kSqlRegistro54 =
    R"(SELECT X.*, CASE WHEN X.ITEM > 990 THEN '   ' ELSE LPAD(NVL(X.CST, '0'), 3, '0') END CST_ITEM FROM (
)" SIN_LINHA54("SAÍDA") SIN_SAIDAS SIN_FILTRO54 R"( AND N.TIPO_REGISTRO_54 = 'I'
 UNION ALL
)" SIN_SOMA54("SAÍDA", "999", "DESPESAS_ACESSORIAS") SIN_SAIDAS SIN_FILTRO54
    R"( AND N.TIPO_REGISTRO_54 = 'I' AND N.DESPESAS_ACESSORIAS > 0
)" SIN_GRUPO54 R"( UNION ALL
)" SIN_ITEM54("SAÍDA", "997", "NULL", "' '", "N.QUANTIDADE", "N.TOTAL_ITEM", "0",
              "N.BASE_CALCULO_ICMS", "0", "0", "N.ALIQUOTA_ICMS") SIN_SAIDAS SIN_FILTRO54
    R"( AND N.TIPO_REGISTRO_54 = 'C'
 UNION ALL
)" SIN_LINHA54("ENTRADA") SIN_ENTRADAS SIN_FILTRO54 SIN_RESTRICAO_GRF
    R"( AND N.TIPO_REGISTRO_54 IN ('I', 'E', 'L', 'A')
 UNION ALL
)" SIN_SOMA54("ENTRADA", "991", "VALOR_FRETE") SIN_ENTRADAS SIN_FILTRO54 SIN_RESTRICAO_GRF
    R"( AND N.TIPO_REGISTRO_54 IN ('I', 'E', 'A') AND N.VALOR_FRETE > 0
)" SIN_GRUPO54 R"( UNION ALL
)" SIN_SOMA54("ENTRADA", "999", "DESPESAS_ACESSORIAS") SIN_ENTRADAS SIN_FILTRO54 SIN_RESTRICAO_GRF
    R"( AND N.TIPO_REGISTRO_54 = 'I' AND N.DESPESAS_ACESSORIAS > 0
)" SIN_GRUPO54 R"() X ORDER BY X.SERIE, X.DOCUMENTO, X.ITEM, X.CFOP, X.CODIGO_PRODUTO)";

const char *const kSqlRegistro61 =
    R"(SELECT TRUNC(N.DATA_EMISSAO) DATA, REPLACE(N.SERIE, '-', ' ') SERIE,
       NVL(N.ALIQUOTA_ICMS, 0) ALIQUOTA, MIN(N.DOCUMENTO) PRIMEIRO, MAX(N.DOCUMENTO) ULTIMO,
       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL, SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE_ICMS,
       SUM(NVL(N.VALOR_ICMS, 0)) VALOR_ICMS, SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTAS,
       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRAS
)" SIN_SAIDAS SIN_EXCLUSAO_GRF R"( AND N.OPERACAO_CATEGORIA IN ('B', 'V') AND N.REGISTRO_61 = 1
 GROUP BY TRUNC(N.DATA_EMISSAO), N.SERIE, NVL(N.ALIQUOTA_ICMS, 0)
 ORDER BY 1, 2, 3)";

#define SIN_DOC70(data, filtro, cif)                                                                  \
    "SELECT " SIN_PARTICIPANTE ", TRUNC(N." data ") DATA, N.MODELO,\n"                                \
    "       REPLACE(N.SERIE, 'D', '') SERIE, N.DOCUMENTO NUMERO, TRUNC(N.CFOP) CFOP,\n"               \
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL, SUM(NVL(N.BASE_CALCULO_ICMS, 0)) "          \
    "BASE_ICMS,\n"                                                                                    \
    "       SUM(NVL(N.VALOR_ICMS, 0)) VALOR_ICMS, SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTAS,\n"       \
    "       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRAS, '" cif "' CIF_FOB,\n"                            \
    "       CASE WHEN NVL(N.SITUACAO_NFE, ' ') IN ('C', 'G') THEN 'S' ELSE 'N' END SITUACAO\n" filtro \
    " AND N.REGISTRO_70 = 1" SIN_EXCLUSAO_GRF "\n"                                                    \
    " GROUP BY N.ID_NOTA_FISCAL, " SIN_PARTICIPANTE_GRUPO ", TRUNC(N." data "),\n"                    \
    "       REPLACE(N.SERIE, 'D', ''), N.MODELO, N.DOCUMENTO, TRUNC(N.CFOP), N.SITUACAO_NFE\n"

// The voided transport-document numbers are written whatever the direction and the GRF mode.
const char *const kSqlRegistro70 = R"(SELECT * FROM (
)" SIN_DOC70("DATA_EMISSAO", SIN_SAIDAS " AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1",
             "2") R"( UNION ALL
)" SIN_DOC70("DATA_SAIDA_ENTRADA", SIN_ENTRADAS, "1") R"( UNION ALL
SELECT NULL, NULL, NULL, NULL, TRUNC(I.DATA_CRIACAO), '08', I.SERIE,
       SUBSTR(TO_CHAR(I.NUMERO), 1, 6), NULL, 0, 0, 0, 0, 0, '0', '4'
  FROM TABLE(KORVA_FIS.PKG_CTE.PPL_INUTILIZACAO_CTE(:codigo_empresa, :data_inicial,
             :data_final, 1)) I
) ORDER BY DATA, SERIE, TO_NUMBER(NUMERO), CIF_FOB)";

// The transport document's fields and, for a CT-e, the note it carries (its freight record's
// cargo note); a transport document without one names itself, as the set without a CT-e row
// does.
#define SIN_DOC71(total, modelo, carga, onde)                                                          \
    "SELECT " SIN_PARTICIPANTE ", KORVA.SO_NUMERO(N.RG_INSCRICAO) RG_DIGITOS,\n"                       \
    "       NVL(N.TIPO_ENTIDADE, 'F') TIPO_NOTA, NVL(KORVA.SO_NUMERO(N.RG_INSCRICAO), '0') RG_NOTA,\n" \
    "       TRUNC(N.DATA_EMISSAO) DATA, N.MODELO, REPLACE(N.SERIE, 'D', '') SERIE, N.DOCUMENTO,\n"     \
    "       " modelo " MODELO_PROPRIO, N.SERIE SERIE_PROPRIA, " total " TOTAL_PROPRIO,\n"              \
    "       CASE WHEN NVL(N.SITUACAO_NFE, ' ') IN ('C', 'G') THEN 1 ELSE 0 END CANCELADO,\n"           \
    "       'SAIDA' TIPO_MOV, " carga " SEQUENCIAL_NOTA\n"                                             \
    "" SIN_SAIDAS SIN_EXCLUSAO_GRF " AND N.REGISTRO_70 = 1 AND N.REGISTRO_71 = 1 AND " onde "\n"       \
    " GROUP BY " SIN_PARTICIPANTE_GRUPO                                                                \
    ", TRUNC(N.DATA_EMISSAO), N.SERIE, N.DOCUMENTO, N.SITUACAO_NFE, N.MODELO, N.SEQUENCIAL_NOTA\n"

#define SIN_CTE_DA_NOTA                                                                            \
    "EXISTS (SELECT 1 FROM KORVA_FIS.CTE CT JOIN KORVA_MAT.NOTA_SAIDA NS ON "                      \
    "NS.SEQUENCIAL_NOTA_SAIDA = CT.SEQUENCIAL_NOTA_SAIDA WHERE NS.ID_NOTA_FISCAL = "               \
    "N.ID_NOTA_FISCAL)"

#define SIN_CARGA_DO_CTE                                                                              \
    "MIN((SELECT MIN(F.SEQUENCIAL_NOTA_CARGA) FROM KORVA_PEC.FRETE_CTRC F JOIN KORVA_MAT.NOTA_SAIDA " \
    "NS ON NS.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_SAIDA WHERE NS.ID_NOTA_FISCAL = "             \
    "N.ID_NOTA_FISCAL))"

const char *const kSqlRegistro71 = R"(SELECT X.*,
       CASE WHEN C.SEQUENCIAL_NOTA_SAIDA IS NULL THEN X.DATA ELSE TRUNC(C.DATA_EMISSAO) END NOTA_DATA,
       CASE WHEN C.SEQUENCIAL_NOTA_SAIDA IS NULL THEN X.DOCUMENTO ELSE C.DOCUMENTO END NOTA_DOCUMENTO,
       CASE WHEN C.SEQUENCIAL_NOTA_SAIDA IS NULL THEN X.MODELO_PROPRIO ELSE NVL(C.MODELO, '1') END MODELO_NOTA,
       SUBSTR(REPLACE(REPLACE(CASE WHEN C.SEQUENCIAL_NOTA_SAIDA IS NULL THEN X.SERIE_PROPRIA ELSE C.SERIE END, '-', ' '), 'U', ' '), 1, 3) SERIE_NOTA,
       CASE WHEN X.CANCELADO = 1 THEN 0 WHEN C.SEQUENCIAL_NOTA_SAIDA IS NULL THEN X.TOTAL_PROPRIO ELSE NVL(C.VALOR_TOTAL, 0) END TOTAL
  FROM (
)" SIN_DOC71(
    "NVL(MAX((SELECT NS.VALOR_TOTAL FROM KORVA_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA)), SUM(NVL(N.VALOR_CONTABIL, 0)))",
    "NVL(N.MODELO, '1')", SIN_CARGA_DO_CTE,
    SIN_CTE_DA_NOTA
    " AND EXISTS (SELECT 1 FROM KORVA_VEN.CATEGORIA_PEDIDO CP WHERE CP.CATEGORIA = N.CATEGORIA)") R"( UNION ALL
)" SIN_DOC71("SUM(NVL(N.VALOR_CONTABIL, 0))", "N.MODELO", "NULL", "NOT " SIN_CTE_DA_NOTA) R"() X
  LEFT JOIN KORVA_MAT.NOTA_SAIDA C ON C.SEQUENCIAL_NOTA_SAIDA = X.SEQUENCIAL_NOTA
 ORDER BY X.DATA, X.DOCUMENTO)";

// The stock of every product in each company of the group with sales parameters.
// clang-format off
#define SIN_ESTOQUE                                                                                \
    "  FROM KORVA_FIS.EMPRESA EE\n"                                                                \
    "  JOIN KORVA_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = EE.CODIGO_EMPRESA\n"                  \
    " CROSS JOIN KORVA_VEN.PRODUTO P\n"                                                            \
    "  JOIN KORVA_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = P.CODIGO_MATERIAL\n"                     \
    " WHERE " SQL_GRUPO_CNPJ("EE.CODIGO_EMPRESA") "\n"                                             \
    "   AND KORVA_MAT.ESTOQUE_ATUAL(P.CODIGO_MATERIAL, :data_base, EE.CODIGO_EMPRESA) > 0\n"
// clang-format on

const char *const kSqlRegistro74 = R"(SELECT TO_DATE(:data_base) DATA_BASE, P.CODIGO_PRODUTO,
       KORVA_MAT.ESTOQUE_ATUAL(P.CODIGO_MATERIAL, :data_base, EE.CODIGO_EMPRESA) ESTOQUE,
       KORVA_MAT.ESTOQUE_ATUAL(P.CODIGO_MATERIAL, :data_base, EE.CODIGO_EMPRESA) *
       NVL(korva_ven.pkg_ajuste_preco_item.preco_calculado_data(PAR.TABELA_PRECO_ESTOQUE,
           P.SEQUENCIAL_PRODUTO, :data_base), 0) VALOR
)" SIN_ESTOQUE R"( ORDER BY EE.CODIGO_EMPRESA, P.CODIGO_PRODUTO)";

// The items whose products 75 lists: those of its own flag and those record 54 writes.
#define SIN_PRODUTO_75(tipos75, tipos54)                                                           \
    "((N.REGISTRO_75 = 1 AND N.TIPO_REGISTRO_75 IN (" tipos75 "))\n"                               \
    "        OR (N.REGISTRO_54 = 1 AND N.TIPO_REGISTRO_54 IN (" tipos54 ")))"

const char *const kSqlRegistro75 =
    R"(SELECT TO_DATE(:data_inicial) DATA_INICIAL, TO_DATE(:data_final) DATA_FINAL,
       X.CODIGO_PRODUTO, MAX(X.NCM) NCM, MAX(X.DESCRICAO) DESCRICAO,
       MAX(X.UNIDADE) UNIDADE, MAX(X.ALIQUOTA_IPI) ALIQUOTA_IPI,
       MAX(X.ALIQUOTA_ICMS) ALIQUOTA_ICMS, MAX(X.REDUCAO) REDUCAO, SUM(X.BASE_ST) BASE_ST
  FROM (
SELECT DISTINCT N.CODIGO_PRODUTO,
       CASE WHEN NVL(MT.TIPO_MATERIAL, 'P') = 'M' THEN MT.NOME
            ELSE NVL(P.DESCRICAO_FATURAMENTO, N.DESCRICAO) END DESCRICAO,
       N.NCM, N.UNIDADE_MEDIDA UNIDADE, NVL(N.ALIQUOTA_IPI, 0) ALIQUOTA_IPI,
       NVL(N.ALIQUOTA_ICMS, 0) ALIQUOTA_ICMS, NVL(N.ALIQUOTA_REDUCAO_ICMS, 0) REDUCAO,
       0 BASE_ST
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
  LEFT JOIN KORVA_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = N.CODIGO_MATERIAL
  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = N.CODIGO_MATERIAL
 WHERE )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final AND :saida = 'S'
   AND (:uf IS NULL OR N.UF = :uf))" SIN_NAO_CANCELADA R"(
   AND )" SIN_PRODUTO_75("'I'", "'I'") R"(
 UNION ALL
SELECT N.CODIGO_PRODUTO, N.DESCRICAO, MAX(N.NCM), MAX(N.UNIDADE_MEDIDA),
       NVL(N.ALIQUOTA_IPI, 0), NVL(N.ALIQUOTA_ICMS, 0), NVL(N.ALIQUOTA_REDUCAO_ICMS, 0),
       SUM(NVL(N.BASE_CALCULO_ICMS_ST, 0))
)" SIN_ENTRADAS SIN_NAO_CANCELADA SIN_RESTRICAO_GRF R"(
   AND )" SIN_PRODUTO_75("'I', 'L', 'E', 'A'", "'I', 'E', 'L', 'A'") R"(
 GROUP BY N.CODIGO_PRODUTO, N.DESCRICAO, NVL(N.ALIQUOTA_IPI, 0), NVL(N.ALIQUOTA_ICMS, 0),
       NVL(N.ALIQUOTA_REDUCAO_ICMS, 0)
 UNION ALL
SELECT DISTINCT P.CODIGO_PRODUTO, P.DESCRICAO, CF.CODIGO_NCM, P.CODIGO_UNIDADE_MEDIDA,
       0, 0, 0, 0
  FROM KORVA_FIS.EMPRESA EE
 CROSS JOIN KORVA_VEN.PRODUTO P
  LEFT JOIN KORVA_FIS.CLASSIFICACAO_FISCAL CF
    ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL
 WHERE :registro_74 = 'S' AND )" SQL_GRUPO_CNPJ("EE.CODIGO_EMPRESA") R"(
   AND KORVA_MAT.ESTOQUE_ATUAL(P.CODIGO_MATERIAL, :data_base, EE.CODIGO_EMPRESA) > 0
) X
 GROUP BY X.CODIGO_PRODUTO
 ORDER BY TO_NUMBER(KORVA.SO_NUMERO(X.CODIGO_PRODUTO)), X.CODIGO_PRODUTO)";

#define SIN_DOC76(data, filtro)                                                                          \
    "SELECT " SIN_PARTICIPANTE ", TRUNC(N." data ") DATA,\n"                                             \
    "       DECODE(N.TIPO_REGISTRO_76, 1, '22', '21') MODELO, " SIN_SERIE " SERIE,\n"                    \
    "       N.DOCUMENTO, TRUNC(N.CFOP) CFOP, ROUND(NVL(N.ALIQUOTA_ICMS, 0)) ALIQUOTA,\n"                 \
    "       N.SITUACAO_NFE, SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,\n"                             \
    "       SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE_ICMS, SUM(NVL(N.VALOR_ICMS, 0)) VALOR_ICMS,\n"         \
    "       SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTAS, SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRAS\n" filtro \
    " AND N.REGISTRO_76 = 1" SIN_EXCLUSAO_GRF "\n"                                                       \
    " GROUP BY " SIN_PARTICIPANTE_GRUPO ", TRUNC(N." data "), N.TIPO_REGISTRO_76, " SIN_SERIE            \
    ", N.DOCUMENTO, TRUNC(N.CFOP), NVL(N.ALIQUOTA_ICMS, 0), N.SITUACAO_NFE\n"

const char *const kSqlRegistro76 = R"(SELECT * FROM (
)" SIN_DOC76("DATA_EMISSAO", SIN_SAIDAS " AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1") R"( UNION ALL
)" SIN_DOC76("DATA_SAIDA_ENTRADA", SIN_ENTRADAS) R"() ORDER BY DATA, DOCUMENTO)";

#define SIN_ITEM77(item, produto, desconto)                                                        \
    "SELECT " SIN_PARTICIPANTE ", DECODE(N.TIPO_REGISTRO_77, 1, '22', '21') MODELO,\n"             \
    "       " SIN_SERIE " SERIE,\n"                                                                \
    "       N.DOCUMENTO, TRUNC(N.CFOP) CFOP, " item " ITEM, " produto " CODIGO_PRODUTO,\n"         \
    "       NVL(N.QUANTIDADE, 0) QUANTIDADE, NVL(N.TOTAL_ITEM, 0) TOTAL_ITEM,\n"                   \
    "       " desconto " DESCONTO, NVL(N.BASE_CALCULO_ICMS, 0) BASE_ICMS,\n"                       \
    "       ROUND(NVL(N.ALIQUOTA_ICMS, 0)) ALIQUOTA\n"

#define SIN_LINHA77                                                                                \
    SIN_ITEM77("ROW_NUMBER() OVER (PARTITION BY N.ID_NOTA_FISCAL ORDER BY N.CODIGO_PRODUTO, "      \
               "N.ID_ITEM_NOTA)",                                                                  \
               "N.CODIGO_PRODUTO", "NVL(N.VALOR_DESCONTO, 0)")

const char *const kSqlRegistro77 = R"(SELECT * FROM (
)" SIN_LINHA77 SIN_SAIDAS SIN_EXCLUSAO_GRF R"( AND N.REGISTRO_77 = 1
 UNION ALL
)" SIN_ITEM77("997", "' '", "0") SIN_SAIDAS SIN_EXCLUSAO_GRF
    R"( AND N.REGISTRO_77 = 1 AND N.NOTA_COMPLEMENTO = 1
 UNION ALL
)" SIN_LINHA77 SIN_ENTRADAS SIN_EXCLUSAO_GRF R"( AND N.REGISTRO_77 = 1
) ORDER BY CPF_CNPJ, SERIE, DOCUMENTO, ITEM)";

// The export notes with their declaration, through the note's order, container and invoice.
#define SIN_EXPORTACAO                                                                             \
    "  JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA\n"             \
    "  JOIN KORVA_VEN.CONTAINER C ON C.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\n"                 \
    "  JOIN KORVA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE\n"

const char *const kSqlRegistro85 =
    R"(SELECT SUBSTR(NVL(KORVA.SO_NUMERO(I.NUMERO_SD), '0'), 1, 11) NUMERO_SD, I.DATA_SD,
       SUBSTR(NVL(KORVA.SO_NUMERO(I.NUMERO_RE), '0'), 1, 12) NUMERO_RE,
       I.DATA_APROVACAO_DOCUMENTO, I.NUMERO_BL, I.DATA_BL, I.DATA_AVERBACAO_SD,
       SUBSTR(NVL(TO_CHAR(PA.CODIGO_BACEN), '0'), 1, 4) CODIGO_BACEN,
       N.DOCUMENTO, TRUNC(N.DATA_EMISSAO) DATA, )" SIN_SERIE R"( SERIE, N.MODELO
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
)" SIN_EXPORTACAO R"(  JOIN KORVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
  LEFT JOIN KORVA_FIS.PAIS PA ON PA.CODIGO_PAIS = O.PAIS_DESTINO
 WHERE )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final AND :saida = 'S'
   AND (:uf IS NULL OR N.UF = :uf))" SIN_EXCLUSAO_GRF R"( AND N.REGISTRO_85 = 1
 GROUP BY I.NUMERO_SD, I.DATA_SD, I.NUMERO_RE, I.DATA_APROVACAO_DOCUMENTO, I.NUMERO_BL,
       I.DATA_BL, I.DATA_AVERBACAO_SD, PA.CODIGO_BACEN, N.DOCUMENTO, TRUNC(N.DATA_EMISSAO),
       )" SIN_SERIE R"(, N.MODELO
 ORDER BY I.DATA_SD, 1, TRUNC(N.DATA_EMISSAO), N.DOCUMENTO)";

// The six-digit number as the file writes it.
#define SIN_NUMERO6(c)                                                                             \
    "LPAD(CASE WHEN LENGTH(TO_CHAR(" c ")) > 6 THEN SUBSTR(TO_CHAR(" c "), -6) ELSE TO_CHAR(" c    \
    ") END, 6, '0')"

const char *const kSqlRegistro86 =
    R"(SELECT SUBSTR(NVL(KORVA.SO_NUMERO(I.NUMERO_RE), '0'), 1, 12) NUMERO_RE,
       I.DATA_APROVACAO_DOCUMENTO, KORVA.SO_NUMERO(EMP.CGC) CNPJ_EMPRESA,
       KORVA.SO_NUMERO(EMP.INSCRICAO_ESTADUAL) INSCRICAO_EMPRESA, EMP.UF UF_EMPRESA,
       DECODE(EMP.TIPO_PESSOA, 'F', 'F', 'J') TIPO_PESSOA_EMPRESA,
       N.DOCUMENTO, TRUNC(N.DATA_EMISSAO) DATA, N.MODELO, )" SIN_SERIE R"( SERIE,
       N.CODIGO_PRODUTO, NVL(N.QUANTIDADE, 0) QUANTIDADE,
       NVL(N.VALOR_UNITARIO, 0) VALOR_UNITARIO, NVL(N.TOTAL_ITEM, 0) TOTAL_ITEM
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
)" SIN_EXPORTACAO R"(  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
 WHERE )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final AND :saida = 'S'
   AND (:uf IS NULL OR N.UF = :uf))" SIN_EXCLUSAO_GRF R"( AND N.REGISTRO_86 = 1
   AND )" SIN_NUMERO6("N.DOCUMENTO") R"( IN (SELECT CARACTER FROM KORVA.CLAUSULA_IN WHERE CHAVE = 3)
 ORDER BY I.DATA_APROVACAO_DOCUMENTO, 1, TRUNC(N.DATA_EMISSAO), N.DOCUMENTO)";

const char *const kSqlRegistro8801 =
    R"(SELECT TRUNC(N.DATA_SAIDA_ENTRADA) DATA, N.TIPO_REGISTRO_88, N.DESCRICAO, N.CFOP, N.UF,
       N.UNIDADE_MEDIDA, NVL(N.QUANTIDADE, 0) QUANTIDADE,
       NVL(N.VALOR_CONTABIL, 0) VALOR_CONTABIL, NVL(N.BASE_CALCULO_ICMS, 0) BASE_ICMS,
       NVL(N.VALOR_ICMS, 0) VALOR_ICMS, NVL(N.ALIQUOTA_ICMS, 0) ALIQUOTA
)" SIN_ENTRADAS SIN_EXCLUSAO_GRF
    R"( AND N.REGISTRO_88 = 1 AND N.TIPO_REGISTRO_88 IN ('I', 'L', 'E', 'A')
 ORDER BY N.TIPO_REGISTRO_88, N.DESCRICAO, N.UNIDADE_MEDIDA, N.CFOP, N.QUANTIDADE)";

const char *const kSqlRegistro8802 =
    R"(SELECT TRUNC(N.DATA_EMISSAO) DATA, N.TIPO_REGISTRO_88, N.DESCRICAO, N.CFOP,
       N.UNIDADE_MEDIDA, NVL(N.QUANTIDADE, 0) QUANTIDADE,
       NVL(N.VALOR_CONTABIL, 0) VALOR_CONTABIL, NVL(N.BASE_CALCULO_ICMS, 0) BASE_ICMS,
       NVL(N.VALOR_ICMS, 0) VALOR_ICMS, NVL(N.ALIQUOTA_ICMS, 0) ALIQUOTA
)" SIN_SAIDAS SIN_EXCLUSAO_GRF R"( AND N.REGISTRO_88 = 1 AND N.TIPO_REGISTRO_88 IN ('C', 'R', 'I')
 ORDER BY N.TIPO_REGISTRO_88, N.DESCRICAO, N.QUANTIDADE, N.CFOP)";

// Cattle bought from rural producers: the order, its reception and weighing, the producer's
// note of the order and property, and the property.
const char *const kSqlRegistro88ST =
    R"(SELECT DISTINCT N.DOCUMENTO, TRUNC(N.DATA_SAIDA_ENTRADA) DATA,
       SUBSTR(NVL(TO_CHAR(NFP.NUMERO_NOTA_FISCAL_PRODUTOR), TO_CHAR(N.DOCUMENTO)), 1, 7) NOTA_PRODUTOR,
       CASE WHEN N.UF = 'EX' THEN '000000000'
            ELSE SUBSTR(NVL(PR.INSCRICAO_PRODUTOR, N.CPF_CNPJ), 1, 9) END INSCRICAO,
       CASE WHEN N.CODIGO_PRODUTO IS NULL THEN '0000 '
            ELSE LPAD(SUBSTR(TO_CHAR(N.CODIGO_PRODUTO), 1, 5), 5, '0') END PRODUTO,
       N.DESCRICAO, TRUNC(NVL(N.QUANTIDADE, 0)) CABECAS, NVL(N.TOTAL_ITEM, 0) TOTAL_ITEM,
       SUBSTR(NVL(N.UNIDADE_MEDIDA, 'CB'), 1, 2) UNIDADE, NVL(N.QUANTIDADE, 0) QUANTIDADE,
       NVL(N.VALOR_ICMS, 0) VALOR_ICMS
  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
  JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA
  JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = NE.ID_ORDEM_COMPRA_GADO
  JOIN KORVA_PEC.RECEBIMENTO_GADO RG ON RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO
  JOIN KORVA_PEC.PESAGEM_GADO PG ON PG.ID_RECEBIMENTO_GADO = RG.ID_RECEBIMENTO_GADO
  JOIN KORVA_PEC.NOTA_FISCAL_PRODUTOR NFP
    ON NFP.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO
   AND NFP.ID_PROPRIEDADE_RURAL = NE.ID_PROPRIEDADE_RURAL
  JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = NE.ID_PROPRIEDADE_RURAL
 WHERE )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN :data_inicial AND :data_final
   AND :entrada = 'S' AND (:uf IS NULL OR N.UF = :uf))" SIN_EXCLUSAO_GRF R"(
   AND N.REGISTRO_88ST = 1 AND NE.ORIGEM IN ('F', 'E')
 ORDER BY 2, 3, 6, 4, 11)";

// Whether the CNPJ group has an entry (an output) document in the period.
const char *const kSqlExisteEntrada = R"(SELECT 1 FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
 WHERE )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN :data_inicial AND :data_final AND ROWNUM = 1)";
const char *const kSqlExisteSaida = R"(SELECT 1 FROM KORVA_MAT.NOTA_SAIDA N
 WHERE )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final AND ROWNUM = 1)";

// clang-format off
#define SIN_SEM_MOVIMENTO(texto)                                                                   \
    "SELECT REPLACE(REPLACE(REPLACE(E.CGC, '.', ''), '/', ''), '-', '') CGC,\n"                    \
    "       E.INSCRICAO_ESTADUAL, '" texto "' MENSAGEM\n"                                          \
    "  FROM KORVA_FIS.EMPRESA E\n"                                                                 \
    " WHERE " SIN_MATRIZ("E") ""
// clang-format on

const char *const kSqlSME = SIN_SEM_MOVIMENTO("Sem movimento de entradas");
const char *const kSqlSMS = SIN_SEM_MOVIMENTO("Sem movimento de saidas");

// The accountant of the exercise of the company's head office (the company itself when it is
// nobody's branch).
const char *const kSqlRegistro88EC =
    R"(SELECT DISTINCT CE.CONTADOR_NOME, NVL(KORVA.SO_NUMERO(EN.CPF_CNPJ), '0') CPF,
       CE.CONTADOR_CRC, NVL(KORVA.SO_NUMERO(EN.FONE), '0') FONE, EN.E_MAIL
  FROM KORVA_FIS.CONFIGURACAO_EXERCICIO CE
  LEFT JOIN KORVA_VEN.ENTIDADE EN ON EN.NOME = CE.CONTADOR_NOME
 WHERE CE.CODIGO_EMPRESA = NVL((SELECT MIN(F.CODIGO_EMPRESA) FROM KORVA_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa),
                                :codigo_empresa)
   AND :data_final BETWEEN CE.DATA_INICIO AND CE.DATA_FINAL
 ORDER BY 1, 2)";

const char *const kSqlRegistro88SF =
    R"(SELECT SINTEGRA_DESENVOLVEDOR_NOME, SINTEGRA_DESENVOLVEDOR_CNPJ,
       SINTEGRA_DESENVOLVEDOR_CPF, SINTEGRA_DESENVOLVEDOR_FONE, SINTEGRA_DESENVOLVEDOR_EMAIL
  FROM KORVA.CONFIG_KORVA
 ORDER BY ID_CONFIG)";

// The GRF entries: companies of the group in São Paulo, categories flagged for GRF.
// clang-format off
#define SIN_GRF                                                                                    \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"                      \
    " WHERE " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") " AND EMP.UF = 'SP'\n"                            \
    "   AND N.REGISTRO_88_GRF = 1\n"                                                               \
    "   AND TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN :data_inicial AND :data_final\n"
// clang-format on

const char *const kSqlRegistro88C_GRF =
    R"(SELECT KORVA.SO_NUMERO(N.CPF_CNPJ) CNPJ_CPF, N.MODELO, )" SIN_SERIE R"( SERIE, N.DOCUMENTO,
       TRUNC(NVL(N.CFOP, 0)) CFOP,
       ROW_NUMBER() OVER (PARTITION BY N.ID_NOTA_FISCAL ORDER BY N.SEQUENCIA, N.ID_ITEM_NOTA) NUMERO_ITEM,
       N.CODIGO_PRODUTO, NVL(N.QUANTIDADE, 0) QUANTIDADE,
       CASE WHEN SUBSTR(TO_CHAR(N.CFOP), 1, 1) = '1' THEN 0
            ELSE NVL(N.BASE_CALCULO_ICMS_ST, 0) END BC_ST_ORIGEM,
       CASE WHEN SUBSTR(TO_CHAR(N.CFOP), 1, 1) = '1' THEN 0
            ELSE NVL(N.VALOR_ICMS_ST, 0) END ICMS_ST
)" SIN_GRF SIN_NAO_CANCELADA R"(
 ORDER BY 1, 3, 4, 5, 6)";

const char *const kSqlRegistro88D_GRF =
    R"(SELECT KORVA.SO_NUMERO(N.CPF_CNPJ) CNPJ_CPF, KORVA.SO_NUMERO(N.RG_INSCRICAO) IE, N.UF,
       N.MODELO, )" SIN_SERIE R"( SERIE, N.DOCUMENTO, TRUNC(N.DATA_SAIDA_ENTRADA) DATA,
       KORVA.SO_NUMERO(EMP.CGC) CNPJ_EMPRESA, EMP.UF UF_EMPRESA,
       KORVA.SO_NUMERO(EMP.INSCRICAO_ESTADUAL) INSCRICAO_EMPRESA
)" SIN_GRF SIN_NAO_CANCELADA R"(
 ORDER BY 1, 2, 3, 4, 5, 6, 7, N.ID_ITEM_NOTA)";

const char *const kSqlRegistro88E_GRF = R"(SELECT DISTINCT KORVA.SO_NUMERO(EMP.CGC) CNPJ_EMPRESA,
       KORVA.SO_NUMERO(EMP.INSCRICAO_ESTADUAL) INSCRICAO_EMPRESA, N.CODIGO_PRODUTO,
       PG.CODIGO_PRODUTO_GRF
  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
  LEFT JOIN KORVA_FIS.PRODUTO_SEFAZ_GRF PG ON PG.CODIGO_MATERIAL = N.CODIGO_MATERIAL
 WHERE )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"( AND EMP.UF = 'SP'
   AND N.REGISTRO_88_GRF = 1
   AND TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN :data_inicial AND :data_final)" SIN_NAO_CANCELADA R"(
 ORDER BY 1, 2, 3)";

const char *const kSqlRegistro88T_GRF =
    R"(SELECT KORVA.SO_NUMERO(F.CGC) CNPJ_CPF, TRUNC(NE.DATA_LIVRO) DATA_RECEBIMENTO, F.UF,
       NE.ESPECIE, NVL(KORVA.SO_NUMERO(NE.SERIE), '1') SERIE, NE.DOCUMENTO NOTA_ENTRADA,
       CASE WHEN NE.TIPO_FRETE = 'C' THEN '1' ELSE '2' END CIF_FOB,
       CASE WHEN T.CODIGO_TRANSPORTADORA IS NULL THEN '0000000000000 '
            ELSE LPAD(NVL(KORVA.SO_NUMERO(T.CGC), '0'), 14, '0') END CNPJCPF_FRETE,
       T.UF UF_FRETE, KORVA.SO_NUMERO(T.INSCRICAO_ESTADUAL) IE_FRETE,
       NVL(MT.CODIGO_MODALIDADE_TRANSPORTE, 1) MODAL,
       CASE WHEN NVL(MT.UTILIZA_PLACA, 0) <> 1 THEN NULL
            WHEN NE.PLACA_VEICULO IS NOT NULL
             AND NE.PLACA_VEICULO <> NVL(T.PLACA_VEICULO, ' ')
            THEN REPLACE(NE.PLACA_VEICULO, ' ', '')
            ELSE REPLACE(T.PLACA_VEICULO, ' ', '') END PLACA_1,
       CASE WHEN NVL(MT.UTILIZA_PLACA, 0) <> 1 THEN NULL
            WHEN NE.UF_PLACA IS NOT NULL AND NE.UF_PLACA <> NVL(T.UF_PLACA, ' ')
            THEN NE.UF_PLACA ELSE T.UF_PLACA END UF_1
  FROM KORVA_MAT.NOTA_ENTRADA NE
  JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CNE
    ON CNE.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NE.CODIGO_EMPRESA
  JOIN KORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = NE.ID_ENTIDADE
  LEFT JOIN KORVA_VEN.TRANSPORTADORA T ON T.CODIGO_TRANSPORTADORA = NE.CODIGO_TRANSPORTADORA
  LEFT JOIN KORVA_MAT.MODALIDADE_TRANSPORTE MT
    ON MT.ID_MODALIDADE_TRANSPORTE = NVL(NE.ID_MODALIDADE_TRANSPORTE, 1)
 WHERE )" SQL_GRUPO_CNPJ("NE.CODIGO_EMPRESA") R"( AND EMP.UF = 'SP'
   AND CNE.REGISTRO_88_GRF = 1 AND CNE.LIVRO_FISCAL = 1
   AND NVL(NE.SITUACAO, ' ') NOT IN ('C', 'R')
   AND TRUNC(NE.DATA_LIVRO) BETWEEN :data_inicial AND :data_final
 ORDER BY 1, 3, 4, 5, 6, NE.SEQUENCIAL_NOTA_ENTRADA)";

// Only the head office's CNPJ: the group has one, and a group without GRF entries still gets
// its "no movement" line.
const char *const kSqlRegistro88M_GRF = R"(SELECT KORVA.SO_NUMERO(E.CGC) CNPJ_CPF
  FROM KORVA_FIS.EMPRESA E
 WHERE )" SIN_MATRIZ("E");

const char *const kSqlRegistro90 =
    R"(SELECT REPLACE(REPLACE(REPLACE(E.CGC, '.', ''), '-', ''), '/', '') CGC,
       REPLACE(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', '') INSCRICAO_ESTADUAL
  FROM KORVA_FIS.EMPRESA E
 WHERE )" SIN_MATRIZ("E");

} // namespace declaracoes::sintegra

// The queries of layout 2.0.3 that are no record: the company check of the memo, the
// fiscal-printer pre-pass and the closing inconsistency report.
#include "efd/layout004.h"

#include "efd/sql_primeira.h"

namespace efd {

// clang-format off
// The database reads the line's text as the code.
const char *const kSqlEmpresa_004 = R"(SELECT /*PRG# 8819*/ E.CODIGO_EMPRESA
  FROM KORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS P)
   AND E.CODIGO_EMPRESA = TO_NUMBER(:codigo_empresa))";

const char *const kSqlValidaRegistroC400_004 =
    R"(SELECT /*PRG# 8819*/ DISTINCT S.SEQUENCIAL_NOTA_SAIDA
  FROM KORVA_MAT.NOTA_SAIDA S
  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = S.CATEGORIA
  LEFT JOIN KORVA_FIN.PDV P ON P.SERIE = S.SERIE
 WHERE )" EFD1_EMPRESAS("S.CODIGO_EMPRESA") R"(
   AND S.DATA_EMISSAO >= :data_inicial AND S.DATA_EMISSAO < :data_final + 1
   AND CAT.EFD_REGISTROC400 = 1 AND CAT.LIVRO_FISCAL = 1
   AND P.SEQUENCIAL_PDV IS NULL)";

const char *const kSqlInscricao_004 =
    R"(SELECT /*PRG# 8819*/ RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF,
       CODIGO, NOME, RG_INSCRICAO, UF, COUNT(*) CONTADOR
  FROM (SELECT 'Inconsistências Inscrição Estadual' RELATORIO, 'Código' COLUNA_CODIGO,
               'Nome' COLUNA_NOME, 'Inscrição' COLUNA_DETALHE, 'UF' COLUNA_UF,
               TO_CHAR(E.CODIGO_ENTIDADE) CODIGO, E.NOME NOME, E.RG_INSCRICAO RG_INSCRICAO,
               E.UF UF
          FROM KORVA.CLAUSULA_IN C
          JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.NUMERO
         WHERE C.CHAVE = 7
        UNION ALL
        SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ',
               TO_CHAR(M.CODIGO_MATERIAL), M.NOME, ' ', ' '
          FROM KORVA.CLAUSULA_IN C
          JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = C.NUMERO
         WHERE C.CHAVE = 8
        UNION ALL
        SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ', ' ', C.CARACTER, ' ', ' '
          FROM KORVA.CLAUSULA_IN C
         WHERE C.CHAVE = 9
        UNION ALL
        SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF',
               'Número Nota Saída', 'Serie Nota ', ' ', ' ',
               TO_CHAR(NS.DOCUMENTO), NS.SERIE, ' ', ' '
          FROM KORVA.CLAUSULA_IN C
          JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = C.NUMERO
         WHERE C.CHAVE = 12)
 GROUP BY RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF, CODIGO, NOME,
          RG_INSCRICAO, UF
 ORDER BY RELATORIO, COLUNA_CODIGO, CODIGO)";
// clang-format on

} // namespace efd

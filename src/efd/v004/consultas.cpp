// The queries of layout 2.0.3 that are no record: the company check of the memo, the
// fiscal-printer pre-pass and the closing inconsistency report.
#include "efd/v004/layout.h"

#include "efd/sql/004.h"

namespace efd {

// clang-format off
// The database reads the line's text as the code.
const char *const kSqlEmpresa_004 = R"(SELECT /*PRG# 8819*/ E.CODIGO_EMPRESA
  FROM KORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS P)
   AND E.CODIGO_EMPRESA = TO_NUMBER(:codigo_empresa))";

// The other codes of a company's CNPJ, in code order.
const char *const kSqlEmpresasDoCnpj_004 = R"(SELECT /*PRG# 8819*/ E2.CODIGO_EMPRESA
  FROM KORVA_FIS.EMPRESA E1
  JOIN KORVA_FIS.EMPRESA E2 ON TRIM(E2.CGC) = TRIM(E1.CGC)
 WHERE E1.CODIGO_EMPRESA = :codigo_empresa
   AND E2.CODIGO_EMPRESA <> E1.CODIGO_EMPRESA
 ORDER BY E2.CODIGO_EMPRESA)";

// The codes the list under key 1 leaves out of its companies' CNPJs, with the listed code of
// each one's CNPJ.
const char *const kSqlEmpresaForaDaLista_004 = R"(SELECT /*PRG# 8819*/ E2.CODIGO_EMPRESA,
       MIN(E1.CODIGO_EMPRESA) LISTADA
  FROM KORVA_FIS.EMPRESA E1
  JOIN KORVA_FIS.EMPRESA E2 ON TRIM(E2.CGC) = TRIM(E1.CGC)
 WHERE )" EFD1_EMPRESAS("E1.CODIGO_EMPRESA") R"(
   AND E2.CODIGO_EMPRESA NOT IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1)
 GROUP BY E2.CODIGO_EMPRESA
 ORDER BY E2.CODIGO_EMPRESA)";

const char *const kSqlValidaRegistroC400_004 =
    R"(SELECT /*PRG# 8819*/ DISTINCT S.SEQUENCIAL_NOTA_SAIDA
  FROM KORVA_MAT.NOTA_SAIDA S
  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = S.CATEGORIA
  LEFT JOIN KORVA_FIN.PDV P ON P.SERIE = S.SERIE
 WHERE )" EFD1_EMPRESAS("S.CODIGO_EMPRESA") R"(
   AND S.DATA_EMISSAO >= :data_inicial AND S.DATA_EMISSAO < :data_final + 1
   AND CAT.EFD_REGISTROC400 = 1 AND CAT.LIVRO_FISCAL = 1
   AND P.SEQUENCIAL_PDV IS NULL)";

const char *const kSqlInscricao_004 = EFD_INSCRICAO_INICIO R"(        UNION ALL
        SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ', ' ', C.CARACTER, ' ', ' '
          FROM KORVA.CLAUSULA_IN C
         WHERE C.CHAVE = 9
        UNION ALL
)" EFD_INSCRICAO_ECF EFD_INSCRICAO_FIM;
// clang-format on

} // namespace efd

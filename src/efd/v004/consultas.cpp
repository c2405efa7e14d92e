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

// The period's notes of the listed companies that no category of their kind names: no record
// picks them, so the file leaves them out.
#define EFD1_NOTAS_SEM_CATEGORIA \
    "        SELECT 'Notas sem Categoria (fora do arquivo)' RELATORIO, 'Documento' COLUNA_CODIGO,\n" \
    "               'Série' COLUNA_NOME, 'Operação' COLUNA_DETALHE, 'Empresa' COLUNA_UF,\n" \
    "               TO_CHAR(N.DOCUMENTO) CODIGO, N.SERIE NOME,\n" \
    "               DECODE(N.TIPO_DOCUMENTO, 0, 'Entrada', 'Saída') RG_INSCRICAO, TO_CHAR(N.CODIGO_EMPRESA) UF\n" \
    "          FROM KORVA_NFE.NOTA_FISCAL N\n" \
    "         WHERE " EFD1_EMPRESAS("N.CODIGO_EMPRESA") "\n" \
    "           AND ((N.TIPO_DOCUMENTO = 0\n" \
    "                 AND " EFD1_NO_PERIODO(EFD1_DATA_ENTRADA) "\n" \
    "                 AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT\n" \
    "                                  WHERE CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA))\n" \
    "                OR (N.TIPO_DOCUMENTO = 1\n" \
    "                    AND " EFD1_NO_PERIODO("N.DATA_EMISSAO") "\n" \
    "                    AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.CATEGORIA_PEDIDO CAT\n" \
    "                                     WHERE CAT.CATEGORIA = N.CATEGORIA)))"

const char *const kSqlInscricao_004 = EFD_INSCRICAO_INICIO R"(        UNION ALL
        SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ', ' ', C.CARACTER, ' ', ' '
          FROM KORVA.CLAUSULA_IN C
         WHERE C.CHAVE = 9
        UNION ALL
)" EFD_INSCRICAO_ECF R"(
        UNION ALL
)" EFD1_NOTAS_SEM_CATEGORIA EFD_INSCRICAO_FIM;

const char *const kSqlNotasSemCategoria_004 =
    R"(SELECT /*PRG# 8819*/ RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF,
       CODIGO, NOME, RG_INSCRICAO, UF, COUNT(*) CONTADOR
  FROM ()" EFD1_NOTAS_SEM_CATEGORIA EFD_INSCRICAO_FIM;
// clang-format on

} // namespace efd

#include "efd/v018/consultas.h"

#include "efd/sql/comum.h"
#include "efd/sql/inventario.h"

namespace efd {

const char *const kSqlValidaRegistroC400 =
    R"(SELECT /*PRG# 8819*/ DISTINCT N.SEQUENCIAL_NOTA SEQUENCIAL_NOTA_SAIDA
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
 WHERE N.REGISTRO_EFD = 'C400'
   AND )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < :data_final + 1
   AND NOT EXISTS (SELECT 1 FROM KORVA_FIN.PDV P
                    WHERE P.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND P.CODIGO_PDV = N.SERIE))";

// Incoming notes with a rate differential whose item and category both lack the adjustment
// code; REGISTRO and FLAG name the record family and the company's flag.
// clang-format off
#define EFD_VALIDA_DIFAL(registro, flag)                                                           \
    "SELECT /*PRG# 8819*/ DISTINCT N.SEQUENCIAL_NOTA SEQUENCIAL_NOTA_ENTRADA\n"                    \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"                      \
    "  LEFT JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT\n"                                           \
    "    ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA\n"                                      \
    " WHERE N.REGISTRO_EFD = '" registro "'\n"                                                     \
    "   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < :data_final + 1\n"    \
    "   AND NVL(EMP." flag ", 0) = 1\n"                                                            \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                           \
    "   AND NVL(N.DIFERENCIAL_ALIQUOTA_ICMS, 0) > 0\n"                                             \
    "   AND N.OBSERVACAO_LIVRO IS NOT NULL\n"                                                      \
    "   AND N.COD_AJUSTE_DIFAL IS NULL\n"                                                          \
    "   AND CAT.CODIGO_AJUSTE_DIF_ALIQUOTA IS NULL"
// clang-format on

const char *const kSqlValidaRegistroC197 = EFD_VALIDA_DIFAL("C100", "GERAR_REGISTRO_C197");
const char *const kSqlValidaRegistroD197 = EFD_VALIDA_DIFAL("D100", "GERAR_REGISTRO_D197");

// A C100 NF-e or NFC-e of the period without its access key, which the authority requires.
#define EFD_SEM_CHAVE(data)                                                                        \
    "N.REGISTRO_EFD = 'C100' AND N.MODELO IN ('55', '65') AND N.COD_SIT <> '05'\n"                 \
    "           AND TRIM(N.CHAVE_ACESSO) IS NULL\n"                                                \
    "           AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                      \
                                                         "           AND " data                    \
                                                         " >= :data_inicial AND " data             \
                                                         " < :data_final + 1"

// Ordered by title first: kinds that share a code caption would otherwise interleave and split
// a title's group and its count.
const char *const kSqlInscricao = EFD_INSCRICAO_INICIO R"(        UNION ALL
        SELECT DISTINCT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ',
               TO_CHAR(N.CODIGO_MATERIAL), N.DESCRICAO, ' ', ' '
          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
          JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT
            ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA
         WHERE N.DESCRICAO IN (SELECT K.CARACTER FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 9)
           AND N.TIPO_DOCUMENTO = 0
           AND CAT.EFD_REGISTRO0200 = 1
           AND KORVA.SO_NUMERO(N.NCM) IS NULL
           AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= :data_inicial
           AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < :data_final + 1
           AND )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
        UNION ALL
)" EFD_INSCRICAO_ECF "\n"
                                                     R"(        UNION ALL
        SELECT 'Notas de Entrada com Diferencial de Alíquota aonde na Categoria não está Parametrizado o Código de Ajuste',
               'Nota Entrada', 'Serie Nota', 'Categoria Entrada', ' ',
               TO_CHAR(NE.DOCUMENTO), NE.SERIE, TO_CHAR(NE.SEQUENCIAL_CATEGORIA_ENTRADA), ' '
          FROM KORVA.CLAUSULA_IN C
          JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = C.NUMERO
         WHERE C.CHAVE = 16
        UNION ALL
        SELECT 'CIAP: Registro G110 sem Bens no Registro G125', 'Período', ' ', ' ', ' ',
               TO_CHAR(:data_inicial, 'MM/YYYY'), ' ', ' ', ' '
          FROM KORVA.CLAUSULA_IN C
         WHERE C.CHAVE = 17
        UNION ALL
        SELECT DISTINCT 'Documentos Eletrônicos sem Chave de Acesso', 'Documento', 'Série',
               'Modelo', ' ', TO_CHAR(N.DOCUMENTO), N.SERIE, N.MODELO, ' '
          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
         WHERE )" EFD_SEM_CHAVE("N.DATA_SAIDA_ENTRADA") R"(
        UNION ALL
        SELECT DISTINCT 'Documentos Eletrônicos sem Chave de Acesso', 'Documento', 'Série',
               'Modelo', ' ', TO_CHAR(N.DOCUMENTO), N.SERIE, N.MODELO, ' '
          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
         WHERE )" EFD_SEM_CHAVE("N.DATA_EMISSAO") R"(
        UNION ALL
        SELECT 'Unidades de Medida sem Cadastro', 'Unidade', ' ', ' ', ' ', X.UNID, ' ', ' ', ' '
          FROM (SELECT NVL(N.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA) UNID
                  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
                  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = N.CODIGO_MATERIAL
                 WHERE )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
                   AND N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < :data_final + 1
                UNION
                SELECT NVL(N.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA)
                  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
                  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = N.CODIGO_MATERIAL
                 WHERE )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
                   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < :data_final + 1
                UNION
                SELECT C.CARACTER FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 11) X
         WHERE TRIM(X.UNID) IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.UNIDADE_MEDIDA U WHERE U.UNIDADE_MEDIDA = X.UNID)
        UNION ALL
        SELECT 'CNPJ do Intermediador sem Cadastro de Entidade', 'Cupom', 'CNPJ',
               'Categoria Saída', ' ',
               TO_CHAR(CP.ID_CUPOM), CAT.CNPJ_INTERMEDIADOR, TO_CHAR(CAT.CATEGORIA), ' '
          FROM KORVA_PDV.CUPOM CP
          JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = CP.CATEGORIA
         WHERE )" EFD_GRUPO_CNPJ("CP.CODIGO_EMPRESA") R"(
           AND CP.DATA_EMISSAO >= :data_inicial AND CP.DATA_EMISSAO < :data_final + 1
           AND (CP.STATUS = 'A' OR (CP.STATUS = 'D' AND NVL(CP.CONTINGENCIA, 0) = 0))
           AND CP.ID_TARIFA_CARTAO IS NOT NULL
           AND CAT.CNPJ_INTERMEDIADOR IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.ENTIDADE EI
                            WHERE KORVA.SO_NUMERO(EI.CPF_CNPJ) =
                                  KORVA.SO_NUMERO(CAT.CNPJ_INTERMEDIADOR))
        UNION ALL
        SELECT DECODE(KORVA.VALIDA_CNPJ(A.CNPJ), 0, 'Agência do Intermediador com CNPJ inválido ',
                      'Agência do Intermediador sem Cadastro de CNPJ  '),
               'Código', 'Nome', DECODE(KORVA.VALIDA_CNPJ(A.CNPJ), 0, 'CNPJ', ' '), ' ',
               TO_CHAR(A.CODIGO_AGENCIA), A.NOME, NVL(A.CNPJ, ' '), ' '
          FROM KORVA_FIN.MOVIMENTO_BANCARIO MB
          JOIN KORVA_FIN.AGENCIA A ON A.CODIGO_AGENCIA = MB.CODIGO_AGENCIA
          JOIN KORVA_FIN.HISTORICO_BANCARIO H
            ON H.ID_HISTORICO_BANCARIO = MB.ID_HISTORICO_BANCARIO
          JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = MB.CODIGO_EMPRESA
         WHERE MB.ORIGEM = 'R'
           AND MB.TIPO = 'C'
           AND MB.DATA_MOVIMENTO >= :data_inicial AND MB.DATA_MOVIMENTO < :data_final + 1
           AND NVL(EMP.GERAR_REGISTRO_1601, 0) = 1
           AND NVL(H.GERA_EFD, 0) = 1
           AND )" EFD_GRUPO_CNPJ("MB.CODIGO_EMPRESA") R"(
           AND (A.CNPJ IS NULL OR KORVA.VALIDA_CNPJ(A.CNPJ) = 0))" EFD_INSCRICAO_FIM;

// clang-format off
// The rebuild's rows: the block H selection grouped also by warehouse, the item value rounded.
const char *const kSqlInventario = R"(SELECT G.*, )" EFD_TIPO_ESTOQUE("G.IND_PROP") R"( TIPO, E.NOME NOME_ENTIDADE_TERCEIRO
  FROM (SELECT S.COD_ITEM, SUBSTR(S.DESCRICAO, 1, 200) DESCRICAO, TRIM(S.UNID) UNID,
               S.TIPO_MATERIAL, S.CODIGO_MATERIAL,
               CASE WHEN S.COD_PART IS NOT NULL THEN S.CODIGO_ALMOXARIFADO END
                 CODIGO_ALMOXARIFADO,
               S.IND_PROP, S.COD_PART,
               TRUNC(SUM(S.QTD), 3) QTD,
               TRUNC(MAX(S.VL_UNIT), 6) VL_UNIT,
               CASE WHEN :ultimo_processamento = 'S' THEN SUM(S.VL_ITEM)
                    ELSE ROUND(TRUNC(SUM(S.QTD), 3) * TRUNC(MAX(S.VL_UNIT), 6), 2) END VL_ITEM
          FROM ()" EFD_INVENTARIO_FONTE R"() S
         GROUP BY S.COD_ITEM, SUBSTR(S.DESCRICAO, 1, 200), TRIM(S.UNID), S.TIPO_MATERIAL,
                  S.CODIGO_MATERIAL, S.CODIGO_ALMOXARIFADO, S.IND_PROP, S.COD_PART
        HAVING TRUNC(SUM(S.QTD), 3) > 0) G
  LEFT JOIN KORVA_VEN.ENTIDADE E ON TO_CHAR(E.ID_ENTIDADE) = G.COD_PART
 ORDER BY G.COD_ITEM, G.IND_PROP, G.COD_PART)";
// clang-format on

} // namespace efd

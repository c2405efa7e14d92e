// Block 0 of code "003" (2010): the units and items of its documents and inventory, each item
// followed by its unit conversions (0220).
#include "efd/codes/003.h"

#include "efd/engine/edicoes.h"
#include "efd/sql/004.h"

#include <stdexcept>

namespace efd {

namespace {

// clang-format off
// The consumer notes' CFOP-5 items (C321 and C370 name them).
#define EFD1_ITENS_CONSUMIDOR_003(flag)                                                            \
    "   AND CAT.EFD_REGISTRO" flag " = 1\n"                                                         \
    "   AND (NVL(CAT.EFD_REGISTROC321, 0) = 1 OR NVL(CAT.EFD_REGISTROC370, 0) = 1)\n"              \
    "   AND " EFD1_CFOP5 "\n" EFD1_REGULAR
// A transport note without items: its one service "SERVICO TRANSPORTE" (D110).
#define EFD1_TRANSPORTE(notas, flag)                                                               \
    notas                                                                                          \
    "   AND TRIM(MD.CODIGO) = '07' AND NVL(N.SITUACAO, 'N') <> 'C'\n"                              \
    "   AND CAT.EFD_REGISTROD100 = 1 AND CAT.EFD_REGISTROD110 = 1 AND CAT.EFD_REGISTRO" flag " = 1\n" \
    EFD1_REGULAR                                                                                   \
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)\n"
// An item's conversions to a unit that is not its material's, on an item of another unit.
#define EFD1_CONVERSAO(notas, itens, flag)                                                         \
    notas(itens "  JOIN KORVA_MAT.CONVERSAO_UNIDADE C ON C.CODIGO_MATERIAL = M.CODIGO_MATERIAL\n") \
    "   AND CAT.EFD_REGISTRO0220 = 1" flag "\n"                                                    \
    "   AND TRIM(C.UNIDADE_MEDIDA) <> TRIM(M.UNIDADE_MEDIDA)\n"                                    \
    "   AND TRIM(I.UNIDADE_MEDIDA) <> TRIM(M.UNIDADE_MEDIDA)\n"
// An incoming item's conversion only for an inventory material and unit (keys 10, 11).
#define EFD1_CONVERSAO_INVENTARIO                                                                  \
    "   AND 'M' || TO_CHAR(M.CODIGO_MATERIAL) IN (SELECT K.CARACTER FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 10)\n" \
    "   AND TRIM(C.UNIDADE_MEDIDA) IN (SELECT TRIM(K.CARACTER) FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 11)\n"
// The items' product (outgoing) and material (both ways) with the stand-in's inner joins.
#define EFD1_PRODUTO_MATERIAL                                                                      \
    "  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                        \
    "  JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"                          \
    "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL\n"
#define EFD1_MATERIAL_ENTRADA                                                                      \
    "  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                        \
    "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL\n"

// The items of the export notes shipped in the period (1105 names them).
#define EFD1_ITENS_EXPORTADOS                                                                      \
    "  FROM KORVA_NFE.NOTA_FISCAL N\n"                                                             \
    "  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA\n"                       \
    "  JOIN KORVA_MAT.NOTA_SAIDA NSX ON NSX.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                   \
    "  JOIN KORVA_VEN.CONTAINER CX ON CX.SEQUENCIAL_PEDIDO = NSX.SEQUENCIAL_PEDIDO\n"              \
    "  JOIN KORVA_VEN.INVOICE INV ON INV.ID_INVOICE = CX.ID_INVOICE\n"                             \
    EFD1_ITENS_SAIDA                                                                               \
    " WHERE N.TIPO_DOCUMENTO = 1\n"                                                                \
    "   AND CAT.EFD_REGISTRO0200 = 1 AND CAT.LIVRO_FISCAL = 1\n"                                   \
    "   AND " EFD1_NO_PERIODO("INV.DATA_BL") "\n"                                                  \
    "   AND " EFD1_EXPORTADA("INV.ID_INVOICE") "\n"                                                \
    EFD1_REGULAR

// The units of the consumer notes' items, of the inventory (key 11), of the items C170 lists
// (the item's and the material's 0200 declares), of the exported items, of the conversions and
// of the transport services and items; registered or not, as the records name them (the description is
// the unit's own without a registration).
const char *const kSqlRegistro0190_003 =
    R"(SELECT /*PRG# 8424*/ '0190' REG, X.UNID, NVL(U.DESCRICAO, X.UNID) DESCR
  FROM (SELECT TRIM(I.UNIDADE_MEDIDA) UNID
)" EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_CONSUMIDOR_003("0190") R"(        UNION
        SELECT TRIM(M.UNIDADE_MEDIDA)
)" EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_CONSUMIDOR_003("0190") R"(        UNION
        SELECT TRIM(K.CARACTER) FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 11
        UNION
        SELECT TRIM(I.UNIDADE_MEDIDA)
)" EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0190 = 1
        UNION
        SELECT TRIM(M.UNIDADE_MEDIDA)
)" EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0190 = 1
        UNION
        SELECT TRIM(I.UNIDADE_MEDIDA)
)" EFD1_ENTRADAS_COM(EFD1_ITENS_ENTRADA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0190 = 1
        UNION
        SELECT TRIM(M.UNIDADE_MEDIDA)
)" EFD1_ENTRADAS_COM(EFD1_ITENS_ENTRADA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0190 = 1
        UNION
        SELECT NVL(TRIM(M.UNIDADE_MEDIDA), TRIM(I.UNIDADE_MEDIDA))
)" EFD1_ITENS_EXPORTADOS R"(        UNION
        SELECT TRIM(C.UNIDADE_MEDIDA)
)" EFD1_CONVERSAO(EFD1_SAIDAS_COM, EFD1_PRODUTO_MATERIAL, " AND CAT.EFD_REGISTRO0190 = 1") R"(        UNION
        SELECT TRIM(C.UNIDADE_MEDIDA)
)" EFD1_CONVERSAO(EFD1_ENTRADAS_COM, EFD1_MATERIAL_ENTRADA, " AND CAT.EFD_REGISTRO0190 = 1") EFD1_CONVERSAO_INVENTARIO R"(        UNION
        SELECT NVL(TRIM(M.UNIDADE_MEDIDA), TRIM(I.UNIDADE_MEDIDA))
)" EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_D110("0190") R"(        UNION
        SELECT NVL(TRIM(M.UNIDADE_MEDIDA), TRIM(I.UNIDADE_MEDIDA))
)" EFD1_ENTRADAS_COM(EFD1_ITENS_ENTRADA) EFD1_ITENS_D110("0190") R"(        UNION
        SELECT 'UN'
)" EFD1_TRANSPORTE(EFD1_SAIDAS, "0190") R"(        UNION
        SELECT 'UN'
)" EFD1_TRANSPORTE(EFD1_ENTRADAS, "0190") R"() X
  LEFT JOIN KORVA_MAT.UNIDADE_MEDIDA U ON U.UNIDADE_MEDIDA = X.UNID
 WHERE X.UNID IS NOT NULL
 ORDER BY X.UNID)";

// An item of a document: its code, description, unit, type, NCM and ICMS rate.
#define EFD1_ITEM_0200_003(codigo, descricao, tipo)                                                \
    "SELECT " codigo " COD_ITEM, " descricao " DESCR_ITEM, P.CODIGO_BARRA COD_BARRA,\n"            \
    "       NVL(TRIM(M.UNIDADE_MEDIDA), TRIM(I.UNIDADE_MEDIDA)) UNID_INV,\n"                       \
    "       NVL(TRIM(M.TIPO_ITEM), " tipo ") TIPO_ITEM,\n"                                         \
    "       " EFD1_NCM("NVL(I.NCM, M.NCM)") " COD_NCM, M.CODIGO_EX EX_IPI, M.CODIGO_GENERO COD_GEN,\n" \
    "       M.CODIGO_SERVICO COD_LST, I.ALIQUOTA_ICMS ALIQ, M.CODIGO_MATERIAL\n"
// An inventory item (key 10) of its registration.
#define EFD1_ITEM_INVENTARIO_003(codigo, descricao, tipo, barra)                                   \
    "SELECT " codigo ", " descricao ", " barra ", TRIM(M.UNIDADE_MEDIDA),\n"                       \
    "       NVL(TRIM(M.TIPO_ITEM), '" tipo "'), " EFD1_NCM("M.NCM") ",\n"                          \
    "       M.CODIGO_EX, M.CODIGO_GENERO, M.CODIGO_SERVICO, M.ALIQUOTA_ICMS_INTERNA, M.CODIGO_MATERIAL\n"
#define EFD1_NA_CHAVE_10(codigo) " WHERE " codigo " IN (SELECT K.CARACTER FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 10)\n"
#define EFD1_TIPO_SAIDA_003                                                                        \
    "CASE WHEN P.CODIGO_PRODUTO IS NOT NULL THEN '04' WHEN N.ORIGEM = 'FE' THEN '01' ELSE '07' END"
#define EFD1_DESCRICAO_SAIDA "TRIM(NVL(P.DESCRICAO, I.DESCRICAO))"

// Part A, the outgoing documents' products: the consumer notes', the inventory's, those C170
// lists and the exported ones. Part B, the incoming documents' materials: the inventory's,
// those C170 lists and the transport services. Then the items D110 lists. One row per code (the first source's), with
// its highest rate, in code order.
const char *const kSqlRegistro0200_003 =
    R"(SELECT /*PRG# 8424*/ '0200' REG, COD_ITEM, KORVA.RETIRA_ESPACOS(DESCR_ITEM) DESCR_ITEM,
       KORVA.RETIRA_ESPACOS(COD_BARRA) COD_BARRA, KORVA.RETIRA_ESPACOS(UNID_INV) UNID_INV,
       KORVA.RETIRA_ESPACOS(TIPO_ITEM) TIPO_ITEM, COD_NCM, EX_IPI,
       KORVA.RETIRA_ESPACOS(COD_GEN) COD_GEN, COD_LST,
       TO_CHAR(TRUNC(NVL(ALIQ_MAX, 0), 2), 'FM9999999999999990D00') ALIQ_ICMS, CODIGO_MATERIAL
  FROM (SELECT T.*, MAX(T.ALIQ) OVER (PARTITION BY T.COD_ITEM) ALIQ_MAX,
               ROW_NUMBER() OVER (PARTITION BY T.COD_ITEM ORDER BY T.FONTE) LINHA
          FROM ()" EFD1_ITEM_0200_003("1 FONTE, " EFD1_ITEM_SAIDA_003, EFD1_DESCRICAO_SAIDA, EFD1_TIPO_SAIDA_003)
    EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_CONSUMIDOR_003("0200") R"(        UNION ALL
)" EFD1_ITEM_INVENTARIO_003("2, 'P' || TO_CHAR(P.CODIGO_PRODUTO)", "TRIM(P.DESCRICAO)", "04", "P.CODIGO_BARRA") R"(  FROM KORVA_VEN.PRODUTO P
  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
)" EFD1_NA_CHAVE_10("'P' || TO_CHAR(P.CODIGO_PRODUTO)") R"(        UNION ALL
)" EFD1_ITEM_0200_003("3, " EFD1_ITEM_SAIDA_003, EFD1_DESCRICAO_SAIDA, EFD1_TIPO_SAIDA_003)
    EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0200 = 1
        UNION ALL
)" EFD1_ITEM_0200_003("4, " EFD1_ITEM_SAIDA_003, EFD1_DESCRICAO_SAIDA, EFD1_TIPO_SAIDA_003)
    EFD1_ITENS_EXPORTADOS R"(        UNION ALL
)" EFD1_ITEM_INVENTARIO_003("5, 'M' || TO_CHAR(M.CODIGO_MATERIAL)", "TRIM(M.NOME)", "07", "NULL") R"(  FROM KORVA_MAT.MATERIAL M
)" EFD1_NA_CHAVE_10("'M' || TO_CHAR(M.CODIGO_MATERIAL)") R"(        UNION ALL
)" EFD1_ITEM_0200_003("6, " EFD1_ITEM_ENTRADA_003, "TRIM(NVL(M.NOME, I.DESCRICAO))",
                      "CASE WHEN N.ORIGEM = 'FE' AND NVL(CAT.NOTA_COMPLEMENTO, 0) = 1 THEN '99' "
                      "WHEN N.ORIGEM = 'FE' THEN '01' ELSE '07' END")
    EFD1_ENTRADAS_COM(EFD1_ITENS_ENTRADA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0200 = 1
        UNION ALL
)" EFD1_ITEM_0200_003("9, " EFD1_ITEM_SAIDA_003, EFD1_DESCRICAO_SAIDA, EFD1_TIPO_SAIDA_003)
    EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_D110("0200") R"(        UNION ALL
)" EFD1_ITEM_0200_003("10, " EFD1_ITEM_ENTRADA_003, "TRIM(NVL(M.NOME, I.DESCRICAO))", "'07'")
    EFD1_ENTRADAS_COM(EFD1_ITENS_ENTRADA) EFD1_ITENS_D110("0200") R"(        UNION ALL
        SELECT 7, 'SERVICO TRANSPORTE', 'SERVICO TRANSPORTE', NULL, 'UN', '09', NULL, NULL, '00', NULL, 0, NULL
)" EFD1_TRANSPORTE(EFD1_SAIDAS, "0200") R"(        UNION ALL
        SELECT 8, 'SERVICO TRANSPORTE', 'SERVICO TRANSPORTE', NULL, 'UN', '09', NULL, NULL, '00', NULL, 0, NULL
)" EFD1_TRANSPORTE(EFD1_ENTRADAS, "0200") R"() T)
 WHERE LINHA = 1
 ORDER BY COD_ITEM)";

// An item's conversions (the 0200 line's code): of the outgoing items' products, and of the
// incoming items' inventory materials.
const char *const kSqlRegistro0220_003 =
    R"(SELECT /*PRG# 8424*/ '0220' REG, UNID_CONV, FAT_CONV
  FROM (SELECT DISTINCT TRIM(C.UNIDADE_MEDIDA) UNID_CONV,
               TO_CHAR(C.FATOR_CONVERSAO, 'FM9999999999999990D000000') FAT_CONV
)" EFD1_CONVERSAO(EFD1_SAIDAS_COM, EFD1_PRODUTO_MATERIAL, "") R"(   AND 'P' || TO_CHAR(P.CODIGO_PRODUTO) = :cod_item
        UNION ALL
        SELECT DISTINCT TRIM(C.UNIDADE_MEDIDA), TO_CHAR(C.FATOR_CONVERSAO, 'FM9999999999999990D000000')
)" EFD1_CONVERSAO(EFD1_ENTRADAS_COM, EFD1_MATERIAL_ENTRADA, "") EFD1_CONVERSAO_INVENTARIO R"(   AND 'M' || TO_CHAR(M.CODIGO_MATERIAL) = :cod_item)
 ORDER BY UNID_CONV)";
// clang-format on

} // namespace

void Itens003(Layout &l) {
    Registro *r0190 = &RegistroDe(l, "0190");
    Registro *r0200 = &RegistroDe(l, "0200");
    r0190->sql = kSqlRegistro0190_003;
    r0200->sql = kSqlRegistro0200_003;
    Registro r0220;
    r0220.codigo = "0220";
    r0220.sql = kSqlRegistro0220_003;
    r0220.colunas = {{"REG"}, {"UNID_CONV"}, {"FAT_CONV"}};
    r0220.vinculos = {daExecucao("data_inicial", db::DataType::Date),
                      daExecucao("data_final", db::DataType::Date),
                      doPai("cod_item", "COD_ITEM", db::DataType::Text)};
    r0200->filhos.push_back(r0220);
}

} // namespace efd

#pragma once

#include "efd/sql/comum.h"

// The stock's kind, by IND_PROP, as the inventory's grid and rebuild name it.
#define EFD_TIPO_ESTOQUE(ind_prop)                                                                 \
    "DECODE(" ind_prop ", 1, 'Próprio Posse de Terceiro', 2, 'Estoque de Terceiro', 'Próprio')"

// The stock rows of the inventory, one per item and warehouse, shared by the block H query and
// the rebuild of the saved inventory. With :ultimo_processamento "N" the system's stock on
// :data_base: the principal products (material type "P") and the materials (type "M", item code
// "M" + material) with stock in the CNPJ group's warehouses whose family prints in the
// inventory, not of direct application, whose situation differs from :situacao; a product
// valued by :custo (0 production cost, 1 average cost, 2 the price table, else the last entry),
// a material at its average cost or else its market cost. With "S" the rows saved for :empresa,
// the period and :data_base. VL_ITEM is the saved item value (Null from the stock).
#define EFD_CUSTO_PRODUTO                                                                                                                        \
    "CASE :custo WHEN 0 THEN KORVA_PCP.PKG_CUSTO_PRODUTO.CUSTO_PRODUTO(P.CODIGO_PRODUTO, :data_base, A.CODIGO_ALMOXARIFADO)\n"                   \
    "            WHEN 1 THEN KORVA_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, :data_base, A.CODIGO_EMPRESA)\n"                                           \
    "            WHEN 2 THEN KORVA_VEN.PKG_AJUSTE_PRECO_ITEM.PRECO_CALCULADO_DATA(:sequencial_tabela_preco, P.SEQUENCIAL_PRODUTO, :data_base)\n" \
    "            ELSE KORVA_MAT.F_VALOR_ULTIMA_ENTRADA(M.CODIGO_MATERIAL, :data_base) END"
#define EFD_CUSTO_MATERIAL                                                                          \
    "NVL(DECODE(KORVA_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, :data_base, A.CODIGO_EMPRESA), 0, NULL,\n" \
    "           KORVA_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, :data_base, A.CODIGO_EMPRESA)), M.CUSTO_MERCADO)"
// clang-format off
#define EFD_ESTOQUE_DE(tipo)                                                                       \
    "  JOIN KORVA_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"                          \
    "  JOIN (SELECT DISTINCT E.CODIGO_MATERIAL, E.CODIGO_ALMOXARIFADO FROM KORVA_MAT.ESTOQUE E) E\n"\
    "    ON E.CODIGO_MATERIAL = M.CODIGO_MATERIAL\n"                                               \
    "  JOIN KORVA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"           \
    " WHERE :ultimo_processamento = 'N'\n"                                                         \
    "   AND M.TIPO_MATERIAL = '" tipo "'\n"                                                        \
    "   AND " EFD_GRUPO_CNPJ("A.CODIGO_EMPRESA") "\n"                                              \
    "   AND F.IMPRIME_INVENTARIO = 1\n"                                                            \
    "   AND NVL(M.APLICACAO_DIRETA, 0) = 0\n"                                                      \
    "   AND M.SITUACAO <> :situacao\n"
// clang-format on
// clang-format off
#define EFD_INVENTARIO_FONTE                                                                       \
    "SELECT TO_CHAR(P.CODIGO_PRODUTO) COD_ITEM, P.DESCRICAO, M.UNIDADE_MEDIDA UNID,\n"             \
    "       'P' TIPO_MATERIAL, M.CODIGO_MATERIAL, A.CODIGO_ALMOXARIFADO,\n"                        \
    "       NVL(A.TERCEIROS, 0) IND_PROP, TO_CHAR(A.ID_ENTIDADE_RELACIONADA) COD_PART,\n"          \
    "       KORVA_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M.CODIGO_MATERIAL, A.CODIGO_ALMOXARIFADO, :data_base) QTD,\n"\
    "       ROUND(NVL(" EFD_CUSTO_PRODUTO ", 0), 2) VL_UNIT,\n"                                    \
    "       NULL VL_ITEM\n"                                                                        \
    "  FROM KORVA_VEN.PRODUTO P\n"                                                                 \
    "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL\n"                       \
    "" EFD_ESTOQUE_DE("P") "   AND P.PRINCIPAL = 1\n"                                              \
    "UNION ALL\n"                                                                                  \
    "SELECT 'M' || TO_CHAR(M.CODIGO_MATERIAL), M.NOME, M.UNIDADE_MEDIDA, 'M', M.CODIGO_MATERIAL,\n"\
    "       A.CODIGO_ALMOXARIFADO, NVL(A.TERCEIROS, 0), TO_CHAR(A.ID_ENTIDADE_RELACIONADA),\n"     \
    "       KORVA_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M.CODIGO_MATERIAL, A.CODIGO_ALMOXARIFADO, :data_base),\n"\
    "       ROUND(NVL(" EFD_CUSTO_MATERIAL ", 0), 6), NULL\n"                                      \
    "  FROM KORVA_MAT.MATERIAL M\n"                                                                \
    "" EFD_ESTOQUE_DE("M") "UNION ALL\n"                                                           \
    "SELECT I.COD_ITEM, I.DESCRICAO, I.UNID, DECODE(SUBSTR(I.COD_ITEM, 1, 1), 'M', 'M', 'P'),\n"   \
    "       CASE WHEN SUBSTR(I.COD_ITEM, 1, 1) = 'M' THEN TO_NUMBER(SUBSTR(I.COD_ITEM, 2))\n"      \
    "            ELSE (SELECT P.CODIGO_MATERIAL FROM KORVA_VEN.PRODUTO P\n"                        \
    "                   WHERE TO_CHAR(P.CODIGO_PRODUTO) = I.COD_ITEM) END,\n"                      \
    "       TO_NUMBER(I.CODIGO_ALMOXARIFADO), NVL(I.IND_PROP, 0), I.COD_PART, I.QTD, I.VL_UNIT,\n" \
    "       NVL(I.VL_ITEM, ROUND(I.QTD * I.VL_UNIT, 2))\n"                                         \
    "  FROM KORVA_FIS.INVENTARIO_EFD I\n"                                                          \
    " WHERE :ultimo_processamento = 'S'\n"                                                         \
    "   AND I.EMPRESA = :empresa\n"                                                                \
    "   AND I.DATA_INICIAL = :data_inicial AND I.DATA_FINAL = :data_final\n"                       \
    "   AND I.DATA_BASE = :data_base\n"
// clang-format on

#pragma once

#include "efd/sql/bloco_c.h"

// SQL pieces of codes 010 and 011, as string-literal macros (each query stays one constant).

// COD_INS_SUBST of 2.0.18's K235, whatever the source: the highest material among the technical
// sheets' items of which the consumed item is a substitute (substitutes are registered as
// products: a material is one through its product), named as block 0 names it (its main
// product, else "M" and the material), blank without one.
#define EFD_K_SUBSTITUIDO_010                                                                      \
    "(SELECT MAX(FI.CODIGO_MATERIAL) FROM KORVA_PCP.FICHA_TECNICA_ITEM FI\n"                       \
    "           JOIN KORVA_PCP.FICHA_TECNICA_ITEM_SUB S\n"                                         \
    "             ON S.ID_FICHA_TECNICA_ITEM = FI.ID_FICHA_TECNICA_ITEM\n"                         \
    "           JOIN KORVA_VEN.PRODUTO PS ON PS.CODIGO_PRODUTO = S.CODIGO_PRODUTO_SUBSTITUTO\n"    \
    "          WHERE PS.CODIGO_MATERIAL = X.CODIGO_MATERIAL)"
// Its code as block 0 names it.
#define EFD_K_SUBSTITUIDO_010_CODIGO                                                               \
    "CASE WHEN " EFD_K_SUBSTITUIDO_010 " IS NULL THEN ' '\n"                                       \
    "            ELSE NVL(TO_CHAR((SELECT MIN(PP.CODIGO_PRODUTO) FROM KORVA_VEN.PRODUTO PP\n"      \
    "                               WHERE PP.CODIGO_MATERIAL = " EFD_K_SUBSTITUIDO_010 "\n"        \
    "                                 AND NVL(PP.PRINCIPAL, 1) = 1)),\n"                           \
    "                     'M' || TO_CHAR(" EFD_K_SUBSTITUIDO_010 ")) END"

// The incoming items that give C197 a DIFAL line: a C100 note with a DIFAL and its adjustment
// code, of a company that writes C197, with a book note; ends inside the note's subquery, so
// each code closes it with its own condition.
#define EFD_ITENS_C197_DIFAL                                                                       \
    "        OR (N.REGISTRO_EFD = 'C100' AND NVL(N.DIFERENCIAL_ALIQUOTA_ICMS, 0) > 0\n"            \
    "            AND NVL(N.COD_AJUSTE_DIFAL, (SELECT CAT.CODIGO_AJUSTE_DIF_ALIQUOTA\n"             \
    "                                           FROM KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT\n"       \
    "                                          WHERE CAT.SEQUENCIAL_CATEGORIA_ENTRADA = "          \
    "N.CATEGORIA)) IS NOT NULL\n"                                                                  \
    "            AND EXISTS (SELECT 1 FROM KORVA_FIS.EMPRESA EMP\n"                                \
    "                         WHERE EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND "                    \
    "EMP.GERAR_REGISTRO_C197 = 1)\n"                                                               \
    "            AND EXISTS (SELECT 1 FROM KORVA_FIS.OBSERVACAO_LIVRO O\n"                         \
    "                         WHERE O.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL"

// The components of the product's technical sheet, per material: an item naming a sheet of its
// own stands for that sheet's items (one level); the sheet's quantity, per kilogram of the
// product when their units differ and the product has a net weight.
#define EFD_COMPONENTES_0210                                                                       \
    "SELECT I.CODIGO_MATERIAL, M.UNIDADE_MEDIDA CODIGO_UNIDADE_MEDIDA, M.TIPO_MATERIAL,\n"         \
    "               SUM(CASE WHEN NVL(P.PESO_LIQUIDO, 0) <> 0\n"                                   \
    "                         AND NVL(MP.UNIDADE_MEDIDA, ' ') <> NVL(M.UNIDADE_MEDIDA, ' ')\n"     \
    "                        THEN I.QUANTIDADE / P.PESO_LIQUIDO\n"                                 \
    "                        ELSE I.QUANTIDADE END) QTD\n"                                         \
    "          FROM KORVA_PCP.FICHA_TECNICA F\n"                                                   \
    "          JOIN KORVA_PCP.FICHA_TECNICA_ITEM FI ON FI.ID_FICHA_TECNICA = F.ID_FICHA_TECNICA\n" \
    "          JOIN KORVA_PCP.FICHA_TECNICA_ITEM I\n"                                              \
    "            ON (FI.ID_FICHA_TECNICA_COMPONENTE IS NULL\n"                                     \
    "                AND I.ID_FICHA_TECNICA_ITEM = FI.ID_FICHA_TECNICA_ITEM)\n"                    \
    "            OR I.ID_FICHA_TECNICA = FI.ID_FICHA_TECNICA_COMPONENTE\n"                         \
    "          JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = F.CODIGO_PRODUTO\n"                  \
    "          LEFT JOIN KORVA_MAT.MATERIAL MP ON MP.CODIGO_MATERIAL = P.CODIGO_MATERIAL\n"        \
    "          JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL\n"               \
    "         WHERE TO_CHAR(F.CODIGO_PRODUTO) = :codigo_produto\n"                                 \
    "           AND NVL(FI.TIPO_ITEM, ' ') <> 'G' AND NVL(I.TIPO_ITEM, ' ') <> 'G'\n"              \
    "         GROUP BY I.CODIGO_MATERIAL, M.UNIDADE_MEDIDA, M.TIPO_MATERIAL"

// The book observations of the period's C100 and D100 documents, one line per code (the greatest
// of its texts);
// `saidas` narrows the outgoing documents.
// clang-format off
#define EFD_REGISTRO_0460_010(saidas)                                                              \
    "SELECT /*PRG# 8819*/ '0460' REG,\n"                                                           \
    "       " EFD_SEIS_DIGITOS("O.ID_OBSERVACAO_LIVRO") " COD_OBS,\n"                              \
    "       MAX(" EFD_TEXTO_247("O.DESCRICAO") ") TXT\n"                                           \
    "  FROM KORVA_FIS.OBSERVACAO_LIVRO O\n"                                                        \
    "  JOIN KORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL\n"                    \
    " WHERE " EFD_NOTA_VALIDA("NF") "\n"                                                           \
    "   AND " EFD_OBSERVACAO_COM_TEXTO("O") "\n"                                                    \
    "   AND O.ID_NOTA_FISCAL IN (\n"                                                               \
    "SELECT N.ID_NOTA_FISCAL FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                               \
    " WHERE N.REGISTRO_EFD IN ('C100', 'D100')\n"                                                  \
    "   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                          \
    "   AND N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < :data_final + 1\n"    \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                           \
    "UNION SELECT N.ID_NOTA_FISCAL FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                           \
    " WHERE N.REGISTRO_EFD IN ('C100', 'D100')\n"                                                  \
    "   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                          \
    "   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < :data_final + 1\n"                \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')" saidas ")\n"                                \
    " GROUP BY " EFD_SEIS_DIGITOS("O.ID_OBSERVACAO_LIVRO") "\n"                                   \
    " ORDER BY 2"

// clang-format on

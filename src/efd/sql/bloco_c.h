#pragma once

#include "efd/sql/comum.h"

// SQL pieces of block C's queries, as string-literal macros (each query stays one constant).

// An amount cut (T2) or rounded (R2) to two decimals, with a decimal comma; Null reads 0.
#define EFD_T2(x) "REPLACE(TO_CHAR(TRUNC(NVL(" x ", 0), 2), 'FM9999999999999990.00'), '.', ',')"
#define EFD_R2(x) "REPLACE(TO_CHAR(ROUND(NVL(" x ", 0), 2), 'FM9999999999999990.00'), '.', ',')"
// A PIS or COFINS rate, with four decimals.
#define EFD_R4(x) "REPLACE(TO_CHAR(ROUND(NVL(" x ", 0), 4), 'FM9999990.0000'), '.', ',')"
#define EFD_DATA(x) "TO_CHAR(" x ", 'DDMMYYYY')"

// Cancelled, denied and voided documents carry only their identification.
#define EFD_SIT_CANCELADA(alias) alias ".COD_SIT IN ('02', '03', '04', '05')"
#define EFD_SE_VALIDA(alias, x) "CASE WHEN " EFD_SIT_CANCELADA(alias) " THEN ' ' ELSE " x " END"

// A header of either direction that is not cancelled, denied or voided.
#define EFD_NOTA_VALIDA(alias)                                                                     \
    alias ".SITUACAO NOT IN ('C', 'G', 'I') AND NVL(" alias ".SITUACAO_NFE, ' ') NOT IN ('C', "    \
          "'G', 'I')"

// The main product of the item's material (for the item's description).
#define EFD_JOIN_PRODUTO_PRINCIPAL(alias)                                                          \
    " LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.CODIGO_MATERIAL = " alias ".CODIGO_MATERIAL"            \
    " AND PR.PRINCIPAL = 1"
// The product code an item names, or "M" + the material code when it names no product: the code
// block 0 lists the item under, so every COD_ITEM has its 0200.
#define EFD_PRODUTO_DO_ITEM(alias)                                                                  \
    "(SELECT TO_CHAR(PN.CODIGO_PRODUTO) FROM KORVA_VEN.PRODUTO PN WHERE PN.CODIGO_PRODUTO = " alias \
    ".CODIGO_PRODUTO)"
#define EFD_COD_ITEM_DA_LINHA(alias)                                                               \
    "NVL(" EFD_PRODUTO_DO_ITEM(alias) ", 'M' || TO_CHAR(" alias ".CODIGO_MATERIAL))"

// A text without line breaks, cut to 247 characters.
#define EFD_TEXTO_247(x) "SUBSTR(REPLACE(REPLACE(" x ", CHR(13), ' '), CHR(10), ' '), 1, 247)"
// A book observation with a text: the only ones 0460 declares and C195, D195, C855 and C895 name.
#define EFD_OBSERVACAO_COM_TEXTO(o) "TRIM(" EFD_TEXTO_247(o ".DESCRICAO") ") IS NOT NULL"

#define EFD_PERIODO(coluna) "TRUNC(" coluna ") BETWEEN :data_inicial AND :data_final"

// The rate-differential items of an incoming document, of a company that writes C197.
// clang-format off
#define EFD_C197_DIFAL_DA_NOTA                                                                     \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"                      \
    "  LEFT JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT\n"                                           \
    "    ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA\n"                                      \
    EFD_JOIN_PRODUTO_PRINCIPAL("N") "\n"                                                           \
    " WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"                                                  \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                           \
    "   AND NVL(EMP.GERAR_REGISTRO_C197, 0) = 1\n"                                                 \
    "   AND NVL(N.DIFERENCIAL_ALIQUOTA_ICMS, 0) > 0\n"
// clang-format on

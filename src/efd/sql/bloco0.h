#pragma once

#include "efd/sql/comum.h"

// SQL pieces of block 0's queries, as string-literal macros (each query stays one constant).

// A block-0 document source of the CNPJ group dated by `data` in the period, situations 02 to
// 05 left out.
// clang-format off
#define EFD_FILTRO_DOCUMENTO(data)                                                                 \
    "   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND N." data " >= :data_inicial AND N." data " < :data_final + 1\n"                        \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"

// clang-format on

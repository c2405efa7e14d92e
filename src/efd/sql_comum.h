#pragma once

#include "common/sql_grupo_cnpj.h"

// SQL pieces the EFD queries share, as string-literal macros so that each query stays one
// constant.

// Every EFD query takes the documents of all establishments of the CNPJ.
#define EFD_GRUPO_CNPJ(coluna) SQL_GRUPO_CNPJ(coluna)

// An amount cut to two decimals and written with them ("1234,50").
#define EFD_VALOR(x) "TO_CHAR(TRUNC(NVL(" x ", 0), 2), 'FM999999999999990D00')"

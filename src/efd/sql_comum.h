#pragma once

#include "common/sql_grupo_cnpj.h"

// SQL pieces the EFD queries share, as string-literal macros so that each query stays one
// constant.

// Every EFD query takes the documents of all establishments of the CNPJ.
#define EFD_GRUPO_CNPJ(coluna) SQL_GRUPO_CNPJ(coluna)

#pragma once

#include "common/sql_grupo_cnpj.h"

// SQL pieces the EFD queries share, as string-literal macros so that each query stays one
// constant.

// Every EFD query takes the documents of all establishments of the CNPJ.
#define EFD_GRUPO_CNPJ(coluna) SQL_GRUPO_CNPJ(coluna)
// The company codes of the CNPJ of the outer assessment A (queries bound without the company).
#define EFD_GRUPO_CNPJ_APURACAO(coluna)                                                            \
    coluna                                                                                         \
        " IN (SELECT E.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E WHERE TRIM(E.CGC) = "               \
        "(SELECT TRIM(X.CGC) FROM KORVA_FIS.EMPRESA X WHERE X.CODIGO_EMPRESA = A.CODIGO_EMPRESA))"

// An amount cut to two decimals and written with them ("1234,50").
#define EFD_VALOR(x) "TO_CHAR(TRUNC(NVL(" x ", 0), 2), 'FM999999999999990D00')"
// The last six digits of an id as six digits with leading zeros: the codes of 0450 and 0460
// that C110, C195 and their kin name.
#define EFD_SEIS_DIGITOS(coluna) "LPAD(TO_CHAR(MOD(" coluna ", 1000000)), 6, '0')"

// An item's code: the product's, or "M" + the material code for a material without product.
#define EFD_COD_ITEM(produto, material) "NVL(TO_CHAR(" produto "), 'M' || TO_CHAR(" material "))"

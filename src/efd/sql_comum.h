#pragma once

// SQL pieces the EFD queries share, as string-literal macros so that each query stays one
// constant.

// The company codes whose trimmed CNPJ equals that of :codigo_empresa: every EFD query takes
// the documents of all establishments of the CNPJ.
#define EFD_GRUPO_CNPJ(coluna)                                                                     \
    coluna                                                                                         \
        " IN (SELECT E.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E WHERE TRIM(E.CGC) = "               \
        "(SELECT TRIM(X.CGC) FROM KORVA_FIS.EMPRESA X WHERE X.CODIGO_EMPRESA = :codigo_empresa))"

// An amount cut to two decimals and written with them ("1234,50").
#define EFD_VALOR(x) "TO_CHAR(TRUNC(NVL(" x ", 0), 2), 'FM999999999999990D00')"

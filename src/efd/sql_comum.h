#pragma once

// SQL pieces the EFD queries share, as string-literal macros so that each query stays one
// constant.

// The company codes whose trimmed CNPJ equals that of :codigo_empresa: every EFD query takes
// the documents of all establishments of the CNPJ.
#define EFD_GRUPO_CNPJ(coluna)                                                                     \
    coluna                                                                                         \
        " IN (SELECT E.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E WHERE TRIM(E.CGC) = "               \
        "(SELECT TRIM(X.CGC) FROM KORVA_FIS.EMPRESA X WHERE X.CODIGO_EMPRESA = :codigo_empresa))"

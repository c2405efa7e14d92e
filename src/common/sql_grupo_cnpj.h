#pragma once

// The company codes whose trimmed CNPJ equals that of :codigo_empresa, the company included:
// the declarations that take the documents of every establishment of the CNPJ. A string-literal
// macro, so that each query stays one constant.
#define SQL_GRUPO_CNPJ(coluna)                                                                     \
    coluna                                                                                         \
        " IN (SELECT E.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E WHERE TRIM(E.CGC) = "               \
        "(SELECT TRIM(X.CGC) FROM KORVA_FIS.EMPRESA X WHERE X.CODIGO_EMPRESA = :codigo_empresa))"

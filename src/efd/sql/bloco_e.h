#pragma once

// SQL fragments of block E's queries over an assessment's adjustment entries.

// Adjustment entries of the outer assessment A with their histories H.
#define EFD_LANCAMENTOS                                                                            \
    "FROM KORVA_FIS.APURACAO_ICMS_ITEM I JOIN KORVA_FIS.HISTORICO_ICMS H "                         \
    "ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS "
// The positions of the published adjustment-code table: the third and fourth characters.
#define EFD_C3 "SUBSTR(TRIM(I.CODIGO_AJUSTE), 3, 1)"
#define EFD_C4 "SUBSTR(TRIM(I.CODIGO_AJUSTE), 4, 1)"
#define EFD_NAO_ESTORNO "NVL(H.ESTORNO, 0) = 0 "

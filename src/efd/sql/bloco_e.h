#pragma once

#include "efd/sql/comum.h"

// SQL fragments of block E's queries over an assessment's adjustment entries.

// Adjustment entries of the outer assessment A with their histories H.
#define EFD_LANCAMENTOS                                                                            \
    "FROM KORVA_FIS.APURACAO_ICMS_ITEM I JOIN KORVA_FIS.HISTORICO_ICMS H "                         \
    "ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS "
// The positions of the published adjustment-code table: the third and fourth characters.
#define EFD_C3 "SUBSTR(TRIM(I.CODIGO_AJUSTE), 3, 1)"
#define EFD_C4 "SUBSTR(TRIM(I.CODIGO_AJUSTE), 4, 1)"
#define EFD_NAO_ESTORNO "NVL(H.ESTORNO, 0) = 0 "
// The extra-assessment debits of the assessment A, outside the funds' origins: DEB_ESP.
#define EFD_EXTRA_APURACAO                                                                         \
    "H.TIPO = 'D' AND H.EXTRA_APURACAO = 1 AND H.EFD_GIA = 1 AND " EFD_NAO_ESTORNO                 \
    "AND NVL(I.ORIGEM, 'M') NOT IN ('F', 'U') AND NVL(I.TIPO_AJUSTE, ' ') <> 'FI'"
// An entry typed on the assessment, not one the computation adds.
#define EFD_DIGITADO "NVL(I.AUTOMATICO, 0) = 0 AND NVL(I.ORIGEM, 'M') <> 'I'"
// A typed entry whose code is no special debit (third character 0, fourth 5): an extra-assessment
// debit under it is an adjustment of the balance by its code, as any other.
#define EFD_DIGITADO_NAO_ESPECIAL                                                                  \
    "(" EFD_DIGITADO " AND NOT (NVL(" EFD_C3 ", ' ') = '0' AND NVL(" EFD_C4 ", ' ') = '5'))"

// The fields of an obligation line after COD_OR (E250, E316): the amounts of the rows of `x`
// summed, their due date and revenue code, no process, the month of the assessment A.
// clang-format off
#define EFD_OBRIGACAO_VALORES(x)                                                                   \
    "       " EFD_VALOR("SUM(" x ".IMPOSTO_RECOLHER)") " VL_OR,\n"                                 \
    "       TO_CHAR(" x ".DATA_VENCIMENTO_RECOLHER, 'DDMMYYYY') DT_VCTO,\n"                        \
    "       " x ".CODIGO_RECEITA_EFD COD_REC,\n"                                                   \
    "       ' ' NUM_PROC,\n"                                                                      \
    "       ' ' IND_PROC,\n"                                                                      \
    "       ' ' PROC,\n"                                                                          \
    "       ' ' TXT_COMPL,\n"                                                                     \
    "       TO_CHAR(A.DATA_FINAL, 'MMYYYY') MES_REF\n"
// clang-format on

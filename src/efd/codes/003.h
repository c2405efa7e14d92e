#pragma once

#include "efd/engine/motor.h"

// The first generation's older codes, declared over 2.0.3 (code "004").
namespace efd {

// Layout of code "003" (2010), as its differences to 004: no block G, no fiscal-printer
// records, no C114 and no 1400; the booking date of an incoming note as a CASE over its entry
// and issue dates.
Layout Layout003();
// Layout of code "002" (2009), as its differences to 003: profile "B", 0015 and 0150 straight
// from the notes, texts as stored, C190 of 11 fields, no CT-e key, no 1700.
Layout Layout002();
// 003's 0190, 0200 and the 0220 under each 0200 line.
void Itens003(Layout &l);

// The booking date of an incoming note in codes 003 and 002: the issue date when it is later,
// else the entry date (also when either is missing).
#define EFD1_DATA_ENTRADA_CASE                                                                     \
    "CASE WHEN N.DATA_EMISSAO > N.DATA_SAIDA_ENTRADA THEN N.DATA_EMISSAO ELSE "                    \
    "N.DATA_SAIDA_ENTRADA END"

// The item codes of codes 003 and 002: a product "P" + its code (without one, "P" + the item's
// code and id), a material "M" + its code (without one, "M" + the item's code).
#define EFD1_ITEM_SAIDA_003                                                                        \
    "CASE WHEN P.CODIGO_PRODUTO IS NOT NULL THEN 'P' || TO_CHAR(P.CODIGO_PRODUTO)\n"               \
    "            ELSE 'P' || TO_CHAR(I.CODIGO_PRODUTO) || '-' || TO_CHAR(I.ID_ITEM_NOTA) END"
#define EFD1_ITEM_ENTRADA_003 "'M' || TO_CHAR(NVL(M.CODIGO_MATERIAL, I.CODIGO_PRODUTO))"

// The note's text for the tax authority (0450, C110, C500 of codes 003 and 002): no accents,
// trimmed.
#define EFD1_TEXTO_FISCO "TRIM(KORVA.TIRA_ACENTO(N.INFORMACOES_ADICIONAIS_FISCO))"
#define EFD1_TEM_TEXTO_FISCO "TRIM(N.INFORMACOES_ADICIONAIS_FISCO) IS NOT NULL"

} // namespace efd

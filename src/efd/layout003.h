#pragma once

#include "efd/motor.h"

// The first generation's older codes, declared over 2.0.3 (code "004").
namespace efd {

// Layout of code "003" (2010), as its differences to 004: no block G, no fiscal-printer
// records, no C114 and no 1400; the booking date of an incoming note as a CASE over its entry
// and issue dates.
Layout Layout003();
// Layout of code "002" (2009), as its differences to 003: profile "B", 0015 and 0150 straight
// from the notes, texts as stored, C190 of 11 fields, no CT-e key, no 1700.
Layout Layout002();

// The booking date of an incoming note in codes 003 and 002: the issue date when it is later,
// else the entry date (also when either is missing).
#define EFD1_DATA_ENTRADA_CASE                                                                     \
    "CASE WHEN N.DATA_EMISSAO > N.DATA_SAIDA_ENTRADA THEN N.DATA_EMISSAO ELSE "                    \
    "N.DATA_SAIDA_ENTRADA END"

} // namespace efd

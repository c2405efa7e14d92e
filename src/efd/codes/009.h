#pragma once

#include "efd/engine/motor.h"

namespace efd {

// Layout 2.0.14 (code "009"), as its differences to 2.0.18: no C101, C800 to C890, D101, E300
// to E316 or 1600; block K, when the assessment asks for it, from the database's production
// orders; 0210 for the technical sheets and their sub-sheets.
Layout Layout214();

// The records of 2.0.14 that are its own.
extern const char *const kSqlRegistro0210_009;
extern const char *const kSqlRegistroK230_009;
extern const char *const kSqlRegistroK235_009;
// The request that links the period's production orders to their tables (GRAVA_TABELA_PCP).
extern const char *const kSqlGravaTabelaPcp_009;
// The registration of a substitute of 0015 as 2.0.14 writes it.
extern const char *const kInscricao0015_009;

} // namespace efd

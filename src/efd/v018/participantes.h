#pragma once

#include "efd/engine/motor.h"

#include "common/inscricao_estadual.h"

#include "platform/db/value.h"

#include <string>

// The registrations of records 0015 and 0150: the candidate rows, the registration each row
// declares (checked when the configuration asks for it) and the work tables the records read.
namespace efd {

using common::CandidatoInscricao;
using common::DecideInscricaoEstadual;

// The 0015 step: the work table emptied and filled one committed row per state.
void PassoInscricao0015(Execucao &e);
// Right after 0100: the 0150 work table emptied (no commit).
void LimpaTabela0150(Execucao &e);
// The 0150 step: one committed row per participant code.
void PassoInscricao0150(Execucao &e);

extern const char *const kSqlRegistro0015;
extern const char *const kSqlRegistro0150;

} // namespace efd

#pragma once

#include "efd/motor.h"

#include "platform/db/value.h"

#include <string>

// The registrations of records 0015 and 0150: the candidate rows, the registration each row
// declares (checked when the configuration asks for it) and the work tables the records read.
namespace efd {

// A candidate row as the decision rule reads it.
struct CandidatoInscricao {
    std::string tipo;      // "J" legal entity, "F" natural person, "E" abroad
    std::string origem;    // "FE": codes the later blocks collected, never checked
    std::string uf;        // the row's state
    std::string inscricao; // the row's registration
    db::Value entidade;    // its entity id
};

// The registration to declare for the row. When the row's registration fails the check, the
// entity's own is declared; when that one fails too, the entity goes under key 7 for the
// inconsistency report.
std::string DecideInscricaoEstadual(const CandidatoInscricao &c);

// The 0015 step: the work table emptied and filled one committed row per state.
void PassoInscricao0015(Execucao &e);
// Right after 0100: the 0150 work table emptied (no commit).
void LimpaTabela0150(Execucao &e);
// The 0150 step: one committed row per participant code.
void PassoInscricao0150(Execucao &e);

extern const char *const kSqlRegistro0015;
extern const char *const kSqlRegistro0150;

} // namespace efd

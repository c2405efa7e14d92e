#pragma once

#include "platform/db/value.h"

#include <string>

namespace common {

// Checks a state registration through the outside library libinscricao_estadual.so, loaded on
// every call (so one installed later is found): "ISENTO" is 0 without it; otherwise the
// registration without dots and the state go to ConsisteInscricaoEstadual in Windows-1252 and
// its answer comes back unchanged (1 is invalid).
int ValidaInscricaoEstadual(const std::string &Inscricao, const std::string &UF);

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

namespace detail {
// Tests point the loader at a library file of their own; empty restores the search.
void DefineBibliotecaInscricao(const std::string &caminho);
} // namespace detail

} // namespace common

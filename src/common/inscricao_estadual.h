#pragma once

#include <string>

namespace common {

// Checks a state registration through the outside library libinscricao_estadual.so, loaded on
// every call (so one installed later is found): "ISENTO" is 0 without it; otherwise the
// registration without dots and the state go to ConsisteInscricaoEstadual in Windows-1252 and
// its answer comes back unchanged (1 is invalid).
int ValidaInscricaoEstadual(const std::string &Inscricao, const std::string &UF);

namespace detail {
// Tests point the loader at a library file of their own; empty restores the search.
void DefineBibliotecaInscricao(const std::string &caminho);
} // namespace detail

} // namespace common

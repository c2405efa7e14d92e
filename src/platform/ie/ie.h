#pragma once

#include <string_view>

// Check digits of Brazilian state registrations (inscrição estadual), one rule set per state.
namespace ie {

// The file name the module loads by and the entry it looks up.
inline constexpr const char *kLibraryFileName = "libinscricao_estadual.so";
inline constexpr const char *kEntryName = "ConsisteInscricaoEstadual";

// True when `registration` is well formed for `state` (a two-letter code, any case, blanks around
// it ignored). Dots, hyphens, slashes and blanks in the registration are ignored; any other
// character but the leading "P" of a São Paulo rural producer makes it invalid. A registration
// with nothing left to check is valid whatever the state; an unknown state makes any other
// registration invalid.
bool validate(std::string_view registration, std::string_view state);

// True when `state` names one of the 27 federative units.
bool isKnownState(std::string_view state);

} // namespace ie

#pragma once

#include <string>
#include <string_view>

// The grids' own texts, replaceable by the file "traducaodevexpress.ini" beside the host
// program. The file is an INI file in UTF-8 (Latin-1 is accepted too):
//
//   [Grid]
//   NoDataToDisplay=<Não há dados para exibir>
//   SortAscending=Classificar em ordem crescente
//   SortDescending=Classificar em ordem decrescente
//   ClearSorting=Remover classificação
//
// Lines starting with ';' are comments; keys are matched without regard to case; unknown
// sections and keys are kept and may be read with gridText("Section.Key").
namespace ui {

// Reads the file; false (and nothing changed) when it cannot be opened.
bool loadGridTexts(const std::string &path);
// Back to the built-in texts.
void resetGridTexts();
// "Grid.NoDataToDisplay" and the like; the built-in text when the file gave none, "" for an
// unknown key.
std::string gridText(std::string_view key);

} // namespace ui

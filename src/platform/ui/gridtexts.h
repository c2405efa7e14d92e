#pragma once

#include <string>
#include <string_view>

// The grids' own texts, replaceable by the file "traducaodevexpress.ini" beside the host
// program. The file is an INI file in UTF-8 (Latin-1 is accepted too) holding one section per
// language, each with the texts by their ids:
//
//   [1033]
//   NoDataToDisplay=<No data to display>
//   [1046]
//   NoDataToDisplay=<Não há dados para exibir>
//   SortAscending=Classificar em ordem crescente
//
// The language with index 1 (the second section, counting from 0) is the one used; a file
// with a single language uses that one. Lines starting with ';' are comments; ids are matched
// without regard to case; a text the active language does not give stays the built-in one.
// The built-in texts are Portuguese. Ids: NoDataToDisplay, SortAscending, SortDescending,
// ClearSorting.
namespace ui {

// Reads the file; false (and nothing changed) when it cannot be opened.
bool loadGridTexts(const std::string &path);
// Back to the built-in texts.
void resetGridTexts();
// The active language's text for an id, the built-in text when the file gave none, "" for an
// unknown id.
std::string gridText(std::string_view id);
// The name of the section in use, "" with the built-in texts.
std::string gridTextsLanguage();

} // namespace ui

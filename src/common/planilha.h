#pragma once

#include "platform/db/value.h"

#include <string>
#include <vector>

// A grid's content on its way to a spreadsheet file: a title row and rows of typed values.
namespace common {

struct ColunaPlanilha {
    std::string titulo;
    // A number mask of the grids (",0.00", " ,0.00;- ,0.00"); empty: the general format.
    std::string mascara;
    int largura = 80; // pixels, as on the screen
};

struct Planilha {
    std::string nome = "Plan1";
    std::vector<ColunaPlanilha> colunas;
    // Numbers stay numbers, dates dates (with their time when they have one), texts texts;
    // Null and blobs give an empty cell.
    std::vector<std::vector<db::Value>> linhas;
};

// What an XLS sheet holds, title row included.
inline constexpr int kLinhasXls = 65536;
inline constexpr int kColunasXls = 256;

// Both throw std::runtime_error when the file cannot be written; GravaPlanilhaXls also when the
// sheet exceeds the format's rows or columns (the caller checks first).
void GravaPlanilhaXlsx(const Planilha &planilha, const std::string &caminho);
void GravaPlanilhaXls(const Planilha &planilha, const std::string &caminho);

namespace detail {
// A grid mask in the spreadsheet's number-format language: ",0.00" is "#,##0.00", a literal
// prefix is quoted, "%" stays a literal sign as in the grid.
std::string FormatoNumero(const std::string &mascara);
} // namespace detail

} // namespace common

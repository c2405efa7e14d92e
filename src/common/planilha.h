#pragma once

#include "platform/db/value.h"

#include <functional>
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

// What an XLS sheet holds, title row included, and what a cell of either format holds (in
// UTF-16 units, as the formats count).
inline constexpr int kLinhasXls = 65536;
inline constexpr int kColunasXls = 256;
inline constexpr int kCaracteresCelula = 32767;

enum class FormatoPlanilha { Xls, Xlsx };

// Why the sheet cannot be written in the format, as the user reads it (the rows and columns
// against an XLS sheet's, or the first text longer than a cell holds, by its row and column);
// empty when it can.
std::string LimitesPlanilha(const Planilha &planilha, FormatoPlanilha formato);

// Both throw std::runtime_error with a Portuguese message when the file cannot be written or the
// sheet passes LimitesPlanilha (nothing is ever cut). A number that is not finite is an empty
// cell; a date before 01/03/1900, where the readers' day counts disagree, is its text.
void GravaPlanilhaXlsx(const Planilha &planilha, const std::string &caminho);
void GravaPlanilhaXls(const Planilha &planilha, const std::string &caminho);

// Writes the sheet beside `caminho` and moves it there only when complete, so that a failure
// neither leaves half a file nor destroys the one that was there.
void GravaPlanilha(const Planilha &planilha, const std::string &caminho, FormatoPlanilha formato);
// The same for any file: `grava` writes the temporary name it is given.
void GravaCompleto(const std::string &caminho,
                   const std::function<void(const std::string &parcial)> &grava);

namespace detail {
// A value as a cell of either format holds it.
struct Celula {
    enum class Tipo { Vazia, Numero, Data, DataHora, Texto } tipo = Tipo::Vazia;
    double numero = 0; // Numero, Data, DataHora: the serial day count for dates
    std::string texto;
};
// Numbers that are not finite are empty. Dates from 01/03/1900 on are the same serial number in
// every reader; earlier ones, where readers count the days apart, are their text.
Celula CelulaDe(const db::Value &valor);
// A grid mask in the spreadsheet's number-format language: ",0.00" is "#,##0.00", a literal
// prefix is quoted, "%" stays a literal sign as in the grid.
std::string FormatoNumero(const std::string &mascara);
} // namespace detail

} // namespace common

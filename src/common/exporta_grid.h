#pragma once

#include "common/planilha.h"

#include <string>

namespace ui {
class DBGrid;
}

namespace common {

// Asks for the file through the save dialog "Exportar dados do grid" (XLSX first, then XLS;
// a name typed without extension takes the chosen type's). When the file exists, one question
// decides: No gives empty text, as does Cancel.
std::string EscolheArquivoExportacao();

// Exports every record of the grid's dataset, with the grid's visible columns, titles and
// masks, to the file chosen by EscolheArquivoExportacao: ".XLSX" or ".XLS" by the name's
// extension; any other is refused with "Extensão de arquivo não suportada!". A grid the format
// cannot hold is refused through ConfereLimitesPlanilha; a file that was there survives a
// failure.
void ExportaGridExcel(ui::DBGrid &Grid);

// What ExportaGridExcel writes: the grid's content as a sheet.
Planilha PlanilhaDoGrid(ui::DBGrid &Grid);

// A sheet the format cannot hold whole (LimitesPlanilha) is refused before anything is written:
// a warning that says why, then the silent abort.
void ConfereLimitesPlanilha(const Planilha &planilha, FormatoPlanilha formato);

// The save dialog's form name and the texts it shows.
inline constexpr const char *kDialogoExportacao = "SaveDialog";
inline constexpr const char *kTituloExportacao = "Exportar dados do grid";
inline constexpr const char *kFiltroExportacao =
    "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS";

} // namespace common

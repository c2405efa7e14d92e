#pragma once

#include "common/planilha.h"

#include <QUrl>

#include <functional>
#include <string>

namespace db {
class Query;
}

namespace report {
class Report;
}

// The print base's export of a query to a spreadsheet and of a report to a PDF file, and the
// opening of the written sheet in the desktop's program for it.
namespace framework {

// The sheet "Relatório" of a query's rows: the field names as titles, then every row from the
// first with each field as its declared type gives it (floats, integers, dates; anything else
// its display text). `colunas` > 0 keeps only the first fields. With `larguras`, a column is
// as wide as its longest text (title plus 3, value plus 10 characters). The query is left on
// the row it was on.
common::Planilha PlanilhaDaConsulta(db::Query &Q_Registro, int colunas = 0, bool larguras = false);

// The spreadsheet format a name asks for: ".xls" (any case) is XLS, anything else XLSX.
common::FormatoPlanilha FormatoDoNome(const std::string &caminho);

// Every row of the query to a spreadsheet in the format of the name; asks whether to open it.
// A sheet the format cannot hold is refused with the grid export's warning; any other failure
// ends in one information box that names its cause.
void ExportaExcel2(db::Query &Q_Registro, const std::string &caminho);
// The report's pages to a PDF file, after the overwrite question when the file exists.
void ExportaPdf(report::Report &ppRelatorio, const std::string &caminho);
// The first NumeroTotalColunas fields (every one for 0) in the format of the name, with columns
// as wide as their texts; asks before overwriting and refuses a sheet the format cannot hold as
// ExportaExcel2 does. Other failures reach the caller.
void ExportaExcel(db::Query &Q_Registro, const std::string &caminho, int NumeroTotalColunas);

// The PDF path of the export dialog: ".pdf" appended unless the name already ends in it.
std::string CaminhoPdf(const std::string &caminho);

// Opens a file in the desktop's program for its type; warns when there is none.
void AbrePlanilha(const std::string &arquivo);

// The one place a file is handed to the desktop's opener (QDesktopServices with a file URL).
// Tests install a responder; with none on the offscreen or minimal platform it throws
// std::logic_error rather than start a program.
class AbridorArquivo {
public:
    // True when a program took the file.
    using Responder = std::function<bool(const QUrl &arquivo)>;
    static bool abre(const std::string &arquivo);
    static void setResponder(Responder r);
    static Responder responder();
};

// Installs an opener responder for its lifetime and restores the previous one.
class ScopedAbridorArquivo {
public:
    explicit ScopedAbridorArquivo(AbridorArquivo::Responder r);
    ~ScopedAbridorArquivo();
    ScopedAbridorArquivo(const ScopedAbridorArquivo &) = delete;
    ScopedAbridorArquivo &operator=(const ScopedAbridorArquivo &) = delete;

private:
    AbridorArquivo::Responder anterior_;
};

// The titles of the two boxes that are not the kit's standard ones.
inline constexpr const char *kTituloConcluido = ".:: Processo Concluído ::.";
inline constexpr const char *kTituloAdvertencia = ".:: Advertência ::.";

} // namespace framework

#pragma once

// What the assessment procedures share: reading rows, the assessment they work on, the
// companies of a CNPJ, money rounding and the upkeep of their own adjustment entries.
#include "db/connection.h"
#include "db/routines.h"
#include "db/value.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace erpdb::procedures {

// One result row, by upper-case column name.
class Row {
public:
    const db::Value &operator[](const std::string &column) const;
    double number(const std::string &column) const; // Null reads as 0
    long long integer(const std::string &column) const;
    std::string text(const std::string &column) const;
    std::map<std::string, db::Value> values;
};

db::Binds binds(std::initializer_list<std::pair<const char *, db::Value>> list);
std::vector<Row> fetch(db::Connection &c, const std::string &sql, const db::Binds &b = {});
std::optional<Row> fetchOne(db::Connection &c, const std::string &sql, const db::Binds &b = {});

// Amounts are kept at two decimals, rounded half away from zero in decimal.
double money(double v);
// v * percent / 100, in money.
double percentOf(double v, double percent);

struct Assessment {
    long long id = 0;
    int company = 0;
    db::DateTime start, end;
    std::string state;          // the company's UF
    std::vector<int> companies; // the company codes whose documents count
};

// The assessment row; raises a Portuguese error when it does not exist or is closed.
Assessment loadAssessment(db::Connection &c, long long id, bool consolidate);
// Every company code whose trimmed CNPJ equals that of `company` (only `company` itself when
// not consolidating, or when it has no CNPJ).
std::vector<int> companiesOf(db::Connection &c, int company, bool consolidate);
// "(1, 7)" for an IN clause; the codes are whole numbers read from the database.
std::string inList(const std::vector<int> &codes);

// The main assessment a partial belongs to; 0 when `id` is not a partial.
long long mainOf(db::Connection &c, long long id);
// A condition on a document date column excluding the days of the partial assessments of
// `mainId`: the main assessment's own entries cover only the days no partial covers.
std::string outsidePartials(long long mainId, const std::string &dateColumn);

// The conditions choosing a period's documents in a document view aliased `alias`: of the
// companies, dated (`dateColumn`) from :INICIO to :FIM, neither cancelled nor denied, and, when
// `mainId` is not 0, outside the days of that main assessment's partials.
std::string documentScope(const std::vector<int> &companies, const std::string &alias,
                          bool outgoing, long long mainId);

// An incoming item of the view aliased `alias` that returns goods the company sold: CFOP 1.xxx
// or 2.xxx followed by 201-204, 208, 209 (sales), 410, 411 (sales under ST) or 660-662 (fuel).
std::string salesReturn(const std::string &alias);

// A document of the view aliased `alias` that has a book note: the EFD file writes a document's
// adjustment lines (C197, D197) under its notes only.
std::string withBookNote(const std::string &alias);

// The default adjustment code (CODIGO_AJUSTE) of a history; "" for none, an error when the
// history does not exist.
std::string adjustmentCode(db::Connection &c, const db::Value &history);

// The next key: from the sequence when the database has it, else above the table's largest.
long long nextKey(db::Connection &c, const std::string &sequence, const std::string &table,
                  const std::string &keyColumn);

int argInt(const db::ProcedureCall &call, const char *name, int position);
long long argId(const db::ProcedureCall &call, const char *name, int position);
db::DateTime argDate(const db::ProcedureCall &call, const char *name, int position);

// An adjustment entry of KORVA_FIS.APURACAO_ICMS_ITEM as a procedure wants it to be.
struct Entry {
    db::Value history; // ID_HISTORICO_ICMS
    std::string code;  // CODIGO_AJUSTE
    double value = 0;
    db::Value dueDate;
    std::string note;
    std::string kind;        // TIPO_AJUSTE, when the table has it
    db::Value partialSource; // ID_APURACAO_ICMS_ITEM_PARCIAL (copies only)
    int automatic = 1;
};

struct EntryRules {
    std::string origin;       // ORIGEM written on new entries
    std::string ownFilter;    // SQL condition (alias-free) selecting the procedure's own entries
    bool keepDueDate = false; // a due date already stored (typed by the user) stays
};

// Makes the procedure's own entries of `assessmentId` exactly `wanted`: an entry matching one
// already stored (same history, code, kind and source) is updated in place, keeping its key and
// the details the user attached to it; the others are inserted; own entries no longer wanted
// are deleted with their details.
void syncEntries(db::Connection &c, long long assessmentId, const EntryRules &rules,
                 const std::vector<Entry> &wanted);

// Deletes adjustment entries and what hangs on them (refunds, additional information,
// documents and their items).
void deleteEntries(db::Connection &c, const std::string &where, const db::Binds &b);

bool hasColumn(db::Connection &c, const std::string &table, const std::string &column);

// "01/05/2024 a 31/05/2024".
std::string periodText(db::DateTime start, db::DateTime end);
// Day `day` of the month after `d`, or that month's last day when it is shorter.
db::DateTime dayOfNextMonth(db::DateTime d, int day);

} // namespace erpdb::procedures

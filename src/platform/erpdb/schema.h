#pragma once

#include "db/connection.h"

#include <functional>
#include <string>
#include <vector>

// The ERP database stand-in: the schemas, views, sequences and stored routines the module
// expects, built on the engine's SQLite backend.
namespace erpdb {

// Bumped whenever a table, column, view or sequence is added; createSchema upgrades files of
// every earlier version in place.
inline constexpr int kSchemaVersion = 28;

// Creates the schema in an empty database, or upgrades one made by an older build (missing
// tables, columns and sequences are added, views and triggers rebuilt). Refuses a file made by
// a newer build. Also prepares the connection (see prepareConnection).
void createSchema(db::Connection &conn);

// The version recorded in the database; 0 when it holds no stand-in schema.
int schemaVersion(db::Connection &conn);

// What every connection needs before the module runs on it: the session-private tables
// (KORVA.CLAUSULA_IN) and the stored routines. Call it after opening each handle.
void prepareConnection(db::Connection &conn);

// Runs `work` in a transaction of its own, all of it or nothing, unless the caller already has
// one open (then the caller's commit or rollback decides).
void runInTransaction(db::Connection &conn, const std::function<void()> &work);

// Registers the stored functions and procedures of the stand-in (idempotent, process-wide).
void registerRoutines();

namespace detail {

// A table as its columns are declared, one "NAME TYPE [NOT NULL]" per line.
struct TableDef {
    std::string name;    // "KORVA_FIS.EMPRESA"
    std::string columns; // newline-separated column declarations
    std::string key;     // primary key columns, comma-separated; empty for none
};

struct ViewDef {
    std::string name;
    std::string select; // SQLite text
};

std::vector<TableDef> coreTables();
std::vector<TableDef> documentTables();
std::vector<TableDef> efdBlocosE1Tables();
// The table functions of the voided NF-e and NFC-e numbers (tables_efd_inutilizacao.cpp).
void registerEfdInutilizacaoFunctions();
std::vector<TableDef> efdBloco0Tables();
std::vector<ViewDef> documentViews();
// INSTEAD OF triggers that make the combined document views writable.
std::vector<std::string> documentTriggers();
// Recomputes the totals the triggers keep on the notes (a file of an earlier build has none).
std::vector<std::string> documentTotalsRefresh();
std::vector<std::string> documentIndexes();
// The assessment tables' lookups (indexes_assessment.cpp).
std::vector<std::string> assessmentIndexes();
// Block C of the EFD (tables_blococ.cpp): its tables, extra item and view columns, indexes.
std::vector<TableDef> efdBlocoCTables();
std::string efdBlocoCItemColumns();
std::string efdBlocoCViewColumns(const std::string &voidNote, bool incoming);
// The note's participant and issuer columns of that list (COD_PART, EMITENTE), the same on each
// of its items: the view of the notes has them too.
std::string efdBlocoCNoteColumns(bool incoming);
std::vector<std::string> efdBlocoCIndexes();
// Block C's header fields written as stored (tables_blococ_campos.cpp).
std::vector<TableDef> efdBlocoCCamposTables();
std::string efdBlocoCCamposViewColumns();
// Block D of the EFD (tables_efd_blocod.cpp).
std::vector<TableDef> efdBlocoDTables();
// The first-generation EFD (tables_efd_primeira.cpp): the categories' record flags, the notes'
// purpose and complementary text, and KORVA_NFE.NOTA_FISCAL's columns over them (SQLite text,
// the view's aliases nota and e).
std::vector<TableDef> efdPrimeiraTables();
std::string efdPrimeiraNotaColumns(bool incoming);

// The state declarations' tables, views, fixed rows (tables_declaracoes.cpp) and the view
// columns they add to the document views (SQLite text; the views' aliases nota, item, e).
std::vector<TableDef> declarationTables();
std::vector<ViewDef> declarationViews();
std::vector<std::string> declarationSeeds();
std::string declarationViewColumns(bool incoming, const std::string &voidNote);
std::string declarationViewJoins();
// The GIA's own (tables_gia.cpp).
std::vector<TableDef> giaTables();
std::string giaViewColumns(const std::string &voidNote);
// The MS and MT GIA's own (tables_gia_msmt.cpp).
std::vector<TableDef> giaMsMtTables();
std::string giaMsMtViewColumns(const std::string &voidNote);
// Sintegra: its tables and columns, the categories' flags in the document views, its routines.
std::vector<TableDef> sintegraTables();
std::string sintegraViewColumns();
std::string sintegraViewJoin(bool incoming);
void registerSintegraFunctions();
// EFD blocks G and H (tables_efd_blocogh.cpp): the CIAP, the stock and the saved inventory.
std::vector<TableDef> efdBlocoGHTables();
void registerEfdBlocoGHFunctions();
// EFD block K: production, slaughter and stock tables, the stock function.
std::vector<TableDef> efdBlocoKTables();
std::vector<ViewDef> efdBlocoKViews();
// Also KORVA_FIS.PKG_BLOCO_K: the production orders of layout 2.0.14 and GRAVA_TABELA_PCP.
void registerEfdBlocoKFunctions();
// The EFD layouts of 2020 and 2021 (tables_efd_306.cpp): card receipts, product structures.
std::vector<TableDef> efd306Tables();
// The DIME's own (tables_dime.cpp).
std::vector<TableDef> dimeTables();
// The DMA and PGVAT writers' (tables_dma_pgvat.cpp).
std::vector<TableDef> dmaPgvatTables();
std::string dmaPgvatViewColumns(bool incoming, const std::string &voidNote);
// The first-generation EFD's note tax functions (tables_efd_primeira.cpp).
void registerEfdPrimeiraFunctions();
// The DIEF of Pará (tables_dief.cpp).
std::vector<TableDef> diefTables();
std::vector<ViewDef> diefViews();
std::string diefViewColumns(const std::string &voidNote);
void registerDiefFunctions();

void registerUtilityFunctions();
void registerRightsFunctions();
void registerVersionFunctions();

} // namespace detail
} // namespace erpdb

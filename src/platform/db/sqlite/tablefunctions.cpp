// Table functions as eponymous virtual tables: the arguments are hidden columns the call
// constrains, the rows come from the registered C++ function.
#include "tablefunctions.h"

#include "../error.h"
#include "../tablefunctions.h"
#include "functions.h"
#include "translator.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace db::sqlite {

namespace {

struct Module {
    TableFunction fn; // a copy: the registry's vector may grow
    Connection *owner;
};

struct VTab {
    sqlite3_vtab base{};
    Module *module = nullptr;
};

struct VCursor {
    sqlite3_vtab_cursor base{};
    TableFunction::Rows rows;
    size_t row = 0;
};

const char *typeName(DataType t) {
    switch (t) {
    case DataType::Integer:
        return "INTEGER";
    case DataType::Float:
        return "NUMBER";
    case DataType::Date:
    case DataType::DateTime:
        return "DATE";
    case DataType::Blob:
        return "BLOB";
    default:
        return "VARCHAR2";
    }
}

int xConnect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **err) {
    auto *m = static_cast<Module *>(aux);
    std::string ddl = "CREATE TABLE x(";
    for (size_t i = 0; i < m->fn.columns.size(); ++i) {
        if (i)
            ddl += ", ";
        ddl += "\"" + m->fn.columns[i].name + "\" " + typeName(m->fn.columns[i].type);
    }
    for (int i = 0; i < m->fn.argc; ++i)
        ddl += ", ARG" + std::to_string(i + 1) + " HIDDEN";
    ddl += ")";
    int rc = sqlite3_declare_vtab(db, ddl.c_str());
    if (rc != SQLITE_OK) {
        *err = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    auto *t = new VTab();
    t->module = m;
    *out = &t->base;
    return SQLITE_OK;
}

int xDisconnect(sqlite3_vtab *t) {
    delete reinterpret_cast<VTab *>(t);
    return SQLITE_OK;
}

int xBestIndex(sqlite3_vtab *t, sqlite3_index_info *info) {
    auto *vt = reinterpret_cast<VTab *>(t);
    const int first = static_cast<int>(vt->module->fn.columns.size());
    const int argc = vt->module->fn.argc;
    const int minArgc = vt->module->fn.minArgc < 0 ? argc : vt->module->fn.minArgc;
    unsigned seen = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        if (c.iColumn < first)
            continue;
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            return SQLITE_CONSTRAINT;
        const int arg = c.iColumn - first;
        info->aConstraintUsage[i].argvIndex = arg + 1;
        info->aConstraintUsage[i].omit = 1;
        seen |= 1u << arg;
    }
    // The arguments given must be a leading run of at least minArgc.
    int given = 0;
    while (given < argc && (seen & (1u << given)))
        ++given;
    if (seen != (1u << given) - 1 || given < minArgc)
        return SQLITE_CONSTRAINT;
    info->estimatedCost = 10;
    return SQLITE_OK;
}

int xOpen(sqlite3_vtab *, sqlite3_vtab_cursor **out) {
    auto *c = new VCursor();
    *out = &c->base;
    return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor *c) {
    delete reinterpret_cast<VCursor *>(c);
    return SQLITE_OK;
}

int xFilter(sqlite3_vtab_cursor *cur, int, const char *, int argc, sqlite3_value **argv) {
    auto *c = reinterpret_cast<VCursor *>(cur);
    auto *vt = reinterpret_cast<VTab *>(cur->pVtab);
    std::vector<Value> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(valueOf(argv[i]));
    try {
        c->rows = vt->module->fn.fn(*vt->module->owner, args);
    } catch (const std::exception &e) {
        sqlite3_free(vt->base.zErrMsg);
        vt->base.zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    } catch (...) {
        return SQLITE_ERROR;
    }
    c->row = 0;
    return SQLITE_OK;
}

int xNext(sqlite3_vtab_cursor *cur) {
    ++reinterpret_cast<VCursor *>(cur)->row;
    return SQLITE_OK;
}

int xEof(sqlite3_vtab_cursor *cur) {
    auto *c = reinterpret_cast<VCursor *>(cur);
    return c->row >= c->rows.size();
}

int xColumn(sqlite3_vtab_cursor *cur, sqlite3_context *ctx, int col) {
    auto *c = reinterpret_cast<VCursor *>(cur);
    const auto &row = c->rows[c->row];
    if (col < 0 || static_cast<size_t>(col) >= row.size()) {
        sqlite3_result_null(ctx);
        return SQLITE_OK;
    }
    setResult(ctx, row[static_cast<size_t>(col)]);
    return SQLITE_OK;
}

int xRowid(sqlite3_vtab_cursor *cur, sqlite3_int64 *id) {
    *id = static_cast<sqlite3_int64>(reinterpret_cast<VCursor *>(cur)->row);
    return SQLITE_OK;
}

sqlite3_module makeModule() {
    sqlite3_module m{};
    m.iVersion = 0;
    m.xCreate = nullptr; // eponymous only
    m.xConnect = xConnect;
    m.xBestIndex = xBestIndex;
    m.xDisconnect = xDisconnect;
    m.xDestroy = xDisconnect;
    m.xOpen = xOpen;
    m.xClose = xClose;
    m.xFilter = xFilter;
    m.xNext = xNext;
    m.xEof = xEof;
    m.xColumn = xColumn;
    m.xRowid = xRowid;
    return m;
}

const sqlite3_module kModule = makeModule();

} // namespace

void registerTableFunctions(sqlite3 *db, Connection &owner) {
    for (const auto &fn : TableFunctions::instance().all()) {
        auto *m = new Module{fn, &owner};
        sqlite3_create_module_v2(db, mangle(fn.name).c_str(), &kModule, m,
                                 [](void *p) { delete static_cast<Module *>(p); });
    }
}

} // namespace db::sqlite

#pragma once

#include "../value.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Oracle dialect -> SQLite. Pure text work: no connection, the schema is asked through Catalog.
namespace db::sqlite {

// What the translator may ask about the schema. Names come upper case; `table` is the object
// name as the translated SQL spells it ("KORVA_FIS.EMPRESA", "DUAL"), or empty when unknown,
// in which case the answer is the type every column of that name shares, else Unknown.
// How a column holds what is stored into it, as its declared Oracle type says.
struct ColumnStore {
    // Date: DATE, TIMESTAMP; Finite: an unsized NUMBER, INTEGER or FLOAT.
    enum class Kind { Any, Number, Text, Date, Finite };
    Kind kind = Kind::Any;
    int precision = 0, scale = 0; // NUMBER(p,s); NUMBER(p) has scale 0
    int length = 0;               // VARCHAR2(n), CHAR(n): characters
    bool fixed = false;           // CHAR(n): padded with blanks
};

// Reads "NUMBER(15,2)", "NUMBER(10)", "VARCHAR2(60)", "CHAR(1)", "DATE", "NUMBER"; anything
// else (BLOB, CLOB, no type) stores what it gets.
ColumnStore columnStore(std::string_view declaredType);

// A view's rows of a period copied into a table of the connection. A query reads the copy in
// place of the view when its conditions keep it to the period: one of `dates` (or its TRUNC,
// or a GREATEST of them) at least `:from` and below `:to + 1` (`<= :to`, `BETWEEN :from AND
// :to`), ANDed with the rest.
struct ViewCopy {
    std::string table;              // the copy
    std::vector<std::string> dates; // upper case; a row is copied when any of them is in
    std::string from, to;           // the period's parameters, upper case
    // The copy's rows of the note columns of the view, a row per note (the columns its view of
    // the notes has, upper case), empty when none: a query reading the copy as a set of them
    // reads these.
    std::string notes;
    std::set<std::string> noteColumns;
    // The note's id, when the copy's first index is that one note column and every row has it:
    // a GROUP BY of the id and note columns groups by the id alone.
    std::string noteKey;
};

class Catalog {
public:
    virtual ~Catalog() = default;
    virtual DataType columnType(std::string_view table, std::string_view column) const = 0;
    // The declared size of a table's column; `table` as for columnType, never empty.
    virtual ColumnStore store(std::string_view table, std::string_view column) const {
        (void)table, (void)column;
        return {};
    }
    // A table's columns in their declared order (empty when unknown).
    virtual std::vector<std::string> columns(std::string_view table) const {
        (void)table;
        return {};
    }
    // Whether `table` has `column`, whatever its type.
    virtual bool hasColumn(std::string_view table, std::string_view column) const {
        return columnType(table, column) != DataType::Unknown;
    }
    // A view built of a UNION. SQLite works out every column of such a view for a query it
    // cannot merge with the view (one that groups, is DISTINCT or joins), so those queries
    // read it through an inline view of the columns they use.
    virtual bool isCompoundView(std::string_view table) const {
        (void)table;
        return false;
    }
    // The view of the notes a document view lists, when the schema has one ("<view>:NOTAS"):
    // a row per note, with the note's own columns of the view. A query that reads the document
    // view as a set of those columns alone (IN, EXISTS, DISTINCT, UNION) reads it instead.
    virtual std::string noteView(std::string_view table) const {
        (void)table;
        return {};
    }
    // The copy of a view's rows of a period (Connection::copyView), nullptr when none.
    virtual const ViewCopy *copyOf(std::string_view table) const {
        (void)table;
        return nullptr;
    }
};

// One parameter occurrence in the translated SQL (?1, ?2, ... in this order).
struct ParamRef {
    std::string name;                    // as written after ':'
    DataType target = DataType::Unknown; // type of the column it is stored into or compared with
};

enum class StatementKind { Query, Dml, Ddl, SetRole, Other };

struct Translation {
    std::string sql;              // SQLite text
    std::vector<ParamRef> params; // occurrences outside comments and literals, in order
    // Types of the outermost SELECT's items (Unknown where not known, empty when '*' is used).
    std::vector<DataType> columnTypes;
    StatementKind kind = StatementKind::Other;
    bool usesSequence = false;      // takes a NEXTVAL
    bool projected = false;         // reads a compound view through the columns it uses
    bool readsCopy = false;         // reads a view's copy (its period's binds are to be checked)
    std::string role, rolePassword; // SET ROLE <role> IDENTIFIED BY <password>
};

// Throws db::Error for what the subset does not support ("(+)" joins, CONNECT BY ...).
Translation translate(std::string_view oracleSql, const Catalog &catalog);

// "KORVA.PKG_KORVA.GET_EMPRESA" -> "KORVA__PKG_KORVA__GET_EMPRESA": the SQLite name of a
// registered function. Upper case.
std::string mangle(std::string_view dottedName);

// "KORVA_FIS.EMPRESA" -> "\"KORVA_FIS.EMPRESA\"": how a schema object is named in SQLite.
std::string objectName(std::string_view dottedName);

} // namespace db::sqlite

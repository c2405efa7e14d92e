#pragma once

#include "../value.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Oracle dialect -> SQLite. Pure text work: no connection, the schema is asked through Catalog.
namespace db::sqlite {

// What the translator may ask about the schema. Names come upper case; `table` is the object
// name as the translated SQL spells it ("KORVA_FIS.EMPRESA", "DUAL"), or empty when unknown,
// in which case the answer is the type every column of that name shares, else Unknown.
class Catalog {
public:
    virtual ~Catalog() = default;
    virtual DataType columnType(std::string_view table, std::string_view column) const = 0;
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
    bool usesSequence = false; // takes a NEXTVAL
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

#pragma once

#include "translator.h"
#include "translator_ast.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The translator's passes over a parsed statement: analysis (types, parameter targets, literal
// conversion, ROWNUM) and rendering.
namespace db::sqlite::detail {

bool isSchema(const NamePart &p);
bool isDate(DataType t);
std::string quoteIdent(std::string_view s);
std::string quoteText(std::string_view s);
std::string dotted(const std::vector<NamePart> &parts, std::size_t count);
std::string renderPart(const NamePart &p);
bool isWord(const Node &n, std::string_view word); // an unquoted one-part name
bool isSequenceRef(const Node &n);                 // x.NEXTVAL, x.CURRVAL
bool isStar(const Node &n);                        // *, t.*
std::string join(const std::vector<std::string> &pieces);
bool containsRownum(const Node &n);
void rejectRownum(const std::optional<Node> &n, const char *where);

struct ScopeEntry {
    std::string alias; // how the columns are qualified
    std::string table; // catalog name, empty for a subquery
    FromItem *item = nullptr;
};
using Scope = std::vector<ScopeEntry>;

class Translator {
public:
    Translator(std::string_view sql, const Catalog &catalog) : p_(sql), cat_(catalog) {}

    Translation run();

private:
    // Analysis: types, parameter targets, literal conversion, ROWNUM.
    DataType analyze(Node &n); // also records the type in n.valueType
    DataType analyzeNode(Node &n);
    DataType analyzeName(Node &n);
    DataType analyzeCall(Node &n);
    void noteUse(const std::string &col); // a bare column name: the FROM item it reads
    void analyzeSelect(Select &s);
    void takeRownum(Core &c);
    // A literal beside or stored into a date or number takes that type, as Oracle converts it.
    void coerce(Node &side, DataType other, bool toNumber = true);
    DataType column(const std::string &table, const std::string &col) const;
    Scope scopeOf(std::vector<FromItem> &from);

    // Rendering.
    std::string render(const Node &n);
    std::string renderArg(const Node &n);
    std::string renderShown(const Node &n);
    // The value as `table`.`column` keeps it: held to the column's declared number or size.
    std::string renderStored(const Node &value, const std::string &table,
                             const std::string &column);
    std::string renderName(const Node &n);
    std::string renderCall(const Node &n);
    std::string renderSeq(const Node &n);
    std::string renderSelect(const Select &s, bool named);
    // `asSet`: the rows are read as a set (IN, EXISTS, DISTINCT, UNION), their count unused.
    std::string renderBody(const Select &s, bool named, bool asSet = false); // cores, ORDER BY
    std::string renderCore(const Core &c, bool named, bool asSet = false);
    std::string renderFrom(const FromItem &f, bool project = false, bool grouped = false,
                           bool asSet = false);
    std::string renderItem(const SelectItem &item, bool named);
    std::string renderGroupBy(const Node &groupBy);
    // Whether the conditions of the core being rendered keep `f` to the copy's period.
    bool readsPeriod(const ViewCopy &copy, const FromItem &f);
    bool keepsPeriod(const ViewCopy &copy, const std::string &alias,
                     const std::vector<const Node *> &terms);
    std::string copyDate(const ViewCopy &copy, const std::string &alias, const Node &n);
    std::string renderObject(const Node &name);
    std::string tableAlias(const Node &name, const std::optional<NamePart> &alias) const;

    // Statements.
    void querySt();
    void insertSt();
    void updateSt();
    void deleteSt();
    std::string dmlTarget(const Node &table, const std::optional<NamePart> &alias,
                          const std::string &tableName);
    std::string whereClause(std::optional<Node> &where, const char *statement);
    void createSt();
    void dropSt();
    void sequenceSt();
    void genericSt(StatementKind kind);
    void finish();

    Parser p_;
    const Catalog &cat_;
    Translation out_;
    std::vector<Scope> scopes_;
    bool stripQualifiers_ = false;
    int treeDepth_ = 0;
    // Inline views: how deep the one being rendered is, the next select is one, and where the
    // deep ones go.
    static constexpr int kHoistDepth = 4;
    int fromDepth_ = 0, hoistCount_ = 0;
    int caseDepth_ = 0; // inside a CASE: its comparisons pick a value, they filter no row
    bool asFromItem_ = false;
    bool asSet_ = false; // the next select is read as a set of rows
    std::vector<std::string> *hoisted_ = nullptr;
    const Core *core_ = nullptr; // the core whose FROM is being rendered
    // The item copies the core being rendered reads, by alias.
    std::map<std::string, const ViewCopy *> coreCopies_;
    bool starReachesOutput_ = true; // a '*' of the core being rendered gives the statement's
};

} // namespace db::sqlite::detail

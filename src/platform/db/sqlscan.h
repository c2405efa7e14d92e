#pragma once

#include <string>
#include <string_view>
#include <vector>

// Lexical scanning of SQL text, backend-independent.
namespace db::sqlscan {

// The parameter names of a statement, as the ERP's engine finds them: ':' followed by a
// letter, digit, '_', '$', '#' or an accented letter (UTF-8) starts a parameter name, also
// inside comments; inside a '...' literal or a "..." identifier it does not; "::" is a literal
// colon and starts no parameter; ":=" is assignment. Distinct names (first spelling kept,
// compared without regard to case), in order of first appearance.
std::vector<std::string> parameterNames(std::string_view sql);

// True when the statement is an anonymous block: its first word, after blanks and comments,
// is BEGIN or DECLARE.
bool isAnonymousBlock(std::string_view sql);

// The parts of a plain UPDATE or DELETE: its table as the statement names it (upper case, no
// quotes), the table with its alias as written, and the text after its top-level WHERE. All
// empty for any other statement and for one without a WHERE.
struct WriteTarget {
    std::string table, from, where;
};
WriteTarget writeTarget(std::string_view sql);

} // namespace db::sqlscan

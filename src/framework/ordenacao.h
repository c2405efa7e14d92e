#pragma once

#include "platform/db/query.h"

#include <string>

namespace framework {

// Rewrites the tail of a query's SQL to sort by one column: deletes the last line holding the
// ORDER BY marker and everything after it, then appends the markers and the ORDER BY line.
// `direcao` ("ASC", "DESC" or empty) follows the column name. The WHERE marker is added when
// `acrescentaWhere` says so; the callers decide when.
void ReescreveOrdenacao(db::Query &consulta, const std::string &campo, const std::string &direcao,
                        bool acrescentaWhere);

// A column name as a double-quoted identifier, inner quotes doubled.
std::string IdentificadorSql(const std::string &nome);

extern const char *const kMarcaWhere;
extern const char *const kMarcaOrderBy;

// The user's denials, read from the session package.
struct Direitos {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
Direitos LeDireitos();

} // namespace framework

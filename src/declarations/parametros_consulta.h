#pragma once

#include "platform/db/value.h"

namespace db {
class Query;
}

namespace declaracoes {

// Binds the value to the query's parameter of that name when its SQL has one (campos.cpp).
void DefineParametro(db::Query &q, const char *nome, const db::Value &v);

} // namespace declaracoes

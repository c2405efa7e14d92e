#pragma once

#include "platform/db/datetime.h"

namespace db {
class Query;
}

namespace declaracoes {

// Binds those of :codigo_empresa, :data_inicial and :data_final that the query's SQL names.
void DefineEmpresaPeriodo(db::Query &q, int codigoEmpresa, db::DateTime dataInicial,
                          db::DateTime dataFinal);

} // namespace declaracoes

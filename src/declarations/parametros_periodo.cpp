/*
 * Binds a company code and a date range to a query, looking up each name separately, so SQL that
 * names only some of them works too.
 */
#include "declarations/parametros_periodo.h"

#include "platform/db/query.h"

namespace declaracoes {

void DefineEmpresaPeriodo(db::Query &q, int codigoEmpresa, db::DateTime dataInicial,
                          db::DateTime dataFinal) {
    if (db::Param *p = q.params().find("codigo_empresa"))
        p->setAsInteger(codigoEmpresa);
    if (db::Param *p = q.params().find("data_inicial"))
        p->setAsDate(dataInicial);
    if (db::Param *p = q.params().find("data_final"))
        p->setAsDate(dataFinal);
}

} // namespace declaracoes

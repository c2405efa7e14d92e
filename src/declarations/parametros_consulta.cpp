/*
 * Looks the parameter up by name and binds date-times as plain dates; an absent name changes
 * nothing.
 */
#include "declarations/parametros_consulta.h"

#include "platform/db/query.h"

namespace declaracoes {

void DefineParametro(db::Query &q, const char *nome, const db::Value &v) {
    if (db::Param *p = q.params().find(nome)) {
        if (v.isDateTime())
            p->setAsDate(v.toDateTime());
        else
            p->setValue(v);
    }
}

} // namespace declaracoes

#pragma once

#include "builders.h"

namespace erpdb {

// What the demonstration's own builder made that the EFD rows refer to.
struct DemoIds {
    Columns contador; // the accountant's columns of an assessment
    long outrosCreditos = 0;
    long acougue = 0, importador = 0;
    int costela = 0, alcatra = 0; // materials
};

// An export invoice `id` of one container (its order, sales order and container numbered `id`
// too) for the order that outgoing note `nota` invoiced, to the Emirates.
void addExportInvoice(db::Connection &conn, Builder &b, long id, long nota, db::DateTime declaracao,
                      db::DateTime embarque, db::DateTime averbacao, bool indireta,
                      long fornecedor);

// The rows of the EFD's blocks E and 1 (exports, producers' cities, a card receipt, a
// contingency run) and December 2023 of company 1, closed, for layout 017.
void addEfdBlocosE1Demo(db::Connection &conn, Builder &b, const DemoIds &ids);

} // namespace erpdb

#pragma once

#include "builders.h"

namespace erpdb {

// March 2018 of company 1, open, for the layout 012 writer: a sale with the issuer's freight,
// a sale with substitution to São Paulo (0015, no DIFAL), its own CT-e and a phone bill each on
// two accounts, an incoming CT-e with its route and a FEEF debit typed with its note; March
// 2019, open, for the 013 writer: a sale with FUNDERSUL and its book note (the FUNDERSUL
// entry, which its C197 declares), an entry without origin, two equal gloves bought
// with the rate differential, a sale with FCP inside the state and a card sale. `contador`
// holds the accountant's columns of an assessment.
void addEfd2018Demo(Builder &b, db::Connection &conn, const Columns &contador);

} // namespace erpdb

#pragma once

#include "builders.h"
#include "generator.h"

#include <string>
#include <utility>
#include <vector>

namespace erpdb {

// The cases a real month holds beyond its ordinary notes, added after them so that the ordinary
// notes of a seed stay as they were: the company's second code under its CNPJ with its own
// notes, denied and voided NF-e numbers, CT-e of freights bought (one cancelled, a voided
// number), notes with carriers, payment forms and titles or none, book observations with text,
// blank and without text, and an interstate sale with ST.
// `parties` are the month's participants (id, state); `newCompany` whether the generator
// created the company (its address and second code are then its own).
void addEveryCase(Builder &b, const GeneratorOptions &o,
                  const std::vector<std::pair<long, std::string>> &parties, bool newCompany);

// Power and communication bills bought, the shop's coupons (ECF, NFC-e, CF-e SAT) and sales to
// consumers of other states with the rate difference and the poverty fund, each in the years
// the layouts write it (generator_bills.cpp).
void addBillsAndCoupons(Builder &b, const GeneratorOptions &o);

} // namespace erpdb

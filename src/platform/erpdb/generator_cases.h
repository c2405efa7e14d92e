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

// The first year whose EFD writes block K.
constexpr int kFirstBlockKYear = 2015;

// From that year, the month's slaughter and deboning orders, a transformation and the stock at
// the month's end, own and of participants (generator_blockk.cpp).
void addBlockKCases(Builder &b, const GeneratorOptions &o,
                    const std::vector<std::pair<long, std::string>> &parties);

// A company of PA: the natures' DIEF codes the user registers, where they are missing
// (generator_dief.cpp).
void completeDiefNatures(db::Connection &c);

} // namespace erpdb

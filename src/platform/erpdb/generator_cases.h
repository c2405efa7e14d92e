#pragma once

#include "builders.h"
#include "generator.h"

#include <string>
#include <utility>
#include <vector>

namespace erpdb {

// The cases' shared helpers: a query's first value (Null when it has no row), a numeric bind,
// and an item of a case's note (NCM and unit the builder's unless told).
db::Value scalar(db::Connection &c, const std::string &sql, const db::Binds &binds = {});
db::Bind number(const char *name, long long v);
// Whether `table` has a row whose `key` column holds `value`.
bool hasRow(db::Connection &c, const std::string &table, const std::string &key,
            const db::Value &value);
// Inserts `columns` into `table` unless it has a row of the same `key`; whether it did.
bool insertOnce(Builder &b, const std::string &table, const std::string &key,
                const Columns &columns);
// Adds an active material unless its code is taken (its EFD item type when given); whether it did.
bool insertMaterialOnce(Builder &b, int code, const char *name, const char *ncm, const char *unit,
                        const char *itemType = nullptr);
ItemData caseItem(int material, const char *name, int cfop, double quantity, double price,
                  double rate, const char *ncm = "02013000", const char *unit = "KG");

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
// The key of the document model of `code`, added when the database lacks it.
long modelId(Builder &b, const char *code, bool electronic = false);
// The month's main assessment with its accountant (made when the month has none), the entries
// typed on it of every group, an extra-assessment entry, and the state funds the company's state
// has in the year with the documents they are computed on.
void addAssessmentCases(Builder &b, const GeneratorOptions &o);
// The process and the NF-e of the other credit typed on that assessment
// (generator_entry_details.cpp).
void addEntryDetailCases(Builder &b, const GeneratorOptions &o);
// The first year whose EFD writes block K.
constexpr int kFirstBlockKYear = 2015;

// From that year, the month's slaughter and deboning orders, a transformation and the stock at
// the month's end, own and of participants (generator_blockk.cpp).
void addBlockKCases(Builder &b, const GeneratorOptions &o,
                    const std::vector<std::pair<long, std::string>> &parties);

// An incoming refund of ST (CFOP x.603) from the first participant's state
// (generator_st_refund.cpp).
void addStRefundCase(Builder &b, const GeneratorOptions &o,
                     const std::vector<std::pair<long, std::string>> &parties);

// A company of PA: the natures' DIEF codes the user registers, where they are missing
// (generator_dief.cpp).
void completeDiefNatures(db::Connection &c);

} // namespace erpdb

#pragma once

#include "db/connection.h"

#include <string>

namespace erpdb {

struct GeneratorOptions {
    unsigned seed = 1;
    int documents = 1000;     // incoming and outgoing together
    int itemsPerDocument = 5; // average; each note gets 1 to twice this
    int year = 2024;
    int month = 3;
    int companyCode = 1; // the company the documents belong to (created when missing)
    // The created company's state (MS, MT, SP, SC, BA, PA or GO), with what the state's
    // declaration reads of it: its city's codes, its address, and in BA the year's accountant.
    std::string state = "MS";
    // Notes in a sales and an entry category (901) of the books' records 50, 54 and 75.
    bool bookCategories = false;
    // Beyond the ordinary notes, the cases a real month holds (generator_cases.h) and the
    // created company's full address; off, a seed's rows are the ordinary notes alone.
    bool everyCase = false;
};

// The sales and entry category of the books' records, with GeneratorOptions::bookCategories.
constexpr long kBookCategory = 901;

// The years a generated month can be of.
constexpr int kFirstGeneratedYear = 2009, kLastGeneratedYear = 2024;

// Adds a synthetic month of documents; the same options give the same rows.
void generateMonth(db::Connection &conn, const GeneratorOptions &options);

} // namespace erpdb

#pragma once

#include "db/connection.h"

namespace erpdb {

struct GeneratorOptions {
    unsigned seed = 1;
    int documents = 1000;     // incoming and outgoing together
    int itemsPerDocument = 5; // average; each note gets 1 to twice this
    int year = 2024;
    int month = 3;
    int companyCode = 1; // the company the documents belong to (created when missing)
    // Notes in a sales and an entry category (901) of the books' records 50, 54 and 75.
    bool bookCategories = false;
};

// Adds a synthetic month of documents; the same options give the same rows.
void generateMonth(db::Connection &conn, const GeneratorOptions &options);

} // namespace erpdb

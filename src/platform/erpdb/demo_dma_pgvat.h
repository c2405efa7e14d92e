#pragma once

#include "builders.h"

namespace erpdb {

// Company 6, a meat packer in Barreiras (Bahia) with its accountant's office in Salvador and
// March 2024 closed: what its DMA writes (entries from Bahia, São Paulo, Paraná and abroad,
// electricity, a fixed asset, consumption goods, sales to the same places and an ST sale).
// For company 1's PGVAT file: a cold room bought in 2023 whose CIAP entry falls in March 2024,
// from a supplier whose registration fails the check.
void addDmaPgvatDemo(Builder &b);

} // namespace erpdb

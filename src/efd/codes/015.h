#pragma once

#include "efd/v018/layout.h"

// What the layouts of 2021 (code "015") and 2020 (code "014") write beyond their newer
// neighbours.
namespace efd {

// The product structure of an item of type "03" or "04" under its 0200 line, with block K on
// and its complete layout; the components of a component sheet stand for their row.
extern const char *const kSqlRegistro0210;
Registro Registro0210_306();
// The step before 0190 that puts those components (keys 6 or 10) and their units (key 11) into
// block 0, over the item query of 0200.
PrePasso EstruturaProduto_306(const Registro &r0200);

// The coupons' card receipts per operator: credit and debit totals.
extern const char *const kSqlRegistro1600;
Registro Registro1600_306();
// The operators of 1600 under key 13, in block 0.
PrePasso Participantes1600_306();

// Layout 3.0.6 (code "015"): 3.0.8 with its differences.
Layout Layout306();

} // namespace efd

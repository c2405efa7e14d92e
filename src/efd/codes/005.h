#pragma once

#include "efd/engine/motor.h"

// The declarations of layouts 2.0.4B (code "005"), 2.0.9B ("006") and 2.0.11 ("007").
namespace efd {

// Layout 2.0.4B (code "005"), as its differences to 2.0.13: no 1010 and no 1400 unit step,
// items without NCM under keys 8 and 9, the inventory at production cost without account, the
// adjustment codes of block E by history type, E116 whatever is due.
Layout Layout204B();
// Layout 2.0.9B (code "006"), as its differences to 2.0.4B: H005's MOT_INV, the adjustment
// codes of type "E", COD_NCM as padded text.
Layout Layout209B();
// Layout 2.0.11 (code "007"), as its differences to 2.0.9B: 1010 in every file, the
// inventory's unit value by the chosen basis, IND_ATIV from the assessment.
Layout Layout211();

} // namespace efd

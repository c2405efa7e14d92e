#pragma once

#include "efd/codes/006.h"

namespace efd {

// Layout 2.0.11 (code "007"), as its differences to 2.0.9B: 1010 in every file, the
// inventory's unit value by the chosen basis, IND_ATIV from the assessment.
Layout Layout211();

} // namespace efd

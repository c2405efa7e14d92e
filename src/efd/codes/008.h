#pragma once

#include "efd/codes/009.h"

namespace efd {

// Layout 2.0.13 (code "008"), as its differences to 2.0.14: no block K and no 0210.
Layout Layout213();

} // namespace efd

#pragma once

#include "efd/codes/015.h"

namespace efd {

// Layout 3.0.3 (code "014"), as its differences to 3.0.6.
Layout Layout303();

} // namespace efd

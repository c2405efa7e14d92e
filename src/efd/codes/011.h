#pragma once

#include "efd/codes/010.h"

namespace efd {

// Layout 2.0.19 (code "011"), as its differences to 2.0.18.
Layout Layout219();

// A K220 query of these layouts with the closed product transformations of the newer
// declaration added (2.0.19's later codes).
const char *ComTransformacoesK220(const char *k220);

} // namespace efd

#pragma once

#include "efd/codes/005.h"

#include <string>

namespace efd {

// Layout 2.0.9B (code "006"), as its differences to 2.0.4B: H005's MOT_INV, the adjustment
// codes of type "E", COD_NCM as padded text.
Layout Layout209B();

// The texts of 2.0.9B that code 007 takes up.
// C160's volumes: 0 when missing, or blank.
extern const char *const kVolumes;
extern const char *const kVolumesOuVazio;
// 0150's municipality, blank for a foreign entity.
extern const char *const kCodMunEstrangeiro;
// COD_NCM of 2.0.9B: 2.0.4B's as text without dots, left-padded to 8 (Null stays Null).
std::string Ncm209B(const std::string &ncm);

} // namespace efd

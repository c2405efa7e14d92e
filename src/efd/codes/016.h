#pragma once

#include "efd/engine/motor.h"

namespace efd {

// Layout 3.0.8 (code "016"), as its differences to 3.1.2.
Layout Layout308();
// Its C100 and D100 (every situation and the voided NF-e, NFC-e and CT-e numbers), which code
// 005 reads.
extern const char *const kSqlRegistroC100_016;
extern const char *const kSqlRegistroD100_016;

} // namespace efd

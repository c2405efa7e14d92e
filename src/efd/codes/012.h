#pragma once

#include "efd/engine/motor.h"

#include <string>

// The declarations of layouts 2.0.21 (code "012") and 3.0.1 (code "013"), each as its
// differences to the code before it.
namespace efd {

// Layout 2.0.21 (code "012"): 2.0.19 with C100's outgoing freight mode as
// stored, C170's movement and account from the item, D100 of 25 fields with the cities of the
// freight documents, D500's account, the FEEF apart in E110 and E116, E300 for the 0015 states
// and K220 with its destination quantity.
Layout Layout221();
// Layout 3.0.1 (code "013"): 2.0.21 with block B, C170 of 38 fields, C191, C197 of the
// differential and the FUNDERSUL, the FUNDERSUL in E110, E111 and E116, 1010 of 13 fields and
// 1600 through the card fares.
Layout Layout301();

} // namespace efd

#pragma once

#include "efd/motor.h"

// Block D of layout 3.1.6: the opener over D100 and D500, the transport documents with their
// children, the communication bills and the closer; its step in block 0 lists the items D197
// names.
namespace efd {

Bloco BlocoD_316();

} // namespace efd

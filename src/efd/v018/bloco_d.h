#pragma once

#include "efd/engine/motor.h"
#include "efd/sql/bloco_d.h"

#include <string>
#include <vector>

// Block D of layout 3.1.6: the opener over D100 and D500, the transport documents with their
// children, the communication bills and the closer; its step in block 0 lists the items D197
// names.

namespace efd {

Bloco BlocoD_316();
// The record is written only under D100 rows of the given models (COD_MOD).
void SoModelos(Registro &r, std::vector<std::string> modelos);

extern const char *const kSqlRegistroD100;

} // namespace efd

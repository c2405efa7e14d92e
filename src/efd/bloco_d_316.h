#pragma once

#include "efd/motor.h"

#include <string>
#include <vector>

// Block D of layout 3.1.6: the opener over D100 and D500, the transport documents with their
// children, the communication bills and the closer; its step in block 0 lists the items D197
// names.
namespace efd {

Bloco BlocoD_316();
// The record is written only under D100 rows of the given models (COD_MOD).
void SoModelos(Registro &r, std::vector<std::string> modelos);

// D100 of 3.1.6, and of 3.0.8: every situation and the voided CT-e numbers.
extern const char *const kSqlRegistroD100;
extern const char *const kSqlRegistroD100_016;
// D100 of 2.0.21 (code "012"): 3.0.8's sources with the company's CEP and the freight cities.
extern const char *const kSqlRegistroD100_012;
// D500 of 3.0.8: every situation, COD_INF as D100's, COD_CTA the items' greatest account.
extern const char *const kSqlRegistroD500_016;

} // namespace efd

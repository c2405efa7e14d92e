#pragma once

#include "efd/motor.h"

// The declaration of layout 3.1.6 (layout code "018"), block by block. Records of the blocks
// still to come are left out; their openers say "no data" until they are declared.
namespace efd {

Layout Layout316();

Bloco Bloco0_316();
Bloco BlocoB_316();
// Block E: the assessment of ICMS, ICMS ST, DIFAL/FCP and IPI; E001 always has data.
Bloco BlocoE_316();
// The openers and closers of blocks C, D, G, H, K and 1, and block E.
std::vector<Bloco> BlocosCa1_316();

// The accountant; also the exercise check that opens it before block 0.
extern const char *const kSqlRegistro0100;
// What a company lacks for record 0000 (its CEP, the CEP's city): one row per assessment.
extern const char *const kSqlFaltaRegistro0000;

} // namespace efd

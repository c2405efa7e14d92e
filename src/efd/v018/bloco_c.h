#pragma once

#include "efd/engine/motor.h"

// Block C of layout 3.1.6: the opener over its five main queries, the C100 family, the
// receipt, bill and coupon families and the closer.
namespace efd {

Bloco BlocoC_316();
// C100 with its children, in file order.
Registro RegistroC100_316();
// C400, C500, C800 and C860 with their children.
std::vector<Registro> RegistrosC400aC895_316();
// The company and the period, as every period query of block C takes them.
std::vector<Vinculo> vinculosPeriodo();
// A child of a book-note line written once per document, under its first line (C197, D197).
Condicao PrimeiraLinhaDaNota(std::string registro);

extern const char *const kSqlRegistroC001;
extern const char *const kSqlRegistroC100;

} // namespace efd

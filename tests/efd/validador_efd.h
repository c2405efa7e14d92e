#pragma once

#include "efd/validacao/validador_efd.h"

namespace efd::teste {

using efd::validacao::ValidaEfd;

} // namespace efd::teste

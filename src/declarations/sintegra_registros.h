#pragma once

#include "declarations/sintegra_campos.h"

// The field tables of the Sintegra records: each line is its fields in this order.
namespace declaracoes::sintegra {

extern const Tabela kRegistro10, kRegistro11, kRegistro50, kRegistro51, kRegistro53, kRegistro54,
    kRegistro61, kRegistro70, kRegistro71, kRegistro74, kRegistro75, kRegistro76, kRegistro77,
    kRegistro85, kRegistro86, kRegistro8801, kRegistro8802, kRegistro88ST, kRegistroSME,
    kRegistroSMS, kRegistro88EC, kRegistro88SF, kRegistro88C, kRegistro88D, kRegistro88E,
    kRegistro88T, kRegistro88M;

// Every record's line length.
inline constexpr int kTamanhoLinha = 126;

} // namespace declaracoes::sintegra

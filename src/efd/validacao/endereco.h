#pragma once

#include <string>

namespace efd::validacao {

// The warning before a run whose company (`empresa`) lacks a part of the address 0005 writes:
// "Atenção: o cadastro da empresa 3 - NOME não tem bairro. ..." naming each part missing
// (street, number, district); empty when the address is whole. The run goes on either way.
std::string AvisoDoEndereco(int empresa);

} // namespace efd::validacao

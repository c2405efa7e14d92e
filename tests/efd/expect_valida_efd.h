#pragma once

#include "efd/validador_efd.h"

#include <gtest/gtest.h>

#include <string>

// Fails the current test with one message per sum between records the file breaks. The files of
// the writers' fixtures come from registrations and assessments no user would close (no
// address, nothing computed); the authority's every rule runs on the demo and generated months.
inline void ExpectValidaEfd(const std::string &arquivo) {
    for (const std::string &m :
         efd::validacao::ValidaEfd(arquivo, efd::validacao::Regras::SomasEntreRegistros))
        ADD_FAILURE() << m;
}

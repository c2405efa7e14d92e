#pragma once

#include "validador_efd.h"

#include <gtest/gtest.h>

#include <string>

// Fails the current test with one message per validator rule the file breaks.
inline void ExpectValidaEfd(const std::string &arquivo) {
    for (const std::string &m : efd::teste::ValidaEfd(arquivo))
        ADD_FAILURE() << m;
}

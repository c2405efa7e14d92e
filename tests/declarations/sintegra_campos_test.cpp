#include "declarations/sintegra_campos.h"

#include <gtest/gtest.h>

using namespace declaracoes::sintegra;

TEST(SintegraCampos, Placeholder) {
    EXPECT_EQ(Numero6(db::Value(1234567)), "234567");
}

#include <gtest/gtest.h>

#include <clocale>

// The locale of the environment, as a host's application object sets it at start: the code
// under test must give the same results in any of them.
int main(int argc, char **argv) {
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

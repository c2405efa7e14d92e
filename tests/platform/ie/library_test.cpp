#include "ie/export.h"
#include "ie/ie.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

namespace {

struct Closer {
    void operator()(void *handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, Closer>;

// The module loads the library by its bare file name through the search path and calls the entry
// by name, as here; nothing else of the library is reachable to it.
class LoadedLibrary : public testing::Test {
protected:
    void SetUp() override {
        library_.reset(dlopen(ie::kLibraryFileName, RTLD_NOW | RTLD_LOCAL));
        ASSERT_TRUE(library_) << dlerror();
        entry_ =
            reinterpret_cast<ConsisteInscricaoEstadualFn>(dlsym(library_.get(), ie::kEntryName));
        ASSERT_NE(entry_, nullptr) << dlerror();
    }

    Library library_;
    ConsisteInscricaoEstadualFn entry_ = nullptr;
};

TEST_F(LoadedLibrary, answersZeroForValidAndOneForInvalid) {
    const struct {
        const char *inscricao;
        const char *uf;
        int expected;
    } cases[] = {
        {"110042490114", "SP", 0},
        {"110042490115", "SP", 1},
        {"P-01100424.3/002", "sp", 0},
        {"0623079040081", "MG", 0},
        {"0623079040082", "MG", 1},
        {"123456-63", "BA", 0},
        {"18.1.001.0000004-9", "PE", 0},
        {"", "SP", 0},
        {"", "", 0},
        {"110042490114", "XX", 1},
        {"ISENTO ", "SP", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(entry_(c.inscricao, c.uf), c.expected) << c.inscricao << " " << c.uf;
}

TEST_F(LoadedLibrary, nullTextsCountAsEmpty) {
    EXPECT_EQ(entry_(nullptr, "SP"), 0);
    EXPECT_EQ(entry_("110042490114", nullptr), 1);
}

TEST(LibraryFile, loadsAgainAfterBeingReleased) {
    // The module loads and releases the library on every check.
    for (int round = 0; round < 3; ++round) {
        Library library(dlopen(ie::kLibraryFileName, RTLD_NOW | RTLD_LOCAL));
        ASSERT_TRUE(library) << dlerror();
        auto entry =
            reinterpret_cast<ConsisteInscricaoEstadualFn>(dlsym(library.get(), ie::kEntryName));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry("240000048", "AL"), 0);
    }
}

} // namespace

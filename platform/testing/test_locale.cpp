// Takes the locale of the environment before any test runs (a program
// starts in the "C" locale otherwise).  A run meant for the German locale
// (LC_ALL=de_DE...) fails every case unless the C library really formats
// numbers with a decimal comma there, so the run cannot pass vacuously.
#include <clocale>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace {

class LocaleFromEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        std::setlocale(LC_ALL, "");
        const char* all = std::getenv("LC_ALL");
        if (all && std::strncmp(all, "de_DE", 5) == 0) {
            ASSERT_STREQ(std::localeconv()->decimal_point, ",")
                << "the locale " << all << " is not installed (run tools/install-deps.sh)";
        }
    }
};

::testing::Environment* const kLocale =
    ::testing::AddGlobalTestEnvironment(new LocaleFromEnvironment);

}  // namespace

// Takes the locale of the environment before any test runs (a program
// starts in the "C" locale otherwise).
#include <clocale>

namespace {
const bool kLocaleFromEnvironment = (std::setlocale(LC_ALL, ""), true);
}

// The settings test_postgres.sh wrote for the running test server
// (TALDRIN_TEST_PG_STATE names the file); empty outside ctest.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace setup::server::testing {

inline std::map<std::string, std::string> TestServerSettings() {
    std::map<std::string, std::string> settings;
    const char* file = std::getenv("TALDRIN_TEST_PG_STATE");
    if (!file) return settings;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) settings[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return settings;
}

}  // namespace setup::server::testing

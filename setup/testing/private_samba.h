// A private Samba configuration for usershare tests: every folder Samba
// writes lies below `folder` (with a trailing "/"), the usershares folder
// made with the mode `net usershare` wants.
#pragma once

#include <filesystem>
#include <string>

namespace setup::server::testing {

inline std::string PrivateSambaConfig(const std::string& folder) {
    std::filesystem::create_directories(folder + "usershares");
    std::filesystem::permissions(folder + "usershares", std::filesystem::perms(01770));
    return "[global]\nusershare path = " + folder + "usershares\nusershare max shares = 10\n"
           "usershare allow guests = no\nlock directory = " + folder + "lock\nstate directory = " + folder +
           "state\ncache directory = " + folder + "cache\nprivate dir = " + folder + "private\nlog file = " + folder +
           "log\n";
}

}  // namespace setup::server::testing

// The setup command line: switches "/name[=value]", "-name[=value]" and
// "--name[=value]"; names without regard to case (except "?"), trailing
// blanks removed from name and value.  An argument that is no switch, and a
// switch of another name, is ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "install_mode.h"

namespace setup {

struct CSetupCommandLineInfo {
    bool help = false;
    bool repair = false;
    bool uninstall = false;
    bool resume = false;
    InstallMode installMode = kModeNone;  // kModeNone: no switch, or not 1, 2 or 3
    std::string region, installDir, programDataDir, serverName, resumeRun, configFile, uninstallWhat;
    bool sqlExpress = true;
    int language = 0;

    // One argument of the command line.
    void ParseParam(std::string_view argument);
    // The arguments after the program name.
    static CSetupCommandLineInfo Parse(const std::vector<std::string>& arguments);
    // "/UNINSTALL=OU" (compared with regard to case): remove only the
    // Plenix option.
    bool UninstallsOptionOnly() const { return uninstall && uninstallWhat == "OU"; }
};

// The whole command line as one text, for the log: the arguments joined by
// blanks, those with blanks or quotes in double quotes.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

}  // namespace setup

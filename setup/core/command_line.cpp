/*
 * Turns the program's arguments into the fields of CSetupCommandLineInfo and, for the log, into
 * one line of text. Parse hands the arguments to ParseParam in order, each changing the same
 * object, so a later switch overrides an earlier one. Values are stored as given, except for the
 * numbers and the yes/no answer, which are converted here.
 */
#include "command_line.h"

#include "text_file.h"
#include "utilities.h"

namespace setup {
namespace {

std::string_view TrimTrailing(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

void CSetupCommandLineInfo::ParseParam(std::string_view argument) {
    // The double dash is tested first; the single-character test would leave "-name" behind.
    if (argument.substr(0, 2) == "--") argument.remove_prefix(2);
    else if (!argument.empty() && (argument[0] == '/' || argument[0] == '-')) argument.remove_prefix(1);
    else return;  // a file name: setup takes none

    // Only the first "=" separates, so "/config=a=b" gives the value "a=b". Without one, substr
    // takes the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view name = TrimTrailing(argument.substr(0, equals));
    const std::string value(hasValue ? TrimTrailing(argument.substr(equals + 1)) : std::string_view());
    const auto is = [&](std::string_view switchName) { return platform::sys::EqualsIgnoringCase(name, switchName); };

    if (name == "?" || is("help")) {
        help = true;
    } else if (is("uninstall")) {
        uninstall = true;
        uninstallWhat = value;
    } else if (is("repair")) {
        if (!hasValue) repair = true;  // "/repair=1" is not the repair switch
    } else if (is("resume")) {
        resume = true;
        resumeRun = value;
    } else if (is("installmode")) {
        // Any other number sets the mode back to none, even if an earlier switch had set a valid
        // one.
        installMode = InstallModeFromNumber(DecimalValue(value)).value_or(kModeNone);
    } else if (is("installdir")) {
        installDir = value;
    } else if (is("programdatadir")) {
        programDataDir = value;
    } else if (is("region")) {
        region = value;
    } else if (is("sqlexpress")) {
        // A value other than these four leaves the setting as it was.
        if (platform::sys::EqualsIgnoringCase(value, "yes") || value == "1") sqlExpress = true;
        else if (platform::sys::EqualsIgnoringCase(value, "no") || value == "0") sqlExpress = false;
    } else if (is("servername")) {
        serverName = value;
        // A named server excludes the express one, but only until a later "/sqlexpress=yes" sets
        // it again; here the order of the switches counts.
        sqlExpress = false;
    } else if (is("language")) {
        language = DecimalValue(value);
    } else if (is("config")) {
        configFile = value;
    }
}

CSetupCommandLineInfo CSetupCommandLineInfo::Parse(const std::vector<std::string>& arguments) {
    CSetupCommandLineInfo info;
    for (const std::string& a : arguments) info.ParseParam(a);
    return info;
}

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& a : arguments) {
        if (!line.empty()) line += ' ';
        // An empty argument is quoted too, otherwise it would vanish from the line.
        if (a.find_first_of(" \t\"") == std::string::npos && !a.empty()) {
            line += a;
            continue;
        }
        line += '"';
        for (char c : a) {
            // An argument a"b is written as "a\"b".
            if (c == '"') line += '\\';
            line += c;
        }
        line += '"';
    }
    return line;
}

}  // namespace setup

/*
 * Looks a driver name up in the ODBC installer's list and, when it is absent, adds an entry that
 * points at a library. Registration does the lookup first, so repeating it changes nothing, and an
 * existing entry keeps its library even if another path is given.
 */
#include "odbc_driver.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include <odbcinst.h>

namespace setup::converter {

const char* MdbToolsDriverPath() { return SETUP_MDBTOOLS_DRIVER_PATH; }

bool IsOdbcDriverRegistered(const std::string& name) {
    std::vector<char> names(64 * 1024);
    WORD length = 0;
    // 65536 - 2 = 65534 still fits a WORD. A list that cannot be read counts as "not registered".
    if (!SQLGetInstalledDrivers(names.data(), static_cast<WORD>(names.size() - 2), &length)) {
        return false;
    }
    // Names separated by NUL, ended by an empty name.
    for (const char* p = names.data(); *p != '\0' && p < names.data() + names.size(); p += std::strlen(p) + 1) {
        if (name == p) {
            return true;
        }
    }
    return false;
}

void RegisterOdbcDriver(const std::string& name, const std::string& libraryPath) {
    if (IsOdbcDriverRegistered(name)) {
        return;
    }
    // The attribute list: NUL-separated "key=value" pairs after the name,
    // ended by an empty string.
    std::string attributes = name;
    // Added as a character, because appending a literal would stop at its first NUL.
    attributes += '\0';
    attributes += "Driver=" + libraryPath;
    attributes += '\0';
    attributes += "Setup=" + libraryPath;
    attributes += '\0';
    attributes += "FileUsage=1";
    attributes += '\0';
    attributes += '\0';
    char pathOut[512] = {};
    WORD pathLength = 0;
    DWORD usage = 0;
    if (!SQLInstallDriverEx(attributes.c_str(), nullptr, pathOut, sizeof pathOut, &pathLength,
                            ODBC_INSTALL_COMPLETE, &usage)) {
        DWORD code = 0;
        char message[SQL_MAX_MESSAGE_LENGTH] = {};
        WORD messageLength = 0;
        // Asks for record 1, the first error; message starts zeroed, so the exception text is well
        // formed even without one.
        SQLInstallerError(1, &code, message, sizeof message, &messageLength);
        throw std::runtime_error("Failed to register ODBC driver " + name + ": " + message);
    }
}

void RegisterMdbToolsDriver(const std::string& name) { RegisterOdbcDriver(name, MdbToolsDriverPath()); }

}  // namespace setup::converter

// Registration of ODBC drivers in unixODBC's odbcinst.ini (the system file,
// or the one in $ODBCSYSINI).  Setup registers the mdbtools driver under the
// name the converter connects with.
#pragma once

#include <string>

#include "odbc_source.h"

namespace setup::converter {

// The library of Debian's odbc-mdbtools driver.
const char* MdbToolsDriverPath();

bool IsOdbcDriverRegistered(const std::string& name);

// Adds the driver unless one of that name is registered; throws
// "Failed to register ODBC driver " + name + ": " + the installer's message.
void RegisterOdbcDriver(const std::string& name, const std::string& libraryPath);

void RegisterMdbToolsDriver(const std::string& name = kDefaultAccessDriver);

}  // namespace setup::converter

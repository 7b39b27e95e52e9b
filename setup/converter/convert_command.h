// "setupctl convert SRC DST": converts a legacy Access process database into
// a SQLite file and restructures it by its kind, as the migration step does,
// printing the converter's progress lines.  Options: --driver=NAME (the
// ODBC driver, default "MDBTools"), --file-attribute=KEY (the attribute
// that names the file, default "DBQ").
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace setup::converter {

// args are the words after "convert"; returns the process exit status
// (0 done, 1 the conversion failed, 2 a usage error).
int RunConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace setup::converter

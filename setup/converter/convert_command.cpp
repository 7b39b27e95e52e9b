/*
 * Parses the command line, converts the source file into the target and then restructures that
 * target in place. Usage errors return before any file is touched, and exceptions from either
 * stage become one error line and status 1.
 */
#include "convert_command.h"

#include <stdexcept>

#include "convert.h"
#include "postprocess.h"

namespace setup::converter {

int RunConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    OdbcSourceOptions options;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        // rfind from position 0 tests the prefix only; 9 and 17 are the prefix lengths. The bare
        // "--" test must come last, or it would reject the known options.
        if (arg.rfind("--driver=", 0) == 0) {
            options.driver = arg.substr(9);
        } else if (arg.rfind("--file-attribute=", 0) == 0) {
            options.fileAttribute = arg.substr(17);
        } else if (arg.rfind("--", 0) == 0) {
            err << "setupctl convert: unknown option " << arg << "\n";
            return 2;
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) {
        err << "usage: setupctl convert [--driver=NAME] [--file-attribute=KEY] SRC DST\n";
        return 2;
    }
    ConverterOutput output;
    output.progress = [&out](std::string_view line) { out << line << "\n" << std::flush; };
    try {
        ConversionSummary summary = ConvertAccessDatabase(paths[0], paths[1], options, output);
        // Printed before restructuring, so the totals appear even if that fails. Rejected rows do
        // not change the exit status.
        out << summary.Inserted() << " rows inserted, " << summary.Rejected() << " rows rejected\n";
        PostProcessDatabase(paths[1], output);
    } catch (const std::exception& error) {
        err << "setupctl convert: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace setup::converter

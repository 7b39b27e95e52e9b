/*
 * Captures a child's output by letting it append to a file made by mkstemp, which is read back and
 * removed once RunProcess has returned.
 */
#include "process_output.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "setup_root.h"

namespace platform::sys {

ProcessExit RunForOutput(ProcessLauncher& launcher, ProcessRequest request, std::string& output, std::string& error) {
    output.clear();
    std::string name = TempFolder() + "taldrin-output-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        error = "cannot create a temporary file in " + TempFolder();
        return {};
    }
    // Only the name is needed from here on, since the launcher opens the file itself.
    close(fd);
    request.outputFile = name;
    const ProcessExit end = RunProcess(launcher, request, error);
    std::ifstream in(name, std::ios::binary);
    output.assign(std::istreambuf_iterator<char>(in), {});
    unlink(name.c_str());
    return end;
}

}  // namespace platform::sys

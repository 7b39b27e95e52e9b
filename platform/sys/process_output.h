// Running a child program for what it prints: standard output and standard
// error are collected in a private temporary file and answered whole.
#pragma once

#include <string>

#include "process.h"

namespace platform::sys {

// Starts the program (the request's output file is replaced), waits for
// its end and answers it; `output` receives what it printed.
ProcessExit RunForOutput(ProcessLauncher& launcher, ProcessRequest request, std::string& output, std::string& error);

}  // namespace platform::sys

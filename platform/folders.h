// Folders the host works with.
#pragma once

#include <string>

namespace platform {

// The temporary folder: $TMPDIR when it is an absolute path, else "/tmp";
// always with a trailing "/".
std::string TempFolder();

// The folder of the running program, with a trailing "/".
std::string ProgramFolder();

// Resolves a path as the figure files name it: backslashes become slashes,
// a ".dll" ending becomes ".so", and a relative path is taken against the
// program's folder.
std::string ResolveProgramPath(const std::string& path);

}  // namespace platform

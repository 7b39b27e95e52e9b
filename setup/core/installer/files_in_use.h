// Programs that hold files of a product: processes whose program
// (/proc/<pid>/exe) or a mapped library (/proc/<pid>/maps) lies in one of
// the given folders.
#pragma once

#include <string>
#include <vector>

namespace setup::installer {

struct ProcessUse {
    int pid = 0;
    std::string name;  // the program's file name
    bool operator==(const ProcessUse&) const = default;
};

// `folders` are file-system paths; setup's own process is never listed.
// With `among` not empty, only those processes are looked at.
std::vector<ProcessUse> FindProcessesUsing(const std::vector<std::string>& folders,
                                           const std::vector<int>& among = {});

// Asks each process to end (SIGTERM) and waits up to `milliseconds` until
// none of them holds a file of the folders any more; answers those that
// still do.
std::vector<ProcessUse> CloseProcesses(const std::vector<ProcessUse>& processes, const std::vector<std::string>& folders,
                                       int milliseconds);

}  // namespace setup::installer

/*
 * Decides how a path is opened and splits typed parameters into arguments. OpenPath checks the
 * file, then calls StartProgram or OpenDocument on the shell it is given; the real backend here
 * refuses both, and the recording one notes them.
 */
#include "shell.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

class InertShell final : public Shell {
public:
    bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
    bool OpenDocument(const std::string&) override { return false; }
};

}  // namespace

template <>
Shell& RealBackend<Shell>() {
    static InertShell shell;
    return shell;
}

std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> args;
    std::string arg;
    // Tells an empty argument that was begun from no argument, so runs of blanks add nothing: a "b
    // c"d "" gives a, b cd and an empty one.
    bool inArg = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inArg = true;  // "" is an empty argument
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArg) args.push_back(arg);
            arg.clear();
            inArg = false;
        } else {
            arg += c;
            inArg = true;
        }
    }
    // An unclosed quote runs to the end, and its text still counts.
    if (inArg) args.push_back(arg);
    return args;
}

bool OpenPath(Shell& shell, const std::string& path, std::string_view parameters) {
    if (path.empty()) return false;
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes, while folders and devices
    // are refused.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (::access(path.c_str(), X_OK) == 0) return shell.StartProgram(path, SplitArguments(parameters));
    return shell.OpenDocument(path);
}

bool RecordingShell::StartProgram(const std::string& program,
                                  const std::vector<std::string>& arguments) {
    starts.push_back({program, arguments, false});
    return result;
}

bool RecordingShell::OpenDocument(const std::string& path) {
    starts.push_back({path, {}, true});
    return result;
}

}  // namespace platform

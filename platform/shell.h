// Starting other programs and opening documents.  Programs are started
// directly with their arguments, never through a command interpreter, so
// no text the user typed can become a command of its own.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"

namespace platform {

class Shell {
public:
    virtual ~Shell() = default;
    // Starts `program` (a path) with `arguments` and does not wait for it.
    // false when it could not be started.
    virtual bool StartProgram(const std::string& program,
                              const std::vector<std::string>& arguments) = 0;
    // Opens a document with the desktop's handler for its type.
    virtual bool OpenDocument(const std::string& path) = 0;
};

// The real backend: one that starts nothing (the program installs the Qt
// shell).
template <>
Shell& RealBackend<Shell>();

// The real backend: QProcess::startDetached for programs, QDesktopServices
// for documents.
std::unique_ptr<Shell> CreateQtShell();

// Splits a typed parameter text into arguments: blanks separate them,
// double quotes group text with blanks and are dropped.
std::vector<std::string> SplitArguments(std::string_view text);

// "Open" of a path with a parameter text: an executable file is started
// with the parameter text as its arguments; any other existing file is
// opened as a document (the parameters are then not used).  false when the
// path is empty, missing, or nothing could be started.
bool OpenPath(Shell& shell, const std::string& path, std::string_view parameters);

// Test backend: records what would have been started.
class RecordingShell final : public Shell {
public:
    struct Start {
        std::string program;  // the document for OpenDocument
        std::vector<std::string> arguments;
        bool document;
    };
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;
    bool OpenDocument(const std::string& path) override;
    std::vector<Start> starts;
    bool result = true;  // what each call returns
};

}  // namespace platform

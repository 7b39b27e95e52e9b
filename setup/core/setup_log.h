// The setup log: "setup.log" in the run's folder, UTF-16 little-endian text
// beginning with the byte order mark, one "YYYY-MM-DD HH-MM-SS text" line
// per event ended by CR LF.  Any thread may write; one mutex keeps lines
// whole and makes the first open safe.  A run that finds the file (a resumed
// run, or a second run in the same second) appends without a second byte
// order mark, also when two processes open it at once.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace setup {

class SetupLog {
public:
    SetupLog() = default;
    ~SetupLog();
    SetupLog(const SetupLog&) = delete;
    SetupLog& operator=(const SetupLog&) = delete;

    // The folder of the log (a file-system path without a trailing "/").
    // Changing it closes the open file.
    void SetFolder(std::string folder);
    std::string Folder() const;
    // true when the folder exists or was created with its parents.
    bool CreateFolder() const;

    // Writes one line, opening the file first when needed; false when it
    // cannot be opened or written (the next line tries again).
    bool LogLine(std::string_view text);
    // Closes the file; a later line opens it again and appends.
    void Close();

private:
    bool OpenLocked();

    mutable std::mutex mutex_;
    std::string folder_;
    int fd_ = -1;
};

}  // namespace setup

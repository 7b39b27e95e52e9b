// A plain binary file on a POSIX descriptor: the base of the host's file
// readers and writers.  Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class File {
public:
    enum class Mode {
        Read,    // an existing file, for reading
        Create,  // created or emptied, for writing
    };
    // Open flags beyond the mode.
    enum Flags : unsigned {
        kNone = 0,
        kNoFollow = 1,  // refuse a symbolic link as the last path component
    };

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens the file (closing one that is open); false when it cannot be
    // opened.  Created files get mode 0666 less the umask; Create with
    // kNoFollow makes 0600 files (for names in shared folders).
    bool Open(const std::string& path, Mode mode, unsigned flags = kNone);
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    // Reads up to `size` bytes, retrying short reads; the count read, or -1
    // on a read error.
    std::int64_t Read(void* buffer, std::size_t size);
    // Writes all bytes; false on an error.
    bool Write(const void* buffer, std::size_t size);
    // The file's length in bytes, -1 when unknown.
    std::int64_t Length() const;

    // Deletes a file; false when it could not be deleted.
    static bool Remove(const std::string& path);

private:
    int fd_ = -1;
};

// Writes `bytes` to a new private file in the folder of `path`, flushes it to
// the disk and renames it to `path`, so that a reader (or the next start
// after a kill or a full disk) sees either the old file or the complete new
// one.  The finished file gets `permissions` less the umask.  An existing
// file at `path` (also a symbolic link) is replaced, never followed.  False,
// with errno set, on any failure; nothing is left behind and an old file is
// as it was.
bool WriteFileByRename(const std::string& path, const void* bytes, std::size_t size,
                       unsigned permissions = 0666);

// Removes the private files of WriteFileByRename for `path` that earlier
// runs left behind when they were killed before the rename: names "." +
// file name + "." + six letters or digits in the folder of `path`, regular
// files (no links) of this user last changed before this process started.
void RemoveLeftoverPrivateFiles(const std::string& path);

}  // namespace platform

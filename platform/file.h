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

}  // namespace platform

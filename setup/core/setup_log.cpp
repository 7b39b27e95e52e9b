/*
 * Turns each message into UTF-16 little-endian bytes and appends it to the log through one
 * descriptor that is opened on demand. LogLine builds the bytes before it takes the mutex; under
 * the mutex it calls OpenLocked, which relies on its caller holding that lock, and then WriteAll.
 * SetFolder and Close put the descriptor back to -1, so the next line opens the file again in
 * whatever folder is set by then.
 */
#include "setup_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "text_file.h"
#include "utilities.h"

namespace setup {
namespace {

// write may take fewer bytes than asked, so the loop moves on by what was taken. A signal before
// any byte (EINTR) retries; a result of 0 counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace

SetupLog::~SetupLog() { Close(); }

void SetupLog::SetFolder(std::string folder) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    folder_ = std::move(folder);
}

std::string SetupLog::Folder() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return folder_;
}

bool SetupLog::CreateFolder() const { return platform::sys::CreateFolders(Folder()); }

bool SetupLog::OpenLocked() {
    if (fd_ >= 0) return true;
    if (folder_.empty() || !platform::sys::CreateFolders(folder_)) return false;
    const std::string path = folder_ + "/setup.log";
    // O_APPEND places each write at the current end of the file, also after another process has
    // added lines.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The byte order mark is written by whichever process finds the file
    // empty while it holds the file lock, so two runs never write two.
    bool ok = flock(fd, LOCK_EX) == 0;
    struct stat s {};
    if (ok && fstat(fd, &s) == 0 && s.st_size == 0) ok = WriteAll(fd, "\xFF\xFE", 2);
    flock(fd, LOCK_UN);
    if (!ok) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool SetupLog::LogLine(std::string_view text) {
    const std::string line = FormatLocalTime("%Y-%m-%d %H-%M-%S") + " " + std::string(text) + "\r\n";
    const std::u16string wide = platform::sys::Utf8ToUtf16(line);
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    // Low byte first: U+0416 becomes 0x16, 0x04. A character beyond U+FFFF arrives as two units
    // and gives four bytes.
    for (char16_t c : wide) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!OpenLocked()) return false;
    return WriteAll(fd_, bytes.data(), bytes.size());
}

void SetupLog::Close() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace setup

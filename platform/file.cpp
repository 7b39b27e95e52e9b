/*
 * Reads and writes regular files on POSIX descriptors, and replaces a file in one step by way of a
 * temporary one beside it. A File holds one descriptor, with -1 for closed; Open must succeed
 * before Read, Write or Length give anything but failure. WriteFileByRename works without a File
 * but shares the same write loop. RemoveLeftoverPrivateFiles recognises its temporaries by name,
 * so the name pattern in the two functions must change together.
 */
#include "file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <vector>

#include "process_info.h"

namespace platform {
namespace {

bool WriteAll(int fd, const unsigned char* p, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO is supplied for callers that report
            // errno.
            if (n == 0) errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

File::~File() { Close(); }

bool File::Open(const std::string& path, Mode mode, unsigned flags) {
    Close();
    // O_NONBLOCK: a named pipe or device at the path would otherwise keep
    // the open waiting (for its other end); it is refused below instead.
    int oflags = O_CLOEXEC | O_NONBLOCK;
    if (flags & kNoFollow) oflags |= O_NOFOLLOW;
    oflags |= mode == Mode::Read ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
    // The mode matters only when O_CREAT makes a new file; a file already there keeps its
    // permissions.
    const mode_t perms = (flags & kNoFollow) ? 0600 : 0666;
    do {
        fd_ = ::open(path.c_str(), oflags, perms);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return false;
    // Only regular files: a folder or a device never passes for a file.
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    // O_NONBLOCK was needed only for the open itself; it is cleared so that later reads and writes
    // run in plain blocking mode.
    const int status = ::fcntl(fd_, F_GETFL);
    if (status < 0 || ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK) != 0) {
        Close();
        return false;
    }
    return true;
}

void File::Close() {
    if (fd_ >= 0) ::close(fd_);
    // With -1 stored, a second Close, such as the destructor's, cannot close a number the system
    // has since given to another file.
    fd_ = -1;
}

// A count below `size` means the end of the file was reached. An error gives -1 even when earlier
// rounds already read some bytes.
std::int64_t File::Read(void* buffer, std::size_t size) {
    if (fd_ < 0) return -1;
    auto* p = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd_, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += std::size_t(n);
    }
    return std::int64_t(done);
}

bool File::Write(const void* buffer, std::size_t size) {
    if (fd_ < 0) return false;
    return WriteAll(fd_, static_cast<const unsigned char*>(buffer), size);
}

std::int64_t File::Length() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return std::int64_t(st.st_size);
}

bool File::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool WriteFileByRename(const std::string& path, const void* bytes, std::size_t size,
                       unsigned permissions) {
    const std::size_t slash = path.rfind('/');
    // For "a/b.txt" the folder is "a/", the name "b.txt" and the template "a/.b.txt.XXXXXX".
    // Staying in the same folder keeps both names on one file system, which rename requires.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = path.substr(folder.size());
    if (name.empty()) {
        errno = EISDIR;
        return false;
    }
    // mkstemp creates the file exclusively with mode 0600: it never opens a
    // file or link that someone else put there.
    std::string temp = folder + "." + name + ".XXXXXX";
    std::vector<char> buf(temp.begin(), temp.end());
    buf.push_back('\0');
    const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return false;
    temp.assign(buf.data());

    // umask can only be read by setting it, so the old value is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The 0600 of mkostemp is widened only after all bytes are written: 0666 under a umask of 022
    // gives 0644. fsync comes before the rename, so the new name does not appear ahead of its
    // contents.
    bool ok = WriteAll(fd, static_cast<const unsigned char*>(bytes), size) &&
              ::fchmod(fd, mode_t(permissions) & 0777 & ~mask) == 0 && ::fsync(fd) == 0;
    // The first error is the one reported.
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok) errno = saved;
    ok = ok && closed;
    // rename replaces the directory entry itself, so a symbolic link at
    // `path` is replaced, not followed.
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // unlink may change errno, so the cause of the failure is kept across it.
        const int failed = errno;
        ::unlink(temp.c_str());
        errno = failed;
    }
    return ok;
}

void RemoveLeftoverPrivateFiles(const std::string& path) {
    const auto start = ProcessStartTime();
    if (!start) return;
    const std::size_t slash = path.rfind('/');
    // opendir needs a real name, hence "." where WriteFileByRename uses an empty folder.
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string prefix = "." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // mkostemp's six letters and digits after the prefix.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool letters = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i)
            letters = letters && std::isalnum(static_cast<unsigned char>(name[i]));
        struct stat st {};
        if (!letters || ::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const auto changed = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
        // A temporary this process is writing changed after its start and so stays. Links fail
        // S_ISREG, as fstatat did not follow them.
        if (S_ISREG(st.st_mode) && st.st_uid == user && changed < *start)
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

}  // namespace platform

/*
 * Keeps a list of finished file and folder changes that can be played backwards. A change method
 * enters its step only after the last system call has succeeded, and clears away its own temporary
 * file when it fails, so the list follows what is on disk. Rollback consumes the list from the
 * end. Commit empties it, which leaves the destructor's Rollback nothing to undo, so a caller that
 * wants to keep the changes must call Commit.
 */
#include "file_transaction.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace setup::installer {
namespace {

// "a" gives ".", "/a" gives "/" and "/a/b" gives "/a", so CreateFolder's climb through the parents
// ends at a folder that exists.
std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// lstat looks at the entry itself, so a symbolic link whose target is gone still counts and is
// moved aside as a link.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

int CreatePrivateFile(const std::string& path, const char* tag, std::string& privatePath, std::string& error) {
    std::string pattern = Folder(path) + "/." + Name(path) + "." + tag + "XXXXXX";
    // mkostemp fills in the X characters in place. The file lies beside the target because rename
    // works only within one file system.
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("Cannot create a file beside", path);
        return -1;
    }
    privatePath = pattern;
    return fd;
}

FileTransaction::~FileTransaction() { Rollback(); }

bool FileTransaction::CreateFolder(const std::string& rawPath, std::string& error) {
    const std::string path = Trimmed(rawPath);
    if (path.empty() || Exists(path)) return true;
    // The parents' steps enter the list before this one, so Rollback removes the inner folder
    // before the outer.
    if (!CreateFolder(Folder(path), error)) return false;
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        error = SystemError("Cannot create the folder", path);
        return false;
    }
    steps_.push_back({Kind::MadeFolder, path, {}});
    return true;
}

bool FileTransaction::MoveAside(const std::string& path, std::string& backup, std::string& error) {
    // The backup name is reserved exclusively, then the file renamed over it.
    const int fd = CreatePrivateFile(path, "~td-old-", backup, error);
    if (fd < 0) return false;
    close(fd);
    if (rename(path.c_str(), backup.c_str()) != 0) {
        error = SystemError("Cannot move aside", path);
        unlink(backup.c_str());
        return false;
    }
    return true;
}

bool FileTransaction::PlaceFile(const std::string& path, std::string_view bytes, mode_t mode, std::string& error) {
    if (!CreateFolder(Folder(path), error)) return false;
    std::string temporary;
    const int fd = CreatePrivateFile(path, "~td-new-", temporary, error);
    if (fd < 0) return false;
    // mkostemp creates the file with mode 0600; fchmod then sets the wanted mode exactly, whatever
    // the umask.
    bool written = WriteAll(fd, bytes) && fchmod(fd, mode) == 0;
    // close stands first in the expression so that the descriptor is released after a failed write
    // too.
    written = close(fd) == 0 && written;
    if (!written) {
        error = SystemError("Error writing to file", path);
        unlink(temporary.c_str());
        return false;
    }
    std::string backup;
    // The old file is not touched until the new content is complete.
    const bool replacing = Exists(path);
    if (replacing && !MoveAside(path, backup, error)) {
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        error = SystemError("Cannot place", path);
        unlink(temporary.c_str());
        if (replacing) rename(backup.c_str(), path.c_str());
        return false;
    }
    steps_.push_back({replacing ? Kind::Replaced : Kind::Placed, path, backup});
    return true;
}

bool FileTransaction::RemoveFile(const std::string& path, std::string& error) {
    if (!Exists(path)) return true;
    std::string backup;
    if (!MoveAside(path, backup, error)) return false;
    steps_.push_back({Kind::Removed, path, backup});
    return true;
}

void FileTransaction::Rollback(const std::function<void()>& undone) {
    foldersToRemove_.clear();
    while (!steps_.empty()) {
        const Step step = std::move(steps_.back());
        steps_.pop_back();
        switch (step.kind) {
        case Kind::MadeFolder: rmdir(step.path.c_str()); break;
        case Kind::Placed: unlink(step.path.c_str()); break;
        case Kind::Replaced:
        // For Replaced, this rename also overwrites the newly placed file, so no unlink is needed
        // first.
        case Kind::Removed: rename(step.backup.c_str(), step.path.c_str()); break;
        }
        if (undone) undone();
    }
}

void FileTransaction::Commit() {
    for (const Step& step : steps_)
        if (step.kind == Kind::Replaced || step.kind == Kind::Removed) unlink(step.backup.c_str());
    steps_.clear();
    // The backups had to go first, since rmdir refuses a folder that still holds one.
    for (const std::string& folder : foldersToRemove_) rmdir(Trimmed(folder).c_str());
    foldersToRemove_.clear();
}

}  // namespace setup::installer

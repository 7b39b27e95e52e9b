#include "dxf_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "file_chooser.h"
#include "process_info.h"
#include "prompts.h"
#include "string_table.h"
#include "text.h"

namespace host {
namespace {

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Closes fd and keeps the first error.
bool CloseKeepingErrno(int fd, bool ok) {
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok) errno = saved;
    return ok && closed;
}

std::optional<std::string> ChooseDxfFile() {
    platform::FileRequest request;
    request.kind = platform::FileRequest::Kind::Save;
    request.filter = platform::StringText(kIdDxfFilter);
    request.defaultExtension = u"dxf";
    request.folderKey = u"dxf";
    const auto chosen = platform::CurrentFileChooser().Choose(request);
    if (!chosen || chosen->empty()) return std::nullopt;
    return platform::ToUtf8(*chosen);
}

bool ReportExport(bool ok) {
    if (!ok) platform::CurrentPrompts().Show(kIdErrorCaption, kIdDxfFileError);
    return ok;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    return CloseKeepingErrno(fd, WriteAll(fd, bytes));
}

bool WriteFileByRename(const std::string& path, const std::string& bytes) {
    const size_t slash = path.rfind('/');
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

    // The finished file gets the permissions a newly created file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
    ok = CloseKeepingErrno(fd, ok);
    // rename replaces the directory entry itself, so a symbolic link at
    // `path` is replaced, not followed.
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
    }
    return ok;
}

bool WriteTechnologyDxfFile(const std::string& path, const fw::TechResult& tech,
                            const DxfSettings& settings) {
    return ReportExport(WriteWholeFile(path, TechnologyDxf(tech, settings, nullptr)));
}

bool WriteSpaceDxfFile(const std::string& path, const fw::SpaceDrawing& drawing) {
    return ReportExport(WriteWholeFile(path, SpaceDxf(drawing)));
}

bool ExportTechnologyDxf(const fw::TechResult& tech, const DxfSettings& settings) {
    const auto path = ChooseDxfFile();
    return path && WriteTechnologyDxfFile(*path, tech, settings);
}

bool ExportSpaceDxf(const fw::SpaceDrawing& drawing) {
    const auto path = ChooseDxfFile();
    return path && WriteSpaceDxfFile(*path, drawing);
}

void RemoveLeftoverPrivateFiles(const std::string& path) {
    const auto start = platform::ProcessStartTime();
    if (!start) return;
    const size_t slash = path.rfind('/');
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
        for (size_t i = prefix.size(); i < name.size(); ++i)
            letters = letters && std::isalnum(static_cast<unsigned char>(name[i]));
        struct stat st {};
        if (!letters || ::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const auto changed = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
        if (S_ISREG(st.st_mode) && st.st_uid == user && changed < *start)
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

bool WriteHandOverDxf(const std::string& path, const fw::CalcInput& input,
                      const fw::TechResult& tech, const DxfSettings& settings) {
    RemoveLeftoverPrivateFiles(path);
    return WriteFileByRename(path, TechnologyDxf(tech, settings, &input));
}

}  // namespace host

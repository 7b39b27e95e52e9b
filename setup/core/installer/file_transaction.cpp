#include "file_transaction.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <set>

#include "text_file.h"

namespace setup::installer {
namespace sys = platform::sys;
namespace {

constexpr const char* kNewTag = "~td-new-";
constexpr const char* kOldTag = "~td-old-";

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

std::mutex hookMutex;
std::function<void(const char*)> faultHook;

// The journals the transactions of this process keep open: never settled
// from under them.
std::mutex openMutex;
std::set<std::string> openJournals;

// Keeps `path` under a new private backup name by a hard link.
bool LinkAside(const std::string& path, std::string& backup, std::string& error) {
    static std::mt19937 random{std::random_device{}()};
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = Folder(path) + "/." + Name(path) + "." + kOldTag;
        for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        FaultPoint("link");
        if (link(path.c_str(), name.c_str()) == 0) {
            backup = std::move(name);
            return true;
        }
        if (errno != EEXIST) break;
    }
    error = SystemError("Cannot keep a copy of", path);
    return false;
}

// Puts a backup back over its path; a backup that is still a link of the
// path itself (rename does nothing then) is removed.
void RestoreBackup(const std::string& backup, const std::string& path) {
    FaultPoint("rename");
    rename(backup.c_str(), path.c_str());
    if (Exists(backup)) unlink(backup.c_str());
    sys::SyncFolder(Folder(path));
}

struct JournalLine {
    std::string verb, first, second;
};

// The complete lines of a journal; a last line without its line end was
// cut by the kill and never acted on.
std::vector<JournalLine> ReadJournal(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<JournalLine> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string_view line(bytes.data() + start, end - start);
        JournalLine read;
        const std::size_t tab = line.find('\t');
        read.verb = std::string(line.substr(0, tab));
        std::size_t pos = tab == std::string_view::npos ? line.size() : tab + 1;
        bool ok = true;
        if (pos < line.size()) ok = sys::UnquoteText(line, pos, read.first);
        if (ok && pos < line.size()) ok = line[pos] == '\t' && sys::UnquoteText(line, ++pos, read.second);
        if (ok) lines.push_back(std::move(read));
    }
    return lines;
}

}  // namespace

void SetFaultHook(std::function<void(const char* point)> hook) {
    const std::lock_guard<std::mutex> lock(hookMutex);
    faultHook = std::move(hook);
}

void FaultPoint(const char* point) {
    std::function<void(const char*)> hook;
    {
        const std::lock_guard<std::mutex> lock(hookMutex);
        hook = faultHook;
    }
    if (hook) {
        hook(point);
        return;
    }
    // Whole-program tests stop a run on a test root by its environment:
    // $TALDRIN_SETUP_KILL_AT=N kills the process at its N-th point.
    static const long killAt = [] {
        const char* root = std::getenv("TALDRIN_SETUP_ROOT");
        const char* at = std::getenv("TALDRIN_SETUP_KILL_AT");
        return root && root[0] == '/' && at ? std::strtol(at, nullptr, 10) : 0L;
    }();
    static std::atomic<long> passed{0};
    if (killAt > 0 && ++passed == killAt) raise(SIGKILL);
}

void StopPoint(const std::string& path) {
    // Whole-program tests hold a run inside its transaction by its
    // environment: on a test root, $TALDRIN_SETUP_STOP_AT=NAME stops the
    // process (SIGSTOP) before it places a file whose path ends with NAME,
    // until the test lets it go on (SIGCONT).
    static const std::string stopAt = [] {
        const char* root = std::getenv("TALDRIN_SETUP_ROOT");
        const char* at = std::getenv("TALDRIN_SETUP_STOP_AT");
        return root && root[0] == '/' && at ? std::string(at) : std::string();
    }();
    if (!stopAt.empty() && path.size() >= stopAt.size() && path.ends_with(stopAt)) raise(SIGSTOP);
}

int CreatePrivateFile(const std::string& path, const char* tag, std::string& privatePath, std::string& error) {
    std::string pattern = Folder(path) + "/." + Name(path) + "." + tag + "XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("Cannot create a file beside", path);
        return -1;
    }
    privatePath = pattern;
    return fd;
}

void RemovePrivateFiles(const std::string& path) {
    DIR* dir = opendir(Folder(path).c_str());
    if (!dir) return;
    const std::string name = Name(path);
    while (const dirent* entry = readdir(dir)) {
        const std::string_view found = entry->d_name;
        for (const char* tag : {kNewTag, kOldTag}) {
            const std::string prefix = "." + name + "." + tag;
            if (found.size() != prefix.size() + 6 || !found.starts_with(prefix)) continue;
            bool letters = true;
            for (std::size_t i = prefix.size(); i < found.size(); ++i)
                letters = letters && std::isalnum(static_cast<unsigned char>(found[i]));
            if (letters) unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

FileTransaction::~FileTransaction() { Rollback(); }

bool FileTransaction::BeginJournal(const std::string& path, std::string& error) {
    EndJournal();
    // The folders missing above the journal, outermost first.
    std::vector<std::string> missing;
    for (std::string folder = Folder(path); folder != "/" && folder != "." && !Exists(folder); folder = Folder(folder))
        missing.insert(missing.begin(), folder);
    if (!sys::CreateFolders(Folder(path))) {
        error = "Cannot create the folder " + Folder(path);
        return false;
    }
    journal_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (journal_ < 0) {
        error = SystemError("Cannot create the journal", path);
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) rmdir(it->c_str());
        return false;
    }
    journalPath_ = path;
    // The journal's own name is on disk before anything it guards changes.
    sys::SyncFolder(Folder(path));
    {
        const std::lock_guard<std::mutex> lock(openMutex);
        openJournals.insert(path);
    }
    // They go with the journal when nothing else is kept in them.
    journalFolders_ = missing;
    for (const std::string& folder : missing)
        if (!Journal("folder", folder, {}, error)) return false;
    return true;
}

void FileTransaction::EndJournal() {
    if (journal_ < 0) return;
    close(journal_);
    journal_ = -1;
    FaultPoint("unlink");
    unlink(journalPath_.c_str());
    for (auto it = journalFolders_.rbegin(); it != journalFolders_.rend(); ++it) rmdir(it->c_str());
    journalFolders_.clear();
    const std::lock_guard<std::mutex> lock(openMutex);
    openJournals.erase(journalPath_);
    journalPath_.clear();
}

bool FileTransaction::Journal(std::string_view verb, const std::string& path, const std::string& second,
                              std::string& error) {
    if (journal_ < 0) return true;
    std::string line(verb);
    if (!path.empty()) line += "\t" + sys::QuoteText(path);
    if (!second.empty()) line += "\t" + sys::QuoteText(second);
    line += '\n';
    // Each line is on disk before the change it announces is made.
    if (WriteAll(journal_, line) && fdatasync(journal_) == 0) return true;
    error = SystemError("Cannot write the journal", journalPath_);
    return false;
}

bool FileTransaction::JournalNote(std::string_view text, std::string& error) {
    return Journal("note", std::string(text), {}, error);
}

bool FileTransaction::CreateFolder(const std::string& rawPath, std::string& error) {
    const std::string path = Trimmed(rawPath);
    if (path.empty() || Exists(path)) return true;
    if (!CreateFolder(Folder(path), error)) return false;
    if (!Journal("folder", path, {}, error)) return false;
    FaultPoint("mkdir");
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        error = SystemError("Cannot create the folder", path);
        return false;
    }
    sys::SyncFolder(Folder(path));
    steps_.push_back({Kind::MadeFolder, path, {}});
    return true;
}

bool FileTransaction::PlaceFile(const std::string& path, std::string_view bytes, mode_t mode, std::string& error) {
    if (!CreateFolder(Folder(path), error)) return false;
    const bool replacing = Exists(path);
    if (!Journal(replacing ? "replace" : "place", path, {}, error)) return false;
    StopPoint(path);
    std::string temporary;
    const int fd = CreatePrivateFile(path, kNewTag, temporary, error);
    if (fd < 0) return false;
    if (!WriteAll(fd, bytes) || fchmod(fd, mode) != 0) {
        error = SystemError("Error writing to file", path);
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    // The old file stays reachable under its backup name; the new one then
    // takes the path in one step, flushed to disk before the rename and its
    // folder after, so that a power cut never leaves the path empty.
    std::string backup;
    if (replacing && (!LinkAside(path, backup, error) || !Journal("backup", path, backup, error))) {
        close(fd);
        if (!backup.empty()) unlink(backup.c_str());
        unlink(temporary.c_str());
        return false;
    }
    FaultPoint("rename");
    if (!sys::RenameDurably(fd, temporary, path)) {
        error = SystemError("Cannot place", path);
        unlink(temporary.c_str());
        if (replacing) unlink(backup.c_str());
        return false;
    }
    steps_.push_back({replacing ? Kind::Replaced : Kind::Placed, path, backup});
    return true;
}

bool FileTransaction::RemoveFile(const std::string& path, std::string& error) {
    if (!Exists(path)) return true;
    std::string backup;
    if (!Journal("remove", path, {}, error) || !LinkAside(path, backup, error)) return false;
    if (!Journal("backup", path, backup, error)) {
        unlink(backup.c_str());
        return false;
    }
    FaultPoint("unlink");
    if (unlink(path.c_str()) != 0) {
        error = SystemError("Cannot remove", path);
        unlink(backup.c_str());
        return false;
    }
    steps_.push_back({Kind::Removed, path, backup});
    return true;
}

void FileTransaction::RemoveFolderOnCommit(const std::string& path) {
    std::string ignored;
    // Without the line a kill after the commit would keep the folder, which
    // is no harm; the change itself is made only at Commit.
    Journal("drop", path, {}, ignored);
    foldersToRemove_.push_back(path);
}

void FileTransaction::Rollback(const std::function<void()>& undone) {
    foldersToRemove_.clear();
    while (!steps_.empty()) {
        const Step step = std::move(steps_.back());
        steps_.pop_back();
        switch (step.kind) {
        case Kind::MadeFolder: rmdir(step.path.c_str()); break;
        case Kind::Placed:
            FaultPoint("unlink");
            unlink(step.path.c_str());
            break;
        case Kind::Replaced:
        case Kind::Removed: RestoreBackup(step.backup, step.path); break;
        }
        if (undone) undone();
    }
    EndJournal();
}

void FileTransaction::Commit() {
    std::string ignored;
    Journal("commit", {}, {}, ignored);
    for (const Step& step : steps_)
        if (step.kind == Kind::Replaced || step.kind == Kind::Removed) {
            FaultPoint("unlink");
            unlink(step.backup.c_str());
        }
    steps_.clear();
    // The journal goes first: it may be kept in one of the folders.
    EndJournal();
    for (const std::string& folder : foldersToRemove_) rmdir(Trimmed(folder).c_str());
    foldersToRemove_.clear();
}

bool FileTransaction::Recover(const std::string& path, const std::function<void(std::string_view note)>& undoNote) {
    {
        const std::lock_guard<std::mutex> lock(openMutex);
        if (openJournals.count(path)) return false;
    }
    if (!Exists(path)) return false;
    const std::vector<JournalLine> lines = ReadJournal(path);
    bool committed = false;
    for (const JournalLine& line : lines) committed = committed || line.verb == "commit";
    if (committed) {
        for (const JournalLine& line : lines)
            if (line.verb == "backup") unlink(line.second.c_str());
    } else {
        if (undoNote)
            for (auto it = lines.rbegin(); it != lines.rend(); ++it)
                if (it->verb == "note") undoNote(it->first);
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->verb == "backup" && Exists(it->second)) RestoreBackup(it->second, it->first);
            else if (it->verb == "place") unlink(it->first.c_str());
        }
    }
    for (const JournalLine& line : lines)
        if (line.verb == "place" || line.verb == "replace" || line.verb == "remove") RemovePrivateFiles(line.first);
    unlink(path.c_str());
    // Folders last: those made go (the deepest first) when a roll-back
    // leaves them empty, those to remove (in their order) when they are
    // empty after the commit.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->verb == "folder" && !committed) rmdir(Trimmed(it->first).c_str());
    if (committed)
        for (const JournalLine& line : lines)
            if (line.verb == "drop") rmdir(Trimmed(line.first).c_str());
    return true;
}

}  // namespace setup::installer

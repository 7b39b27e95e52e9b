/*
 * Finds processes through /proc by the program they run or the files they map, and asks them to
 * end. FindProcessesUsing collects the candidate pids and puts each to UsesFolders, which compares
 * paths through InFolder. CloseProcesses signals the processes it is given and then polls
 * FindProcessesUsing with just their pids until none is left or the time is up. Nothing is kept
 * between calls, so an answer holds only for the moment it was made.
 */
#include "setup/core/installer/files_in_use.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace setup::installer {
namespace {

bool InFolder(std::string_view path, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::string_view f = folder;
        while (f.size() > 1 && f.back() == '/') f.remove_suffix(1);
        // The slash after the folder keeps neighbours apart: "/opt/app" matches "/opt/app/bin/x"
        // but not "/opt/apple/x", nor "/opt/app" itself.
        if (path.size() > f.size() && path.substr(0, f.size()) == f && path[f.size()] == '/') return true;
    }
    return false;
}

// Whether the process runs a program or maps a file from the folders; its
// program's name in `name`.
bool UsesFolders(int pid, const std::vector<std::string>& folders, std::string& name) {
    const std::string base = "/proc/" + std::to_string(pid);
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink(base + "/exe", ec);
    if (ec) return false;  // gone, a kernel thread or a zombie
    std::string program = exe.string();
    constexpr std::string_view kDeleted = " (deleted)";
    // The kernel adds this ending once the file is unlinked or renamed over, so a program that was
    // already replaced still counts under its old path.
    if (program.ends_with(kDeleted)) program.resize(program.size() - kDeleted.size());
    name = std::filesystem::path(program).filename().string();
    if (InFolder(program, folders)) return true;
    std::ifstream maps(base + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // The path is the last column and the columns before it hold no slash; lines without one
        // are anonymous memory and the like.
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string mapped = line.substr(slash);
        if (mapped.ends_with(kDeleted)) mapped.resize(mapped.size() - kDeleted.size());
        if (InFolder(mapped, folders)) return true;
    }
    return false;
}

}  // namespace

std::vector<ProcessUse> FindProcessesUsing(const std::vector<std::string>& folders, const std::vector<int>& among) {
    std::vector<ProcessUse> found;
    if (folders.empty()) return found;
    std::vector<int> pids = among;
    // An empty list means every process, not none.
    if (pids.empty()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
            const std::string name = entry.path().filename().string();
            if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                pids.push_back(std::atoi(name.c_str()));
        }
        std::sort(pids.begin(), pids.end());
    }
    const int self = int(getpid());
    for (int pid : pids) {
        if (pid == self) continue;
        std::string name;
        if (UsesFolders(pid, folders, name)) found.push_back({pid, name});
    }
    return found;
}

std::vector<ProcessUse> CloseProcesses(const std::vector<ProcessUse>& processes, const std::vector<std::string>& folders,
                                       int milliseconds) {
    std::vector<int> pids;
    for (const ProcessUse& p : processes) {
        kill(p.pid, SIGTERM);
        pids.push_back(p.pid);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        std::vector<ProcessUse> left = FindProcessesUsing(folders, pids);
        // The look comes before the clock, so even a wait of 0 milliseconds gives a true answer
        // about what is left.
        if (left.empty() || std::chrono::steady_clock::now() >= until) return left;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace setup::installer

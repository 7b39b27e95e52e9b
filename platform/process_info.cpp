#include "process_info.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {

namespace {

// The pages the process's threads have made resident by their first touch
// so far (every page fault, each of one page of the heap's memory).
std::int64_t PagesTaken() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return std::int64_t(usage.ru_minflt) + std::int64_t(usage.ru_majflt);
}

// The pages taken when the process last looked.
std::atomic<std::int64_t> pagesAtLastLook{0};

}  // namespace

std::optional<std::chrono::system_clock::time_point> ProcessStartTime() {
    // Field 22 of /proc/self/stat is the start in clock ticks after boot;
    // the name in field 2 may hold spaces and parentheses, so the fields
    // are counted from its closing parenthesis.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    long long ticks = -1;
    for (int k = 3; k <= 22 && fields >> field; ++k)
        if (k == 22) ticks = std::stoll(field);
    // The boot time in whole seconds ("btime"), truncated: the start found
    // is at most a second early.
    std::ifstream system("/proc/stat");
    long long boot = -1;
    while (std::getline(system, line))
        if (line.rfind("btime ", 0) == 0) boot = std::stoll(line.substr(6));
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (ticks < 0 || boot < 0 || perSecond <= 0) return std::nullopt;
    const auto sinceBoot = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(double(ticks) / double(perSecond)));
    return std::chrono::system_clock::time_point(std::chrono::seconds(boot)) + sinceBoot;
}

void KeepFreedMemoryForReuse() {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    // A thread's heap is otherwise opened for writing a few pages at a time
    // as it grows, each step a call that holds the process's memory map
    // while the other threads' page faults wait; with the pad a heap is
    // opened whole when it is made.  Pages still become resident only
    // when first written.
    mallopt(M_TOP_PAD, 64 << 20);
    pagesAtLastLook = PagesTaken();
}

bool GiveBackAfterLargeStep() {
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::int64_t now = PagesTaken();
    const std::int64_t before = pagesAtLastLook.exchange(now);
    if (page <= 0 || (now - before) * page <= kLargeStepBytes) return false;
    ::malloc_trim(0);
    pagesAtLastLook = PagesTaken();
    return true;
}

void MakeResident(void* p, std::size_t n) {
#ifdef MADV_POPULATE_WRITE
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0) return;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (start + std::uintptr_t(page) - 1) / std::uintptr_t(page) * std::uintptr_t(page);
    const std::uintptr_t last = (start + n) / std::uintptr_t(page) * std::uintptr_t(page);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)n;
#endif
}

}  // namespace platform

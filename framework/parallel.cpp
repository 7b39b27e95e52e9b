#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace fw {
namespace {

std::atomic<int> mostThreads{0};
// Set on the threads of a range, so that work nested in a range runs there.
thread_local bool inRange = false;

struct InRange {
    bool was = inRange;
    InRange() { inRange = true; }
    ~InRange() { inRange = was; }
};

}  // namespace

void SetMostThreads(int threads) { mostThreads = std::max(threads, 0); }

int MostThreads() {
    const int set = mostThreads;
    if (set > 0) return set;
    return int(std::max(std::thread::hardware_concurrency(), 1u));
}

void ForRanges(int64_t count, int64_t least, const std::function<void(int64_t, int64_t)>& work) {
    if (count <= 0) return;
    least = std::max<int64_t>(least, 1);
    const int64_t ranges = inRange ? 1 : std::min<int64_t>(MostThreads(), count / least);
    if (ranges < 2) {
        work(0, count);
        return;
    }
    std::vector<std::exception_ptr> failed(static_cast<size_t>(ranges));
    auto run = [&](int64_t r) {
        const InRange mark;
        try {
            work(count * r / ranges, count * (r + 1) / ranges);
        } catch (...) {
            failed[size_t(r)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(ranges - 1));
    // A thread that cannot be started leaves its range to the calling thread.
    int64_t started = 1;
    for (; started < ranges; ++started) {
        try {
            threads.emplace_back(run, started);
        } catch (const std::system_error&) {
            break;
        }
    }
    run(0);
    for (int64_t r = started; r < ranges; ++r) run(r);
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

}  // namespace fw

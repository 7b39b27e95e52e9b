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

int64_t ThreadsFor(int64_t count, int64_t least) {
    const int64_t most = count / std::max<int64_t>(least, 1);
    if (most < 2 || inRange) return 1;
    return std::min<int64_t>(MostThreads(), most);
}

// Runs ranges 0 .. ranges-1, whose bounds `bounds` gives, on `threads`
// threads that take the next range as they finish one.
void RunRanges(int64_t threads, int64_t ranges,
               const std::function<std::pair<int64_t, int64_t>(int64_t)>& bounds,
               const std::function<void(int64_t, int64_t)>& work) {
    std::atomic<int64_t> next{0};
    std::vector<std::exception_ptr> failed(static_cast<size_t>(ranges));
    auto run = [&] {
        const InRange mark;
        for (int64_t r; (r = next++) < ranges;) {
            try {
                const auto [begin, end] = bounds(r);
                work(begin, end);
            } catch (...) {
                failed[size_t(r)] = std::current_exception();
                next = ranges;  // the ranges not begun are given up
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(threads - 1));
    // A thread that cannot be started leaves its share to the others.
    for (int64_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break;
        }
    }
    run();
    for (std::thread& t : helpers) t.join();
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

}  // namespace

void SetMostThreads(int threads) { mostThreads = std::max(threads, 0); }

int MostThreads() {
    const int set = mostThreads;
    if (set > 0) return set;
    // The hardware's count is read from the system: once.
    static const int hardware = int(std::max(std::thread::hardware_concurrency(), 1u));
    return hardware;
}

void ForRanges(int64_t count, int64_t least, const std::function<void(int64_t, int64_t)>& work) {
    if (count <= 0) return;
    const int64_t threads = ThreadsFor(count, least);
    if (threads < 2) return work(0, count);
    RunRanges(threads, threads,
              [&](int64_t r) { return std::pair{count * r / threads, count * (r + 1) / threads}; }, work);
}

void ForChunks(int64_t count, int64_t least, int64_t chunk,
               const std::function<void(int64_t, int64_t)>& work) {
    if (count <= 0) return;
    const int64_t threads = ThreadsFor(count, least);
    if (threads < 2) return work(0, count);
    chunk = std::max<int64_t>(chunk, 1);
    RunRanges(threads, (count + chunk - 1) / chunk,
              [&](int64_t r) { return std::pair{r * chunk, std::min(count, (r + 1) * chunk)}; }, work);
}

}  // namespace fw

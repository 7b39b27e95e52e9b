// Work on the records of a large result, split over threads.
//
// A result of many independent records (a hundred thousand gores, say) is
// worked on in contiguous ranges of records, several threads at once.  The
// work for a record may touch only that record and read shared data; every
// record is then made by the same code whatever thread runs it, so the
// result is the same to the bit as one made in a single run.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace fw {

// Calls work(begin, end) on contiguous ranges that cover [0, count), in
// parallel when count is at least 2 * least, more than one thread is allowed
// and the caller is not itself running a range; else once on the calling
// thread with (0, count).  Parallel, there is a range per thread and none
// holds fewer than `least` records.  Returns when every range is done; an
// exception thrown in a range is rethrown here (the first range's first).
void ForRanges(int64_t count, int64_t least, const std::function<void(int64_t, int64_t)>& work);

// The same with ranges of `chunk` records (the last one shorter), which the
// threads take one after the other as they finish: for work that costs far
// more on some records than on others.  A range begins at a multiple of
// chunk, so begin / chunk numbers it.
void ForChunks(int64_t count, int64_t least, int64_t chunk,
               const std::function<void(int64_t, int64_t)>& work);

// What make(begin, end) gives for each range of ForChunks (of ForRanges when
// chunk is 0), in the order of the ranges; a single part when the work ran
// in one run.
template <class Make>
auto PartsInOrder(int64_t count, int64_t least, int64_t chunk, Make make) {
    using Part = decltype(make(int64_t(), int64_t()));
    std::mutex done;
    std::map<int64_t, Part> parts;
    const auto each = [&](int64_t begin, int64_t end) {
        Part part = make(begin, end);
        const std::lock_guard<std::mutex> lock(done);
        parts.emplace(begin, std::move(part));
    };
    if (chunk > 0)
        ForChunks(count, least, chunk, each);
    else
        ForRanges(count, least, each);
    std::vector<Part> ordered;
    ordered.reserve(parts.size());
    for (auto& [begin, part] : parts) ordered.push_back(std::move(part));
    return ordered;
}

// Calls first() on the calling thread and second() on another thread at the
// same time (a kept thread of ForRanges, so that small work pays no thread
// start; the caller runs second() after first() when no thread has taken
// it up by then), each free to run ranges on threads of its own, and
// returns when both are done; an exception thrown by either is rethrown here
// (first's before second's).  One after the other on the calling thread when
// one thread is allowed, the caller is itself running a range or no thread
// can be started.
void RunBeside(const std::function<void()>& first, const std::function<void()>& second);

// ForRanges, but where ranges would give a few records (up to four) a
// thread each, each record is worked on beside the others (RunBeside), free
// to run ranges of its own: a record worth threads of its own would, in a
// range, run its own ranges one after another.
void RangesBeside(int64_t count, int64_t least, const std::function<void(int64_t, int64_t)>& work);

// Waiting among the threads of one piece of work, whose hand-overs follow
// each other within microseconds: a thread put to sleep and woken again
// costs far longer than that.
//
// Takes a lock held only for a few steps at a time, trying it a while
// before it waits.
void LockSoon(std::unique_lock<std::mutex>& lock);

// Looks until done() holds, for at most about a tenth of a millisecond,
// yielding the processor at each look so that a thread with work runs
// first; whether it held.  The caller sleeps after a false.
template <typename Done>
bool WatchAWhile(const Done& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::yield();
    }
}

// The threads ForRanges uses at most: the hardware's count (0, the default)
// or the number given; 1 runs everything on the calling thread.
void SetMostThreads(int threads);
int MostThreads();

}  // namespace fw

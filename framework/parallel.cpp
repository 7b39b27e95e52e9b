#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <list>
#include <mutex>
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

// Threads kept for the ranges of later calls, so that a call does not pay
// for starting and ending threads.  Calls made at the same time (from
// threads of their own) each get threads for their work; a thread left idle
// for a while ends, so that idle threads do not pile up.
//
// A thread that finishes its work watches for the next call a little while
// before it sleeps, and a caller that finishes its own share watches for the
// others' end before it sleeps: the short passes of a calculation follow
// each other closely, and waking a sleeping thread costs the caller a call
// into the system and the thread far longer than such a pass.
class Helpers {
public:
    // The pool, or null once it is gone (at unloading or exit).
    static Helpers* Shared() {
        static Helpers helpers;
        return gone ? nullptr : &helpers;
    }

    ~Helpers() {
        std::unique_lock<std::mutex> lock(mu_);
        gone = true;
        stop_ = true;
        stopping_ = true;
        wake_.notify_all();
        lock.unlock();
        for (Worker& w : workers_) w.thread.join();
    }

    // Calls run() on up to `count` kept threads and on the calling thread,
    // and returns when every call has returned; false, and nothing run,
    // once the pool is stopping.  A thread that cannot be started leaves its
    // share to the others.
    bool Run(int64_t count, const std::function<void()>& run) {
        std::unique_lock<std::mutex> lock(mu_, std::defer_lock);
        LockSoon(lock);
        if (stop_) return false;
        Reap();
        // Enough threads free for this call beside those other calls still
        // wait for.
        while (free_ - claims_ < count) {
            try {
                Worker& w = workers_.emplace_back();
                try {
                    w.thread = std::thread(&Helpers::Serve, this, &w);
                } catch (...) {
                    workers_.pop_back();
                    throw;
                }
            } catch (const std::system_error&) {
                break;
            } catch (const std::bad_alloc&) {
                break;
            }
            ++free_;
        }
        Job job{&run, count, 0};
        try {
            jobs_.push_back(&job);
        } catch (const std::bad_alloc&) {
            return false;
        }
        Claim(count);
        // The watching threads take their claims up themselves; one sleeping
        // thread is woken for each claim beyond them (waking them all would
        // only have the rest queue on the lock and sleep again).
        const int64_t wake = std::clamp<int64_t>(count - watching_, 0, sleeping_);
        lock.unlock();
        for (int64_t i = 0; i < wake; ++i) wake_.notify_one();
        run();
        LockSoon(lock);
        // No thread takes it up any more.
        jobs_.erase(std::find(jobs_.begin(), jobs_.end(), &job));
        Claim(-job.open);
        if (job.active > 0) {
            lock.unlock();
            WatchAWhile([&] { return job.active.load(std::memory_order_acquire) == 0; });
            LockSoon(lock);
            done_.wait(lock, [&] { return job.active.load(std::memory_order_relaxed) == 0; });
        }
        return true;
    }

private:
    struct Job {
        const std::function<void()>* run;
        int64_t open;                 // threads it still takes
        std::atomic<int64_t> active;  // threads running it (changed under the lock)
    };
    struct Worker {
        std::thread thread;
        bool ended = false;
    };

    static constexpr auto kIdle = std::chrono::milliseconds(200);
    // Adds to the claims (under the lock), which the watching threads read
    // without it.
    void Claim(int64_t change) {
        claims_ += change;
        posted_.store(claims_, std::memory_order_release);
    }

    void Serve(Worker* self) {
        std::unique_lock<std::mutex> lock(mu_);
        for (;;) {
            if (stop_) break;
            if (claims_ == 0) {
                ++watching_;
                lock.unlock();
                const bool seen = WatchAWhile([&] {
                    return posted_.load(std::memory_order_acquire) > 0 || stopping_.load(std::memory_order_relaxed);
                });
                LockSoon(lock);
                --watching_;
                // Work seen but taken by the others: watch on.
                if (!seen && claims_ == 0 && !stop_) {
                    ++sleeping_;
                    const bool woken = wake_.wait_for(lock, kIdle, [&] { return stop_ || claims_ > 0; });
                    --sleeping_;
                    if (!woken) {
                        --free_;
                        break;
                    }
                }
                continue;
            }
            Job& job = **std::find_if(jobs_.begin(), jobs_.end(), [](const Job* j) { return j->open > 0; });
            --job.open;
            Claim(-1);
            --free_;
            job.active.fetch_add(1, std::memory_order_relaxed);
            lock.unlock();
            (*job.run)();
            LockSoon(lock);
            ++free_;
            if (job.active.fetch_sub(1, std::memory_order_release) == 1) done_.notify_all();
        }
        self->ended = true;
    }

    // Joins the threads that ended idle.
    void Reap() {
        for (auto w = workers_.begin(); w != workers_.end();) {
            if (w->ended) {
                w->thread.join();
                w = workers_.erase(w);
            } else {
                ++w;
            }
        }
    }

    static inline std::atomic<bool> gone{false};

    std::mutex mu_;
    std::condition_variable wake_, done_;
    std::list<Worker> workers_;
    // The calls waiting for threads, in the order they came.
    std::vector<Job*> jobs_;
    int64_t free_ = 0;      // kept threads not running a call's work
    int64_t claims_ = 0;    // threads the waiting calls still take (their open, summed)
    int64_t watching_ = 0;  // kept threads watching for work
    int64_t sleeping_ = 0;  // kept threads asleep until woken
    bool stop_ = false;
    // claims_ and stop_ for the watching threads.
    std::atomic<int64_t> posted_{0};
    std::atomic<bool> stopping_{false};
};

// Runs ranges 0 .. ranges-1, whose bounds `bounds` gives, on `threads`
// threads that take the next range as they finish one.
void RunRanges(int64_t threads, int64_t ranges,
               const std::function<std::pair<int64_t, int64_t>(int64_t)>& bounds,
               const std::function<void(int64_t, int64_t)>& work) {
    std::atomic<int64_t> next{0};
    std::vector<std::exception_ptr> failed(static_cast<size_t>(ranges));
    const std::function<void()> run = [&] {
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
    Helpers* kept = Helpers::Shared();
    if (!kept || !kept->Run(threads - 1, run)) {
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
    }
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

}  // namespace

void LockSoon(std::unique_lock<std::mutex>& lock) {
    constexpr int kTries = 256;
    for (int i = 0; i < kTries; ++i) {
        if (lock.try_lock()) return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    lock.lock();
}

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

void RangesBeside(int64_t count, int64_t least, const std::function<void(int64_t, int64_t)>& work) {
    constexpr int64_t kBeside = 4;
    if (count >= 2 && count <= kBeside && least < count && ThreadsFor(count, least) > 1) {
        const int64_t mid = count / 2;
        RunBeside([&] { RangesBeside(mid, least, work); },
                  [&] { RangesBeside(count - mid, least, [&](int64_t b, int64_t e) { work(mid + b, mid + e); }); });
        return;
    }
    ForRanges(count, least, work);
}

void RunBeside(const std::function<void()>& first, const std::function<void()>& second) {
    if (MostThreads() < 2 || inRange) {
        first();
        second();
        return;
    }
    std::exception_ptr firstFailed, secondFailed;
    const auto runFirst = [&] {
        try {
            first();
        } catch (...) {
            firstFailed = std::current_exception();
        }
    };
    const auto runSecond = [&] {
        try {
            second();
        } catch (...) {
            secondFailed = std::current_exception();
        }
    };
    // A kept thread takes second() up while the caller runs first(); when
    // none has taken it by then, the caller runs it itself.  Neither runs
    // in a range, so that each may split work of its own.
    std::atomic<bool> secondTaken{false};
    const std::thread::id caller = std::this_thread::get_id();
    const std::function<void()> run = [&] {
        if (std::this_thread::get_id() == caller) runFirst();
        if (!secondTaken.exchange(true)) runSecond();
    };
    Helpers* kept = Helpers::Shared();
    if (!kept || !kept->Run(1, run)) {
        std::thread other;
        try {
            other = std::thread(runSecond);
        } catch (const std::system_error&) {
            first();
            second();
            return;
        }
        runFirst();
        other.join();
    }
    if (firstFailed) std::rethrow_exception(firstFailed);
    if (secondFailed) std::rethrow_exception(secondFailed);
}

}  // namespace fw

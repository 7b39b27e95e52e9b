#include "parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Waits until `begun` reaches n, for at most 20 s: whether it did.
bool AllBegin(const std::atomic<int>& begun, int n) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (begun < n)
        if (std::chrono::steady_clock::now() > until) return false;
    return true;
}

struct ThreadLimit {
    explicit ThreadLimit(int n) { fw::SetMostThreads(n); }
    ~ThreadLimit() { fw::SetMostThreads(0); }
};

std::vector<std::pair<int64_t, int64_t>> RangesOf(int64_t count, int64_t least) {
    std::mutex m;
    std::vector<std::pair<int64_t, int64_t>> ranges;
    fw::ForRanges(count, least, [&](int64_t b, int64_t e) {
        const std::lock_guard<std::mutex> lock(m);
        ranges.emplace_back(b, e);
    });
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

TEST(ForRanges, CoversEveryRecordOnceInRangesOfAtLeastTheLeast) {
    struct Case {
        int threads;
        int64_t count, least;
        size_t ranges;  // expected number of ranges
    } const cases[] = {
        {4, 0, 10, 0},       // nothing to do: no call
        {4, 19, 10, 1},      // below twice the least: one run
        {4, 20, 10, 2},      // two ranges of 10
        {4, 1000, 10, 4},    // as many as the threads allowed
        {4, 1003, 1, 4},     // uneven split
        {1, 100000, 1, 1},   // one thread: one run
        {3, 7, 0, 3},        // a least below 1 counts as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.count << " records");
        const ThreadLimit limit(c.threads);
        const auto ranges = RangesOf(c.count, c.least);
        ASSERT_EQ(ranges.size(), c.ranges);
        int64_t next = 0;
        for (const auto& [b, e] : ranges) {
            EXPECT_EQ(b, next);
            EXPECT_GE(e - b, std::max<int64_t>(c.least, 1));
            next = e;
        }
        if (!ranges.empty()) {
            EXPECT_EQ(next, c.count);
        }
    }
}

TEST(ForChunks, CoversEveryRecordOnceInChunksTakenAsThreadsFinish) {
    const ThreadLimit limit(4);
    std::mutex m;
    std::vector<std::pair<int64_t, int64_t>> chunks;
    fw::ForChunks(1000, 100, 16, [&](int64_t b, int64_t e) {
        const std::lock_guard<std::mutex> lock(m);
        chunks.emplace_back(b, e);
    });
    std::sort(chunks.begin(), chunks.end());
    ASSERT_EQ(chunks.size(), 63u);  // 62 of 16 and the last of 8
    for (size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].first, int64_t(16 * i));
        EXPECT_EQ(chunks[i].second, std::min<int64_t>(1000, int64_t(16 * (i + 1))));
    }
    chunks.clear();
    fw::ForChunks(150, 100, 16, [&](int64_t b, int64_t e) { chunks.emplace_back(b, e); });
    EXPECT_EQ(chunks, (std::vector<std::pair<int64_t, int64_t>>{{0, 150}})) << "below twice the least";
}

TEST(PartsInOrder, GivesEachRangesPartInTheRangesOrder) {
    const ThreadLimit limit(4);
    auto first = [](int64_t b, int64_t) { return b; };
    std::vector<int64_t> starts(63);
    for (size_t i = 0; i < starts.size(); ++i) starts[i] = int64_t(16 * i);
    EXPECT_EQ(fw::PartsInOrder(1000, 100, 16, first), starts);
    EXPECT_EQ(fw::PartsInOrder(1000, 100, 0, first), (std::vector<int64_t>{0, 250, 500, 750}));
    EXPECT_EQ(fw::PartsInOrder(150, 100, 16, first), std::vector<int64_t>{0}) << "one run";
    EXPECT_TRUE(fw::PartsInOrder(0, 100, 16, first).empty());
}

// The ranges really run side by side: each waits until all have begun.
TEST(ForRanges, RunsRangesOnSeveralThreadsAndRethrowsTheirFailure) {
    const ThreadLimit limit(4);
    std::atomic<int> begun{0};
    std::atomic<bool> together{true};
    fw::ForRanges(400, 100, [&](int64_t, int64_t) {
        ++begun;
        if (!AllBegin(begun, 4)) together = false;
    });
    EXPECT_EQ(begun, 4);
    EXPECT_TRUE(together);

    EXPECT_THROW(fw::ForRanges(400, 100,
                               [](int64_t b, int64_t) {
                                   if (b >= 200) throw std::runtime_error("range failed");
                               }),
                 std::runtime_error);
    // Work nested in a range runs on the range's thread, in one run.
    std::atomic<int> nested{0};
    fw::ForRanges(400, 100, [&](int64_t, int64_t) {
        fw::ForRanges(1000, 1, [&](int64_t b, int64_t e) {
            if (b == 0 && e == 1000) ++nested;
        });
    });
    EXPECT_EQ(nested, 4);
}

// True when `threads` ranges of one call all ran at the same time: each
// waits until all have begun.
bool RangesRunTogether(int threads) {
    std::atomic<int> begun{0};
    std::atomic<bool> together{true};
    fw::ForRanges(threads, 1, [&](int64_t, int64_t) {
        ++begun;
        if (!AllBegin(begun, threads)) together = false;
    });
    return together && begun == threads;
}

// The threads kept between calls serve call after call, callers on several
// threads at once (those that find them taken start their own), and calls
// after they ended idle.
TEST(ForRanges, KeptThreadsServeCallAfterCallCallersSideBySideAndAfterAPause) {
    const ThreadLimit limit(4);
    auto calls = [](int64_t seed) {
        int64_t wrong = 0;
        for (int64_t c = 0; c < 300; ++c) {
            std::vector<int64_t> records(size_t(1000 + c));
            fw::ForRanges(int64_t(records.size()), 16, [&](int64_t b, int64_t e) {
                for (int64_t i = b; i < e; ++i) records[size_t(i)] += i * seed + c;
            });
            for (size_t i = 0; i < records.size(); ++i) wrong += records[i] != int64_t(i) * seed + c;
        }
        return wrong;
    };
    std::vector<int64_t> wrong(3, -1);
    {
        std::vector<std::thread> callers;
        for (size_t t = 0; t < wrong.size(); ++t)
            callers.emplace_back([&, t] { wrong[t] = calls(int64_t(t) + 1); });
        for (std::thread& t : callers) t.join();
    }
    EXPECT_EQ(wrong, std::vector<int64_t>(3, 0));
    EXPECT_TRUE(RangesRunTogether(4));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the kept threads end
    EXPECT_TRUE(RangesRunTogether(4));
    EXPECT_EQ(calls(7), 0);
}

// Both run, side by side where threads are allowed, each still able to run
// ranges on threads; either's failure reaches the caller.
TEST(RunBeside, RunsBothTogetherAndRethrowsEithersFailure) {
    const ThreadLimit limit(4);
    std::atomic<int> begun{0};
    std::atomic<bool> together{true};
    auto meet = [&] {
        ++begun;
        if (!AllBegin(begun, 2)) together = false;
    };
    std::atomic<int> split{0};
    auto rangesOnThreads = [&] { split += int(RangesOf(400, 100).size()); };
    fw::RunBeside([&] { meet(); rangesOnThreads(); }, [&] { meet(); rangesOnThreads(); });
    EXPECT_EQ(begun, 2);
    EXPECT_TRUE(together);
    EXPECT_EQ(split, 8) << "each side splits its own ranges";

    struct Case {
        bool firstFails, secondFails;
        const char* expected;
    } const cases[] = {{true, false, "first"}, {false, true, "second"}, {true, true, "first"}};
    for (const Case& c : cases) {
        bool secondRan = false;
        try {
            fw::RunBeside([&] { if (c.firstFails) throw std::runtime_error("first"); },
                          [&] {
                              secondRan = true;
                              if (c.secondFails) throw std::runtime_error("second");
                          });
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.expected);
        }
        EXPECT_TRUE(secondRan) << "the other side still runs to its end";
    }
}

// Call after call: second() is taken up by a kept thread while first()
// waits a little for it or, when none has woken by then, by the caller after
// first(); either way each runs once, first() on the caller.
TEST(RunBeside, RunsEachOnceWhicheverThreadTakesTheSecond) {
    const ThreadLimit limit(4);
    const std::thread::id caller = std::this_thread::get_id();
    constexpr int kCalls = 100;
    int firsts = 0;
    std::atomic<int> seconds{0}, elsewhere{0};
    bool firstOnCaller = true;
    for (int i = 0; i < kCalls; ++i) {
        const int before = seconds;
        fw::RunBeside(
            [&] {
                ++firsts;
                firstOnCaller = firstOnCaller && std::this_thread::get_id() == caller;
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
                while (seconds == before && std::chrono::steady_clock::now() < until) {
                }
            },
            [&] {
                if (std::this_thread::get_id() != caller) ++elsewhere;
                ++seconds;
            });
    }
    EXPECT_EQ(firsts, kCalls);
    EXPECT_EQ(seconds, kCalls);
    EXPECT_TRUE(firstOnCaller);
    EXPECT_GT(elsewhere, 0) << "a kept thread takes the second up";
}

// One thread allowed, or inside a range: first, then second, on the caller.
TEST(RunBeside, RunsInOrderOnTheCallerWithOneThreadOrInARange) {
    std::vector<int> order;
    const std::thread::id caller = std::this_thread::get_id();
    bool onCaller = true;
    {
        const ThreadLimit limit(1);
        fw::RunBeside([&] { order.push_back(1); onCaller = onCaller && std::this_thread::get_id() == caller; },
                      [&] { order.push_back(2); onCaller = onCaller && std::this_thread::get_id() == caller; });
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(onCaller);
    const ThreadLimit limit(4);
    std::atomic<int> inOrder{0};
    fw::ForRanges(400, 100, [&](int64_t, int64_t) {
        const std::thread::id here = std::this_thread::get_id();
        std::vector<int> seen;
        bool same = true;
        fw::RunBeside([&] { seen.push_back(1); same = same && std::this_thread::get_id() == here; },
                      [&] { seen.push_back(2); same = same && std::this_thread::get_id() == here; });
        if (same && seen == std::vector<int>{1, 2}) ++inOrder;
    });
    EXPECT_EQ(inOrder, 4);
}

// A few records worth threads of their own are worked on beside each other,
// each free to split ranges of its own; more records, or one thread, are
// ranges as ForRanges makes them.  Every record once, in any case.
TEST(RangesBeside, AFewRecordsEachSplitTheirOwnRanges) {
    struct Case {
        int threads;
        int64_t count, least;
        int splits;  // the nested ranges each record's work makes
    } const cases[] = {
        {4, 2, 1, 4}, {4, 3, 1, 4}, {4, 4, 1, 4},  // beside each other
        {4, 8, 1, 1},                              // ranges: nested work on its thread alone
        {1, 3, 1, 1},                              // one thread
        {4, 3, 3, 4},                              // one range of all: on the caller, free to split
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.threads << " threads, " << c.count << " records of least " << c.least);
        const ThreadLimit limit(c.threads);
        std::mutex m;
        std::vector<int> seen(size_t(c.count), 0);
        std::vector<int> splits;
        fw::RangesBeside(c.count, c.least, [&](int64_t begin, int64_t end) {
            const int nested = int(RangesOf(400, 100).size());
            const std::lock_guard<std::mutex> lock(m);
            for (int64_t i = begin; i < end; ++i) ++seen[size_t(i)];
            splits.push_back(nested);
        });
        EXPECT_EQ(seen, std::vector<int>(size_t(c.count), 1));
        for (int n : splits) EXPECT_EQ(n, c.splits);
    }
}

}  // namespace

// OrderLineRecords and OrderSegments on many records against the plain rule
// they follow: every record in turn first (forwards and backwards), the rest
// added greedily by the nearest end, the first record of the working order
// winning among equal gaps, the order of least total gap kept.  Above 1024
// records only record 0 and the records at the rim (leftmost, rightmost,
// lowest, highest end) are tried first.  The runs go through a tree of the
// ends or through lists of every end sorted as far as read; grids and
// repeated records (many equal gaps), random stubs and
// parallel bend-line stubs must give exactly the plain rule's order, below
// and above 1024 records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chain.h"
#include "lists.h"
#include "parallel.h"

namespace fw {
namespace {

struct End {
    double x, y;
};
struct Piece {
    End a, b;
};

double Gap(End p, End q) { return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y)); }

// The plain rule, written out on its own, trying the given first records.
std::vector<int> PlainOrder(const std::vector<Piece>& pieces, const std::vector<int>& starts) {
    const int m = int(pieces.size());
    std::vector<int> best(static_cast<size_t>(m));
    double bestTotal = 1e30;
    for (int s : starts) {
        for (int reversed = 0; reversed < 2; ++reversed) {
            std::vector<int> order;
            std::vector<End> st, en;
            for (int i = 0; i < m; ++i) {
                order.push_back(i + 1);
                st.push_back(pieces[size_t(i)].a);
                en.push_back(pieces[size_t(i)].b);
            }
            std::swap(order[0], order[size_t(s)]);
            std::swap(st[0], st[size_t(s)]);
            std::swap(en[0], en[size_t(s)]);
            if (reversed) {
                order[0] = -order[0];
                std::swap(st[0], en[0]);
            }
            double sum = 0;
            for (int k = 0; k + 1 < m; ++k) {
                double gap = 1e30;
                int choice = -1;
                bool byEnd = false;
                for (int i = k + 1; i < m; ++i) {
                    if (Gap(en[size_t(k)], st[size_t(i)]) < gap) gap = Gap(en[size_t(k)], st[size_t(i)]), choice = i, byEnd = false;
                    if (Gap(en[size_t(k)], en[size_t(i)]) < gap) gap = Gap(en[size_t(k)], en[size_t(i)]), choice = i, byEnd = true;
                }
                const size_t c = size_t(choice), n = size_t(k + 1);
                std::swap(order[n], order[c]);
                std::swap(st[n], st[c]);
                std::swap(en[n], en[c]);
                if (byEnd) {
                    order[n] = -order[n];
                    std::swap(st[n], en[n]);
                }
                sum += gap;
            }
            if (sum < bestTotal) bestTotal = sum, best = order;
        }
    }
    return best;
}

// Every record first, up to 1024 records; above, record 0 and the records
// with the leftmost, rightmost, lowest and highest end (the first of equals,
// starts before ends), in their order.
std::vector<int> Starts(const std::vector<Piece>& pieces) {
    std::vector<int> starts;
    if (pieces.size() <= 1024) {
        for (int i = 0; i < int(pieces.size()); ++i) starts.push_back(i);
        return starts;
    }
    std::vector<End> ends;
    for (const Piece& p : pieces) ends.push_back(p.a), ends.push_back(p.b);
    size_t left = 0, right = 0, low = 0, high = 0;
    for (size_t q = 1; q < ends.size(); ++q) {
        if (ends[q].x < ends[left].x) left = q;
        if (ends[q].x > ends[right].x) right = q;
        if (ends[q].y < ends[low].y) low = q;
        if (ends[q].y > ends[high].y) high = q;
    }
    for (size_t q : {size_t(0), left, right, low, high}) starts.push_back(int(q / 2));
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

struct Lcg {
    uint64_t s;
    double Next() {  // in [0, 1)
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return double(s >> 11) / double(1ull << 53);
    }
};

struct Case {
    std::string name;
    std::vector<Piece> pieces;
};

// n stubs of up to 10 each way at random points of a width x height field.
std::vector<Piece> RandomStubs(uint64_t seed, int n, double width, double height) {
    Lcg r{seed};
    std::vector<Piece> p;
    for (int i = 0; i < n; ++i) {
        const End a{width * r.Next(), height * r.Next()};
        p.push_back({a, {a.x + 20 * r.Next() - 10, a.y + 20 * r.Next() - 10}});
    }
    return p;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    {
        // Unit stubs on a grid, half of them upright: gaps tie everywhere.
        std::vector<Piece> p;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 5; ++j)
                p.push_back((i + j) % 2 ? Piece{{double(i), double(j)}, {double(i) + 1, double(j)}}
                                        : Piece{{double(i), double(j) + 1}, {double(i), double(j)}});
        cases.push_back({"GridOfStubs", p});
    }
    {
        // The same records several times over: gaps of 0 tie.
        std::vector<Piece> p;
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 6; ++i) p.push_back({{10.0 * i, 0}, {10.0 * i + 3, 4}});
        cases.push_back({"RepeatedRecords", p});
    }
    {
        // Twenty copies of one record and of its reverse: every choice is a tie.
        std::vector<Piece> p;
        for (int i = 0; i < 20; ++i) p.push_back(i % 3 ? Piece{{0, 0}, {5, 0}} : Piece{{5, 0}, {0, 0}});
        cases.push_back({"OnlyTies", p});
    }
    cases.push_back({"RandomStubs", RandomStubs(11, 200, 500, 300)});
    // Few enough for lists of every end, no two gaps equal.
    cases.push_back({"FewRandomStubs", RandomStubs(23, 150, 400, 250)});
    {
        // Bend lines in short-line style: two stubs at each end of 60
        // parallel lines across a strip.
        std::vector<Piece> p;
        for (int i = 0; i < 60; ++i) {
            const double x = 3.5 * i;
            p.push_back({{x, 5}, {x, 15}});
            p.push_back({{x, 285}, {x, 295}});
        }
        cases.push_back({"ShortBendLines", p});
    }
    // More records than every start is tried for: random stubs, a grid of
    // stubs and repeated records (ties everywhere), bend-line stubs.
    cases.push_back({"ManyRandomStubs", RandomStubs(5, 1100, 2000, 900)});
    {
        std::vector<Piece> p;
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 30; ++j)
                p.push_back((i * j) % 3 ? Piece{{double(i), double(j)}, {double(i) + 1, double(j)}}
                                        : Piece{{double(i), double(j) + 1}, {double(i), double(j)}});
        cases.push_back({"LargeGridOfStubs", p});
    }
    // Records on top of each other: every gap of a step ties.
    for (int n : {150, 300, 1100}) {
        std::vector<Piece> p;
        for (int i = 0; i < n; ++i) p.push_back(i % 7 ? Piece{{2, 3}, {2, 3}} : Piece{{2, 3}, {2.5, 3}});
        cases.push_back({"StackedRecords" + std::to_string(n), p});
    }
    {
        std::vector<Piece> p;
        for (int r = 0; r < 50; ++r)
            for (int i = 0; i < 22; ++i) p.push_back({{10.0 * i, 0}, {10.0 * i + 3, 4}});
        cases.push_back({"ManyRepeatedRecords", p});
    }
    {
        std::vector<Piece> p;
        for (int i = 0; i < 700; ++i) {
            const double x = 3.5 * ((i * 389) % 700);  // scrambled along the strip
            p.push_back({{x, 5}, {x, 15}});
            p.push_back({{x, 295}, {x, 285}});
        }
        cases.push_back({"ManyShortBendLines", p});
    }
    // Random stubs whose leftmost and lowest ends are shared by several
    // records: ordered again, the first of those ends may lie on another
    // record, which the runs before did not start from.
    for (uint64_t seed : {3, 8, 13, 21}) {
        std::vector<Piece> p = RandomStubs(seed, 1100, 600, 400);
        Lcg r{seed + 100};
        for (size_t i = 0; i < p.size(); i += 37) {
            p[i].a.x = -20;
            p[i].a.y = 400 * r.Next();
            p[i + 5].b.y = -20;
            p[i + 5].b.x = 600 * r.Next();
        }
        cases.push_back({"RimTiedStubs" + std::to_string(seed), p});
    }
    {
        // Long parallel lines, unevenly apart, all from one x to another:
        // the boxes of the tree's nodes lie as far as the nearest end, at
        // the same x, while no two gaps of a step are equal.
        std::vector<Piece> p;
        for (int i = 0; i < 1500; ++i) {
            const double y = 0.37 * i + 0.001 * ((i * i) % 17);
            p.push_back({{-5, y}, {505, y}});
        }
        cases.push_back({"UnevenParallelLines", p});
    }
    {
        // A row of upright stubs: the runs from its two ends, forwards and
        // backwards, mirror each other to the same total, and the first run
        // of them must win however the runs are shared out.
        std::vector<Piece> p;
        for (int i = 0; i < 1100; ++i) p.push_back({{double(i), 0}, {double(i), 1}});
        cases.push_back({"MirroredRow", p});
    }
    // Short records between the points of a 3 x 3 grid: ties of every kind,
    // and the best first record anywhere.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Lcg r{seed};
        std::vector<Piece> p;
        auto corner = [&] { return End{double(int(3 * r.Next())), double(int(3 * r.Next()))}; };
        for (int i = 0; i < 16 + int(seed % 9); ++i) p.push_back({corner(), corner()});
        cases.push_back({"SmallGrid" + std::to_string(seed), p});
    }
    return cases;
}

TEST(OrderManyRecords, GivesThePlainRulesOrder) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<int> order = PlainOrder(c.pieces, Starts(c.pieces));
        const size_t m = c.pieces.size();

        AnnotationGroup group{};
        group.lines.items = static_cast<LineRecord*>(AllocArray(int64_t(m), sizeof(LineRecord)));
        group.lines.count = int32_t(m);
        SegmentList list{};
        list.segments.items = static_cast<Segment*>(AllocArray(int64_t(m), sizeof(Segment)));
        list.segments.count = int32_t(m);
        for (size_t i = 0; i < m; ++i) {
            LineRecord& r = group.lines.items[i];
            r.start.x = c.pieces[i].a.x, r.start.y = c.pieces[i].a.y;
            r.end.x = c.pieces[i].b.x, r.end.y = c.pieces[i].b.y;
            r.value = double(i);
            list.segments.items[i] = {c.pieces[i].a.x, c.pieces[i].a.y, c.pieces[i].b.x, c.pieces[i].b.y};
        }
        ASSERT_EQ(OrderLineRecords(&group), 1);
        ASSERT_EQ(OrderSegments(&list), 1);
        for (size_t p = 0; p < m; ++p) {
            const size_t i = size_t(std::abs(order[p]) - 1);
            const Piece want = order[p] < 0 ? Piece{c.pieces[i].b, c.pieces[i].a} : c.pieces[i];
            const LineRecord& r = group.lines.items[p];
            EXPECT_EQ(r.value, double(i)) << p;
            EXPECT_EQ(r.start.x, want.a.x) << p;
            EXPECT_EQ(r.start.y, want.a.y) << p;
            EXPECT_EQ(r.end.x, want.b.x) << p;
            const Segment& s = list.segments.items[p];
            EXPECT_EQ(s.x1, want.a.x) << p;
            EXPECT_EQ(s.y1, want.a.y) << p;
            EXPECT_EQ(s.x2, want.b.x) << p;
            EXPECT_EQ(s.y2, want.b.y) << p;
        }
        ReleaseArray(group.lines.items);
        ReleaseArray(list.segments.items);
    }
}


// Records ordered by OrderLineRecords, as their values (their numbers in
// `pieces`, negative where traversed backwards) in the order made.
std::vector<double> OrderedValues(const std::vector<Piece>& pieces) {
    const size_t m = pieces.size();
    AnnotationGroup group{};
    group.lines.items = static_cast<LineRecord*>(AllocArray(int64_t(m), sizeof(LineRecord)));
    group.lines.count = int32_t(m);
    for (size_t i = 0; i < m; ++i) {
        LineRecord& r = group.lines.items[i];
        r.start.x = pieces[i].a.x, r.start.y = pieces[i].a.y;
        r.end.x = pieces[i].b.x, r.end.y = pieces[i].b.y;
        r.value = double(i + 1);
    }
    std::vector<double> values;
    if (OrderLineRecords(&group) == 1)
        for (size_t p = 0; p < m; ++p) {
            const LineRecord& r = group.lines.items[p];
            const Piece& was = pieces[size_t(r.value) - 1];
            values.push_back(r.start.x == was.a.x && r.start.y == was.a.y ? r.value : -r.value);
        }
    ReleaseArray(group.lines.items);
    return values;
}

// Records ordered, then ordered again as they now stand, twice (a sheet's
// contours are chained again after lines are added): each time the plain
// rule's order of the records as they stand.  Where no run met equal gaps
// the order found is kept as it stands when ordered again.
TEST(OrderManyRecords, RecordsOrderedAgainGiveThePlainRulesOrder) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<Piece> pieces = c.pieces;
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            std::vector<double> want;
            for (int v : PlainOrder(pieces, Starts(pieces))) want.push_back(v);
            const std::vector<double> got = OrderedValues(pieces);
            ASSERT_EQ(got, want);
            std::vector<Piece> ordered;
            for (double v : got) {
                const Piece& p = pieces[size_t(std::abs(v)) - 1];
                ordered.push_back(v < 0 ? Piece{p.b, p.a} : p);
            }
            pieces = ordered;
        }
    }
}

// So many records that the tree of their ends is built a few levels first
// and then subtree by subtree on several threads, and the runs from the rim
// go on several threads: a long row of upright stubs is ordered as the plain
// rule orders it (from the first stub, each next one entered by its nearer
// end: forwards, backwards, forwards ...), and random stubs with stacks of
// equal records give on one thread what they give on many.
TEST(OrderManyRecords, TheTreeAndRunsOnManyThreadsGiveTheOrderOfOne) {
    constexpr int kRow = 40000;
    std::vector<Piece> row;
    for (int i = 0; i < kRow; ++i) row.push_back({{double(i), 0}, {double(i), 1}});
    const std::vector<double> zigzag = OrderedValues(row);
    ASSERT_EQ(zigzag.size(), size_t(kRow));
    for (int p = 0; p < kRow; ++p) ASSERT_EQ(zigzag[size_t(p)], p % 2 ? -(p + 1.0) : p + 1.0) << p;

    Lcg r{11};
    std::vector<Piece> stubs;
    for (int i = 0; i < 45000; ++i) {
        if (i % 5 == 0) {
            stubs.push_back({{300, 200}, {300 + 40 * r.Next(), 200 + 40 * r.Next()}});  // a fan's apex
            continue;
        }
        const End a{3000 * r.Next(), 1500 * r.Next()};
        stubs.push_back({a, {a.x + 20 * r.Next() - 10, a.y + 20 * r.Next() - 10}});
    }
    const std::vector<double> many = OrderedValues(stubs);
    SetMostThreads(1);
    const std::vector<double> one = OrderedValues(stubs);
    SetMostThreads(0);
    ASSERT_EQ(many.size(), stubs.size());
    EXPECT_EQ(many, one);
}

// Rows of upright stubs whose end stubs are records n / 2 - 1 and n / 2, the
// others scrambled between them: the runs from the two ends tie, and on two
// threads the runs of the second end come first in the second range, those
// of the first end last in the first.  The first must win however late it
// ends (whole lists below 192 records, lists from the tree above).
TEST(OrderManyRecords, TheFirstOfTiedRunsWinsWhicheverThreadEndsFirst) {
    for (int n : {200, 250}) {
        SCOPED_TRACE(n);
        std::vector<Piece> row(static_cast<size_t>(n));
        row[size_t(n / 2 - 1)] = {{0, 0}, {0, 1}};
        row[size_t(n / 2)] = {{n - 1.0, 0}, {n - 1.0, 1}};
        for (int i = 0, x = 0; i < n; ++i) {
            if (i == n / 2 - 1 || i == n / 2) continue;
            x = (x + 37) % (n - 2);  // 37 is prime to n - 2
            row[size_t(i)] = {{x + 1.0, 0}, {x + 1.0, 1}};
        }
        std::vector<double> want;
        for (int v : PlainOrder(row, Starts(row))) want.push_back(v);
        SetMostThreads(2);
        const std::vector<double> got = OrderedValues(row);
        SetMostThreads(0);
        EXPECT_EQ(got, want);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(want[0], n / 2.0);  // record n / 2 - 1, forwards
    }
}

// The same row above 1024 records, long enough that the runs from the rim
// look for a lowered stop as they go, with a second record on the last stub
// (a last gap of 0): the runs from either end tie.  On two threads the
// first range's runs are those from the middle (record 0), which give up,
// then from record n / 2 - 1; the second range's first run, from
// n / 2 - 1 backwards, ties with them and ends first.  The run from
// n / 2 - 1 forwards must still go on to its last step, where its partial
// sum already equals the tie, and win: the order of one thread.
TEST(OrderManyRecords, TheFirstOfTiedLongRunsWinsWhileOthersGiveUp) {
    constexpr int n = 20000;
    std::vector<Piece> row(static_cast<size_t>(n));
    row[size_t(n / 2 - 1)] = {{0, 0}, {0, 1}};
    row[size_t(n / 2)] = {{n - 2.0, 0}, {n - 2.0, 1}};
    row[size_t(n - 1)] = row[size_t(n / 2)];
    for (int i = 0, x = 0; i < n - 1; ++i) {
        if (i == n / 2 - 1 || i == n / 2) continue;
        x = (x + 7919) % (n - 3);  // 7919 is prime to n - 3
        row[size_t(i)] = {{x + 1.0, 0}, {x + 1.0, 1}};
    }
    SetMostThreads(1);
    const std::vector<double> one = OrderedValues(row);
    ASSERT_EQ(one.size(), size_t(n));
    EXPECT_EQ(one[0], n / 2.0);  // record n / 2 - 1, forwards
    for (int threads : {2, 0}) {
        SCOPED_TRACE(threads);
        SetMostThreads(threads);
        EXPECT_EQ(OrderedValues(row), one);
    }
    SetMostThreads(0);
}

}  // namespace
}  // namespace fw

#include "order.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "parallel.h"
#include "order_runs.h"
#include "order_settled.h"

namespace fw::ordering {

using namespace detail;

namespace {

// Ends per range of the search for the rim.
constexpr int64_t kRimRange = int64_t(1) << 16;

// The ends at the rim of many elements: for the leftmost, rightmost, lowest
// and highest end, every end at that extreme, in e's numbering (so that the
// first of them is the first end there).  Found over ranges side by side,
// joined in their order.
struct Rim {
    std::vector<int> at[4];
};
template <typename Pt>
Rim RimOf(std::span<const Ends<Pt>> e) {
    auto at = [&](int q) -> const Pt& { return q & 1 ? e[size_t(q >> 1)].last : e[size_t(q >> 1)].first; };
    // Of each extreme: how far the ends reach, and the ends that far.
    struct Part {
        double reach[4];
        std::vector<int> ends[4];
    };
    // Whether a reaches beyond b at extreme k (left, right, down, up).
    auto beyond = [](int k, double a, double b) { return k % 2 == 0 ? a < b : a > b; };
    const std::vector<Part> parts =
        PartsInOrder(int64_t(2) * int64_t(e.size()), kRimRange, 0, [&](int64_t begin, int64_t end) {
            Part part;
            for (auto q = int(begin); q < int(end); ++q) {
                const Pt& v = at(q);
                const double c[4] = {v.x, v.x, v.y, v.y};
                for (int k = 0; k < 4; ++k) {
                    if (q == int(begin) || beyond(k, c[k], part.reach[k])) {
                        part.reach[k] = c[k];
                        part.ends[k].clear();
                    } else if (c[k] != part.reach[k]) {
                        continue;
                    }
                    part.ends[k].push_back(q);
                }
            }
            return part;
        });
    Rim rim;
    for (int k = 0; k < 4; ++k) {
        double reach = parts[0].reach[k];
        for (const Part& part : parts)
            if (beyond(k, part.reach[k], reach)) reach = part.reach[k];
        for (const Part& part : parts)
            if (part.reach[k] == reach) rim.at[k].insert(rim.at[k].end(), part.ends[k].begin(), part.ends[k].end());
    }
    return rim;
}

// The starts BestOrder tries when there are more than kAllStarts elements:
// element 0 and the elements holding the leftmost, rightmost, lowest and
// highest end (the first such end), in their order.
std::vector<int> ExtremeStarts(const Rim& rim) {
    std::vector<int> starts{0};
    for (const std::vector<int>& ends : rim.at) starts.push_back(ends.front() >> 1);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

// The elements of e (in e's numbering) from which BestOrder, given the
// ends put in `order`, would start runs it did not try on e: element 0
// there is the order's first, and the extreme ends, found again in the new
// numbering, may lie on elements not among `starts` (ties at an extreme
// may pick another element there).  Runs start from an element both ways.
// An order only renumbers and turns the elements, so the ends at the rim
// are those of e's rim; of each extreme's ends the first in the new
// numbering is the one found there.
std::vector<int> NewStarts(int m, const Rim& rim, const std::vector<int>& order, const std::vector<int>& starts) {
    // Of each element: twice its new number, plus one where the order turns it.
    const std::unique_ptr<int[]> renumbered = std::make_unique_for_overwrite<int[]>(size_t(m));
    for (int p = 0; p < m; ++p) {
        const int o = order[size_t(p)];
        renumbered[size_t(std::abs(o) - 1)] = 2 * p + (o < 0 ? 1 : 0);
    }
    std::vector<int> found{std::abs(order[0]) - 1};
    for (const std::vector<int>& ends : rim.at) {
        int first = INT32_MAX, element = -1;
        for (int q : ends) {
            const int w = renumbered[size_t(q >> 1)];
            const int there = (w & ~1) + ((q & 1) ^ (w & 1));
            if (there < first) first = there, element = q >> 1;
        }
        found.push_back(element);
    }
    std::vector<int> added;
    for (int s : found)
        if (!std::binary_search(starts.begin(), starts.end(), s)) added.push_back(s);
    std::sort(added.begin(), added.end());
    added.erase(std::unique(added.begin(), added.end()), added.end());
    return added;
}

// The runs to try from the starts given: each first forwards, then
// backwards where allowed.
template <typename Pt>
std::vector<std::pair<int, bool>> RunsFrom(std::span<const Ends<Pt>> e, const std::vector<int>& starts) {
    std::vector<std::pair<int, bool>> tried;
    for (int s : starts)
        for (int reversed = 0; reversed < 2; ++reversed)
            if (!reversed || e[size_t(s)].mayReverse) tried.push_back({s, reversed != 0});
    return tried;
}

// The runs `tried`, several at once, the first range of them on `runs`
// itself and each other range on a GreedyRuns of its own over the tree and
// lists of `runs` (whose working state it only copies the sizes of, so
// that it may be made while `runs` runs): the order chosen is the one the runs one after
// the other choose, the first of the least total.  A run gives up only
// where it can no longer reach the least total of an earlier run that has
// ended, or come below that of a later one, so the first run of the least
// total always ends and counts.
template <typename Pt>
std::vector<int> FirstOfLeast(GreedyRuns<Pt>& runs, int m, const std::vector<std::pair<int, bool>>& tried,
                              int64_t runsPerThread, bool lists, bool* tied = nullptr, double* total = nullptr) {
    std::mutex lock;
    bool anyTie = false;
    double bestTotal = 1e30;
    int bestRun = -1;  // none yet
    std::vector<int> best;
    const auto n = int64_t(tried.size());
    ForRanges(n, runsPerThread, [&](int64_t begin, int64_t end) {
        std::unique_ptr<GreedyRuns<Pt>> own;
        if (begin > 0) own = std::make_unique<GreedyRuns<Pt>>(runs, lists);
        GreedyRuns<Pt>& on = own ? *own : runs;
        for (auto i = int(begin); i < int(end); ++i) {
            // The total run i must stay under: the least found so far, or
            // just above it where a later run found it.  It only falls.
            auto stopFor = [&] {
                const std::lock_guard<std::mutex> hold(lock);
                return bestRun < 0 || bestRun < i ? bestTotal : std::nextafter(bestTotal, HUGE_VAL);
            };
            const double sum = on.Run(tried[size_t(i)].first, tried[size_t(i)].second, stopFor(), stopFor);
            const std::lock_guard<std::mutex> hold(lock);
            // A run given up returns a sum at or over the stop of its last
            // look, and stops only fall: it fails here, as one no better
            // than an order already found.
            if (sum < bestTotal || (sum == bestTotal && i < bestRun)) {
                bestTotal = sum;
                bestRun = i;
                best = on.Order();
            }
        }
        if (on.Tied()) {
            const std::lock_guard<std::mutex> hold(lock);
            anyTie = true;
        }
    });
    if (tied) *tied = anyTie || best.empty();
    if (total) *total = bestTotal;
    if (best.empty())
        for (int i = 0; i < m; ++i) best.push_back(i + 1);  // no order has a finite gap
    return best;
}

// Whether each of the runs `tried`, side by side on `runs` and GreedyRuns
// of their own, comes to a partial sum of `stop` or more, meeting no two
// free ends at the least gap of a step on the way there.  Such a run, tried
// again on the same ends in another numbering, takes the same steps to the
// same partial sum, and can no more come below stop.
template <typename Pt>
bool NoneBelow(GreedyRuns<Pt>& runs, const std::vector<std::pair<int, bool>>& tried, double stop) {
    std::atomic<bool> below{false};
    ForRanges(int64_t(tried.size()), 1, [&](int64_t begin, int64_t end) {
        std::unique_ptr<GreedyRuns<Pt>> own;
        if (begin > 0) own = std::make_unique<GreedyRuns<Pt>>(runs, false);
        GreedyRuns<Pt>& on = own ? *own : runs;
        for (auto i = size_t(begin); i < size_t(end) && !below; ++i)
            if (on.Run(tried[i].first, tried[i].second, stop) < stop || on.Tied()) below = true;
    });
    return !below;
}

// Runs per thread from every start: each range of them keeps states of its
// own, which the runs of the range share, and its first runs go far before
// any total bounds them, so that groups of fewer than 100 pieces are
// ordered faster on one thread.
constexpr int64_t kRunsPerThread = 100;

}  // namespace

template <typename Pt>
double GreedyStep(Pt* starts, Pt* ends, int* order, int n) {
    if (!starts || !ends || !order || n <= 1) return 0;
    double best = 1e30;
    int choice = -1;
    bool byEnd = false;
    for (int i = 1; i < n; ++i) {
        const double ds = Dist(ends[0], starts[i]);
        const double de = Dist(ends[0], ends[i]);
        if (ds < best) {
            best = ds;
            choice = i;
            byEnd = false;
        }
        if (de < best) {
            best = de;
            choice = i;
            byEnd = true;
        }
    }
    if (choice < 1) return best;
    std::swap(order[1], order[choice]);
    std::swap(starts[1], starts[choice]);
    std::swap(ends[1], ends[choice]);
    if (byEnd) {
        order[1] = -order[1];
        std::swap(starts[1], ends[1]);
    }
    return best;
}

template <typename Pt>
std::vector<int> BestOrder(std::span<const Ends<Pt>> e) {
    const int m = int(e.size());
    std::vector<int> best(m);
    for (int i = 0; i < m; ++i) best[i] = i + 1;  // kept when no order has a finite gap
    if (m <= 1) return best;
    // Gaps reach 1e30 or are not numbers only where coordinates are not
    // finite or beyond 1e14: then the plain runs decide, and above
    // kAllStarts the elements keep their order.  A few elements are ordered
    // faster by the plain runs than a tree is built.
    bool plain = m < kFewest;
    for (const Ends<Pt>& x : e)
        for (const Pt* v : {&x.first, &x.last})
            if (!(std::fabs(v->x) < 1e14) || !(std::fabs(v->y) < 1e14)) plain = true;
    if (plain && m > kAllStarts) return best;
    double bestTotal = 1e30;
    if (!plain) {
        if (Settled<Pt>().Holds(e)) return best;
        GreedyRuns<Pt> runs(e, m <= kAllStarts);
        // Backwards first must be allowed for every element: an element
        // turned in the order is tried first in its other direction.
        const bool everyWay = std::all_of(e.begin(), e.end(), [](const Ends<Pt>& x) { return x.mayReverse; });
        bool tied = true;
        // Above kAllStarts the runs from the extreme starts, each on its own.
        // The order is kept as settled when the runs that ordering it again
        // would start anew can be seen not to beat it: ordering it again
        // tries the order itself first, over the same total.
        if (m > kAllStarts) {
            const Rim rim = RimOf(e);
            const std::vector<int> starts = ExtremeStarts(rim);
            double total = 0;
            std::vector<int> order = FirstOfLeast(runs, m, RunsFrom(e, starts), 1, false, &tied, &total);
            if (tied || !everyWay) return order;
            const std::vector<int> added = NewStarts(m, rim, order, starts);
            if (added.empty() || NoneBelow(runs, RunsFrom(e, added), total))
                Settled<Pt>().Keep(e, order);
            return order;
        }
        std::vector<int> every(size_t(m), 0);
        for (int i = 0; i < m; ++i) every[size_t(i)] = i;
        std::vector<int> order = FirstOfLeast(runs, m, RunsFrom(e, every), kRunsPerThread, true, &tied);
        if (!tied && everyWay) Settled<Pt>().Keep(e, order);
        return order;
    }
    // The plain runs on a table of the distances between all ends (each
    // computed once, as GreedyStep computes it): end 2i is element i's first
    // vertex, 2i + 1 its last.
    const int ends = 2 * m;
    SmallTable<double, 4 * kFewest * kFewest> gap{size_t(ends) * size_t(ends)};
    auto at = [&](int q) -> const Pt& { return q & 1 ? e[size_t(q >> 1)].last : e[size_t(q >> 1)].first; };
    // Dist(a, b) is Dist(b, a) to the bit, so each pair is measured once.
    for (int p = 0; p < ends; ++p) {
        gap[size_t(p) * size_t(ends) + size_t(p)] = 0;
        for (int q = p + 1; q < ends; ++q)
            gap[size_t(p) * size_t(ends) + size_t(q)] = gap[size_t(q) * size_t(ends) + size_t(p)] =
                Dist(at(p), at(q));
    }
    // Order entries, start and end of each position.
    SmallTable<int, kFewest> order{size_t(m)}, st{size_t(m)}, en{size_t(m)};
    for (int s = 0; s < m; ++s) {
        for (int reversed = 0; reversed < 2; ++reversed) {
            if (reversed && !e[size_t(s)].mayReverse) continue;
            for (int i = 0; i < m; ++i) {
                order[size_t(i)] = i + 1;
                st[size_t(i)] = 2 * i;
                en[size_t(i)] = 2 * i + 1;
            }
            std::swap(order[0], order[size_t(s)]);
            std::swap(st[0], st[size_t(s)]);
            std::swap(en[0], en[size_t(s)]);
            if (reversed) {
                order[0] = -order[0];
                std::swap(st[0], en[0]);
            }
            double sum = 0;
            // Gaps are never negative, so a run whose partial sum has reached
            // the best total can no longer beat it: it is given up there.
            for (int k = 0; k + 1 < m && sum < bestTotal; ++k) {
                // GreedyStep at position k.
                const double* from = &gap[size_t(en[size_t(k)]) * size_t(ends)];
                double best = 1e30;
                int choice = -1;
                bool byEnd = false;
                for (int i = k + 1; i < m; ++i) {
                    const double ds = from[st[size_t(i)]], de = from[en[size_t(i)]];
                    if (ds < best) best = ds, choice = i, byEnd = false;
                    if (de < best) best = de, choice = i, byEnd = true;
                }
                sum += best;
                if (choice < 0) continue;
                const size_t c = size_t(choice), n = size_t(k + 1);
                std::swap(order[n], order[c]);
                std::swap(st[n], st[c]);
                std::swap(en[n], en[c]);
                if (byEnd) {
                    order[n] = -order[n];
                    std::swap(st[n], en[n]);
                }
            }
            if (sum < bestTotal) {
                bestTotal = sum;
                std::copy(order.data(), order.data() + m, best.begin());
            }
        }
    }
    return best;
}

template double GreedyStep(ContourVertex*, ContourVertex*, int*, int);
template double GreedyStep(Point2*, Point2*, int*, int);
template std::vector<int> BestOrder(std::span<const Ends<ContourVertex>>);
template std::vector<int> BestOrder(std::span<const Ends<Point2>>);

}  // namespace fw::ordering

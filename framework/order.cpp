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

// The starts BestOrder tries when there are more than kAllStarts elements:
// element 0 and the elements holding the leftmost, rightmost, lowest and
// highest end (the first such end), in their order.
template <typename At>
std::vector<int> ExtremeStarts(int m, At at) {
    const int ends = 2 * m;
    int extreme[4] = {0, 0, 0, 0};
    for (int q = 1; q < ends; ++q) {
        const auto& v = at(q);
        if (v.x < at(extreme[0]).x) extreme[0] = q;
        if (v.x > at(extreme[1]).x) extreme[1] = q;
        if (v.y < at(extreme[2]).y) extreme[2] = q;
        if (v.y > at(extreme[3]).y) extreme[3] = q;
    }
    std::vector<int> starts{0};
    for (int q : extreme) starts.push_back(q >> 1);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}
template <typename Pt>
std::vector<int> ExtremeStarts(std::span<const Ends<Pt>> e) {
    return ExtremeStarts(int(e.size()), [&](int q) -> const Pt& {
        return q & 1 ? e[size_t(q >> 1)].last : e[size_t(q >> 1)].first;
    });
}

// The elements of e (in e's numbering) from which BestOrder, given the
// ends put in `order`, would start runs it did not try on e: element 0
// there is the order's first, and the extreme ends, found again in the new
// numbering, may lie on elements not among `starts` (ties at an extreme
// may pick another element there).  Runs start from an element both ways.
template <typename Pt>
std::vector<int> NewStarts(std::span<const Ends<Pt>> e, const std::vector<int>& order, const std::vector<int>& starts) {
    auto at = [&](int q) -> const Pt& {
        const int o = order[size_t(q >> 1)];
        const Ends<Pt>& x = e[size_t(std::abs(o) - 1)];
        return ((q & 1) != 0) != (o < 0) ? x.last : x.first;
    };
    std::vector<int> added;
    for (int p : ExtremeStarts(int(e.size()), at)) {
        const int s = std::abs(order[size_t(p)]) - 1;
        if (!std::binary_search(starts.begin(), starts.end(), s)) added.push_back(s);
    }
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
            double stop;
            {
                const std::lock_guard<std::mutex> hold(lock);
                stop = bestRun < 0 || bestRun < i ? bestTotal : std::nextafter(bestTotal, HUGE_VAL);
            }
            const double sum = on.Run(tried[size_t(i)].first, tried[size_t(i)].second, stop);
            if (!(sum < stop)) continue;  // given up, or no better than an order already found
            const std::lock_guard<std::mutex> hold(lock);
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
            const std::vector<int> starts = ExtremeStarts(e);
            double total = 0;
            std::vector<int> order = FirstOfLeast(runs, m, RunsFrom(e, starts), 1, false, &tied, &total);
            if (tied || !everyWay) return order;
            const std::vector<int> added = NewStarts(e, order, starts);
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

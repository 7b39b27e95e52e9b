// Ordering of pieces by least total gap between their ends: the greedy
// order from each start (or from the rim of many pieces), the best total
// kept.  Used by the chaining of contours and the ordering of straight
// pieces; entries are 1-based, negative for a piece traversed backwards.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "records.h"

namespace fw::ordering {

template <typename Pt>
double Dist(const Pt& a, const Pt& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// A work table of n entries, on the stack up to N: most orderings are of a
// handful of pieces, and their tables would otherwise cost more to allocate
// than to fill.  The entries are not initialised.
template <typename T, size_t N>
class SmallTable {
public:
    explicit SmallTable(size_t n) : heap_(n > N ? n : 0), data_(n > N ? heap_.data() : local_.data()) {}
    SmallTable(const SmallTable&) = delete;
    SmallTable& operator=(const SmallTable&) = delete;
    T& operator[](size_t i) { return data_[i]; }
    T* data() { return data_; }

private:
    std::array<T, N> local_;
    std::vector<T> heap_;
    T* data_;
};

// Below this many elements BestOrder runs the plain greedy runs on a table
// of all gaps.
constexpr int kFewest = 16;

template <typename Pt>
struct Ends {
    Pt first;
    Pt last;
    bool mayReverse;  // may be tried backwards as the first of an order
};

// One greedy step on positions 0 .. n-1 (see OrderByNearestEnd).
template <typename Pt>
double GreedyStep(Pt* starts, Pt* ends, int* order, int n);

// The order of least total gap: each element in turn first (and, where
// allowed, first and backwards), the rest added greedily; the first order
// found among equal totals.  1-based entries, negative for an element
// traversed backwards.  Above 1024 elements only element 0 and the elements
// holding the leftmost, rightmost, lowest and highest end are tried first,
// so that the search stays near-linear in the elements: trying every start
// costs a run per element.  The best start of a greedy run lies on
// the rim of the elements wherever they form the rows and fans of a
// development.
template <typename Pt>
std::vector<int> BestOrder(std::span<const Ends<Pt>> e);

// Rewrites straight pieces in the best order; the slot keeps its reserved part.
// The order is taken from the ends' coordinates alone (all that BestOrder
// measures), and the pieces are moved into it along the cycles of the
// order, so that many large records need no second copy of them.
template <typename Rec, typename Pt, typename Split, typename Flip, typename Slot>
void OrderPieces(Rec* items, int n, Split split, Flip flip, Slot keepSlot) {
    if (!items || n <= 1) return;
    SmallTable<Ends<Point2>, kFewest> ends{size_t(n)};
    for (int i = 0; i < n; ++i) {
        Pt a, b;
        split(items[i], a, b);
        ends[size_t(i)] = {{a.x, a.y}, {b.x, b.y}, true};
    }
    const std::vector<int> order = BestOrder(std::span<const Ends<Point2>>(ends.data(), size_t(n)));
    // Position p takes piece |order[p]| - 1: each cycle of the order is
    // followed from its first position, whose piece is held aside.
    std::vector<bool> placed(size_t(n), false);
    for (int first = 0; first < n; ++first) {
        if (placed[size_t(first)]) continue;
        if (order[size_t(first)] == first + 1) continue;  // stays as it is
        const Rec held = items[first];
        for (int p = first;;) {
            placed[size_t(p)] = true;
            const int from = std::abs(order[size_t(p)]) - 1;
            Rec r = from == first ? held : items[from];
            if (order[size_t(p)] < 0) flip(r);
            keepSlot(r, p == first ? held : items[p]);
            items[p] = r;
            if (from == first) break;
            p = from;
        }
    }
}

}  // namespace fw::ordering

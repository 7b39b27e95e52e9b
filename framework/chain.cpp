#include "chain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "develop.h"
#include "lists.h"
#include "orient.h"
#include "plane.h"
#include "remove.h"
#include "results.h"

namespace fw {
namespace {

// The order in which the kinds are chained; 108 twice on purpose.
constexpr int kChainKinds[] = {kKindBodyBridgedWithLeads,
                               kKindBodyBridgedWithLeads,
                               kKindBodyIntermediate,
                               kKindMark5,
                               kKindMark4,
                               kKindPowder,
                               kKindPunch,
                               kKindCut};

template <typename Pt>
double Dist(const Pt& a, const Pt& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// ---- best order ---------------------------------------------------------------------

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
struct Ends {
    Pt first;
    Pt last;
    bool mayReverse;  // may be tried backwards as the first of an order
};

// The greedy runs of BestOrder without measuring every remaining end at every
// step: the ends sit in a 2-d tree that counts the ends not yet taken below
// each node, and a step asks it for the nearest one.  A run keeps
// GreedyStep's working order (the element taken swaps places with the one at
// the next position) and its choice among equal gaps (the lowest position, a
// start before an end of one element), so a run gives exactly the order and
// sum of the plain run from the same start.  A step costs about log n for
// ends spread in the plane.  For many runs over the same ends (every start
// tried), each end also gets the list of its nearest ends of other elements;
// a step that finds its choice in the list asks the tree nothing.
template <typename Pt>
class GreedyRuns {
public:
    GreedyRuns(std::span<const Ends<Pt>> e, bool nearLists) : e_(e), m_(int(e.size())) {
        const int ends = 2 * m_;
        points_.resize(size_t(ends));
        for (int q = 0; q < ends; ++q) points_[size_t(q)] = {At(q).x, At(q).y, q};
        nodes_.reserve(size_t(4 * ends / kLeaf + 4));
        Build(0, ends, 1);
        where_.resize(size_t(ends));
        for (int j = 0; j < ends; ++j) where_[size_t(points_[size_t(j)].q)] = j;
        alive_.resize(nodes_.size());
        minSlot_.resize(nodes_.size());
        taken_.assign(size_t(m_), 0);
        order_.resize(size_t(m_));
        position_.resize(size_t(m_));
        slot_.resize(size_t(m_));
        if (nearLists) MakeNearLists();
    }

    // The run with element s first (backwards when reversed): its sum, or,
    // as soon as the partial sum reaches stop, a value >= stop (the run can
    // then no longer beat a total of stop).  Order() is the run's order when
    // the sum is below stop.
    double Run(int s, bool reversed, double stop) {
        for (size_t i = 0; i < nodes_.size(); ++i) alive_[i] = nodes_[i].hi - nodes_[i].lo;
        takenSince_.clear();
        movedSince_.clear();
        std::fill(taken_.begin(), taken_.end(), 0);
        for (int i = 0; i < m_; ++i) slot_[size_t(i)] = position_[size_t(i)] = i;
        std::swap(slot_[0], slot_[size_t(s)]);
        position_[0] = s;
        position_[size_t(s)] = 0;
        order_[0] = reversed ? -(s + 1) : s + 1;
        // Children follow their parent in nodes_.
        for (size_t i = nodes_.size(); i-- > 0;) minSlot_[i] = LowestSlot(int(i));
        Take(s);
        int current = reversed ? 2 * s : 2 * s + 1;  // the end the run leaves by
        double sum = 0;
        for (int k = 0; k + 1 < m_; ++k) {
            Choice best{1e30, INT32_MAX, -1};
            if (!FromNearList(current, best)) {
                Sync();
                Nearest(0, At(current), best);
            }
            const int choice = best.q, c = choice >> 1, y = position_[size_t(k + 1)],
                      pc = slot_[size_t(c)];
            position_[size_t(pc)] = y;
            slot_[size_t(y)] = pc;
            position_[size_t(k + 1)] = c;
            slot_[size_t(c)] = k + 1;
            const bool byEnd = (choice & 1) != 0;
            order_[size_t(k + 1)] = byEnd ? -(c + 1) : c + 1;
            Take(c);
            Refresh(y);
            current = byEnd ? 2 * c : 2 * c + 1;
            sum += best.d;
            if (!(sum < stop)) return sum;
        }
        return sum;
    }
    const std::vector<int>& Order() const { return order_; }

private:
    static constexpr int kLeaf = 8;
    // The length of the near lists: short lists serve the long runs of many
    // elements, whose nearest ends are mostly still free when asked; the
    // runs over a few hundred short pieces use up the nearest ends quickly,
    // and longer lists save them most of their searches of the tree.
    static constexpr int kNear = 16, kNearFew = 64, kFew = 256;
    struct Point {
        double x, y;
        int q;  // end 2i is element i's first vertex, 2i + 1 its last
    };
    struct Node {
        double x0, x1, y0, y1;  // the box of the node's ends
        int lo, hi;             // its ends in points_
        int left, right;        // children, -1 for a leaf
    };
    struct Choice {
        double d;
        int slot;
        int q;
    };

    const Pt& At(int q) const { return q & 1 ? e_[size_t(q >> 1)].last : e_[size_t(q >> 1)].first; }

    // Splits points_[lo, hi) at the median of its longer side.
    int Build(int lo, int hi, int depth) {
        depth_ = std::max(depth_, depth);
        const int index = int(nodes_.size());
        Node n{1e300, -1e300, 1e300, -1e300, lo, hi, -1, -1};
        for (int j = lo; j < hi; ++j) {
            n.x0 = std::min(n.x0, points_[size_t(j)].x);
            n.x1 = std::max(n.x1, points_[size_t(j)].x);
            n.y0 = std::min(n.y0, points_[size_t(j)].y);
            n.y1 = std::max(n.y1, points_[size_t(j)].y);
        }
        nodes_.push_back(n);
        if (hi - lo <= kLeaf) return index;
        const bool alongX = n.x1 - n.x0 >= n.y1 - n.y0;
        const int mid = lo + (hi - lo) / 2;
        std::nth_element(points_.begin() + lo, points_.begin() + mid, points_.begin() + hi,
                         [alongX](const Point& a, const Point& b) {
                             return alongX ? a.x < b.x : a.y < b.y;
                         });
        const int left = Build(lo, mid, depth + 1);
        const int right = Build(mid, hi, depth + 1);
        nodes_[size_t(index)].left = left;
        nodes_[size_t(index)].right = right;
        return index;
    }

    // The nearest ends of other elements for every end, nearest first
    // (of equal distances the lower end number first).
    void MakeNearLists() {
        const int ends = 2 * m_;
        width_ = std::min(m_ <= kFew ? kNearFew : kNear, ends - 2);
        near_.resize(size_t(ends) * size_t(width_));
        // The squared distances (Dist is their root, to the bit) pick the
        // candidates: every end within a hair above the width_-th smallest,
        // which holds every end whose root could be as near as the list's
        // last.  Only those are measured and ordered, as the whole row was.
        std::vector<std::pair<double, int>> row, pick;
        for (int p = 0; p < ends; ++p) {
            row.clear();
            const Pt& a = At(p);
            for (int q = 0; q < ends; ++q) {
                if ((q >> 1) == (p >> 1)) continue;
                const Pt& b = At(q);
                row.push_back({(a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y), q});
            }
            std::nth_element(row.begin(), row.begin() + (width_ - 1), row.end());
            const double limit = row[size_t(width_ - 1)].first * (1 + 1e-12);
            pick.clear();
            for (const auto& [squared, q] : row)
                if (squared <= limit) pick.push_back({std::sqrt(squared), q});
            std::partial_sort(pick.begin(), pick.begin() + width_, pick.end());
            for (int i = 0; i < width_; ++i) near_[size_t(p) * size_t(width_) + size_t(i)] = pick[size_t(i)];
        }
        wholeLists_ = width_ == ends - 2;
    }

    // The step's choice from the near list of end p, when the list holds
    // every end as near as the nearest one not taken.
    bool FromNearList(int p, Choice& best) const {
        if (near_.empty()) return false;
        const std::pair<double, int>* list = &near_[size_t(p) * size_t(width_)];
        int i = 0;
        while (i < width_ && taken_[size_t(list[i].second >> 1)]) ++i;
        if (i == width_) return false;
        const double d = list[i].first;
        for (; i < width_ && list[i].first == d; ++i) {
            const int q = list[i].second;
            if (taken_[size_t(q >> 1)]) continue;
            const int slot = slot_[size_t(q >> 1)];
            if (slot < best.slot || (slot == best.slot && q < best.q)) best = {d, slot, q};
        }
        return i < width_ || wholeLists_;
    }

    // Takes both ends of element c out of the tree.  The counts and lowest
    // positions of the nodes, which only the tree search reads, are brought
    // up to date when it is next asked (Sync): most steps find their choice
    // in a near list and never ask it.
    void Take(int c) {
        taken_[size_t(c)] = 1;
        takenSince_.push_back(c);
        movedSince_.push_back(c);
    }

    // Element c was moved to another working position.
    void Refresh(int c) { movedSince_.push_back(c); }

    // The node counts and lowest positions for the elements taken and moved
    // since the last search: along their paths when they are few, else for
    // the whole tree (which costs about as much as a few dozen paths).
    void Sync() {
        if (takenSince_.empty() && movedSince_.empty()) return;
        if (movedSince_.size() * size_t(depth_) * 8 < nodes_.size()) {
            for (int c : takenSince_)
                for (int q : {2 * c, 2 * c + 1})
                    for (int n : Path(q)) --alive_[size_t(n)];
            for (int c : movedSince_) RefreshPaths(c);
        } else {
            // Children follow their parent in nodes_.
            for (size_t i = nodes_.size(); i-- > 0;) {
                const Node& n = nodes_[i];
                if (n.left >= 0) {
                    alive_[i] = alive_[size_t(n.left)] + alive_[size_t(n.right)];
                } else {
                    int alive = 0;
                    for (int j = n.lo; j < n.hi; ++j) alive += taken_[size_t(points_[size_t(j)].q >> 1)] ? 0 : 1;
                    alive_[i] = alive;
                }
                minSlot_[i] = LowestSlot(int(i));
            }
        }
        takenSince_.clear();
        movedSince_.clear();
    }

    // The nodes from the root down to the leaf holding end q.
    const std::vector<int>& Path(int q) {
        const int j = where_[size_t(q)];
        path_.clear();
        for (int n = 0;;) {
            path_.push_back(n);
            const Node& node = nodes_[size_t(n)];
            if (node.left < 0) break;
            n = j < nodes_[size_t(node.left)].hi ? node.left : node.right;
        }
        return path_;
    }

    // The lowest working position of an element not taken below node i.
    int LowestSlot(int i) const {
        const Node& n = nodes_[size_t(i)];
        if (n.left >= 0) return std::min(minSlot_[size_t(n.left)], minSlot_[size_t(n.right)]);
        int lowest = INT32_MAX;
        for (int j = n.lo; j < n.hi; ++j) {
            const int e = points_[size_t(j)].q >> 1;
            if (!taken_[size_t(e)]) lowest = std::min(lowest, slot_[size_t(e)]);
        }
        return lowest;
    }

    // Element c was taken or moved: the lowest positions above its ends.
    void RefreshPaths(int c) {
        for (int q : {2 * c, 2 * c + 1}) {
            const std::vector<int>& path = Path(q);
            for (size_t k = path.size(); k-- > 0;) minSlot_[size_t(path[k])] = LowestSlot(path[k]);
        }
    }

    // The least distance from p to the box, computed as Dist computes it for
    // a point of the box, so that no end inside measures less.
    static double BoxGap(const Node& n, const Pt& p) {
        const double dx = p.x < n.x0 ? n.x0 - p.x : (p.x > n.x1 ? p.x - n.x1 : 0);
        const double dy = p.y < n.y0 ? n.y0 - p.y : (p.y > n.y1 ? p.y - n.y1 : 0);
        return std::sqrt(dx * dx + dy * dy);
    }

    // The nearest end not taken; of equal distances the lowest position
    // first.  A node is skipped when all it holds lies farther than the best
    // so far, or as far and at later positions; of two children the nearer
    // (of equally near ones, the one with the lower position) is asked first,
    // so that many equal distances (ends on top of each other) cost no more
    // than a few.
    void Nearest(int index, const Pt& p, Choice& best) const {
        const Node& n = nodes_[size_t(index)];
        const double gap = BoxGap(n, p);
        if (alive_[size_t(index)] == 0 || gap > best.d || (gap == best.d && minSlot_[size_t(index)] > best.slot))
            return;
        if (n.left < 0) {
            for (int j = n.lo; j < n.hi; ++j) {
                const int q = points_[size_t(j)].q;
                if (taken_[size_t(q >> 1)]) continue;
                const double d = Dist(p, At(q));
                const int slot = slot_[size_t(q >> 1)];
                if (d < best.d ||
                    (d == best.d && (slot < best.slot || (slot == best.slot && q < best.q))))
                    best = {d, slot, q};
            }
            return;
        }
        const double gl = BoxGap(nodes_[size_t(n.left)], p), gr = BoxGap(nodes_[size_t(n.right)], p);
        const bool leftFirst =
            gl < gr || (gl == gr && minSlot_[size_t(n.left)] <= minSlot_[size_t(n.right)]);
        Nearest(leftFirst ? n.left : n.right, p, best);
        Nearest(leftFirst ? n.right : n.left, p, best);
    }

    std::span<const Ends<Pt>> e_;
    const int m_;
    std::vector<Point> points_;
    std::vector<Node> nodes_;
    std::vector<int> where_, alive_, order_, position_, slot_;
    std::vector<int> minSlot_;  // per node, LowestSlot
    std::vector<int> path_;
    std::vector<int> takenSince_, movedSince_;  // since the last Sync
    int depth_ = 1;                            // of the deepest leaf
    std::vector<char> taken_;
    std::vector<std::pair<double, int>> near_;  // width_ entries per end
    int width_ = 0;
    bool wholeLists_ = false;  // the lists hold every end of the other elements
};

// Up to this many elements every element is tried first; below kFewest the
// plain runs are the faster.
constexpr int kAllStarts = 1024, kFewest = 16;

// The starts BestOrder tries when there are more than kAllStarts elements:
// element 0 and the elements holding the leftmost, rightmost, lowest and
// highest end (the first such end), in their order.
template <typename Pt>
std::vector<int> ExtremeStarts(std::span<const Ends<Pt>> e) {
    const int ends = 2 * int(e.size());
    auto at = [&](int q) -> const Pt& {
        return q & 1 ? e[size_t(q >> 1)].last : e[size_t(q >> 1)].first;
    };
    int extreme[4] = {0, 0, 0, 0};
    for (int q = 1; q < ends; ++q) {
        const Pt& v = at(q);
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

// The order of least total gap: each element in turn first (and, where
// allowed, first and backwards), the rest added greedily; the first order
// found among equal totals.  1-based entries, negative for an element
// traversed backwards.  Above kAllStarts elements only the ExtremeStarts are
// tried, so that the search stays near-linear in the elements: trying every
// start costs a run per element.  The best start of a greedy run lies on
// the rim of the elements wherever they form the rows and fans of a
// development.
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
        GreedyRuns<Pt> runs(e, m <= kAllStarts);
        std::vector<int> starts;
        if (m > kAllStarts)
            starts = ExtremeStarts(e);
        else
            for (int s = 0; s < m; ++s) starts.push_back(s);
        for (int s : starts) {
            for (int reversed = 0; reversed < 2; ++reversed) {
                if (reversed && !e[size_t(s)].mayReverse) continue;
                const double sum = runs.Run(s, reversed != 0, bestTotal);
                if (sum < bestTotal) {
                    bestTotal = sum;
                    best = runs.Order();
                }
            }
        }
        return best;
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

// Rewrites straight pieces in the best order; the slot keeps its reserved part.
template <typename Rec, typename Pt, typename Split, typename Flip, typename Slot>
void OrderPieces(Rec* items, int n, Split split, Flip flip, Slot keepSlot) {
    if (!items || n <= 1) return;
    SmallTable<Ends<Pt>, kFewest> ends{size_t(n)};
    for (int i = 0; i < n; ++i) {
        split(items[i], ends[size_t(i)].first, ends[size_t(i)].last);
        ends[size_t(i)].mayReverse = true;
    }
    const std::vector<int> order = BestOrder(std::span<const Ends<Pt>>(ends.data(), size_t(n)));
    SmallTable<Rec, kFewest> old{size_t(n)};
    std::copy(items, items + n, old.data());
    for (int p = 0; p < n; ++p) {
        Rec r = old[std::abs(order[p]) - 1];
        if (order[p] < 0) flip(r);
        keepSlot(r, old[p]);
        items[p] = r;
    }
}

// ---- owners of chainable elements ------------------------------------------------------
//
// A chaining run works on an owner (part, sheet, plane group, plane sheet): its
// own outline and its list of elements (contours or polylines).

template <typename Pt>
struct Element {
    int32_t elementClass;
    int32_t kind;
    int32_t goodSide;
    Pt* v;
    int32_t n;
};

template <typename OwnerT, typename ElemT>
struct TechOwnerBase {
    using Owner = OwnerT;
    using Elem = ElemT;
    using Pt = ContourVertex;
    static List<Pt>& Outline(Owner& o) { return o.outline; }
    static List<Elem>& Elements(Owner& o) { return o.contours; }
    static List<Pt>& Verts(Elem& c) { return c.vertices; }
    static bool OfKind(const Elem& c, int k) { return c.kind == k; }
    static bool OwnerOfKind(const Owner& o, int k) { return o.kind == k; }
    static bool IsCut(const Elem& c) { return c.kind == kKindCut; }
    template <typename H>
    static Element<Pt> Take(const H& h, List<Pt>& l) {
        Element<Pt> e{h.elementClass, h.kind, h.goodSide, l.items, l.count};
        l = {0, nullptr};
        return e;
    }
    static bool MayReverse(const Element<Pt>& e) { return e.goodSide == kGoodSideFree; }
    static bool Joins(const Elem& c, const Element<Pt>& e) {
        return c.elementClass == e.elementClass && c.goodSide == e.goodSide;
    }
    static void SetHeader(Elem& c, const Element<Pt>& e) {
        c.elementClass = e.elementClass;
        c.kind = e.kind;
        c.goodSide = e.goodSide;
    }
    template <typename H>
    static void TakeHeader(H& to, const Elem& from) {
        to.kind = from.kind;
        to.elementClass = from.elementClass;
        to.goodSide = from.goodSide;
    }
    static int Simplify(List<Pt>& l, double t) { return SimplifyContour(&l.items, &l.count, 0, t); }
    static int AppendPts(List<Pt>& l, const Pt* src, int n) {
        return AppendVertices(&l.items, &l.count, src, n);
    }
    static void Reverse(Pt* v, int n) { ReverseVertices(v, n); }
};

struct PartOwner : TechOwnerBase<TechPart, Contour> {
    static void Remove(Owner& o, int i) { RemovePartContour(&o, i); }
    static Elem* Append(Owner& o) { return AppendPartContour(&o); }
};

struct SheetOwner : TechOwnerBase<TechSheet, Contour> {
    static void Remove(Owner& o, int i) { RemoveContour(&o, i); }
    static Elem* Append(Owner& o) { return AppendContour(&o); }
};

// Plane records have no kinds, classes or good sides: everything is chained
// in one run and every start may be tried reversed.
template <typename OwnerT>
struct PlaneOwnerBase {
    using Owner = OwnerT;
    using Elem = Polyline;
    using Pt = Point2;
    static List<Elem>& Elements(Owner& o) { return o.polylines; }
    static List<Pt>& Verts(Elem& c) { return c.points; }
    static bool OfKind(const Elem&, int) { return true; }
    static bool OwnerOfKind(const Owner&, int) { return true; }
    static bool IsCut(const Elem&) { return true; }
    template <typename H>
    static Element<Pt> Take(const H&, List<Pt>& l) {
        Element<Pt> e{0, 0, 0, l.items, l.count};
        l = {0, nullptr};
        return e;
    }
    static bool MayReverse(const Element<Pt>&) { return true; }
    static bool Joins(const Elem&, const Element<Pt>&) { return true; }
    static void SetHeader(Elem&, const Element<Pt>&) {}
    template <typename H>
    static void TakeHeader(H&, const Elem&) {}
    static int Simplify(List<Pt>& l, double t) { return SimplifyPoints2D(&l.items, &l.count, 0, t); }
    static int AppendPts(List<Pt>& l, const Pt* src, int n) {
        return AppendPoints2(&l.items, &l.count, src, n);
    }
    static void Reverse(Pt* v, int n) { ReversePoints2D(v, n); }
};

struct GroupOwner : PlaneOwnerBase<PlaneGroup> {
    static List<Pt>& Outline(Owner& o) { return o.points; }
    static void Remove(Owner& o, int i) { RemoveGroupPolyline(&o, i); }
    static Elem* Append(Owner& o) { return AppendGroupPolyline(&o); }
};

struct PlaneSheetOwner : PlaneOwnerBase<PlaneSheet> {
    static List<Pt>& Outline(Owner& o) { return o.outline; }
    static void Remove(Owner& o, int i) { RemovePolyline(&o, i); }
    static Elem* Append(Owner& o) { return AppendPolyline(&o); }
};

template <typename Pt>
bool HasPoints(const List<Pt>& l) {
    return l.items && l.count > 0;
}

template <typename Pt>
bool Closed(const List<Pt>& l, double t) {
    return HasPoints(l) && Dist(l.items[0], l.items[l.count - 1]) < t;
}

// Frees the chains of elements that were not handed on.
template <typename Pt>
struct ElementList {
    std::vector<Element<Pt>> items;
    ~ElementList() {
        for (Element<Pt>& e : items) ReleaseArray(e.v);
    }
};

// Takes the owner's outline (when the owner has the kind) and its elements of
// the kind out, orders them and puts them back joined at the end of the
// element list.  False when nothing of the kind was there.
template <typename O>
bool ChainRun(typename O::Owner& o, int kind, double t) {
    using Pt = typename O::Pt;
    const bool ownOutline = HasPoints(O::Outline(o)) && O::OwnerOfKind(o, kind);
    bool any = ownOutline;
    if (ownOutline) O::Simplify(O::Outline(o), t);
    List<typename O::Elem>& list = O::Elements(o);
    for (int i = 0; list.items && i < list.count; ++i) {
        typename O::Elem& c = list.items[i];
        if (!O::OfKind(c, kind) || !HasPoints(O::Verts(c))) continue;
        O::Simplify(O::Verts(c), t);
        any = true;
    }
    if (!any) return false;

    ElementList<Pt> el;
    if (ownOutline) el.items.push_back(O::Take(o, O::Outline(o)));
    for (int i = list.count - 1; list.items && i >= 0; --i) {
        typename O::Elem& c = list.items[i];
        if (!O::OfKind(c, kind)) continue;
        if (HasPoints(O::Verts(c))) el.items.push_back(O::Take(c, O::Verts(c)));
        O::Remove(o, i);
    }

    std::vector<Ends<Pt>> ends;
    for (const Element<Pt>& e : el.items)
        ends.push_back({e.v[0], e.v[e.n - 1], O::MayReverse(e)});
    const std::vector<int> order = BestOrder<Pt>(ends);

    for (size_t p = 0; p < order.size(); ++p) {
        Element<Pt>& e = el.items[std::abs(order[p]) - 1];
        if (order[p] < 0) O::Reverse(e.v, e.n);
        List<typename O::Elem>& now = O::Elements(o);
        typename O::Elem* last = now.count > 0 && now.items ? &now.items[now.count - 1] : nullptr;
        if (p > 0 && last && HasPoints(O::Verts(*last)) && O::Joins(*last, e)) {
            List<Pt>& lv = O::Verts(*last);
            if (Dist(lv.items[lv.count - 1], e.v[0]) < t) {
                O::AppendPts(lv, e.v, e.n);
                continue;  // the element's chain is released with the list
            }
        }
        typename O::Elem* c = O::Append(o);
        if (!c) continue;
        O::SetHeader(*c, e);
        O::Verts(*c) = {e.n, e.v};
        e.v = nullptr;
    }
    return true;
}

// Makes a contour's vertices the outline of `to`, closed exactly.
template <typename O, typename H>
void BecomeOutline(H& to, List<typename O::Pt>& outline, typename O::Elem& c) {
    O::TakeHeader(to, c);
    outline = O::Verts(c);
    O::Verts(c) = {0, nullptr};
    outline.items[outline.count - 1] = outline.items[0];
}

template <typename O>
int CountClosedCuts(typename O::Owner& o, double t) {
    int c = 0;
    List<typename O::Elem>& list = O::Elements(o);
    for (int i = 0; list.items && i < list.count; ++i)
        if (O::IsCut(list.items[i]) && Closed(O::Verts(list.items[i]), t)) ++c;
    return c;
}

// A single closed cut contour of an owner without outline becomes its outline.
template <typename O>
void ClosedCutToOutline(typename O::Owner& o, double t) {
    const int closed = CountClosedCuts<O>(o, t);
    List<typename O::Elem>& list = O::Elements(o);
    for (int i = list.count - 1; list.items && i >= 0; --i) {
        typename O::Elem& c = list.items[i];
        if (!O::IsCut(c)) continue;
        O::Simplify(O::Verts(c), 1e-6);
        if (!O::Outline(o).items && closed <= 1 && Closed(O::Verts(c), t)) {
            BecomeOutline<O>(o, O::Outline(o), c);
            O::Remove(o, i);
        }
    }
}

// Several closed cut contours of a sheet become parts (groups) of their own;
// a single one becomes the outline of a sheet without one.  Returns how many
// were closed.
template <typename O, typename NewPart>
int ClosedCutsToParts(typename O::Owner& s, double t, NewPart newPart) {
    const int closed = CountClosedCuts<O>(s, t);
    List<typename O::Elem>& list = O::Elements(s);
    for (int i = list.count - 1; list.items && i >= 0; --i) {
        typename O::Elem& c = list.items[i];
        if (!O::IsCut(c)) continue;
        O::Simplify(O::Verts(c), 1e-6);
        if (!Closed(O::Verts(c), t)) continue;
        if (closed > 1) {
            if (newPart(s, c)) O::Remove(s, i);
        } else if (!O::Outline(s).items) {
            BecomeOutline<O>(s, O::Outline(s), c);
            O::Remove(s, i);
        }
    }
    return closed;
}

// ---- loops ---------------------------------------------------------------------------

struct VertexLoops {
    using Pt = ContourVertex;
    static bool Crosses(const Pt& a0, const Pt& a1, const Pt& b0, const Pt& b1, Pt* x) {
        LineRecord a{}, b{};
        a.start = a0;
        a.end = a1;
        b.start = b0;
        b.end = b1;
        return IntersectLineRecords(&a, &b, x) == 1;
    }
    static int Simplify(Pt** v, int* n, int reserved) { return SimplifyContour(v, n, reserved, 1e-6); }
};

struct PointLoops {
    using Pt = Point2;
    static bool Crosses(const Pt& a0, const Pt& a1, const Pt& b0, const Pt& b1, Pt* x) {
        const Segment a{a0.x, a0.y, a1.x, a1.y}, b{b0.x, b0.y, b1.x, b1.y};
        return IntersectSegments2D(&a, &b, x) == 1;
    }
    static int Simplify(Pt** v, int* n, int reserved) { return SimplifyPoints2D(v, n, reserved, 1e-6); }
};

template <typename C>
int RemoveLoops(typename C::Pt** items, int* count, int reserved) {
    using Pt = typename C::Pt;
    if (!items || !count) return -1;
    for (int b = 0; *items && b < *count - 1; ++b) {
        for (int i = b + 2; i < *count - 1;) {
            Pt* v = *items;
            Pt x{};
            if (!C::Crosses(v[b], v[b + 1], v[i], v[i + 1], &x)) {
                ++i;
                continue;
            }
            // Vertices b+1 .. i give way to the crossing.
            const int n = *count - (i - b) + 1;
            Pt* w = static_cast<Pt*>(AllocArray(n, sizeof(Pt)));
            if (!w) return -1;
            std::memcpy(static_cast<void*>(w), v, sizeof(Pt) * size_t(b + 1));
            w[b + 1] = x;
            std::memcpy(static_cast<void*>(w + b + 2), v + i + 1, sizeof(Pt) * size_t(*count - i - 1));
            ReleaseArray(v);
            *items = w;
            *count = n;
            i = b + 2;
        }
    }
    return C::Simplify(items, count, reserved);
}

// Entry points use standard containers for their work lists; running out of
// memory there is reported as a failure rather than passed on as an exception.
template <typename F>
int Guarded(F&& f) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// ---- the technology side --------------------------------------------------------------

int ChainPartKind(TechPart* part, int kind, double t) {
    if (!part) return -1;
    if (!ChainRun<PartOwner>(*part, kind, t)) return 1;
    ClosedCutToOutline<PartOwner>(*part, t);
    if (part->kind != kind) return 1;
    return SimplifyContour(&part->outline.items, &part->outline.count, 0, 1e-6);
}

int ChainPart(TechPart* part, double t) {
    if (!part) return -1;
    for (int i = 0; part->annotationGroups.items && i < part->annotationGroups.count; ++i)
        OrderLineRecords(&part->annotationGroups.items[i]);
    for (int kind : kChainKinds) ChainPartKind(part, kind, t);
    return 1;
}

// Cuts the sheet's contours and lines at the part's outline and hands the
// pieces inside to the part.
void DistributeInto(TechSheet& s, TechPart& part, double t) {
    for (int i = s.contours.count - 1; s.contours.items && i >= 0; --i) {
        const Contour& sc = s.contours.items[i];
        if (!HasPoints(sc.vertices)) continue;
        LineRecord* pieces = nullptr;
        int n = 0;
        ClipChainInsidePolygon(part.outline.items, part.outline.count, 0, sc.vertices.items,
                               sc.vertices.count, &pieces, &n);
        if (n <= 0) {
            ReleaseArray(pieces);
            continue;
        }
        const int added = JoinLineRecordsIntoPartContours(&pieces, &n, &part, t);
        for (int k = part.contours.count - added; k < part.contours.count; ++k) {
            if (k < 0) continue;
            part.contours.items[k].elementClass = sc.elementClass;
            part.contours.items[k].kind = sc.kind;
            part.contours.items[k].goodSide = sc.goodSide;
        }
    }
    for (int i = s.annotationGroups.count - 1; s.annotationGroups.items && i >= 0; --i) {
        const AnnotationGroup& g = s.annotationGroups.items[i];
        if (!HasPoints(g.lines)) continue;
        LineRecord* pieces = nullptr;
        int n = 0;
        for (int r = 0; r < g.lines.count; ++r)
            ClipLineRecordInsidePolygon(part.outline.items, part.outline.count, 0, &g.lines.items[r],
                                        &pieces, &n);
        AnnotationGroup* ng = n > 0 ? AppendPartAnnotationGroup(&part) : nullptr;
        if (!ng) {
            ReleaseArray(pieces);
            continue;
        }
        ng->elementClass = g.elementClass;
        ng->kind = g.kind;
        ng->goodSide = g.goodSide;
        ng->lines = {n, pieces};
    }
    ChainPart(&part, t);
}

// madeParts, when given, carries across the passes of one chaining of a whole
// sheet whether closed cut contours were made into parts.  An earlier kind's
// pass can already do that; the cut pass must then still hand the sheet's
// remaining contours and lines to those parts, although it finds no more
// closed contours itself (otherwise they would stay on the sheet, outside
// every part).
int ChainSheetKind(TechSheet* s, int kind, double t, bool* madeParts) {
    if (!s) return -1;
    const bool found = ChainRun<SheetOwner>(*s, kind, t);
    const int closed = !found ? 0
                              : ClosedCutsToParts<SheetOwner>(*s, t, [](TechSheet& sheet, Contour& c) {
                                    TechPart* p = AppendPart(&sheet);
                                    if (!p) return false;
                                    BecomeOutline<SheetOwner>(*p, p->outline, c);
                                    return true;
                                });
    if (closed > 1 && madeParts) *madeParts = true;
    if (kind == kKindCut && (closed > 1 || (madeParts && *madeParts))) {
        for (int i = 0; s->parts.items && i < s->parts.count; ++i)
            DistributeInto(*s, s->parts.items[i], t);
        // What lies outside every part is dropped.
        ClearContours(s);
        ClearAnnotationGroups(s);
        if (madeParts) *madeParts = false;
    }
    if (!found || s->kind != kind) return 1;
    return SimplifyContour(&s->outline.items, &s->outline.count, 0, 1e-6);
}

// ---- the plane side ----------------------------------------------------------------------

int ChainGroup(PlaneGroup* g, double t) {
    if (!g) return -1;
    for (int i = 0; g->segmentLists.items && i < g->segmentLists.count; ++i)
        OrderSegments(&g->segmentLists.items[i]);
    if (!ChainRun<GroupOwner>(*g, 0, t)) return 1;
    ClosedCutToOutline<GroupOwner>(*g, t);
    return SimplifyPoints2D(&g->points.items, &g->points.count, 0, 1e-6);
}

void DistributeInto(PlaneSheet& s, PlaneGroup& g, double t) {
    for (int i = s.polylines.count - 1; s.polylines.items && i >= 0; --i) {
        const Polyline& pl = s.polylines.items[i];
        if (!HasPoints(pl.points)) continue;
        Segment* pieces = nullptr;
        int n = 0;
        ClipChainInsidePolygon2D(g.points.items, g.points.count, 0, pl.points.items,
                                 pl.points.count, &pieces, &n);
        if (n > 0)
            JoinSegmentsIntoGroupPolylines(&pieces, &n, &g, t);
        else
            ReleaseArray(pieces);
    }
    for (int i = s.segmentLists.count - 1; s.segmentLists.items && i >= 0; --i) {
        const SegmentList& sl = s.segmentLists.items[i];
        if (!HasPoints(sl.segments)) continue;
        Segment* pieces = nullptr;
        int n = 0;
        for (int r = 0; r < sl.segments.count; ++r)
            ClipSegmentInsidePolygon2D(g.points.items, g.points.count, 0, &sl.segments.items[r],
                                       &pieces, &n);
        SegmentList* nl = n > 0 ? AppendGroupSegmentList(&g) : nullptr;
        if (!nl) {
            ReleaseArray(pieces);
            continue;
        }
        nl->segments = {n, pieces};
    }
    ChainGroup(&g, t);
}

int ChainPlane(PlaneSheet* s, double t) {
    if (!s) return -1;
    for (int i = 0; s->segmentLists.items && i < s->segmentLists.count; ++i)
        OrderSegments(&s->segmentLists.items[i]);
    for (int i = 0; s->groups.items && i < s->groups.count; ++i) ChainGroup(&s->groups.items[i], t);
    if (!ChainRun<PlaneSheetOwner>(*s, 0, t)) return 1;
    const int closed =
        ClosedCutsToParts<PlaneSheetOwner>(*s, t, [](PlaneSheet& sheet, Polyline& c) {
            PlaneGroup* g = AppendPlaneGroup(&sheet);
            if (!g) return false;
            BecomeOutline<PlaneSheetOwner>(*g, g->points, c);
            return true;
        });
    if (closed > 1) {
        for (int i = 0; s->groups.items && i < s->groups.count; ++i)
            DistributeInto(*s, s->groups.items[i], t);
        ClearPolylines(s);
        ClearSegmentLists(s);
    }
    return SimplifyPoints2D(&s->outline.items, &s->outline.count, 0, 1e-6);
}

}  // namespace

// ---- public operations ---------------------------------------------------------------------

int ChainSheetContours(TechSheet* sheet, double t) {
    if (!sheet) return -1;
    return Guarded([&] {
        for (int i = 0; sheet->annotationGroups.items && i < sheet->annotationGroups.count; ++i)
            OrderLineRecords(&sheet->annotationGroups.items[i]);
        for (int i = 0; sheet->parts.items && i < sheet->parts.count; ++i)
            ChainPart(&sheet->parts.items[i], t);
        bool madeParts = false;
        for (int kind : kChainKinds) ChainSheetKind(sheet, kind, t, &madeParts);
        return 1;
    });
}

int ChainPartContours(TechPart* part, double t) {
    return Guarded([&] { return ChainPart(part, t); });
}

int ChainContoursOfKind(TechPart* part, int kind, double t) {
    return Guarded([&] { return ChainPartKind(part, kind, t); });
}

int ChainSheetContoursOfKind(TechSheet* sheet, int kind, double t) {
    return Guarded([&] { return ChainSheetKind(sheet, kind, t, nullptr); });
}

int OrderLineRecords(AnnotationGroup* group) {
    if (!group) return -1;
    return Guarded([&] {
        OrderPieces<LineRecord, ContourVertex>(
            group->lines.items, group->lines.count,
            [](const LineRecord& r, ContourVertex& a, ContourVertex& b) {
                a = r.start;
                b = r.end;
            },
            [](LineRecord& r) { std::swap(r.start, r.end); },
            [](LineRecord& r, const LineRecord& slot) { r.reserved = slot.reserved; });
        return 1;
    });
}

int OrderSegments(SegmentList* list) {
    if (!list) return -1;
    return Guarded([&] {
        OrderPieces<Segment, Point2>(
            list->segments.items, list->segments.count,
            [](const Segment& s, Point2& a, Point2& b) {
                a = {s.x1, s.y1};
                b = {s.x2, s.y2};
            },
            [](Segment& s) { s = {s.x2, s.y2, s.x1, s.y1}; }, [](Segment&, const Segment&) {});
        return 1;
    });
}

double OrderByNearestEnd(ContourVertex* starts, ContourVertex* ends, int* order, int n) {
    return GreedyStep(starts, ends, order, n);
}

double OrderByNearestEndPoints2D(Point2* starts, Point2* ends, int* order, int n) {
    return GreedyStep(starts, ends, order, n);
}

int RemoveSelfIntersections(ContourVertex** vertices, int* count, int reserved, double) {
    return RemoveLoops<VertexLoops>(vertices, count, reserved);
}

int RemoveSelfIntersectionsPoints2D(Point2** points, int* count, int reserved, double) {
    return RemoveLoops<PointLoops>(points, count, reserved);
}

int ChainPlaneGroup(PlaneGroup* group, double t) {
    return Guarded([&] { return ChainGroup(group, t); });
}

int ChainPlaneSheet(PlaneSheet* sheet, double t) {
    return Guarded([&] { return ChainPlane(sheet, t); });
}

}  // namespace fw

#include "order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace fw::ordering {
namespace {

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
    // as soon as the run can no longer beat a total of stop, a value >= stop:
    // when its partial sum reaches stop or, with the near lists, when the
    // partial sum and the least entry gaps of the elements still to place
    // reach it by a margin far above the rounding of both sums.  Order() is
    // the run's order when the sum is below stop.
    double Run(int s, bool reversed, double stop) {
        Reset(s);
        order_[0] = reversed ? -(s + 1) : s + 1;
        Take(s);
        int current = reversed ? 2 * s : 2 * s + 1;  // the end the run leaves by
        double sum = 0;
        const bool bounded = !near_.empty();
        double rest = bounded ? leastAll_ - least_[size_t(s)] : 0;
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
            if (bounded) {
                rest -= least_[size_t(c)];
                if (sum + rest - 1e-9 * (sum + leastAll_) >= stop) return stop;
            }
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

    // The working state of a run starting with element s: no element
    // taken, each at its own position but s and 0 exchanged.
    void Reset(int s) {
        takenSince_.clear();
        movedSince_.clear();
        for (size_t i = 0; i < nodes_.size(); ++i) alive_[i] = nodes_[i].hi - nodes_[i].lo;
        std::fill(taken_.begin(), taken_.end(), 0);
        for (int i = 0; i < m_; ++i) slot_[size_t(i)] = position_[size_t(i)] = i;
        std::swap(slot_[0], slot_[size_t(s)]);
        position_[0] = s;
        position_[size_t(s)] = 0;
        // Children follow their parent in nodes_.
        for (size_t i = nodes_.size(); i-- > 0;) minSlot_[i] = LowestSlot(int(i));
    }

    // The nearest ends of other elements for every end, nearest first (of
    // equal distances the lower end number first), from the tree: the
    // width_ least (distance, end) pairs of the whole row, each distance
    // measured as Dist measures it.
    void MakeNearLists() {
        const int ends = 2 * m_;
        width_ = std::min(m_ <= kFew ? kNearFew : kNear, ends - 2);
        near_.resize(size_t(ends) * size_t(width_));
        std::vector<std::pair<double, int>> heap;
        heap.reserve(size_t(width_));
        for (int p = 0; p < ends; ++p) {
            heap.clear();
            NearestEnds(0, p, heap);
            std::sort_heap(heap.begin(), heap.end());
            std::copy(heap.begin(), heap.end(), near_.begin() + std::ptrdiff_t(size_t(p) * size_t(width_)));
        }
        wholeLists_ = width_ == ends - 2;
        // Every element is entered from an end of another one, over at least
        // the nearest gap of its two ends.
        least_.resize(size_t(m_));
        leastAll_ = 0;
        for (int c = 0; c < m_; ++c) {
            least_[size_t(c)] = std::min(near_[size_t(2 * c) * size_t(width_)].first,
                                         near_[size_t(2 * c + 1) * size_t(width_)].first);
            leastAll_ += least_[size_t(c)];
        }
    }

    // Gathers in `heap` (a max-heap of at most width_ pairs) the least
    // (distance, end) pairs of the ends below node `index` that belong to
    // other elements than end p's.  A node farther than the worst pair of a
    // full heap holds none of them; one exactly as far may still hold a
    // lower end number.
    void NearestEnds(int index, int p, std::vector<std::pair<double, int>>& heap) const {
        const Node& n = nodes_[size_t(index)];
        const Pt& a = At(p);
        const bool full = int(heap.size()) == width_;
        if (full && BoxGap(n, a) > heap.front().first) return;
        if (n.left < 0) {
            for (int j = n.lo; j < n.hi; ++j) {
                const int q = points_[size_t(j)].q;
                if ((q >> 1) == (p >> 1)) continue;
                const std::pair<double, int> pair{Dist(a, At(q)), q};
                if (int(heap.size()) < width_) {
                    heap.push_back(pair);
                    std::push_heap(heap.begin(), heap.end());
                } else if (pair < heap.front()) {
                    std::pop_heap(heap.begin(), heap.end());
                    heap.back() = pair;
                    std::push_heap(heap.begin(), heap.end());
                }
            }
            return;
        }
        const double gl = BoxGap(nodes_[size_t(n.left)], a), gr = BoxGap(nodes_[size_t(n.right)], a);
        NearestEnds(gl <= gr ? n.left : n.right, p, heap);
        NearestEnds(gl <= gr ? n.right : n.left, p, heap);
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
    std::vector<double> least_;  // per element, the nearest gap of its ends
    double leastAll_ = 0;
};

// Up to this many elements every element is tried first.
constexpr int kAllStarts = 1024;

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

template double GreedyStep(ContourVertex*, ContourVertex*, int*, int);
template double GreedyStep(Point2*, Point2*, int*, int);
template std::vector<int> BestOrder(std::span<const Ends<ContourVertex>>);
template std::vector<int> BestOrder(std::span<const Ends<Point2>>);

}  // namespace fw::ordering

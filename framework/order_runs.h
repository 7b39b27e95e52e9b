// The greedy runs of BestOrder over a 2-d tree of the ends (not part of the
// framework's interface).
#pragma once

#include "order.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "parallel.h"

namespace fw::ordering::detail {

// An allocator whose resize leaves trivial elements unset: the tree's
// tables are resized to be written whole, a part per thread, and zeroing
// them first would touch every fresh page on one thread.
template <typename T>
struct Unset : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = Unset<U>;
    };
    Unset() = default;
    template <typename U>
    Unset(const Unset<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
template <typename T>
using Table = std::vector<T, Unset<T>>;

// The greedy runs of BestOrder without measuring every remaining end at every
// step: the ends sit in a 2-d tree that counts the ends not yet taken below
// each node, and a step asks it for the nearest one.  A run keeps
// GreedyStep's working order (the element taken swaps places with the one at
// the next position) and its choice among equal gaps (the lowest position, a
// start before an end of one element), so a run gives exactly the order and
// sum of the plain run from the same start.  A step costs about log n for
// ends spread in the plane: it starts at the leaf of the end it leaves by and
// widens only as far as a nearer end could lie.  What the tree keeps of the
// taken ends and the working positions are bounds that the searches passing
// them bring up to date, so taking an element costs nothing in the tree.
// For many runs over the same ends (every start tried), each end also gets
// the list of its nearest ends of other elements; a step that finds its
// choice in the list asks the tree nothing.
template <typename Pt>
class GreedyRuns {
public:
    GreedyRuns(std::span<const Ends<Pt>> e, bool nearLists)
        : e_(e), m_(int(e.size())), tree_(std::make_shared<Tree>()) {
        const int ends = 2 * m_;
        {  // whole lists ask the tree only for their least distances
            points_.resize(size_t(ends));
            ForRanges(ends, kParallelEnds / 4, [&](int64_t begin, int64_t end) {
                for (auto q = int(begin); q < int(end); ++q) points_[size_t(q)] = {At(q).x, At(q).y, q};
            });
            leafOf_.resize(size_t(ends));
            BuildTree(ends);
            lowestNumber_.resize(nodes_.size());
            // Children follow their parent in nodes_.
            for (size_t i = nodes_.size(); i-- > 0;) {
                const Node& n = nodes_[i];
                int lowest = INT32_MAX;
                if (n.left >= 0)
                    lowest = std::min(lowestNumber_[size_t(n.left)], lowestNumber_[size_t(n.right)]);
                else
                    for (int j = n.lo; j < n.hi; ++j) lowest = std::min(lowest, points_[size_t(j)].q >> 1);
                lowestNumber_[i] = lowest;
            }
        }
        RunState();
        if (nearLists) {
            // Every start is tried: the runs' states are kept.
            MakeNearLists();
            StateRoom();
        }
    }

    // Runs over the same ends and tree as `other`, with a working state of
    // their own: runs from several starts at once share the tree, which
    // they only read.  With `lists`, also over other's near lists (which
    // runs on several threads sort as they read them, see SortPart),
    // keeping states of their own.
    GreedyRuns(const GreedyRuns& other, bool lists) : e_(other.e_), m_(other.m_), tree_(other.tree_) {
        RunState();
        if (!lists || !other.near_) return;
        width_ = other.width_;
        wholeLists_ = other.wholeLists_;
        lists_ = other.lists_;
        near_ = other.near_;
        sorted_ = other.sorted_;
        least_ = other.least_;
        leastAll_ = other.leastAll_;
        StateRoom();
    }
    GreedyRuns& operator=(const GreedyRuns&) = delete;

    // Room for the states of the runs, kept with the near lists.
    void StateRoom() {
        words_ = (m_ + 63) / 64;
        runTaken_.resize(size_t(words_));
        maxStates_ = std::max(1024, int(kStateBytes / (size_t(words_) * 8 + sizeof(State))));
        // Room for the states of a few dozen steps of every run.
        const size_t expected = size_t(std::min(maxStates_, 64 * m_));
        states_.reserve(expected);
        stateKeys_.reserve(expected);
        stateTaken_.reserve(expected * size_t(words_));
        size_t slots = 1024;
        while (slots < 2 * expected) slots *= 2;
        table_.assign(slots, -1);
    }

    // The run with element s first (backwards when reversed): its sum, or,
    // as soon as the run can no longer beat a total of stop, a value >= stop:
    // when its partial sum reaches stop or, with the near lists, when the
    // partial sum and the least entry gaps of the elements still to place
    // reach it by a margin far above the rounding of both sums.  Order() is
    // the run's order when the sum is below stop.  With `lower`, every
    // kRecheck steps the run asks it for a stop that runs ended meanwhile
    // may have lowered: a run side by side with others gives up as soon as
    // one of them has found a total it can no longer beat.
    //
    // With the near lists, runs from different starts mostly come to the
    // same state (the same elements taken, left by the same end) and go on
    // alike from there.  The states met are kept with the step each run took
    // from them where that step's choice was the only nearest element (so
    // that no working position could change it): a run in a known state
    // takes the known steps without searching, adding the same gaps in the
    // same order, and first asks whether the known steps and the least entry
    // gaps of the elements left after them can still beat stop.
    template <typename Lower = std::nullptr_t>
    double Run(int s, bool reversed, double stop, Lower lower = nullptr) {
        Reset(s);
        position_[0] = reversed ? -(s + 1) : s + 1;
        step_ = 0;  // s alone taken
        int current = reversed ? 2 * s : 2 * s + 1;  // the end the run leaves by
        double sum = 0;
        const bool bounded = near_ != nullptr;
        double rest = bounded ? leastAll_ - least_[size_t(s)] : 0;
        const bool remembered = !table_.empty();
        uint64_t takenKey = 0;  // of runTaken_
        int state = -1;
        bool looked = false;    // whether the known steps ahead were added up
        bool stale = false;     // runTaken_ lags behind the known state reached
        if (remembered) {
            std::fill(runTaken_.begin(), runTaken_.end(), 0);
            runTaken_[size_t(s >> 6)] |= uint64_t(1) << (s & 63);
            takenKey = Key(s);
            state = StateOf(takenKey, current);
        }
        for (int k = 0; k + 1 < m_; ++k) {
            int choice;
            double gap;
            const bool known = state >= 0 && states_[size_t(state)].only;
            if (known) {
                if (!looked) {
                    looked = true;
                    if (bounded && KnownCannotBeat(state, k, sum, rest, stop)) return stop;
                }
                choice = states_[size_t(state)].next;
                gap = states_[size_t(state)].gap;
            } else {
                looked = false;
                Choice best{1e30, INT32_MAX, -1};
                bool only = false;
                if (!FromNearList(current, best, only)) {
                    NearestTo(current, best);
                    if (best.tie) tied_ = true;
                }
                choice = best.q;
                gap = best.d;
                if (state >= 0 && only) {
                    State& from = states_[size_t(state)];
                    from.next = choice;
                    from.gap = gap;
                    from.only = true;
                }
            }
            const int c = choice >> 1, y = position_[size_t(k + 1)],
                      pc = slot_[size_t(c)];
            const bool byEnd = (choice & 1) != 0;
            position_[size_t(pc)] = y;
            slot_[size_t(y)] = pc;
            position_[size_t(k + 1)] = byEnd ? -(c + 1) : c + 1;
            slot_[size_t(c)] = k + 1;
            step_ = k + 1;
            current = byEnd ? 2 * c : 2 * c + 1;
            sum += gap;
            if constexpr (!std::is_same_v<Lower, std::nullptr_t>) {
                if ((k & kRecheck) == kRecheck) stop = std::min(stop, lower());
            }
            if (!(sum < stop)) return sum;
            if (bounded) {
                rest -= least_[size_t(c)];
                if (!known && sum + rest - 1e-9 * (sum + leastAll_) >= stop) return stop;
            }
            if (!remembered) continue;
            if (known && states_[size_t(state)].after >= 0) {
                state = states_[size_t(state)].after;
                stale = true;  // runTaken_ is brought up to date when next needed
                continue;
            }
            if (stale) {
                std::copy_n(stateTaken_.begin() + std::ptrdiff_t(size_t(state) * size_t(words_)), words_,
                            runTaken_.begin());
                takenKey = stateKeys_[size_t(state)] ^ EndKey(states_[size_t(state)].end);
                stale = false;
            }
            runTaken_[size_t(c >> 6)] |= uint64_t(1) << (c & 63);
            takenKey ^= Key(c);
            const int from = state;
            state = StateOf(takenKey, current);
            if (from >= 0 && states_[size_t(from)].only) states_[size_t(from)].after = state;
        }
        return sum;
    }
    const std::vector<int>& Order() const { return position_; }
    // Whether a step of the runs so far met two free ends at its least gap.
    bool Tied() const { return tied_; }

private:
    static constexpr int kLeaf = 8;
    // Steps between a run's looks at a lowered stop, less one.
    static constexpr int kRecheck = 4095;
    // Build's node number for a subtree left to a task, and StateOf's state
    // number once the room for states is used up.
    static constexpr int kUnbuilt = -1;
    static constexpr int kNoState = -1;
    // The length of the near lists: short lists serve the long runs of many
    // elements, whose nearest ends are mostly still free when asked; the
    // runs over a few hundred short pieces use up the nearest ends quickly,
    // and longer lists save them most of their searches of the tree.
    static constexpr int kNear = 16, kNearFew = 64, kFew = 256;
    // Up to this many elements each end's list holds every end of the other
    // elements, sorted at once: a run then never asks the tree (which needs
    // its counts kept up to date), and sorting a whole row costs less than
    // gathering a part of it from the tree.
    static constexpr int kWhole = 192;
    struct Point {
        double x, y;
        int q;  // end 2i is element i's first vertex, 2i + 1 its last
    };
    struct Node {
        double x0, x1, y0, y1;  // the box of the node's ends
        int lo, hi;             // its ends in points_
        int left, right;        // children, -1 for a leaf
    };
    // The region of the plane a node stands for: its ends and no others lie
    // in it (on its sides, ends of other nodes too).
    struct Cell {
        double x0, x1, y0, y1;
    };
    static constexpr double kInf = HUGE_VAL;
    struct Choice {
        double d;
        int slot;
        int q;
        // From the tree: another free end lies at distance d too.
        bool tie = false;
    };

    const Pt& At(int q) const { return q & 1 ? e_[size_t(q >> 1)].last : e_[size_t(q >> 1)].first; }

    // Nodes of the tree or of a part of it: a node's children follow it.
    struct Parts {
        Table<Node> nodes;
        Table<Cell> cells;
        Table<int> parent;
    };
    // A subtree left to be built on its own (from `parent`, whose child it is).
    struct Task {
        int lo, hi, parent;
        Cell cell;
        Cell box;  // of its ends
    };
    // Below this many ends the tree is built on one thread.
    static constexpr int kParallelEnds = 1 << 16;
    // The levels built first, whose subtrees below are then built at once
    // (16 of them, about one per thread of a common machine).
    static constexpr int kParallelLevels = 4;

    // The tree over all ends: for many ends the top levels first, then
    // their subtrees on several threads, each into nodes of its own that
    // are then added behind the top ones (children still following their
    // parents).  The nodes are those of the tree built in one go, in
    // another order.
    void BuildTree(int ends) {
        Parts top;
        std::vector<Task> tasks;
        const bool parallel = ends >= kParallelEnds;
        top.nodes.reserve(parallel ? size_t(2) << kParallelLevels : size_t(4 * ends / kLeaf + 4));
        Build(top, 0, ends, -1, {-kInf, kInf, -kInf, kInf}, BoxOf(0, ends), parallel ? &tasks : nullptr,
              kParallelLevels);
        std::vector<Parts> below(tasks.size());
        ForChunks(int64_t(tasks.size()), 1, 1, [&](int64_t begin, int64_t end) {
            for (int64_t t = begin; t < end; ++t) {
                const Task& task = tasks[size_t(t)];
                const size_t room = size_t(4 * (task.hi - task.lo) / kLeaf + 4);
                below[size_t(t)].nodes.reserve(room);
                below[size_t(t)].cells.reserve(room);
                below[size_t(t)].parent.reserve(room);
                Build(below[size_t(t)], task.lo, task.hi, -1, task.cell, task.box, nullptr, 0);
            }
        });
        // Each part goes behind the top nodes and the parts before it.
        std::vector<int> offsets(tasks.size());
        size_t total = top.nodes.size();
        for (size_t t = 0; t < tasks.size(); ++t) {
            offsets[t] = int(total);
            total += below[t].nodes.size();
        }
        nodes_ = std::move(top.nodes);
        cells_ = std::move(top.cells);
        parent_ = std::move(top.parent);
        for (size_t t = 0; t < tasks.size(); ++t) {
            Node& up = nodes_[size_t(tasks[t].parent)];
            (tasks[t].lo == up.lo ? up.left : up.right) = offsets[t];
        }
        nodes_.resize(total);
        cells_.resize(total);
        parent_.resize(total);
        // The parts are copied side by side, each released once copied.
        ForChunks(int64_t(tasks.size()), 1, 1, [&](int64_t begin, int64_t end) {
            for (int64_t t = begin; t < end; ++t) {
                const Task& task = tasks[size_t(t)];
                Parts& part = below[size_t(t)];
                const int offset = offsets[size_t(t)];
                for (size_t k = 0; k < part.nodes.size(); ++k) {
                    Node n = part.nodes[k];
                    if (n.left >= 0) {
                        n.left += offset;
                        n.right += offset;
                    }
                    const size_t at = size_t(offset) + k;
                    nodes_[at] = n;
                    cells_[at] = part.cells[k];
                    parent_[at] = k == 0 ? task.parent : part.parent[k] + offset;
                }
                for (int j = task.lo; j < task.hi; ++j) leafOf_[size_t(points_[size_t(j)].q)] += offset;
                part = Parts{};
            }
        });
    }

    // The box of points_[lo, hi).
    // The bounds are kept in locals of their own, which stay in registers
    // (the fields of a Cell went through memory at every point).
    Cell BoxOf(int lo, int hi) const {
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (int j = lo; j < hi; ++j) {
            const Point& p = points_[size_t(j)];
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return {x0, x1, y0, y1};
    }

    // Splits points_[lo, hi) at the median of its longer side, into `out`
    // (the leaves of the ends numbered as there).  With `tasks`, the
    // subtrees `levels` below are left to the tasks instead (their node
    // numbers -1 until they are built).  `box` is that of points_[lo, hi),
    // measured by the parent's split.
    int Build(Parts& out, int lo, int hi, int parent, Cell cell, Cell box, std::vector<Task>* tasks, int levels) {
        if (tasks && levels < 0) {
            tasks->push_back({lo, hi, parent, cell, box});
            return kUnbuilt;
        }
        const int index = int(out.nodes.size());
        const Node n{box.x0, box.x1, box.y0, box.y1, lo, hi, -1, -1};
        out.nodes.push_back(n);
        out.cells.push_back(cell);
        out.parent.push_back(parent);
        if (hi - lo <= kLeaf) {
            for (int j = lo; j < hi; ++j) leafOf_[size_t(points_[size_t(j)].q)] = index;
            return index;
        }
        const bool alongX = n.x1 - n.x0 >= n.y1 - n.y0;
        auto along = [alongX](const Point& a) { return alongX ? a.x : a.y; };
        int mid = lo + (hi - lo) / 2;
        if (alongX)
            std::nth_element(points_.begin() + lo, points_.begin() + mid, points_.begin() + hi,
                             [](const Point& a, const Point& b) { return a.x < b.x; });
        else
            std::nth_element(points_.begin() + lo, points_.begin() + mid, points_.begin() + hi,
                             [](const Point& a, const Point& b) { return a.y < b.y; });
        // The ends after mid lie at or above the least of them (the median),
        // those before at or below the greatest of them: the ends outside
        // each child but inside the node lie beyond that side of the child's
        // cell.  Ends equal to the median on both sides would lie on both
        // cells' sides: they go to one side where that keeps both sides a
        // quarter of the ends at least.
        const double median = along(points_[size_t(mid)]);
        // The children's boxes, the greatest along the side below the median
        // among them.
        Cell lowBox = BoxOf(lo, mid), highBox = BoxOf(mid, hi);
        double leftTop = std::max(-kInf, alongX ? lowBox.x1 : lowBox.y1), rightBottom = median;
        if (leftTop == median) {
            const int quarter = (hi - lo) / 4;
            const auto first = points_.begin() + lo, last = points_.begin() + hi;
            const int below = int(std::partition(first, last, [&](const Point& a) { return along(a) < median; }) - first);
            if (below >= quarter) {
                mid = lo + below;
            } else {
                const int upTo =
                    int(std::partition(first + below, last, [&](const Point& a) { return along(a) == median; }) - first);
                if (hi - lo - upTo >= quarter) mid = lo + upTo;
            }
            leftTop = -kInf;
            rightBottom = kInf;
            for (int j = lo; j < mid; ++j) leftTop = std::max(leftTop, along(points_[size_t(j)]));
            for (int j = mid; j < hi; ++j) rightBottom = std::min(rightBottom, along(points_[size_t(j)]));
            lowBox = BoxOf(lo, mid);
            highBox = BoxOf(mid, hi);
        }
        Cell below = cell, above = cell;
        (alongX ? below.x1 : below.y1) = rightBottom;
        (alongX ? above.x0 : above.y0) = leftTop;
        int left = -1, right = -1;
        if (tasks && levels > 0) {
            // The top levels' two halves side by side: the upper one into
            // nodes and tasks of its own, added behind the lower one's, which
            // gives the nodes and tasks of one after the other, in their order.
            Parts upper;
            std::vector<Task> upperTasks;
            RunBeside([&] { left = Build(out, lo, mid, index, below, lowBox, tasks, levels - 1); },
                      [&] { right = Build(upper, mid, hi, -1, above, highBox, &upperTasks, levels - 1); });
            right = Append(out, upper, upperTasks, index, tasks);
        } else {
            left = Build(out, lo, mid, index, below, lowBox, tasks, levels - 1);
            right = Build(out, mid, hi, index, above, highBox, tasks, levels - 1);
        }
        out.nodes[size_t(index)].left = left;
        out.nodes[size_t(index)].right = right;
        return index;
    }

    // Adds the nodes of `part` (a subtree of `parent`, built on its own
    // from its first node) and its tasks behind those of `out`; the index
    // of its first node there (-1 when it has none).
    int Append(Parts& out, const Parts& part, const std::vector<Task>& partTasks, int parent,
               std::vector<Task>* tasks) {
        const int offset = int(out.nodes.size());
        for (size_t k = 0; k < part.nodes.size(); ++k) {
            Node n = part.nodes[k];
            if (n.left >= 0) n.left += offset;
            if (n.right >= 0) n.right += offset;
            if (n.hi - n.lo <= kLeaf)
                for (int j = n.lo; j < n.hi; ++j) leafOf_[size_t(points_[size_t(j)].q)] += offset;
            out.nodes.push_back(n);
            out.cells.push_back(part.cells[k]);
            out.parent.push_back(part.parent[k] < 0 ? parent : part.parent[k] + offset);
        }
        for (Task t : partTasks) {
            t.parent = t.parent < 0 ? parent : t.parent + offset;
            tasks->push_back(t);
        }
        return part.nodes.empty() ? -1 : offset;
    }

    // Room for a run's working state.
    void RunState() {
        empty_.resize(nodes_.size());
        minSlot_.resize(nodes_.size());
        position_.resize(size_t(m_));
        slot_.resize(size_t(m_));
    }

    // The working state of a run starting with element s: no element
    // taken, each at its own position but s and 0 exchanged.
    void Reset(int s) {
        for (int i = 0; i < m_; ++i) slot_[size_t(i)] = position_[size_t(i)] = i;
        std::swap(slot_[0], slot_[size_t(s)]);
        position_[0] = s;
        position_[size_t(s)] = 0;
        if (wholeLists_) return;  // the tree is never asked
        std::fill(empty_.begin(), empty_.end(), 0);
        // No element left stands before its number (element 0 stands at s's
        // place, s is taken): the lowest numbers below the nodes are bounds.
        std::copy(lowestNumber_.begin(), lowestNumber_.end(), minSlot_.begin());
    }

    // The nearest ends of other elements for every end, nearest first (of
    // equal distances the lower end number first): the width_ least
    // (distance, end) pairs of the whole row, each distance measured as Dist
    // measures it; from the tree, or for a few elements the whole row,
    // measured when first read and put in order by SortPart as far as it
    // is read.
    void MakeNearLists() {
        const int ends = 2 * m_;
        width_ = m_ <= kWhole ? ends - 2 : std::min(m_ <= kFew ? kNearFew : kNear, ends - 2);
        // Every entry is written before it is read: the table comes unzeroed.
        lists_ = std::make_shared<Lists>();
        lists_->entries.reset(new NearEnd[size_t(ends) * size_t(width_)]);
        lists_->sorted.reset(new std::atomic<int>[size_t(ends)]);
        lists_->restOpen.reset(new char[size_t(ends)]());
        near_ = lists_->entries.get();
        sorted_ = lists_->sorted.get();
        wholeLists_ = width_ == ends - 2;
        std::vector<double> nearest(size_t(ends), kInf);  // per end, its list's least distance
        std::vector<std::pair<double, int>> heap;
        heap.reserve(size_t(width_));
        for (int p = 0; p < ends; ++p) {
            heap.clear();
            if (wholeLists_) {
                // A whole list is measured when a run first reads it (see
                // SortPart), on the run's thread: only its least distance
                // is wanted now.
                NearestEnds(0, p, 1, heap);
                nearest[size_t(p)] = heap.front().first;
                sorted_[p].store(-1, std::memory_order_relaxed);
                continue;
            }
            NearestEnds(0, p, width_, heap);
            std::sort_heap(heap.begin(), heap.end());
            NearEnd* row = &near_[size_t(p) * size_t(width_)];
            for (const auto& [d, q] : heap) *row++ = {d, q};
            nearest[size_t(p)] = heap.front().first;
            sorted_[p].store(width_, std::memory_order_relaxed);
        }
        // Every element is entered from an end of another one, over at least
        // the nearest gap of its two ends.
        least_.resize(size_t(m_));
        leastAll_ = 0;
        for (int c = 0; c < m_; ++c) {
            least_[size_t(c)] = std::min(nearest[size_t(2 * c)], nearest[size_t(2 * c + 1)]);
            leastAll_ += least_[size_t(c)];
        }
    }

    // Gathers in `heap` (a max-heap of at most `width` pairs) the least
    // (distance, end) pairs of the ends below node `index` that belong to
    // other elements than end p's.  A node farther than the worst pair of a
    // full heap holds none of them; one exactly as far may still hold a
    // lower end number.  Squares are compared where they leave no doubt
    // (the pairs kept do not depend on the order the nodes are visited in).
    void NearestEnds(int index, int p, int width, std::vector<std::pair<double, int>>& heap) const {
        const Pt& a = At(p);
        NearestEnds(index, p, a.x, a.y, width, heap);
    }
    void NearestEnds(int index, int p, double x, double y, int width, std::vector<std::pair<double, int>>& heap) const {
        const Node& n = nodes_[size_t(index)];
        const bool full = int(heap.size()) == width;
        if (full && SurelyLonger(BoxGap2(n, x, y), heap.front().first)) return;
        if (n.left < 0) {
            const Pt& a = At(p);
            for (int j = n.lo; j < n.hi; ++j) {
                const Point& b = points_[size_t(j)];
                const int q = b.q;
                if ((q >> 1) == (p >> 1)) continue;
                if (int(heap.size()) == width) {
                    const double d2 = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
                    if (SurelyLonger(d2, heap.front().first)) continue;
                }
                const std::pair<double, int> pair{Dist(a, At(q)), q};
                if (int(heap.size()) < width) {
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
        const double gl = BoxGap2(nodes_[size_t(n.left)], x, y), gr = BoxGap2(nodes_[size_t(n.right)], x, y);
        NearestEnds(gl <= gr ? n.left : n.right, p, x, y, width, heap);
        NearestEnds(gl <= gr ? n.right : n.left, p, x, y, width, heap);
    }

    // The step's choice from the near list of end p, when the list holds
    // every end as near as the nearest one not taken.
    // `only` tells whether the choice is the only element with an end that
    // near, so that no working position could change it.
    bool FromNearList(int p, Choice& best, bool& only) {
        if (!near_) return false;
        const NearEnd* list = &near_[size_t(p) * size_t(width_)];
        // The sorted front as far as known: entries before it are read
        // without asking again.
        int front = sorted_[p].load(std::memory_order_acquire);
        auto sortedPast = [&](int i) {
            if (i < front) return;
            SortPart(p, i);
            front = sorted_[p].load(std::memory_order_acquire);
        };
        int i = 0;
        while (i < width_ && (sortedPast(i), Taken(list[i].second >> 1))) ++i;
        if (i == width_) return false;
        const double d = list[i].first;
        const int first = list[i].second >> 1;
        only = true;
        int nearest = 0;  // ends free at distance d
        for (; i < width_ && (sortedPast(i), list[i].first == d); ++i) {
            const int q = list[i].second;
            if (Taken(q >> 1)) continue;
            if (++nearest > 1) tied_ = true;
            if ((q >> 1) != first) only = false;
            const int slot = slot_[size_t(q >> 1)];
            if (slot < best.slot || (slot == best.slot && q < best.q)) best = {d, slot, q};
        }
        if (i < width_ || wholeLists_) return true;
        only = false;
        return false;
    }

    // A run's state: the elements taken and the end it leaves by.
    struct State {
        int end;
        int next = -1;    // with only: the end the run goes to,
        double gap = 0;   // over this gap,
        int after = -1;   // into this state (-1 not yet known)
        bool only = false;
    };
    // Up to about this many bytes of states are kept.
    static constexpr size_t kStateBytes = size_t(16) << 20;

    // Whether a run at known state t after step k, with partial sum `sum`
    // and least entry gaps `rest` of the elements left, can no longer beat
    // stop: the known steps ahead are added up (in another order than the
    // run adds them, which the margin covers) with the least entry gaps of
    // the elements left after them.
    bool KnownCannotBeat(int t, int k, double sum, double rest, double stop) const {
        double ahead = 0;
        for (int j = k; t >= 0 && states_[size_t(t)].only && j + 1 < m_; ++j) {
            ahead += states_[size_t(t)].gap;
            rest -= least_[size_t(states_[size_t(t)].next >> 1)];
            t = states_[size_t(t)].after;
        }
        return sum + ahead + rest - 1e-9 * (sum + ahead + leastAll_) >= stop;
    }

    static uint64_t EndKey(int end) { return Key(end) * 0xD6E8FEB86659FD93ull; }
    static uint64_t Key(int i) {
        uint64_t z = uint64_t(i) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // The state of the run (runTaken_, whose key is takenKey, left by end
    // `end`), found among those kept by its elements taken, or kept anew;
    // kNoState once the room for states is used up.
    int StateOf(uint64_t takenKey, int end) {
        const uint64_t key = takenKey ^ EndKey(end);
        const size_t mask = table_.size() - 1;
        size_t at = size_t(key) & mask;
        for (; table_[at] >= 0; at = (at + 1) & mask) {
            const int t = table_[at];
            if (stateKeys_[size_t(t)] == key && states_[size_t(t)].end == end &&
                std::equal(runTaken_.begin(), runTaken_.end(), stateTaken_.begin() + std::ptrdiff_t(size_t(t) * size_t(words_))))
                return t;
        }
        if (int(states_.size()) >= maxStates_) return kNoState;
        const int t = int(states_.size());
        states_.push_back({end});
        stateKeys_.push_back(key);
        for (int w = 0; w < words_; ++w) stateTaken_.push_back(runTaken_[size_t(w)]);
        table_[at] = t;
        if (2 * states_.size() > table_.size()) {
            table_.assign(2 * table_.size(), -1);
            const size_t wider = table_.size() - 1;
            for (size_t u = 0; u < states_.size(); ++u) {
                size_t a = size_t(stateKeys_[u]) & wider;
                while (table_[a] >= 0) a = (a + 1) & wider;
                table_[a] = int(u);
            }
        }
        return t;
    }

    // Makes entry i of end p's list, past its sorted front, its place in
    // the sorted order.  A whole list is sorted a part at a time as the runs
    // read into it (most read only its nearest few): its first part comes
    // from the tree, the rest is measured when first read past it; the least
    // entries of the rest moved to the front of the rest, then sorted.  The
    // entries of a list differ in their ends, so its sorted front is the
    // same whoever sorts it; the front is never touched again, and the rest
    // is sorted under the list's lock, so that runs on several threads share
    // the lists.  Kept out of the runs' loop, which it would only crowd.
    [[gnu::noinline]] void SortPart(int p, int i) {
        const std::lock_guard<std::mutex> hold(lists_->locks[size_t(p) % kListLocks]);
        int sorted = sorted_[p].load(std::memory_order_relaxed);
        if (i < sorted) return;  // sorted meanwhile on another thread
        NearEnd* row = &near_[size_t(p) * size_t(width_)];
        if (sorted < 0 && i < kSortPart && kSortPart < width_) {
            // First read near the front: the least entries from the tree,
            // sorted (the same pairs a whole row gives, ties to the lower
            // end), the rest left to be measured.
            gather_.clear();
            NearestEnds(0, p, kSortPart, gather_);
            std::sort_heap(gather_.begin(), gather_.end());
            for (int j = 0; j < kSortPart; ++j) row[j] = {gather_[size_t(j)].first, gather_[size_t(j)].second};
            lists_->restOpen[size_t(p)] = 1;
            sorted_[p].store(kSortPart, std::memory_order_release);
            return;
        }
        if (sorted < 0 || lists_->restOpen[size_t(p)]) {
            // The whole list, or the rest after the front from the tree:
            // the entries past the front's last one, each end measured as
            // Dist measures it (Dist(a, b) is Dist(b, a) to the bit).  The
            // entries differ in their ends, so those past the front are
            // exactly the ones it does not hold.
            const Pt& a = At(p);
            const int own = p & ~1;
            int w = std::max(sorted, 0);
            auto put = [&, front = w > 0 ? row[w - 1] : NearEnd{-1, -1}](int q) {
                const NearEnd x{Dist(a, At(q)), q};
                if (front < x) row[w++] = x;
            };
            for (int q = 0; q < own; ++q) put(q);
            for (int q = own + 2; q < 2 * m_; ++q) put(q);
            lists_->restOpen[size_t(p)] = 0;
            sorted = std::max(sorted, 0);
        }
        const int end = std::min(width_, std::max(sorted + kSortPart, i + 1));
        std::nth_element(row + sorted, row + end - 1, row + width_);
        std::sort(row + sorted, row + end - 1);
        sorted_[p].store(end, std::memory_order_release);
    }

    // The lowest working position of an element not taken below node i,
    // from its children's bounds.
    int LowestSlot(int i) const {
        const Node& n = nodes_[size_t(i)];
        if (n.left >= 0) return std::min(minSlot_[size_t(n.left)], minSlot_[size_t(n.right)]);
        int lowest = INT32_MAX;
        for (int j = n.lo; j < n.hi; ++j) {
            const int e = points_[size_t(j)].q >> 1;
            if (!Taken(e)) lowest = std::min(lowest, slot_[size_t(e)]);
        }
        return lowest;
    }

    // The least squared distance from (x, y) to the box, computed as Dist
    // computes it for a point of the box, so that no end inside measures less.
    static double BoxGap2(const Node& n, double x, double y) {
        const double dx = x < n.x0 ? n.x0 - x : (x > n.x1 ? x - n.x1 : 0);
        const double dy = y < n.y0 ? n.y0 - y : (y > n.y1 ? y - n.y1 : 0);
        return dx * dx + dy * dy;
    }

    // Whether a gap whose square is a2 is surely longer than one of length
    // d: the root is monotonic, and a margin far above its rounding leaves
    // no doubt (below it the roots are compared).
    static bool SurelyLonger(double a2, double d) { return a2 > d * d * (1 + 0x1p-40) + 1e-300; }

    // The nearest end not taken; of equal distances the lowest position
    // first.  A node (whose BoxGap squared is g2) is skipped when all it
    // holds lies farther than the best so far, or as far and at later
    // positions; of two children the nearer (of equally near ones, the one
    // with the lower position) is asked first, so that many equal distances
    // (ends on top of each other) cost no more than a few.  A node's
    // emptiness and lowest position are those of its last visit: a run only
    // takes elements and moves them to later positions, so a node marked
    // empty stays empty and its lowest position stays a lower bound.  Each
    // visit makes both exact again from the children's.
    void Nearest(int index, double x, double y, double g2, Choice& best) {
        if (empty_[size_t(index)] || SurelyLonger(g2, best.d)) return;
        const int lowestHere = minSlot_[size_t(index)];
        if (g2 > best.d * best.d || lowestHere > best.slot) {
            const double gap = std::sqrt(g2);
            if (gap > best.d) return;
            if (gap == best.d && lowestHere > best.slot) {
                // Nothing below it can win, but an end as near makes the
                // step's choice a tie.
                if (HoldsFreeAt(index, x, y, g2, best.d)) best.tie = true;
                return;
            }
        }
        const Node& n = nodes_[size_t(index)];
        if (n.left < 0) {
            int lowest = INT32_MAX;
            for (int j = n.lo; j < n.hi; ++j) {
                const int q = points_[size_t(j)].q;
                if (Taken(q >> 1)) continue;
                const int slot = slot_[size_t(q >> 1)];
                lowest = std::min(lowest, slot);
                const Point& b = points_[size_t(j)];
                const double d2 = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
                if (SurelyLonger(d2, best.d)) continue;
                const double d = std::sqrt(d2);  // Dist(At(q), b)
                if (d < best.d) {
                    best = {d, slot, q, false};
                } else if (d == best.d) {
                    best.tie = true;
                    if (slot < best.slot || (slot == best.slot && q < best.q)) best = {d, slot, q, true};
                }
            }
            minSlot_[size_t(index)] = lowest;
            empty_[size_t(index)] = lowest == INT32_MAX;
            return;
        }
        const double gl = BoxGap2(nodes_[size_t(n.left)], x, y), gr = BoxGap2(nodes_[size_t(n.right)], x, y);
        const bool leftFirst =
            gl < gr || (gl == gr && minSlot_[size_t(n.left)] <= minSlot_[size_t(n.right)]);
        if (leftFirst) {
            Nearest(n.left, x, y, gl, best);
            Nearest(n.right, x, y, gr, best);
        } else {
            Nearest(n.right, x, y, gr, best);
            Nearest(n.left, x, y, gl, best);
        }
        minSlot_[size_t(index)] = LowestSlot(index);
        empty_[size_t(index)] = empty_[size_t(n.left)] && empty_[size_t(n.right)];
    }

    // Whether a free end below node i (whose BoxGap squared is g2) lies at
    // distance d from (x, y), measured as Nearest measures it.
    bool HoldsFreeAt(int index, double x, double y, double g2, double d) const {
        if (empty_[size_t(index)] || SurelyLonger(g2, d) || std::sqrt(g2) > d) return false;
        const Node& n = nodes_[size_t(index)];
        if (n.left < 0) {
            for (int j = n.lo; j < n.hi; ++j) {
                const Point& b = points_[size_t(j)];
                if (Taken(b.q >> 1)) continue;
                const double d2 = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
                if (!SurelyLonger(d2, d) && std::sqrt(d2) == d) return true;
            }
            return false;
        }
        return HoldsFreeAt(n.left, x, y, BoxGap2(nodes_[size_t(n.left)], x, y), d) ||
               HoldsFreeAt(n.right, x, y, BoxGap2(nodes_[size_t(n.right)], x, y), d);
    }

    // Nearest for end q, searched from its own leaf outwards: the leaf,
    // then at each node above the other child, until the node's cell holds
    // every point as near as the best so far (an end outside lies beyond a
    // side of the cell, measured as Dist measures it).
    void NearestTo(int q, Choice& best) {
        const Pt& p = At(q);
        const double x = p.x, y = p.y;
        int child = leafOf_[size_t(q)];
        Nearest(child, x, y, 0, best);
        for (int a = parent_[size_t(child)]; a >= 0 && !Holds(cells_[size_t(child)], x, y, best.d);
             child = a, a = parent_[size_t(a)]) {
            const Node& n = nodes_[size_t(a)];
            const int other = n.left == child ? n.right : n.left;
            Nearest(other, x, y, BoxGap2(nodes_[size_t(other)], x, y), best);
            minSlot_[size_t(a)] = LowestSlot(a);
            empty_[size_t(a)] = empty_[size_t(n.left)] && empty_[size_t(n.right)];
        }
    }

    // Whether every end outside the cell (which holds the point x, y) lies
    // surely farther from the point than d.
    static bool Holds(const Cell& c, double x, double y, double d) {
        const double side = std::min(std::min(x - c.x0, c.x1 - x), std::min(y - c.y0, c.y1 - y));
        return SurelyLonger(side * side, d);
    }

    // The ends in the tree and the nodes: made once, then only read.
    struct Tree {
        Table<Point> points;
        Table<Node> nodes;
        Table<Cell> cells;           // per node
        Table<int> parent;           // per node, -1 for the root
        Table<int> leafOf;           // per end, the leaf holding it
        Table<int> lowestNumber;     // per node, the lowest element number below it
    };

    std::span<const Ends<Pt>> e_;
    const int m_;
    std::shared_ptr<Tree> tree_;
    Table<Point>& points_ = tree_->points;
    Table<Node>& nodes_ = tree_->nodes;
    Table<Cell>& cells_ = tree_->cells;
    Table<int>& parent_ = tree_->parent;
    Table<int>& leafOf_ = tree_->leafOf;
    Table<int>& lowestNumber_ = tree_->lowestNumber;
    // The element at each working position not yet taken (from 0) and at
    // each taken one the order's entry (from 1, negative backwards), and
    // the working position of each element.
    std::vector<int> position_, slot_;
    int words_ = 0;                      // of a set of elements, 64 to a word
    std::vector<uint64_t> runTaken_;     // the elements the run has taken
    std::vector<State> states_;          // of runs, with near lists
    std::vector<uint64_t> stateKeys_;    // per state
    std::vector<uint64_t> stateTaken_;   // per state, words_ words
    std::vector<int> table_;             // states by key, -1 free
    int maxStates_ = 0;
    Table<int> minSlot_;  // per node, a lower bound of LowestSlot
    Table<char> empty_;   // per node, no end below it left
    // The run's last step: the elements at working positions up to it are
    // taken, those after it free.
    int step_ = 0;
    bool Taken(int e) const { return slot_[size_t(e)] <= step_; }
    // An entry of a near list: the distance to an end, and the end; of
    // equal distances the lower end first.
    struct NearEnd {
        double first;
        int second;
        friend bool operator<(const NearEnd& a, const NearEnd& b) {
            return a.first < b.first || (a.first == b.first && a.second < b.second);
        }
    };
    static constexpr size_t kListLocks = 64;
    struct Lists {
        std::unique_ptr<NearEnd[]> entries;       // width_ per end
        std::unique_ptr<std::atomic<int>[]> sorted;  // per end, the length of its list's sorted front
        std::unique_ptr<char[]> restOpen;            // per end, its list's rest not yet measured
        std::mutex locks[kListLocks];             // end p's list under lock p % kListLocks
    };
    std::shared_ptr<Lists> lists_;  // shared by the runs over the same ends
    NearEnd* near_ = nullptr;
    std::atomic<int>* sorted_ = nullptr;
    int width_ = 0;
    bool wholeLists_ = false;  // the lists hold every end of the other elements
    static constexpr int kSortPart = 16;
    std::vector<std::pair<double, int>> gather_;  // a first read's nearest ends
    std::vector<double> least_;  // per element, the nearest gap of its ends
    double leastAll_ = 0;
    bool tied_ = false;
};

}  // namespace fw::ordering::detail

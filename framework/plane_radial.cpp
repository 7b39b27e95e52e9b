// Whether two edges are radial about an apex: every ray from it meets
// each edge once.
#include "plane_internal.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

#include "lists.h"
#include "parallel.h"
#include "result_codes.h"

namespace fw {

using namespace planar;

namespace {

// ---- radial test ----------------------------------------------------------------------

// Far wider than the rounding of a crossing at an edge's end: an edge is met
// by the rays within its range of angle about the apex widened by this.
constexpr double kMargin = 1e-7;

// The angle about the apex (atan2) of every entry of a chain, and how far
// each edge turns about it.  The angles serve both as the ends of the edges'
// ranges and as the directions of the rays through the entries.
struct ChainAngles {
    template <typename P>
    ChainAngles(V2 apex, const P* chain, int count) : angle(size_t(std::max(count, 0))), near(angle.size()) {
        ForRanges(count, kPerRange, [&](int64_t begin, int64_t end) {
            for (int64_t i = begin; i < end; ++i) {
                const V2 a = Minus(XY(chain[i]), apex);
                angle[size_t(i)] = std::atan2(a.y, a.x);
                near[size_t(i)] = !(std::sqrt(Dot(a, a)) >= 1e-6);
            }
        });
    }

    // The turn of edge i (from entry i to i + 1) about the apex, within
    // [-pi, pi]: the difference of the angles plus *turns whole turns.
    double Turn(int i, int* turns = nullptr) const {
        constexpr double kPi = std::numbers::pi;
        double span = angle[size_t(i) + 1] - angle[size_t(i)];
        int added = 0;
        if (span > kPi) span -= 2 * kPi, added -= 1;
        if (span < -kPi) span += 2 * kPi, added += 1;
        if (turns) *turns = added;
        return span;
    }

    // Whether edge i, turning by span, has a range of angle: both ends away
    // from the apex and less than a half turn; the others may meet any ray.
    bool Ranged(int i, double span) const {
        return !near[size_t(i)] && !near[size_t(i) + 1] && std::fabs(span) <= 3.1;
    }

    static constexpr int64_t kPerRange = 16384;
    std::vector<double> angle;
    std::vector<char> near;  // the entry lies within 1e-6 of the apex
};

// The edges a ray can cross, for a chain that turns one way only about the
// apex (but for steps back within kMargin, as rounding leaves along an edge
// that runs along a ray), by less than a whole turn, every edge with a range
// of angle.  The entries' angles, unwound (each atan2's value plus whole
// turns; for a chain turning clockwise the angles' negatives), then follow
// each other along the chain, and so do the edges' ranges: edge j lies
// within the angles from the least of its entries j onwards to the greatest
// of those up to j + 1, both of which never fall along the chain.  The edges
// a ray at angle t can cross are then those between the first whose greatest
// lies at or above t and the last whose least lies at or below it.  Any edge
// whose range (widened by kMargin) holds the ray's angle is among them, as
// in EdgesByAngle: both lists give every crossing of the chain.
class TurningChain {
public:
    explicit TurningChain(const ChainAngles& angles) {
        constexpr double kTurn = 2 * std::numbers::pi;
        const int n = int(angles.angle.size());
        if (n < 2) return;
        // The sense of the whole turn.
        double total = 0;
        for (int i = 0; i + 1 < n; ++i) total += angles.Turn(i);
        const int sense = total < 0 ? -1 : 1;
        // The unwound angles, and the greatest up to each entry.
        std::vector<double> unwound(static_cast<size_t>(n));
        greatest_.resize(size_t(n));
        int64_t turns = 0;
        unwound[0] = greatest_[0] = sense * angles.angle[0];
        for (int i = 0; i + 1 < n; ++i) {
            int added = 0;
            const double span = angles.Turn(i, &added);
            turns += added;
            const double next = sense * (angles.angle[size_t(i) + 1] + double(turns) * kTurn);
            if (!angles.Ranged(i, span) || !(next >= greatest_[size_t(i)] - kMargin)) {
                greatest_.clear();
                return;
            }
            unwound[size_t(i) + 1] = next;
            greatest_[size_t(i) + 1] = std::max(greatest_[size_t(i)], next);
        }
        // The least from each entry on.
        least_.swap(unwound);
        for (int i = n - 2; i >= 0; --i) least_[size_t(i)] = std::min(least_[size_t(i)], least_[size_t(i) + 1]);
        // Short of a whole turn by more than the margins, so that one lift of
        // a ray's angle at most meets the ranges.
        if (!(greatest_.back() - least_.front() <= kTurn - 8 * kMargin)) greatest_.clear();
        sense_ = sense;
    }

    bool Usable() const { return !greatest_.empty(); }

    // The edges a ray at angle t (an atan2 value, not NaN) can cross: first
    // to last, none when last < first.  hint is where the search starts; it
    // is left where the next ray's, turning on along the chain, starts.
    void Candidates(double t, int& hint, int& first, int& last) const {
        constexpr double kTurn = 2 * std::numbers::pi;
        // Twice the margin covers the rounding of the unwound angles and of
        // the lifts of t, far below it.
        constexpr double kWide = 2 * kMargin;
        first = 0, last = -1;
        const double lowest = least_.front() - kWide, highest = greatest_.back() + kWide;
        for (int k = -1; k <= 2; ++k) {
            const double u = sense_ * t + k * kTurn;
            if (!(u >= lowest && u <= highest)) continue;
            // Edge j runs from entry j to j + 1: it can cross when the
            // greatest angle up to j + 1 lies at or above u - kWide and the
            // least from j on at or below u + kWide.
            const int n = int(greatest_.size());
            const int rising = Search(greatest_, hint, [x = u - kWide](double a) { return a < x; });
            const int beyond = Search(least_, rising, [x = u + kWide](double a) { return !(a > x); });
            first = std::max(rising - 1, 0);
            last = std::min(beyond - 1, n - 2);
            hint = rising;
            return;
        }
    }

private:
    // The first of the values (which never fall) for which below is false,
    // n for none, searched from hint outwards in growing steps.
    template <typename Below>
    static int Search(const std::vector<double>& values, int hint, Below below) {
        const int n = int(values.size());
        hint = std::clamp(hint, 0, n);
        int lo, hi;  // below holds before lo, fails from hi on
        if (hint < n && below(values[size_t(hint)])) {
            lo = hint + 1;
            int step = 1;
            hi = lo;
            while (hi < n && below(values[size_t(hi)])) {
                lo = hi + 1;
                hi = std::min(n, hi + step);
                step *= 2;
            }
        } else {
            hi = hint;
            int step = 1;
            lo = hi;
            while (lo > 0 && !below(values[size_t(lo) - 1])) {
                hi = lo - 1;
                lo = std::max(0, lo - step);
                step *= 2;
            }
        }
        return int(std::partition_point(values.begin() + lo, values.begin() + hi, below) - values.begin());
    }

    int sense_ = 1;
    std::vector<double> greatest_;  // the greatest unwound angle of entries 0 .. i
    std::vector<double> least_;     // the least unwound angle of entries i .. n - 1
};

// The edges of a chain that a ray from an apex can cross, found by the
// angle about the apex: every edge spans a range of angles (widened by
// kMargin), edges that pass near the apex or have no angle are in every
// list, and an edge is entered in every cell its range meets.  The cells are
// of equal angle about the whole circle, as many as the edges; where those
// would hand the rays too many edges (a chain seen from far away lies within
// a narrow angle), they start at the ranges' lower ends in order instead
// (the ranges cut in two where they pass the jump of atan2 at +-pi), about
// one edge a cell.  A ray then meets only the edges of its cell, in chain
// order, and gets exactly the crossings of the whole chain.
class EdgesByAngle {
public:
    EdgesByAngle(const ChainAngles& angles, int count) : edgeCount_(std::max(count - 1, 0)) {
        std::vector<Range> ranges;
        for (int i = 0; i < edgeCount_; ++i) {
            const double ta = angles.angle[size_t(i)];
            const double span = angles.Turn(i);
            if (!angles.Ranged(i, span)) {
                everywhere_.push_back(i);
                continue;
            }
            const double lo = std::min(ta, ta + span) - kMargin, hi = std::max(ta, ta + span) + kMargin;
            ranges.push_back({lo, hi, i});
        }
        ByEqualAngles(ranges);
        if (!usable_ || !Crowded()) return;
        // Cells of equal angle that would hand the rays too many edges: the
        // chain lies within a narrow angle, or bunches in places.
        std::vector<int> first, edges;
        first.swap(first_), edges.swap(edges_);
        const int64_t cells = cells_;
        if (ByLowerEnds(ranges)) return;
        first_.swap(first), edges_.swap(edges);
        cells_ = cells;
        equalCells_ = true;
    }

    // False when the chain winds about the apex so much that the cells
    // would hold too many entries; the caller then meets every edge.
    bool Usable() const { return usable_; }

    // The edges a ray at angle t (as ChainAngles measures it) can cross, in
    // chain order.
    void Candidates(double t, std::vector<int>& out) const {
        out.clear();
        if (std::isnan(t)) {  // no direction: every edge
            for (int i = 0; i < edgeCount_; ++i) out.push_back(i);
            return;
        }
        int64_t k;
        if (equalCells_) {
            k = ((Cell(t) % cells_) + cells_) % cells_;
        } else {
            k = CellAtOrBelow(t);
        }
        if (k >= 0) out.assign(edges_.begin() + first_[size_t(k)], edges_.begin() + first_[size_t(k) + 1]);
        out.insert(out.end(), everywhere_.begin(), everywhere_.end());
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    struct Range {
        double lo, hi;
        int edge;
    };

    int64_t Cell(double t) const { return int64_t(std::floor((t + std::numbers::pi) / (2 * std::numbers::pi) * cells_)); }

    // The step of angle t among cells_ equal steps from bounds_'s first to
    // its last, those outside in the first and the last step.  It never
    // falls as t grows, so every lower end below t's step is below t and
    // every one above it above t.
    int64_t StepOf(double t) const {
        const double x = (t - bounds_.front()) * stepScale_;
        if (!(x >= 0)) return 0;
        return x >= double(cells_) ? cells_ - 1 : std::min(int64_t(x), cells_ - 1);
    }

    // The last cell (by lower ends) starting at or below t, -1 for none.
    int64_t CellAtOrBelow(double t) const {
        if (cells_ == 0) return -1;
        const int64_t g = StepOf(t);
        const auto from = bounds_.begin() + stepStart_[size_t(g)], to = bounds_.begin() + stepStart_[size_t(g) + 1];
        return int64_t(std::upper_bound(from, to, t) - bounds_.begin()) - 1;
    }

    // At most this many entries in all the cells.
    int64_t MostEntries(int64_t cells) const { return 32 * (int64_t(edgeCount_) + cells); }

    // Whether rays spread as the edges are would meet more edges in all than
    // the cells may hold: the sum of the squared sizes of the cells.
    bool Crowded() const {
        int64_t sum = 0;
        for (int64_t k = 0; k < cells_; ++k) {
            const int64_t size = first_[size_t(k) + 1] - first_[size_t(k)];
            sum += size * size;
        }
        return sum > MostEntries(cells_);
    }

    // Fills first_ and edges_ from the entries visit(add) hands to add(cell,
    // edge), in two runs: one counting, one placing; false, with nothing
    // filled, when there are more than MostEntries.
    template <typename Visit>
    bool Fill(Visit visit) {
        const int64_t most = MostEntries(cells_);
        first_.assign(size_t(cells_) + 1, 0);
        int64_t total = 0;
        bool within = true;
        visit([&](int64_t k, int) {
            if (within && ++total > most) within = false;
            if (within) ++first_[size_t(k) + 1];
            return within;
        });
        if (!within) {
            first_.clear();
            return false;
        }
        for (int64_t k = 0; k < cells_; ++k) first_[size_t(k) + 1] += first_[size_t(k)];
        edges_.resize(size_t(total));
        std::vector<int> fill(first_.begin(), first_.end() - 1);
        visit([&](int64_t k, int edge) {
            edges_[size_t(fill[size_t(k)]++)] = edge;
            return true;
        });
        return true;
    }

    // Cells from the ranges' lower ends; false when they would hold too many
    // entries.  A ray at angle t is in the last cell starting at or below t
    // (none below the first), and every range holding t meets that cell.
    bool ByLowerEnds(const std::vector<Range>& whole) {
        constexpr double kPi = std::numbers::pi;
        equalCells_ = false;
        std::vector<Range> ranges;
        ranges.reserve(whole.size());
        for (const Range& r : whole) {
            // A ray's angle lies in [-pi, pi]; a range past either end goes
            // on at the other, both ends standing for the same direction.
            if (r.hi >= kPi) {
                ranges.push_back({r.lo, kPi, r.edge});
                ranges.push_back({-kPi, r.hi - 2 * kPi, r.edge});
            } else if (r.lo <= -kPi) {
                ranges.push_back({-kPi, r.hi, r.edge});
                ranges.push_back({r.lo + 2 * kPi, kPi, r.edge});
            } else {
                ranges.push_back(r);
            }
        }
        bounds_.resize(ranges.size());
        for (size_t i = 0; i < ranges.size(); ++i) bounds_[i] = ranges[i].lo;
        std::sort(bounds_.begin(), bounds_.end());
        cells_ = int64_t(bounds_.size());
        // Equal steps from the first lower end to the last, as many as the
        // cells, each with where its lower ends start: a search for an angle
        // looks only within its step's.
        if (cells_ > 0) {
            const double width = bounds_.back() - bounds_.front();
            stepScale_ = width > 0 ? double(cells_) / width : 0.0;
            stepStart_.assign(size_t(cells_) + 1, 0);
            for (const double b : bounds_) ++stepStart_[size_t(StepOf(b)) + 1];
            for (int64_t g = 0; g < cells_; ++g) stepStart_[size_t(g) + 1] += stepStart_[size_t(g)];
        }
        auto cellOf = [&](double t) { return CellAtOrBelow(t); };
        if (Fill([&](auto add) {
                for (const Range& r : ranges)
                    for (int64_t k = cellOf(r.lo), last = cellOf(r.hi); k <= last; ++k)
                        if (!add(k, r.edge)) return;
            }))
            return true;
        bounds_.clear();
        return false;
    }

    // Cells of equal angle about the whole circle, as many as the edges (at
    // least 16); unusable when they would hold too many entries.
    void ByEqualAngles(const std::vector<Range>& ranges) {
        equalCells_ = true;
        cells_ = std::max(16, edgeCount_);
        usable_ = Fill([&](auto add) {
            for (const Range& r : ranges)
                for (int64_t k = Cell(r.lo); k <= Cell(r.hi); ++k)
                    if (!add(((k % cells_) + cells_) % cells_, r.edge)) return;
        });
    }

    int edgeCount_;
    int64_t cells_ = 0;
    bool usable_ = true;
    bool equalCells_ = false;
    std::vector<double> bounds_;  // cell k starts at bounds_[k] (by lower ends)
    std::vector<int64_t> stepStart_;  // the lower ends in step g: bounds_[stepStart_[g] .. stepStart_[g + 1])
    double stepScale_ = 0;
    std::vector<int> first_;      // cell k holds edges_[first_[k] .. first_[k + 1])
    std::vector<int> edges_;
    std::vector<int> everywhere_;
};

// Rays taken together on one thread.
constexpr int64_t kRaysPerRange = 16384;

// Whether every ray from the apex through an inner entry of `from` meets
// `to` at one place: all its crossings (as ChainCrossings lists them) within
// .01 of the first.  The rays are met with the edges of `to` that they can
// cross, in chain order: those of a turning chain, else those EdgesByAngle
// lists, else every edge.  The rays are taken in ranges side by side.
template <typename P>
bool RaysMeetOnce(const Point2& apex, const P* from, const ChainAngles& fromAngles, const P* to,
                  const ChainAngles& toAngles) {
    const V2 o{apex.x, apex.y};
    const int fromCount = int(fromAngles.angle.size()), toCount = int(toAngles.angle.size());
    const TurningChain turning(toAngles);
    std::optional<EdgesByAngle> index;
    if (!turning.Usable()) index.emplace(toAngles, toCount);
    std::atomic<bool> once = true;
    ForRanges(std::max(fromCount - 2, 0), kRaysPerRange, [&](int64_t begin, int64_t end) {
        int hint = 0;
        std::vector<int> edges;
        std::vector<P> crossings;
        for (int64_t i = begin + 1; i < end + 1 && once.load(std::memory_order_relaxed); ++i) {
            const V2 v = Minus(XY(from[i]), o);
            const double t = fromAngles.angle[size_t(i)];
            crossings.clear();
            auto meet = [&](int j) {
                P cand;
                if (EdgeCrossing(to, j, o, v, Bound::kRay, &cand)) crossings.push_back(cand);
            };
            if (turning.Usable() && !std::isnan(t)) {
                int first, last;
                turning.Candidates(t, hint, first, last);
                for (int j = first; j <= last; ++j) meet(j);
            } else if (index && index->Usable()) {
                index->Candidates(t, edges);
                for (int j : edges) meet(j);
            } else {
                for (int j = 0; j + 1 < toCount; ++j) meet(j);
            }
            // A single crossing is at one place.
            if (crossings.size() < 2) continue;
            const int64_t n = SortCrossings(crossings.data(), int64_t(crossings.size()), o);
            for (int64_t k = 1; k < n; ++k)
                if (Dist(crossings[size_t(k)], crossings[0]) > .01) once = false;
        }
    });
    return once;
}

template <typename P>
int Radial(const P* edge1, int count1, const P* edge2, int count2, const Segment* seam1,
           const Segment* seam2) {
    if (!edge1 || !edge2 || count1 <= 0 || count2 <= 0 || !seam1 || !seam2) return kBadArgument;
    Point2 apex{};
    if (IntersectLines2D(seam1, seam2, &apex) != kDone) return -1;
    const V2 o{apex.x, apex.y};
    const ChainAngles angles1(o, edge1, count1), angles2(o, edge2, count2);
    if (!RaysMeetOnce(apex, edge1, angles1, edge2, angles2)) return -1;
    if (!RaysMeetOnce(apex, edge2, angles2, edge1, angles1)) return -1;
    return 1;
}

}  // namespace

// ---- radial test ------------------------------------------------------------------------------

int IsRadialAboutApex(const ContourVertex* edge1, int count1, int, const ContourVertex* edge2,
                      int count2, int, const Segment* seam1, const Segment* seam2) {
    return Radial(edge1, count1, edge2, count2, seam1, seam2);
}
int IsRadialAboutApex2D(const Point2* edge1, int count1, int, const Point2* edge2, int count2,
                        int, const Segment* seam1, const Segment* seam2) {
    return Radial(edge1, count1, edge2, count2, seam1, seam2);
}


}  // namespace fw

// Whether two edges are radial about an apex: every ray from it meets
// each edge once.
#include "plane_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "lists.h"
#include "parallel.h"
#include "result_codes.h"

namespace fw {

using namespace planar;

namespace {

// ---- radial test ----------------------------------------------------------------------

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
template <typename P>
class EdgesByAngle {
public:
    EdgesByAngle(V2 apex, const P* chain, int count) : edgeCount_(std::max(count - 1, 0)) {
        constexpr double kPi = std::numbers::pi;
        std::vector<Range> ranges;
        for (int i = 0; i < edgeCount_; ++i) {
            const V2 a = Minus(XY(chain[i]), apex), b = Minus(XY(chain[i + 1]), apex);
            const double ta = std::atan2(a.y, a.x);
            double span = std::atan2(b.y, b.x) - ta;
            if (span > kPi) span -= 2 * kPi;
            if (span < -kPi) span += 2 * kPi;
            if (!(std::sqrt(Dot(a, a)) >= 1e-6 && std::sqrt(Dot(b, b)) >= 1e-6 &&
                  std::fabs(span) <= 3.1)) {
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

    // The edges a ray in direction d can cross, in chain order.
    void Candidates(V2 d, std::vector<int>& out) const {
        out.clear();
        const double t = std::atan2(d.y, d.x);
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

    // Far wider than the rounding of a crossing at an edge's end.
    static constexpr double kMargin = 1e-7;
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

// Whether every ray from the apex through an inner entry of `from` meets
// `to` at one place: all its crossings (as ChainCrossings lists them) within
// .01 of the first.
template <typename P>
bool RaysMeetOnce(const Point2& apex, const P* from, int fromCount, const P* to, int toCount) {
    const V2 o{apex.x, apex.y};
    const EdgesByAngle<P> index(o, to, toCount);
    std::vector<int> edges;
    std::vector<P> crossings;
    for (int i = 1; i < fromCount - 1; ++i) {
        const V2 v = Minus(XY(from[i]), o);
        if (index.Usable()) {
            index.Candidates(v, edges);
        } else {
            edges.clear();
            for (int j = 0; j + 1 < toCount; ++j) edges.push_back(j);
        }
        crossings.clear();
        for (int j : edges) {
            P cand;
            if (EdgeCrossing(to, j, o, v, Bound::kRay, &cand)) crossings.push_back(cand);
        }
        const int64_t n = SortCrossings(crossings.data(), int64_t(crossings.size()), o);
        for (int64_t k = 1; k < n; ++k)
            if (Dist(crossings[size_t(k)], crossings[0]) > .01) return false;
    }
    return true;
}

template <typename P>
int Radial(const P* edge1, int count1, const P* edge2, int count2, const Segment* seam1,
           const Segment* seam2) {
    if (!edge1 || !edge2 || count1 <= 0 || count2 <= 0 || !seam1 || !seam2) return kBadArgument;
    Point2 apex{};
    if (IntersectLines2D(seam1, seam2, &apex) != kDone) return -1;
    if (!RaysMeetOnce(apex, edge1, count1, edge2, count2)) return -1;
    if (!RaysMeetOnce(apex, edge2, count2, edge1, count1)) return -1;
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

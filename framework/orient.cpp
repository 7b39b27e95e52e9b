#include "orient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "extents.h"
#include "lists.h"
#include "plane.h"
#include "result_codes.h"

namespace fw {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// ---- orientation ------------------------------------------------------------------

// A chain read forwards or backwards without touching it.
template <typename P>
struct ChainView {
    const P* items;
    int n;
    bool reversed;
    const P& operator[](int k) const { return items[reversed ? n - 1 - k : k]; }
};

template <typename P>
Segment Generator(const ChainView<P>& a, int i, const ChainView<P>& b, int j) {
    return {a[i].x, a[i].y, b[j].x, b[j].y};
}

template <typename P>
double FanAngle(const ChainView<P>& a, const ChainView<P>& b) {
    if (!a.items || !b.items || a.n < 1 || b.n < 1) return 0;
    const Segment first = Generator(a, 0, b, 0);
    const Segment last = Generator(a, a.n - 1, b, b.n - 1);
    const Segment middle = Generator(a, (a.n - 1) / 2, b, (b.n - 1) / 2);
    double dir = std::atan2(first.y2 - first.y1, first.x2 - first.x1);
    // A first generator pointing into the upper half beyond the vertical is
    // taken as its mirror image.
    if (dir > 1.5607963267948965) dir = -dir;
    double l = AngleBetweenSegmentsInRange(&first, &last, -std::numbers::pi, std::numbers::pi);
    const double m = AngleBetweenSegmentsInRange(&first, &middle, -std::numbers::pi, std::numbers::pi);
    // A fan turning clockwise along the strip gets a further half turn.
    if (m - 0.01 > l) l -= kTwoPi;
    return -dir - l / 2;
}

// The fan of a developed outline of `count` entries: the first polyline at the
// front, the second read backwards.  A single entry makes no fan.
template <typename P>
double OutlineAngle(const P* outline, int count) {
    if (!outline || count < 2) return 0;
    const int n = (count - 3) / 2;
    const ChainView<P> a{outline, n + 1, false};
    const ChainView<P> b{outline + n + 1, n + 1, true};
    return FanAngle(a, b);
}

// ---- area and reversal ------------------------------------------------------------------

template <typename P>
double Area(const P* p, int n) {
    if (!p) return 1e30;
    if (n < 3) return 0;
    double sum = 0;
    for (int i = 1; i + 1 < n; ++i)
        sum += (p[i].x - p[0].x) * (p[i + 1].y - p[0].y) - (p[i + 1].x - p[0].x) * (p[i].y - p[0].y);
    return sum * 0.5;
}

template <typename T>
int Reverse(T* items, int n) {
    if (!items || n <= 0) return kBadArgument;
    for (int i = 0; i < n / 2; ++i) {
        const T t = items[i];
        items[i] = items[n - 1 - i];
        items[n - 1 - i] = t;
    }
    return kDone;
}

// ---- direction rule ----------------------------------------------------------------------

void DirectionRule(int elementClass, int kind, int32_t& goodSide, List<ContourVertex>& v) {
    if (!v.items || v.count <= 0 || kind != kKindCut) return;
    if (VertexDistance(&v.items[0], &v.items[v.count - 1]) > 1e-6) return;
    const int32_t wanted = elementClass == kClassOuterCut ? kGoodSideRight : kGoodSideLeft;
    const int32_t opposite = wanted == kGoodSideRight ? kGoodSideLeft : kGoodSideRight;
    if (goodSide == opposite) ReverseVertices(v.items, v.count);
    goodSide = wanted;
}

void DirectionRule(Contour& c) { DirectionRule(c.elementClass, c.kind, c.goodSide, c.vertices); }

void PartDirections(TechPart& p) {
    for (int i = 0; p.contours.items && i < p.contours.count; ++i) DirectionRule(p.contours.items[i]);
    DirectionRule(p.elementClass, p.kind, p.goodSide, p.outline);
}

// ---- thinning ------------------------------------------------------------------------------

// What differs between vertex chains and point lists.
// The distance of two points as VertexDistance and Distance2D measure it,
// written out here so that the merging pass makes no call per vertex.
template <typename P>
double PointDistance(const P& a, const P& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

struct VertexChain {
    using Pt = ContourVertex;
    static constexpr bool kFlags = true;
    static double Dist(const Pt& a, const Pt& b) { return PointDistance(a, b); }
    static void Merge(Pt& kept, const Pt& v) {
        kept.flags |= v.flags;
        kept.aux1 = kept.aux2 = kept.aux3 = kept.aux4 = 0;
    }
    static bool Flagged(const Pt& p) { return p.flags != 0; }
};

struct PointChain {
    using Pt = Point2;
    static constexpr bool kFlags = false;
    static double Dist(const Pt& a, const Pt& b) { return PointDistance(a, b); }
    static void Merge(Pt&, const Pt&) {}
    static bool Flagged(const Pt&) { return false; }
};


// std::fmax and std::fmin, inline (the library calls they compile to cost
// more than the thinning's bounds around them): of a number and NaN the
// number, else the larger or the smaller.
inline double Larger(double a, double b) { return b > a || a != a ? b : a; }
inline double Smaller(double a, double b) { return b < a || a != a ? b : a; }

// Makes the first n entries of work the list (*items, *count), which has at
// least n entries: they are copied into its own array, whose room stays for
// later appends; an empty result releases the array.
template <typename T>
void ShortenTo(T** items, int* count, const T* work, int n) {
    if (n <= 0) {
        ReleaseArray(*items);
        *items = nullptr;
    } else if (work != *items) {
        std::memmove(static_cast<void*>(*items), work, sizeof(T) * size_t(n));
    }
    *count = n;
}

// A bound on how far the vertices passed since the last kept one lie from a
// chord that starts at that kept vertex: the vertices are boxed in a frame
// turned along the first of them, and the chord's distance from the box
// (taken as the largest over its corners across and beyond the chord) is at
// least the distance of every vertex in it.  On a straight run the box is
// thin, so the chord pass need not measure every vertex of the run again for
// every new chord, which made it quadratic in the run's length.
class RunBound {
public:
    void Reset(double ax, double ay) {
        ax_ = ax, ay_ = ay;
        empty_ = true;
    }
    void Add(double x, double y) {
        const double vx = x - ax_, vy = y - ay_;
        if (empty_) {
            const double len = std::sqrt(vx * vx + vy * vy);
            ex_ = len > 1e-9 ? vx / len : 1.0;
            ey_ = len > 1e-9 ? vy / len : 0.0;
            lo_[0] = hi_[0] = ex_ * vx + ey_ * vy;
            lo_[1] = hi_[1] = ex_ * vy - ey_ * vx;
            empty_ = false;
            return;
        }
        const double along = ex_ * vx + ey_ * vy, across = ex_ * vy - ey_ * vx;
        lo_[0] = Smaller(lo_[0], along), hi_[0] = Larger(hi_[0], along);
        lo_[1] = Smaller(lo_[1], across), hi_[1] = Larger(hi_[1], across);
    }
    // True only when every added vertex lies clearly closer than t to the
    // chord from the kept vertex to (bx, by); false whenever in doubt (a
    // short chord, values near t, NaN), so that the caller measures.
    bool Within(double bx, double by, double t) const {
        if (empty_) return true;
        const double dx = bx - ax_, dy = by - ay_;
        const double len2 = dx * dx + dy * dy;
        if (!(len2 >= 1e-6)) return false;
        const double len = std::sqrt(len2), ux = dx / len, uy = dy / len;
        double across = 0, before = 0, beyond = 0;
        for (double a : {lo_[0], hi_[0]}) {
            for (double c : {lo_[1], hi_[1]}) {
                const double vx = a * ex_ - c * ey_, vy = a * ey_ + c * ex_;
                const double proj = ux * vx + uy * vy;
                across = Larger(across, std::fabs(ux * vy - uy * vx));
                before = Larger(before, -proj);
                beyond = Larger(beyond, proj - len);
            }
        }
        const double over = Larger(before, beyond);
        const double bound = std::sqrt(across * across + over * over);
        // A margin far above the rounding of the measured distances (a few
        // ulps of the coordinates), yet small enough that the chains cleaned
        // at t = 1e-6 profit from the bound on their straight runs too.
        const double scale = 1 + std::fabs(ax_) + std::fabs(ay_) + len + hi_[0] - lo_[0];
        return bound < t - 1e-12 * scale;
    }

private:
    double ax_ = 0, ay_ = 0, ex_ = 1, ey_ = 0;
    double lo_[2] = {0, 0}, hi_[2] = {0, 0};
    bool empty_ = true;
};

// The directions from the last kept vertex a in which a chord passes
// within `limit` of every vertex added since, kept as the two edges of a
// cone.  A vertex w farther than limit from a allows the directions within
// asin(limit / |w - a|) of its own (the segment's nearest point then lies
// ahead of a); a vertex nearer than limit allows every direction.  The cone
// is the intersection of what its vertices allow, and a chord in it passes
// within limit of them all when no vertex lies beyond its far end, as none
// does that is nearer a than the chord is long.  With limit below the
// tolerance by a margin far above the rounding of the measured distances, a
// chord in the cone leaves every vertex of the run clearly within the
// tolerance, found with one test per chord instead of a pass over boxes; a
// cone in doubt (empty, turned past a half turn, far vertices) says no.
class Cone {
public:
    void Reset(double ax, double ay, double t) {
        ax_ = ax, ay_ = ay;
        scale_ = 1 + std::fabs(ax) + std::fabs(ay);
        limit_ = t - 1e-12 * scale_;
        state_ = limit_ > 0 ? kOpen : kLost;
        far2_ = 0;
    }
    void Add(double x, double y) {
        if (state_ == kLost) return;
        const double wx = x - ax_, wy = y - ay_, r2 = wx * wx + wy * wy;
        if (r2 <= limit_ * limit_) return;
        // Far from a against its coordinates, or not a number: the margin
        // would no longer cover the rounding.
        if (!(r2 < 1e6 * scale_ * scale_)) {
            state_ = kLost;
            return;
        }
        far2_ = Larger(far2_, r2);
        // The edges at asin(limit / r) either side of w, each r times its
        // unit direction: only the signs of cross products are read, so no
        // division is needed.
        const double cs = std::sqrt(Larger(0.0, r2 - limit_ * limit_)), sn = limit_;
        const double rx = wx * cs + wy * sn, ry = wy * cs - wx * sn;
        const double lx = wx * cs - wy * sn, ly = wy * cs + wx * sn;
        if (state_ == kOpen) {
            rx_ = rx, ry_ = ry, lx_ = lx, ly_ = ly;
            state_ = kSet;
            return;
        }
        const bool newRight = Cross(rx_, ry_, rx, ry) > 0, newLeft = Cross(lx, ly, lx_, ly_) > 0;
        const double nrx = newRight ? rx : rx_, nry = newRight ? ry : ry_;
        const double nlx = newLeft ? lx : lx_, nly = newLeft ? ly : ly_;
        // Both new edges must lie in both cones (each less than a half
        // turn wide), else the two do not overlap as one cone.
        const bool overlap = In(nrx, nry, rx_, ry_, lx_, ly_) && In(nlx, nly, rx_, ry_, lx_, ly_) &&
                             In(nrx, nry, rx, ry, lx, ly) && In(nlx, nly, rx, ry, lx, ly) &&
                             Cross(nrx, nry, nlx, nly) >= 0;
        if (!overlap) {
            state_ = kLost;
            return;
        }
        rx_ = nrx, ry_ = nry, lx_ = nlx, ly_ = nly;
    }
    // True only when the chord to (bx, by) passes clearly within the
    // tolerance of every added vertex; false whenever in doubt.
    bool Holds(double bx, double by) const {
        if (state_ == kLost) return false;
        const double dx = bx - ax_, dy = by - ay_, len2 = dx * dx + dy * dy;
        if (!(len2 >= 1e-6) || !(far2_ <= len2) || !(len2 < 1e6 * scale_ * scale_)) return false;
        return state_ == kOpen || (Cross(rx_, ry_, dx, dy) >= 0 && Cross(dx, dy, lx_, ly_) >= 0);
    }

private:
    enum State { kOpen, kSet, kLost };
    static double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }
    // Whether direction (x, y) lies between the edges r and l, turning left.
    static bool In(double x, double y, double rx, double ry, double lx, double ly) {
        return Cross(rx, ry, x, y) >= 0 && Cross(x, y, lx, ly) >= 0;
    }
    double ax_ = 0, ay_ = 0, scale_ = 1, limit_ = 0, far2_ = 0;
    double rx_ = 1, ry_ = 0, lx_ = 1, ly_ = 0;
    State state_ = kLost;
};

// Distance of a point from the chord a -> b, the same operations in the same
// order as DistanceToLineRecord and DistanceToSegment2D (so the same
// values), with the chord's direction and length formed once for all the
// vertices measured against it instead of once per call.
class Chord {
public:
    Chord(double ax, double ay, double bx, double by)
        : ax_(ax), ay_(ay), bx_(bx), by_(by), dx_(bx - ax), dy_(by - ay), len2_(dx_ * dx_ + dy_ * dy_),
          len_(std::sqrt(len2_)) {}
    bool Short() const { return !(len2_ >= 1e-6); }
    double Length() const { return len_; }
    // Whether (px, py) lies closer than limit (> 0) to the chord, from
    // squared lengths and without a division: not to the bit of From, only
    // within a few ulps of the coordinates, for the bounds with their margin.
    // False for NaN.
    bool Closer(double px, double py, double limit) const {
        const double wx = px - ax_, wy = py - ay_, s = wx * dx_ + wy * dy_, l2 = limit * limit;
        if (s <= 0) return wx * wx + wy * wy < l2;
        if (s >= len2_) return (px - bx_) * (px - bx_) + (py - by_) * (py - by_) < l2;
        const double cross = wx * dy_ - wy * dx_;
        return cross * cross < l2 * len2_;
    }
    double From(double px, double py) const {
        if (!(len2_ >= 1e-6)) return (Dist(px, py, ax_, ay_) + Dist(px, py, bx_, by_)) / 2;
        const double t = ((px - ax_) * dx_ + (py - ay_) * dy_) / len2_;
        if (t <= 0) return Dist(px, py, ax_, ay_);
        if (t >= 1) return Dist(px, py, bx_, by_);
        return Dist(px, py, ax_ + t * dx_, ay_ + t * dy_);
    }

private:
    static double Dist(double px, double py, double fx, double fy) {
        return std::sqrt((px - fx) * (px - fx) + (py - fy) * (py - fy));
    }
    double ax_, ay_, bx_, by_, dx_, dy_, len2_, len_;
};

// A box around up to kSize consecutive vertices of a run, in a frame turned
// along the first two of them (thin on a gently curved run, where an axis
// box would not be).  Distance from a chord is convex, so no vertex in the
// box lies farther from the chord than the farthest corner; with a margin
// far above the rounding, a block whose corners all lie clearly within t
// holds no vertex that measures more than t, and it need not be measured.
class BlockBound {
public:
    static constexpr int kSize = 16;
    int first = 0;
    int count = 0;

    void Start(int at, double x, double y) {
        first = at, count = 1;
        ox_ = x, oy_ = y, ex_ = 1, ey_ = 0;
        lo_[0] = hi_[0] = lo_[1] = hi_[1] = 0;
    }
    void Add(double x, double y) {
        const double vx = x - ox_, vy = y - oy_;
        if (count == 1) {
            const double len = std::sqrt(vx * vx + vy * vy);
            ex_ = len > 1e-9 ? vx / len : 1.0;
            ey_ = len > 1e-9 ? vy / len : 0.0;
        }
        const double along = ex_ * vx + ey_ * vy, across = ex_ * vy - ey_ * vx;
        lo_[0] = Smaller(lo_[0], along), hi_[0] = Larger(hi_[0], along);
        lo_[1] = Smaller(lo_[1], across), hi_[1] = Larger(hi_[1], across);
        ++count;
    }
    // False whenever in doubt (a short chord, values near t, NaN).
    bool Within(const Chord& chord, double ax, double ay, double t) const {
        if (chord.Short()) return false;
        const double scale = 1 + std::fabs(ax) + std::fabs(ay) + std::fabs(ox_) + std::fabs(oy_) +
                             chord.Length() + hi_[0] - lo_[0] + hi_[1] - lo_[1];
        const double limit = t - 1e-12 * scale;
        if (!(limit > 0)) return false;
        for (double a : {lo_[0], hi_[0]}) {
            for (double c : {lo_[1], hi_[1]})
                if (!chord.Closer(ox_ + (a * ex_ - c * ey_), oy_ + (a * ey_ + c * ex_), limit)) return false;
        }
        return true;
    }

private:
    double ox_ = 0, oy_ = 0, ex_ = 1, ey_ = 0;
    double lo_[2] = {0, 0}, hi_[2] = {0, 0};
};

// The blocks of a run at every level: level 0 boxes 16 consecutive
// vertices, each level above boxes 16 consecutive entries of the level
// below (256, 4096, ... vertices), up to a level of at most 16 entries.  A
// chord is checked from the top: a box shown clear is passed over, one in
// doubt is opened, and the vertices of an open level-0 block are measured.
// A chord thus checks O(log n) boxes on a run that stays near it, where the
// blocks of one level alone cost O(n / 16) per chord and made a long curved
// run quadratic.  The answer is the one measuring every vertex gives.
class BlockLevels {
public:
    static constexpr int kFan = BlockBound::kSize;
    static constexpr int kMaxLevels = 8;

    explicit BlockLevels(int n) {
        int64_t size = kFan, entries = n / kFan + 2;
        while (levels_ < kMaxLevels) {
            rooms_[levels_].emplace(entries);
            sizes_[levels_] = int(size);
            ++levels_;
            if (entries <= kFan + 2) break;
            size *= kFan;
            entries = n / size + 2;
        }
    }
    bool Ready() const {
        for (int l = 0; l < levels_; ++l)
            if (!rooms_[l]->get()) return false;
        return true;
    }
    void Reset() {
        for (int l = 0; l < levels_; ++l) counts_[l] = 0;
    }
    // Vertex j (at x, y) joins the run.
    void Add(int j, double x, double y) {
        for (int l = 0; l < levels_; ++l) {
            BlockBound* b = rooms_[l]->get();
            int& c = counts_[l];
            if (c == 0 || b[c - 1].count == sizes_[l])
                b[c++].Start(j, x, y);
            else
                b[c - 1].Add(x, y);
        }
    }
    // True when no vertex of the run lies farther than t from the chord;
    // within(q) measures vertex q.
    template <typename Within>
    bool Clear(const Chord& chord, double ax, double ay, double t, const Within& within) const {
        const int top = levels_ - 1;
        for (int i = 0; i < counts_[top]; ++i)
            if (!Clear(top, i, chord, ax, ay, t, within)) return false;
        return true;
    }

private:
    template <typename Within>
    bool Clear(int l, int i, const Chord& chord, double ax, double ay, double t, const Within& within) const {
        const BlockBound& b = rooms_[l]->get()[i];
        if (b.count > 2 && b.Within(chord, ax, ay, t)) return true;
        if (l == 0) {
            for (int q = b.first; q < b.first + b.count; ++q)
                if (!within(q)) return false;
            return true;
        }
        const int end = std::min(kFan * (i + 1), counts_[l - 1]);
        for (int c = kFan * i; c < end; ++c)
            if (!Clear(l - 1, c, chord, ax, ay, t, within)) return false;
        return true;
    }

    std::optional<Scratch<BlockBound, 8>> rooms_[kMaxLevels];
    int sizes_[kMaxLevels] = {};
    int counts_[kMaxLevels] = {};
    int levels_ = 0;
};

// Chains of up to this many vertices (after merging) are thinned without
// the bounds.
constexpr int kMeasureAll = 16;
// Chains of this many vertices or more are thinned in their own array, not
// in a copy: the copy of a long outline costs as much memory again.
constexpr int kThinnedInPlace = 1 << 12;

template <typename C>
int Simplify(typename C::Pt** items, int* count, double t) {
    using Pt = typename C::Pt;
    if (!items || !count || !*items || *count <= 0) return kBadArgument;
    const int n = *count;
    if (n == 1) return kDone;  // a single vertex stays as it is
    const Pt* src = *items;
    // The blocks are made when a run first goes to them, which most chains'
    // runs never do: making them clears kilobytes of room.  A long chain
    // makes them first and is thinned in its own array (below), so that no
    // failure can come once that has been written to.
    std::unique_ptr<BlockLevels> levels;
    const bool inPlace = n >= kThinnedInPlace;
    if (inPlace) {
        levels = std::make_unique<BlockLevels>(n);
        if (!levels->Ready()) return kFailed;
    }
    // Each pass writes over what it has read: the merging pass its k-th
    // vertex at k, at or before the vertex it reads, and the chord pass its
    // m-th kept vertex at m, at or before the last kept one, from which on
    // it reads.
    Scratch<Pt> workRoom(inPlace ? 0 : n + 1);
    Pt* work = inPlace ? *items : workRoom.get();
    Pt* out = work;
    if (!work) return kFailed;
    // Merging pass.
    int k = 1;
    work[0] = src[0];
    for (int i = 1; i < n; ++i) {
        if (C::Dist(work[k - 1], src[i]) > t)
            work[k++] = src[i];
        else
            C::Merge(work[k - 1], src[i]);
    }
    work[k - 1].x = src[n - 1].x;
    work[k - 1].y = src[n - 1].y;
    // Chord pass; the last vertex is always kept, so a chain that merged into
    // one vertex ends as two vertices at the last position.
    int m = 0;
    out[m++] = work[0];
    int d = 0;
    int boxed = 0;  // the vertices d + 1 .. boxed are in the run's box and blocks
    bool measured = false;  // the run's vertices were measured against a chord once
    RunBound run;
    run.Reset(work[0].x, work[0].y);
    Cone cone;
    cone.Reset(work[0].x, work[0].y, t);
    // The vertices d + 1 .. j in blocks; a block shown clear of the chord is
    // passed over, which leaves `keep` as measuring every vertex makes it.
    // A short chain is measured vertex by vertex: its bounds would cost more
    // than they save.
    const bool measureAll = k <= kMeasureAll;
    for (int j = 1; j < k - 1; ++j) {
        bool keep = C::Flagged(work[j]);
        if (!keep && measureAll) {
            const Chord chord(work[d].x, work[d].y, work[j + 1].x, work[j + 1].y);
            for (int q = d + 1; q <= j && !keep; ++q) keep = chord.From(work[q].x, work[q].y) > t;
        } else if (!keep) {
            // A flagged vertex is kept whatever the bounds say, and they
            // start again after it.  The run's box and blocks take the
            // vertices only when the cone is in doubt, as they would have
            // taken them one by one.
            cone.Add(work[j].x, work[j].y);
            const bool doubt = !cone.Holds(work[j + 1].x, work[j + 1].y);
            if (doubt && !measured) {
                // The first doubt of a run is settled by measuring its
                // vertices, which on a curved run usually finds the one that
                // ends it: boxing them would cost more.  Later doubts of the
                // same run go to the bounds, so that a long run stays linear.
                measured = true;
                const Chord chord(work[d].x, work[d].y, work[j + 1].x, work[j + 1].y);
                for (int q = d + 1; q <= j && !keep; ++q) keep = chord.From(work[q].x, work[q].y) > t;
            } else if (doubt) {
                if (!levels) {
                    levels = std::make_unique<BlockLevels>(n);
                    if (!levels->Ready()) return kFailed;
                }
                for (; boxed < j; ++boxed) {
                    run.Add(work[boxed + 1].x, work[boxed + 1].y);
                    levels->Add(boxed + 1, work[boxed + 1].x, work[boxed + 1].y);
                }
                if (!run.Within(work[j + 1].x, work[j + 1].y, t)) {
                    const Chord chord(work[d].x, work[d].y, work[j + 1].x, work[j + 1].y);
                    keep = !levels->Clear(chord, work[d].x, work[d].y, t, [&](int q) {
                        return !(chord.From(work[q].x, work[q].y) > t);
                    });
                }
            }
        }
        if (keep) {
            out[m++] = work[j];
            d = boxed = j;
            measured = false;
            run.Reset(work[d].x, work[d].y);
            cone.Reset(work[d].x, work[d].y, t);
            if (levels) levels->Reset();
        }
    }
    out[m++] = work[k - 1];
    if constexpr (C::kFlags) {
        if (C::Dist(out[0], out[m - 1]) < t) {
            const int32_t both = out[0].flags | out[m - 1].flags;
            out[0].flags = both;
            out[m - 1].flags = both;
        }
    }
    ShortenTo(items, count, out, m);
    return kDone;
}

// ---- clean-up of straight pieces --------------------------------------------------------------

struct LineRecords {
    using Rec = LineRecord;
    static double Length(const Rec& r) { return LineRecordLength(&r); }
    static void Ends(const Rec& r, double e[4]) {
        e[0] = r.start.x, e[1] = r.start.y, e[2] = r.end.x, e[3] = r.end.y;
    }
    // Whether both ends of a lie within t of b.
    static bool Covered(const Rec& a, const Rec& b, double t) {
        return DistanceToLineRecord(&a.start, &b) < t && DistanceToLineRecord(&a.end, &b) < t;
    }
};

struct Segments {
    using Rec = Segment;
    static double Length(const Rec& r) { return SegmentLength(&r); }
    static void Ends(const Rec& r, double e[4]) { e[0] = r.x1, e[1] = r.y1, e[2] = r.x2, e[3] = r.y2; }
    static bool Covered(const Rec& a, const Rec& b, double t) {
        const Point2 s{a.x1, a.y1}, e{a.x2, a.y2};
        return DistanceToSegment2D(&s, &b) < t && DistanceToSegment2D(&e, &b) < t;
    }
};

// Lists of up to this many pieces are cleaned pair by pair without the
// boxes.
constexpr int kCleanAll = 24;

// The pairs of pieces whose boxes, widened by a reach far above t and the
// rounding, meet: piece a can lie within t of piece b only if both ends of a
// lie in b's widened box.  Pair (i, j), i < j, is listed in later[first[i]
// .. first[i + 1]), ascending in j.  False when a coordinate is not finite
// (every pair may then be met).
template <typename C>
bool NearPairs(const typename C::Rec* work, int m, double t, std::vector<int>& first,
               std::vector<int>& later) {
    std::vector<std::array<double, 4>> box(static_cast<size_t>(m));  // lo x, lo y, hi x, hi y
    double scale = 0;
    for (int i = 0; i < m; ++i) {
        double e[4];
        C::Ends(work[i], e);
        for (const double v : e) {
            if (!std::isfinite(v)) return false;
            scale = std::max(scale, std::fabs(v));
        }
        box[size_t(i)] = {std::min(e[0], e[2]), std::min(e[1], e[3]), std::max(e[0], e[2]),
                          std::max(e[1], e[3])};
    }
    const double reach = t * 1.001 + 1e-12 + 1e-13 * scale;
    if (!std::isfinite(reach)) return false;
    std::vector<int> byX(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) byX[size_t(i)] = i;
    std::sort(byX.begin(), byX.end(), [&](int a, int b) { return box[size_t(a)][0] < box[size_t(b)][0]; });
    std::vector<std::pair<int, int>> pairs;
    for (size_t a = 0; a < byX.size(); ++a) {
        const auto& p = box[size_t(byX[a])];
        for (size_t b = a + 1; b < byX.size(); ++b) {
            const auto& q = box[size_t(byX[b])];
            if (q[0] > p[2] + 2 * reach) break;
            if (q[1] > p[3] + 2 * reach || p[1] > q[3] + 2 * reach) continue;
            pairs.push_back({std::min(byX[a], byX[b]), std::max(byX[a], byX[b])});
        }
    }
    std::sort(pairs.begin(), pairs.end());
    first.assign(size_t(m) + 1, 0);
    for (const auto& pr : pairs) ++first[size_t(pr.first) + 1];
    for (int i = 0; i < m; ++i) first[size_t(i) + 1] += first[size_t(i)];
    later.resize(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k) later[k] = pairs[k].second;
    return true;
}

// Clean's rule on the pairs NearPairs lists: every other pair has neither
// piece within t of the other, and the plain rule passes it over.  Pieces
// are marked gone instead of moved, so that the indices stay.
template <typename C>
int CleanNear(typename C::Rec* work, int m, double t, const std::vector<int>& first,
              const std::vector<int>& later) {
    std::vector<char> gone(static_cast<size_t>(m), 0);
    auto next = [&](int i) {
        do ++i;
        while (i < m && gone[size_t(i)]);
        return i;
    };
    // As in the plain rule, a piece that goes hands its place to the next
    // one left, which is then met with the pieces after it.
    for (int i = 0; i < m; i = next(i)) {
        for (int k = first[size_t(i)]; k < first[size_t(i) + 1]; ++k) {
            const int j = later[size_t(k)];
            if (gone[size_t(j)]) continue;
            if (C::Covered(work[j], work[i], t)) {
                gone[size_t(j)] = 1;
            } else if (C::Covered(work[i], work[j], t)) {
                gone[size_t(i)] = 1;
                break;
            }
        }
    }
    int kept = 0;
    for (int k = 0; k < m; ++k)
        if (!gone[size_t(k)]) work[kept++] = work[k];
    return kept;
}

template <typename C>
int Clean(typename C::Rec** items, int* count, double t) {
    using Rec = typename C::Rec;
    if (!items || !count || !*items || *count <= 0) return kBadArgument;
    Scratch<Rec> room(*count);
    Rec* work = room.get();
    if (!work) return kFailed;
    int m = 0;
    for (int i = 0; i < *count; ++i)
        if (!(C::Length((*items)[i]) < 1e-6)) work[m++] = (*items)[i];
    std::vector<int> first, later;
    if (m > kCleanAll && NearPairs<C>(work, m, t, first, later)) {
        ShortenTo(items, count, work, CleanNear<C>(work, m, t, first, later));
        return kDone;
    }
    auto erase = [&](int at) {
        std::memmove(static_cast<void*>(work + at), work + at + 1, sizeof(Rec) * size_t(m - at - 1));
        --m;
    };
    for (int i = 0; i < m; ++i) {
        for (int j = i + 1; j < m;) {
            if (C::Covered(work[j], work[i], t)) {
                erase(j);
            } else if (C::Covered(work[i], work[j], t)) {
                erase(i);
                j = i + 1;
            } else {
                ++j;
            }
        }
    }
    ShortenTo(items, count, work, m);
    return kDone;
}

}  // namespace

// ---- orientation ------------------------------------------------------------------------------

int OrientSheet(PlaneSheet* sheet) {
    if (!sheet) return kBadArgument;
    return RotatePlaneSheet(sheet, OutlineAngle(sheet->outline.items, sheet->outline.count));
}

int OrientTechSheet(TechSheet* sheet) {
    if (!sheet) return kBadArgument;
    return RotateTechSheet(sheet, OutlineAngle(sheet->outline.items, sheet->outline.count));
}

double OrientationAngle(const ContourVertex* a, int nA, int flagsA, const ContourVertex* b,
                        int nB, int flagsB) {
    return FanAngle(ChainView<ContourVertex>{a, nA, (flagsA & 1) != 0},
                    ChainView<ContourVertex>{b, nB, (flagsB & 1) != 0});
}

double OrientationAnglePoints2D(const Point2* a, int nA, int flagsA, const Point2* b, int nB,
                                int flagsB) {
    return FanAngle(ChainView<Point2>{a, nA, (flagsA & 1) != 0},
                    ChainView<Point2>{b, nB, (flagsB & 1) != 0});
}

// ---- area and reversal ------------------------------------------------------------------------

double SignedArea(const ContourVertex* vertices, int n, int) { return Area(vertices, n); }
double SignedAreaPoints2D(const Point2* points, int n, int) { return Area(points, n); }
int ReversePoints(Point3* points, int n) { return Reverse(points, n); }
int ReversePoints2D(Point2* points, int n) { return Reverse(points, n); }
int ReverseVertices(ContourVertex* vertices, int n) { return Reverse(vertices, n); }

// ---- direction rule ----------------------------------------------------------------------------

int NormaliseContourDirection(Contour* contour) {
    if (!contour) return kBadArgument;
    DirectionRule(*contour);
    return kDone;
}

int NormalisePartDirection(TechPart* part) {
    if (!part) return kBadArgument;
    PartDirections(*part);
    return kDone;
}

int NormaliseSheetDirections(TechSheet* sheet) {
    if (!sheet) return kBadArgument;
    for (int i = 0; sheet->contours.items && i < sheet->contours.count; ++i)
        DirectionRule(sheet->contours.items[i]);
    for (int i = 0; sheet->parts.items && i < sheet->parts.count; ++i)
        PartDirections(sheet->parts.items[i]);
    DirectionRule(sheet->elementClass, sheet->kind, sheet->goodSide, sheet->outline);
    return kDone;
}

// ---- thinning and clean-up -----------------------------------------------------------------------

int SimplifyContour(ContourVertex** vertices, int* count, int, double t) {
    return Simplify<VertexChain>(vertices, count, t);
}
int SimplifyPoints2D(Point2** points, int* count, int, double t) {
    return Simplify<PointChain>(points, count, t);
}
int CleanLineRecords(LineRecord** records, int* count, double t) {
    return Clean<LineRecords>(records, count, t);
}
int CleanSegments(Segment** segments, int* count, double t) {
    return Clean<Segments>(segments, count, t);
}

}  // namespace fw

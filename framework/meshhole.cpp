// Removal of the triangles of a mesh that lie in the hole a convex branch
// surface leaves in it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

#include "meshcut.h"
#include "meshcut_internal.h"
#include "parallel.h"
#include "result_codes.h"
#include "space.h"

namespace fw {

namespace {

// Runs of 32 triangles per thread at the least, taken by the threads in
// chunks (the runs near the hole cost far more than the others); the
// meshes whose centroids are taken in space order.
constexpr int64_t kRunsPerRange = 32, kRunsPerChunk = 16;
constexpr int32_t kSpaceOrderFrom = 2048;
// Triangles or points per thread at the least for the passes that only
// read or copy them: below some ten thousand a pass costs less than
// handing it out.
constexpr int64_t kCopiedPerRange = 16384;
// Groups of branch planes bounded per thread at the least.
constexpr int64_t kGroupsPerRange = 32;
constexpr double kInf = std::numeric_limits<double>::infinity();

// IsPointInsideConvexSurface for many points against one surface, with the
// same result.  The planes are taken in groups of neighbours; a bound on
// their values passes a whole group at once when the point lies clearly
// behind every plane of it, and the plane that turned the last point away is
// tried first, since the points come in neighbouring order.
class ConvexTest {
public:
    explicit ConvexTest(const SpaceSurface& surface) {
        const int32_t n = surface.triangles.items ? surface.triangles.count : 0;
        planes_.reserve(size_t(std::max(n, 0)));
        for (int32_t k = 0; k < n; ++k) {
            const Triangle& t = surface.triangles.items[k];
            // The centroid as the single-point test forms it.
            const Point3 centroid{t.a.x / 3 + t.b.x / 3 + t.c.x / 3,
                                  t.a.y / 3 + t.b.y / 3 + t.c.y / 3,
                                  t.a.z / 3 + t.b.z / 3 + t.c.z / 3};
            planes_.push_back({centroid, TriangleNormal(t)});
        }
        // The groups and tiers' groups of a long surface are bounded side by
        // side, each on its own.
        struct Job {
            Group* out;
            int32_t first, count;
        };
        std::vector<Job> jobs;
        groups_.resize(size_t((n + kGroupSize - 1) / kGroupSize));
        for (int32_t first = 0; first < n; first += kGroupSize)
            jobs.push_back({&groups_[size_t(first / kGroupSize)], first, std::min(kGroupSize, n - first)});
        // The planes of each whole group once more, coordinate by coordinate,
        // to be tested side by side.
        byCoordinate_.resize(size_t(n / kGroupSize) * 6 * kGroupSize);
        for (int32_t k = 0; k < n / kGroupSize * kGroupSize; ++k) {
            const Plane& plane = planes_[size_t(k)];
            double* at = byCoordinate_.data() + size_t(k / kGroupSize) * 6 * kGroupSize + k % kGroupSize;
            const double values[6] = {plane.centroid.x, plane.centroid.y, plane.centroid.z,
                                      plane.normal.x,   plane.normal.y,   plane.normal.z};
            for (int i = 0; i < 6; ++i) at[i * kGroupSize] = values[i];
        }
        // Groups of 2, 4, ... neighbouring groups, while there are several:
        // a box far from all their planes passes them at once.
        tiers_.reserve(3);  // kWidestTier = 8: tiers of 2, 4 and 8 groups
        for (int32_t leaves = 2; leaves <= kWidestTier && int32_t(groups_.size()) >= 4 * leaves; leaves *= 2) {
            std::vector<Group>& tier = tiers_.emplace_back();
            const int32_t size = leaves * kGroupSize;
            tier.resize(size_t((n + size - 1) / size));
            for (int32_t first = 0; first < n; first += size)
                jobs.push_back({&tier[size_t(first / size)], first, std::min(size, n - first)});
        }
        ForRanges(int64_t(jobs.size()), kGroupsPerRange, [&](int64_t begin, int64_t end) {
            for (auto j = size_t(begin); j < size_t(end); ++j) *jobs[j].out = MakeGroup(jobs[j].first, jobs[j].count);
        });
    }

    // What one run of tests learns on the way, for the speed of the next
    // tests only: the plane that last turned a point away (tried first,
    // since the points come in neighbouring order), and the groups whose
    // bounds a point of the box in hand may fail, found when first asked
    // for: the others pass for every point of the box.
    class Near {
    public:
        explicit Near(const ConvexTest& test) : test_(test), box_{}, part_{} {}
        int32_t last = -1;
        // The groups a point of the box in hand may fail: those of the
        // enclosing box that the part box does not pass (all of them when
        // the part is the whole box).
        const std::vector<int32_t>& Groups() {
            if (partWhole_) return Outer();
            if (!partMade_) {
                const std::vector<int32_t>& outer = Outer();
                groups_.clear();
                for (const int32_t g : outer)
                    if (!test_.PassesGroup(part_, test_.groups_[size_t(g)])) groups_.push_back(g);
                partMade_ = true;
            }
            return groups_;
        }
        // A box in which the points of the next tests lie; Narrow to a box
        // inside it before they are asked.
        void Reset(const detail::Box3& box) {
            box_ = box;
            made_ = false;
        }
        void Narrow(const detail::Box3& part, bool whole) {
            part_ = part;
            partMade_ = false;
            partWhole_ = whole;
        }

    private:
        const std::vector<int32_t>& Outer() {
            if (!made_) {
                outer_.clear();
                const int32_t top = int32_t(test_.tiers_.size()) - 1;
                const auto nodes = int32_t(top >= 0 ? test_.tiers_.back().size() : test_.groups_.size());
                for (int32_t i = 0; i < nodes; ++i) Collect(top, i);
                made_ = true;
            }
            return outer_;
        }
        // The groups under node i of the tier (-1: group i) that the box
        // does not pass, in ascending order.
        void Collect(int32_t tier, int32_t i) {
            if (tier < 0) {
                if (!test_.PassesGroup(box_, test_.groups_[size_t(i)])) outer_.push_back(i);
                return;
            }
            const std::vector<Group>& nodes = tier > 0 ? test_.tiers_[size_t(tier - 1)] : test_.groups_;
            if (test_.PassesGroup(box_, test_.tiers_[size_t(tier)][size_t(i)])) return;
            for (int32_t j = 2 * i; j < std::min<int32_t>(2 * i + 2, int32_t(nodes.size())); ++j)
                Collect(tier - 1, j);
        }

        const ConvexTest& test_;
        detail::Box3 box_, part_;
        bool made_ = false, partMade_ = false, partWhole_ = false;
        std::vector<int32_t> outer_, groups_;
    };

    // The point lies behind every plane.  With `inBox`, the point lies in
    // near's box and only the groups it gives are looked at.
    bool Inside(const Point3& p, Near& near, bool inBox) const {
        if (near.last >= 0) {
            if (InFront(p, near.last)) return false;
            // Then its near neighbours, before any bound is worked out.
            const int32_t last = near.last;
            const int32_t end = std::min<int32_t>(last + kNeighbours + 1, int32_t(planes_.size()));
            for (int32_t k = std::max(last - kNeighbours, 0); k < end; ++k)
                if (k != last && InFront(p, k)) {
                    near.last = k;
                    return false;
                }
        }
        if (!inBox) {
            for (const Group& g : groups_)
                if (InFrontInGroup(p, g, near.last)) return false;
            return true;
        }
        // Starting at the group of the plane that last turned a point away:
        // its neighbours face the same way.
        const std::vector<int32_t>& groups = near.Groups();
        const auto size = int32_t(groups.size());
        int32_t start = 0;
        if (near.last >= 0)
            while (start < size && groups[size_t(start)] < near.last / kGroupSize) ++start;
        for (int32_t i = 0; i < size; ++i) {
            const int32_t g = groups[size_t(start + i < size ? start + i : start + i - size)];
            if (InFrontInGroup(p, groups_[size_t(g)], near.last)) return false;
        }
        return true;
    }

    // The planes are many enough to be taken in tiers of groups.
    bool Many() const { return !tiers_.empty(); }

    // Whether p lies in front of plane k, as the single-point test has it.
    bool InFront(const Point3& p, int32_t k) const {
        const Plane& plane = planes_[size_t(k)];
        return Dot3(Sub3(p, plane.centroid), plane.normal) >= 0;
    }

    // True when every point of the box lies in front of the plane that
    // last turned a point away, or of a neighbour of it, by more than
    // the roundings of the single-point test: Inside gives false for each.
    bool Outside(const detail::Box3& box, Near& near) const {
        const int32_t last = near.last;
        if (last < 0) return false;
        // Its near neighbours in the list face much the same way.
        const int32_t first = std::max(last - kNeighbours, 0);
        const int32_t end = std::min<int32_t>(last + kNeighbours + 1, int32_t(planes_.size()));
        if (InFrontOfPlane(box, last)) return true;
        for (int32_t k = first; k < end; ++k) {
            if (k != last && InFrontOfPlane(box, k)) {
                near.last = k;
                return true;
            }
        }
        return false;
    }

private:
    static constexpr int32_t kGroupSize = 16, kWidestTier = 8, kNeighbours = 3;

    struct Group;

    // The bounds of the planes first .. first + count - 1.
    Group MakeGroup(int32_t first, int32_t count) const {
        Group g{};
        g.first = first;
        g.count = count;
        for (int32_t k = first; k < first + g.count; ++k) {
            g.centre = Add3(g.centre, Scale3(planes_[size_t(k)].centroid, 1.0 / g.count));
            g.normal = Add3(g.normal, Scale3(planes_[size_t(k)].normal, 1.0 / g.count));
        }
        const double mean = Length(g.normal);
        if (mean > 0) g.axis = Scale3(g.normal, 1 / mean);
        Point3 widest{};
        double wide = 0;
        for (int32_t k = first; k < first + g.count; ++k) {
            const Plane& p = planes_[size_t(k)];
            const Point3 turn = Sub3(p.normal, g.normal);
            g.turn = std::max(g.turn, Length(turn));
            const double along = Dot3(turn, g.axis);
            g.along = std::max(g.along, std::fabs(along));
            const Point3 rest = Sub3(turn, Scale3(g.axis, along));
            if (Length(rest) > wide) {
                wide = Length(rest);
                widest = rest;
            }
            g.across = std::max(g.across, wide);
            g.offset = std::max(g.offset, Dot3(Sub3(g.centre, p.centroid), p.normal));
            g.spread = std::max(g.spread, Length(Sub3(g.centre, p.centroid)));
            g.largest = std::max(g.largest, Length(p.normal));
        }
        // The turns across the axis split once more: sideways, along the
        // widest of them, and lengthwise, square to both.  The planes of
        // a prism share a direction, and their normals turn little along
        // it, so points far along it stay bounded tightly.
        if (mean > 0 && wide > 0) {
            g.sideways = Scale3(widest, 1 / wide);
            g.lengthwise = Cross3(g.axis, g.sideways);
            g.framed = true;
            for (int32_t k = first; k < first + g.count; ++k) {
                const Point3 turn = Sub3(planes_[size_t(k)].normal, g.normal);
                g.side = std::max(g.side, std::fabs(Dot3(turn, g.sideways)));
                g.length = std::max(g.length, std::fabs(Dot3(turn, g.lengthwise)));
            }
        }
        return g;
    }

    // Inside's bound of the group passes for every point of the box, with
    // room for its roundings.
    static bool PassesGroup(const detail::Box3& box, const Group& g) {
        const double lo[3] = {box.lo.x, box.lo.y, box.lo.z}, hi[3] = {box.hi.x, box.hi.y, box.hi.z};
        const double c[3] = {g.centre.x, g.centre.y, g.centre.z}, n[3] = {g.normal.x, g.normal.y, g.normal.z};
        double dot = 0;
        for (int i = 0; i < 3; ++i) dot += std::max(n[i] * (lo[i] - c[i]), n[i] * (hi[i] - c[i]));
        // The terms added to dot + offset below are not negative, and the
        // bound must come out below zero: a box in front of the mean plane
        // fails without them.
        if (!(dot + g.offset < 0)) return false;
        double far = 0, size = 0;
        for (int i = 0; i < 3; ++i) {
            const double l = lo[i] - c[i], h = hi[i] - c[i];
            far += std::max(l * l, h * h);
            size = std::max({size, std::fabs(lo[i]), std::fabs(hi[i]), std::fabs(c[i])});
        }
        const double reach = std::sqrt(far) * (1 + 1e-12);
        double turned = reach * g.turn;
        if (g.framed) {
            // The largest parts of a point of the box minus the centre along
            // the group's three directions.
            const double mid[3] = {(lo[0] + hi[0]) / 2 - c[0], (lo[1] + hi[1]) / 2 - c[1],
                                   (lo[2] + hi[2]) / 2 - c[2]};
            const double half[3] = {(hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2, (hi[2] - lo[2]) / 2};
            auto most = [&](const Point3& e) {
                return std::fabs(mid[0] * e.x + mid[1] * e.y + mid[2] * e.z) + half[0] * std::fabs(e.x) +
                       half[1] * std::fabs(e.y) + half[2] * std::fabs(e.z);
            };
            const double framedTurn =
                (most(g.axis) * g.along + most(g.sideways) * g.side + most(g.lengthwise) * g.length) * (1 + 1e-12);
            turned = std::min(turned, framedTurn);
        }
        const double bound = dot + turned + g.offset;
        const double rounding = 1e-12 * (1 + reach + g.spread + size) * (1 + g.largest);
        return bound < -1e-9 * (reach + g.spread) * g.largest - rounding;
    }

    // A plane of the group has the point in front; it becomes the last one.
    bool InFrontInGroup(const Point3& p, const Group& g, int32_t& last) const {
        // Value of plane k: (p - c).n + (p - c).(n_k - n) + (c - g_k).n_k,
        // with p - c taken apart along the axis and across it: the
        // differences of the normals lie mostly across the axis, a point
        // behind the group mostly along it.
        const Point3 d = Sub3(p, g.centre);
        const double along = Dot3(d, g.axis);
        const double across = Length(Sub3(d, Scale3(g.axis, along)));
        const double reach = std::fabs(along) + across;  // at least |p - c|
        double turned = across * g.across;
        if (g.framed)
            turned = std::min(turned, std::fabs(Dot3(d, g.sideways)) * g.side +
                                          std::fabs(Dot3(d, g.lengthwise)) * g.length);
        const double bound = Dot3(d, g.normal) + std::fabs(along) * g.along + turned + g.offset;
        if (bound < -1e-9 * (reach + g.spread) * g.largest) return false;
        if (g.count == kGroupSize) return InFrontInWholeGroup(p, g.first, last);
        for (int32_t k = g.first; k < g.first + g.count; ++k) {
            if (InFront(p, k)) {
                last = k;
                return true;
            }
        }
        return false;
    }

    // InFront for the planes first .. first + kGroupSize - 1 of a whole
    // group, two at a time with the same operations; the first with the
    // point in front becomes the last one.
    bool InFrontInWholeGroup(const Point3& p, int32_t first, int32_t& last) const {
        using Pair = double __attribute__((vector_size(16)));
        const double* at = byCoordinate_.data() + size_t(first / kGroupSize) * 6 * kGroupSize;
        const Pair x = {p.x, p.x}, y = {p.y, p.y}, z = {p.z, p.z};
        // Four planes at a time, then the first of them in front.
        for (int32_t j = 0; j < kGroupSize; j += 4) {
            Pair c[6], d[6];
            for (int i = 0; i < 6; ++i) {
                std::memcpy(&c[i], at + i * kGroupSize + j, sizeof(Pair));
                std::memcpy(&d[i], at + i * kGroupSize + j + 2, sizeof(Pair));
            }
            const auto front = (x - c[0]) * c[3] + (y - c[1]) * c[4] + (z - c[2]) * c[5] >= 0;
            const auto next = (x - d[0]) * d[3] + (y - d[1]) * d[4] + (z - d[2]) * d[5] >= 0;
            const auto any = front | next;
            if (any[0] | any[1]) {
                last = first + j + (front[0] ? 0 : front[1] ? 1 : next[0] ? 2 : 3);
                return true;
            }
        }
        return false;
    }

    bool InFrontOfPlane(const detail::Box3& box, int32_t k) const {
        const Plane& plane = planes_[size_t(k)];
        const Point3& n = plane.normal;
        const Point3& c = plane.centroid;
        const double low = (n.x >= 0 ? n.x * (box.lo.x - c.x) : n.x * (box.hi.x - c.x)) +
                           (n.y >= 0 ? n.y * (box.lo.y - c.y) : n.y * (box.hi.y - c.y)) +
                           (n.z >= 0 ? n.z * (box.lo.z - c.z) : n.z * (box.hi.z - c.z));
        const double size = std::max({std::fabs(box.lo.x), std::fabs(box.lo.y), std::fabs(box.lo.z),
                                      std::fabs(box.hi.x), std::fabs(box.hi.y), std::fabs(box.hi.z),
                                      std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)});
        return low > 1e-12 * (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z)) * (1 + size);
    }

    struct Plane {
        Point3 centroid;
        Point3 normal;
    };
    struct Group {
        Point3 centre;
        Point3 normal;   // mean normal
        Point3 axis;     // its direction (zero for a zero mean)
        double turn;     // largest difference of a normal from the mean
        double along;    // largest part of such a difference along the axis
        double across;   // largest part across it
        Point3 sideways;    // the direction of the widest part across
        Point3 lengthwise;  // square to the axis and to it
        double side;        // largest part of a difference sideways
        double length;      // largest part lengthwise
        bool framed;        // the three directions are there
        double offset;   // largest (centre - centroid) . normal
        double spread;   // largest distance of a centroid from the centre
        double largest;  // largest normal
        int32_t first;
        int32_t count;
    };

    static double Length(const Point3& v) { return std::sqrt(Dot3(v, v)); }
    std::vector<Plane> planes_;
    // Per whole group: the x, y and z of its centroids, then of its normals.
    std::vector<double> byCoordinate_;
    std::vector<Group> groups_;
    std::vector<std::vector<Group>> tiers_;  // tier t: groups of 2^(t + 1) groups
};

// The box of points[order[0]] .. points[order[count - 1]].
detail::Box3 BoxOf(const Point3* points, const int32_t* order, int32_t count) {
    detail::Box3 box{points[size_t(order[0])], points[size_t(order[0])]};
    for (int32_t i = 1; i < count; ++i) detail::Grow(box, points[size_t(order[i])]);
    return box;
}

// The bits of a number below kCells spread to every third bit.
constexpr uint32_t kCellBits = 4, kCells = 1u << kCellBits;
constexpr std::array<uint32_t, kCells> kSpread = [] {
    std::array<uint32_t, kCells> spread{};
    for (uint32_t v = 0; v < kCells; ++v)
        for (uint32_t bit = 0; bit < kCellBits; ++bit) spread[v] |= (v >> bit & 1) << (3 * bit);
    return spread;
}();

// The indices of the points in the order of a Z curve over a grid of kCells
// cells a side on their box `whole` (in the given order within a cell), so that
// neighbours in the order lie near each other in space.
std::vector<int32_t> SpaceOrder(const Point3* points, const std::vector<int32_t>& which,
                                const detail::Box3& whole) {
    if (which.empty()) return {};
    const auto n = int64_t(which.size());
    const double lo[3] = {whole.lo.x, whole.lo.y, whole.lo.z};
    const double hi[3] = {whole.hi.x, whole.hi.y, whole.hi.z};
    constexpr double kTop = kCells - 1;
    double scale[3];
    for (int i = 0; i < 3; ++i) scale[i] = hi[i] > lo[i] ? kTop / (hi[i] - lo[i]) : 0.0;
    std::vector<uint32_t> keys(static_cast<size_t>(n));
    ForRanges(n, kCopiedPerRange, [&](int64_t begin, int64_t end) {
        for (auto j = size_t(begin); j < size_t(end); ++j) {
            const Point3& p = points[size_t(which[j])];
            const double c[3] = {p.x, p.y, p.z};
            uint32_t code = 0;
            for (int i = 0; i < 3; ++i)
                code |= kSpread[size_t(std::clamp((c[i] - lo[i]) * scale[i], 0.0, kTop))] << i;
            keys[j] = code;
        }
    });
    // One pass keeping the order of equal keys.
    std::vector<uint32_t> start(size_t(1) << (3 * kCellBits) | 1, 0);
    for (const uint32_t code : keys) ++start[code + 1];
    for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (size_t j = 0; j < size_t(n); ++j) order[start[keys[j]]++] = which[j];
    return order;
}

}  // namespace

namespace detail {

// Parts of a run of centroids (where the branch has many planes) whose
// boxes narrow the plane groups looked at.
constexpr int32_t kPart = 8;

struct HoleTest::Planes {
    explicit Planes(const SpaceSurface& surface) : branch(surface) {}
    ConvexTest branch;
};

HoleTest::HoleTest(const CalcInput* input, const SpaceSurface& branch, BranchSideTest isOnBranchSide)
    : input_(input), isOnBranchSide_(isOnBranchSide), triangles_(branch.triangles),
      planes_(std::make_unique<Planes>(branch)) {}

bool HoleTest::InFrontOf(const Point3& p, int32_t k) const { return planes_->branch.InFront(p, k); }

HoleTest::~HoleTest() = default;

Point3 HoleTest::Centroid(const Triangle& t) {
    return {(t.a.x + t.b.x + t.c.x) / 3, (t.a.y + t.b.y + t.c.y) / 3, (t.a.z + t.b.z + t.c.z) / 3};
}

// A run whose box lies clearly in front of a plane of the branch is passed
// without the test of each centroid, and the centroids of the others are
// tested against the groups of planes the box of their part of the run may
// reach.  Each centroid's answer is that of its own test, whatever run it is
// in: a run with a centroid off the finite numbers has no bounded box, and
// its centroids are tested against every group.
void HoleTest::Mark(const Point3* centroids, const int32_t* order, int64_t size, bool whole, int64_t begin,
                    int64_t end, char* goes) const {
    const ConvexTest& branch = planes_->branch;
    ConvexTest::Near near(branch);
    // Parts narrow the groups only where there are many.
    const int32_t step = whole ? kRun : (branch.Many() ? kPart : kRun);
    int32_t identity[kRun];
    for (int64_t first = begin * kRun; first < std::min(size, end * kRun); first += kRun) {
        const auto count = int32_t(std::min<int64_t>(kRun, size - first));
        const int32_t* run = order ? order + first : identity;
        if (!order)
            for (int32_t i = 0; i < count; ++i) identity[i] = int32_t(first + i);
        // The boxes of the parts, and the run's around them.
        detail::Box3 parts[kRun / kPart]{};
        for (int32_t part = 0; part < count; part += step)
            parts[part / step] = BoxOf(centroids, run + part, std::min(count, part + step) - part);
        detail::Box3 box = parts[0];
        for (int32_t part = step; part < count; part += step) {
            const detail::Box3& b = parts[part / step];
            box.lo = {std::min(box.lo.x, b.lo.x), std::min(box.lo.y, b.lo.y), std::min(box.lo.z, b.lo.z)};
            box.hi = {std::max(box.hi.x, b.hi.x), std::max(box.hi.y, b.hi.y), std::max(box.hi.z, b.hi.z)};
        }
        const bool bounded = std::isfinite(box.lo.x) && std::isfinite(box.lo.y) && std::isfinite(box.lo.z) &&
                             std::isfinite(box.hi.x) && std::isfinite(box.hi.y) && std::isfinite(box.hi.z);
        if (bounded && branch.Outside(box, near)) continue;
        near.Reset(box);
        for (int32_t part = 0; part < count; part += step) {
            const int32_t stop = std::min(count, part + step);
            const bool all = part == 0 && stop == count;
            const detail::Box3& partBox = parts[part / step];
            if (!all && bounded && branch.Outside(partBox, near)) continue;
            near.Narrow(partBox, all);
            for (int32_t i = part; i < stop; ++i) {
                const Point3& c = centroids[size_t(run[i])];
                // The side test is the cheaper one and goes first.
                goes[size_t(run[i])] = isOnBranchSide_(input_, &c) == 1 && branch.Inside(c, near, bounded);
            }
        }
    }
}

}  // namespace detail

int RemoveTrianglesInsideMesh(const CalcInput* input, int side, SpaceSurface* mesh,
                              const SpaceSurface* otherMesh, BranchSideTest isOnBranchSide) {
    (void)side;
    if (!mesh || !otherMesh || !isOnBranchSide) return kBadArgument;
    const int32_t n = mesh->triangles.items ? mesh->triangles.count : 0;
    try {
        const detail::HoleTest hole(input, *otherMesh, isOnBranchSide);
        const Triangle* items = mesh->triangles.items;
        // Every centroid is written before it is read.
        const std::unique_ptr<Point3[]> centroids(new Point3[size_t(std::max(n, 0))]);
        // A triangle goes when its centroid lies on the branch side and
        // behind every plane of the branch.  The centroids are taken in runs
        // of near ones (HoleTest); a run of the list with a centroid off the
        // finite numbers is taken as it stands, whole, as the single runs of
        // the list were before.
        constexpr int32_t kRun = detail::HoleTest::kRun;
        std::vector<char> inside(size_t(std::max(n, 0)), 0);
        std::vector<int32_t> finite(size_t(std::max(n, 0))), listed;
        const int64_t runs = (int64_t(n) + kRun - 1) / kRun;
        std::vector<char> runFinite(static_cast<size_t>(runs));
        // The box of the finite runs' centroids, each range's and then
        // theirs: the same bounds in any order.
        constexpr detail::Box3 kEmpty{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};
        detail::Box3 box = kEmpty;
        std::mutex boxes;
        ForRanges(runs, kCopiedPerRange / kRun, [&](int64_t begin, int64_t end) {
            detail::Box3 part = kEmpty;
            for (int64_t r = begin; r < end; ++r) {
                const auto first = int32_t(r * kRun);
                const int32_t stop = std::min(n, first + kRun);
                // x * 0 is 0 for a finite x and NaN else.
                double zero = 0;
                for (int32_t k = first; k < stop; ++k) {
                    const Point3 c = detail::HoleTest::Centroid(items[k]);
                    centroids[size_t(k)] = c;
                    zero += c.x * 0 + c.y * 0 + c.z * 0;
                }
                runFinite[size_t(r)] = zero == 0;
                if (zero == 0)
                    for (int32_t k = first; k < stop; ++k) detail::Grow(part, centroids[size_t(k)]);
            }
            const std::lock_guard<std::mutex> lock(boxes);
            detail::Grow(box, part.lo);
            detail::Grow(box, part.hi);
        });
        if (std::find(runFinite.begin(), runFinite.end(), 0) == runFinite.end()) {
            std::iota(finite.begin(), finite.end(), 0);  // every run finite: all of them, in order
        } else {
            size_t held = 0;
            for (int32_t k = 0; k < n; ++k) (runFinite[size_t(k / kRun)] ? finite[held++] : listed.emplace_back()) = k;
            finite.resize(held);
        }
        // A short list is taken in its own order: sorting would cost more
        // than the closer runs save.
        const std::vector<int32_t> spaced = n >= kSpaceOrderFrom ? SpaceOrder(centroids.get(), finite, box) : finite;
        // Long meshes are taken in chunks of runs side by side.
        ForChunks((int64_t(spaced.size()) + kRun - 1) / kRun, kRunsPerRange, kRunsPerChunk, [&](int64_t begin, int64_t end) {
            hole.Mark(centroids.get(), spaced.data(), int64_t(spaced.size()), false, begin, end, inside.data());
        });
        hole.Mark(centroids.get(), listed.data(), int64_t(listed.size()), true, 0,
                  (int64_t(listed.size()) + kRun - 1) / kRun, inside.data());
        // The kept triangles counted and copied in ranges of a long list
        // side by side, each range's to its place.
        struct Part {
            int32_t begin, end;
            size_t kept;
        };
        std::vector<Part> parts = PartsInOrder(n, kCopiedPerRange, 0, [&](int64_t begin, int64_t end) {
            Part part{int32_t(begin), int32_t(end), 0};
            for (auto k = size_t(begin); k < size_t(end); ++k) part.kept += inside[k] ? 0 : 1;
            return part;
        });
        size_t total = 0;
        // Each part's count becomes where its triangles begin.
        for (Part& part : parts) total += std::exchange(part.kept, total);
        Triangle* block = nullptr;
        if (total > 0) {
            block = static_cast<Triangle*>(AllocArrayUnset(int64_t(total), sizeof(Triangle)));
            if (!block) return kFailed;
            ForRanges(int64_t(parts.size()), 1, [&](int64_t begin, int64_t end) {
                for (auto p = size_t(begin); p < size_t(end); ++p) {
                    Triangle* at = block + parts[p].kept;
                    for (int32_t k = parts[p].begin; k < parts[p].end; ++k)
                        if (!inside[size_t(k)]) *at++ = items[k];
                }
            });
        }
        ReleaseArray(mesh->triangles.items);
        mesh->triangles.items = block;
        mesh->triangles.count = int32_t(total);
        return kDone;
    } catch (const std::bad_alloc&) {
        return kFailed;
    }
}

}  // namespace fw

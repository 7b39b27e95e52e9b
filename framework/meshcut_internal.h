// The search structure and the shared cut of the mesh operations (not part
// of the framework's interface).
//
// The crossing tests of mesh.h accept a point that lies a little outside a
// triangle, and a segment test reaches a millionth beyond the segment's
// ends.  The boxes here enclose everything such a test can report, so a pair
// whose boxes do not meet can never give a hit: looking only at the pairs
// found through the boxes, in list order, gives exactly the result of
// testing every pair.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "meshcut.h"
#include "records.h"

namespace fw::detail {

// An axis-parallel box; an unbounded box has infinite corners.
struct Box3 {
    Point3 lo;
    Point3 hi;
};

// Encloses every point of the triangle's plane that the on-triangle test
// accepts and every crossing that an edge test of the triangle reports.
Box3 TriangleReach(const Point3& a, const Point3& b, const Point3& c);
inline Box3 TriangleReach(const Triangle& t) { return TriangleReach(t.a, t.b, t.c); }
inline Box3 TriangleReach(const DrawingTriangle& t) { return TriangleReach(t.a, t.b, t.c); }

// Encloses every crossing that a test of the segment from s to e reports.
Box3 SegmentReach(const Point3& s, const Point3& e);

// True when the box holds the point (an unbounded box holds every finite one).
inline bool Holds(const Box3& b, const Point3& p) {
    return b.lo.x <= p.x && p.x <= b.hi.x && b.lo.y <= p.y && p.y <= b.hi.y && b.lo.z <= p.z &&
           p.z <= b.hi.z;
}

// Widens the box to hold the point.
inline void Grow(Box3& box, const Point3& p) {
    box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
    box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
}

// A triangle with its unit normal and how far the crossing tests reach
// beyond it: every point they accept lies within `reach` of the triangle
// (the lengthened edges of TriangleReach, its padding and rounding).
struct Flat {
    Point3 v[3];
    Point3 normal;  // unit
    Point3 along;   // unit, along the longest edge
    double offset;  // normal . v[0]
    double reach;
    bool usable;  // false for a triangle too thin to bound
};

Flat FlatOf(const Triangle& t);

// True only when the crossing test of the two triangles (IntersectTriangles
// or IntersectDrawingTriangles) cannot give a segment, so that the pair
// need not be tested.
bool Apart(const Flat& t, const Flat& u);

// A bounding-box tree over a fixed list of boxes.  Each node holds a run of
// consecutive boxes, so that a search meets the boxes in ascending order
// and can stop at the first one it wants.
class BoxTree {
public:
    // May throw std::bad_alloc.
    explicit BoxTree(std::vector<Box3> boxes);

    // The indices of the boxes that meet the query, in ascending order
    // (written into `found`, which is cleared first).  `stack` is the
    // caller's work list, so that threads search one tree side by side.
    // May throw std::bad_alloc.
    void Find(const Box3& query, std::vector<int32_t>& found, std::vector<int32_t>& stack) const;

    // Calls visit(i) for each box i that meets accepts (and each unbounded
    // box), in ascending order, until visit returns true; true then.  meets
    // must accept a box that encloses a box it accepts.  May throw
    // std::bad_alloc.
    // Box i as given.
    const Box3& BoxAt(int32_t i) const { return boxes_[size_t(i)]; }

    template <typename Meets, typename Visit>
    bool Walk(Meets meets, Visit visit, std::vector<int32_t>& stack) const {
        if (nodes_.empty()) return false;
        stack.assign(1, 0);
        while (!stack.empty()) {
            const int32_t at = stack.back();
            stack.pop_back();
            const Node& node = nodes_[size_t(at)];
            if (!node.always && !meets(node.box)) continue;
            if (node.right >= 0) {
                stack.push_back(node.right);
                stack.push_back(at + 1);
                continue;
            }
            for (int32_t i = node.first; i < node.first + node.count; ++i)
                if ((always_[size_t(i)] || meets(boxes_[size_t(i)])) && visit(i)) return true;
        }
        return false;
    }

private:
    struct Node {
        Box3 box;       // of the bounded boxes of the run
        int32_t first;  // the run of boxes
        int32_t count;
        int32_t right;  // inner node: the right child (the left one follows the node); leaf: -1
        bool always;    // the run holds an unbounded box
    };

    void Build(int32_t first, int32_t count);

    std::vector<Box3> boxes_;
    std::vector<unsigned char> always_;  // unbounded: found by every search
    std::vector<Node> nodes_;
};

// The hole test of RemoveTrianglesInsideMesh: whether a triangle goes, by its
// centroid (Centroid) on the branch side and behind every plane of the
// branch, each answer that of its own test whatever run of centroids it is
// taken in.  Mark may be called on several threads at once.
class HoleTest {
public:
    // May throw std::bad_alloc.
    HoleTest(const CalcInput* input, const SpaceSurface& branch, BranchSideTest isOnBranchSide);
    ~HoleTest();

    static Point3 Centroid(const Triangle& t);

    // Centroids tested together.
    static constexpr int32_t kRun = 32;

    // For the runs [begin, end) of kRun of the `size` centroids
    // centroids[order[i]] (centroids[i] for a null order), near ones
    // together: sets goes[order[i]] to 1 for each that goes (goes is
    // cleared beforehand).  `whole`: each run is bounded whole, not in parts.
    void Mark(const Point3* centroids, const int32_t* order, int64_t size, bool whole, int64_t begin, int64_t end,
              char* goes) const;

    // Whether the test's planes are those of the triangles of `list`, in
    // its order.
    bool PlanesOf(const List<Triangle>& list) const {
        return list.items == triangles_.items && list.count == triangles_.count;
    }
    // Whether p lies in front of the plane of the branch's triangle k, as
    // the single-point test measures it: then p stays, whatever else holds.
    bool InFrontOf(const Point3& p, int32_t k) const;

private:
    struct Planes;
    const CalcInput* input_;
    BranchSideTest isOnBranchSide_;
    List<Triangle> triangles_;
    std::unique_ptr<Planes> planes_;
};

// Re-triangulates every triangle of the list along the lines of its crossing
// segments with the cutter's triangles and replaces the list by the pieces
// whose area exceeds emptyPiece times their triangle's.  1 once the list
// holds the pieces; -1 when memory runs out, the list then unchanged.
// With a hole test, the pieces that go by it are left out too, as
// RemoveTrianglesInsideMesh of the cut list would leave them out.
int CutTriangleList(List<Triangle>* list, const List<Triangle>* cutter, double emptyPiece,
                    const HoleTest* hole = nullptr);
int CutTriangleList(List<DrawingTriangle>* list, const List<DrawingTriangle>* cutter,
                    double emptyPiece);

// Unbounded corners, and how far a segment test reaches past an end, per length.
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kWindow = 1e-6;  // how far a segment test reaches past an end, per length

inline Box3 Unbounded() { return {{-kInf, -kInf, -kInf}, {kInf, kInf, kInf}}; }

inline Box3 PointBox(const Point3& p) { return {p, p}; }

inline void Grow(Box3& box, const Box3& other) {
    Grow(box, other.lo);
    Grow(box, other.hi);
}

// Room for the rounding of the crossing points.
inline void Pad(Box3& box) {
    const double m = std::max({std::fabs(box.lo.x), std::fabs(box.lo.y), std::fabs(box.lo.z),
                               std::fabs(box.hi.x), std::fabs(box.hi.y), std::fabs(box.hi.z)});
    const double pad = 1e-7 * (1 + m);
    box.lo = {box.lo.x - pad, box.lo.y - pad, box.lo.z - pad};
    box.hi = {box.hi.x + pad, box.hi.y + pad, box.hi.z + pad};
}

inline bool Meet(const Box3& a, const Box3& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y &&
           a.lo.z <= b.hi.z && b.lo.z <= a.hi.z;
}

inline bool Bounded(const Box3& b) {
    return std::isfinite(b.lo.x) && std::isfinite(b.lo.y) && std::isfinite(b.lo.z) &&
           std::isfinite(b.hi.x) && std::isfinite(b.hi.y) && std::isfinite(b.hi.z);
}

}  // namespace fw::detail

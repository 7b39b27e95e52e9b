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

#include <cstdint>
#include <vector>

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

// A triangle with its unit normal and how far the crossing tests reach
// beyond it: every point they accept lies within `reach` of the triangle
// (the lengthened edges of TriangleReach, its padding and rounding).
struct Flat {
    Point3 v[3];
    Point3 normal;  // unit
    double offset;  // normal . v[0]
    double reach;
    bool usable;  // false for a triangle too thin to bound
};

Flat FlatOf(const Triangle& t);

// True only when the crossing test of the two triangles (IntersectTriangles
// or IntersectDrawingTriangles) cannot give a segment, so that the pair
// need not be tested.
bool Apart(const Flat& t, const Flat& u);

// A bounding-box tree over a fixed list of boxes.
class BoxTree {
public:
    // May throw std::bad_alloc.
    explicit BoxTree(std::vector<Box3> boxes);

    // The indices of the boxes that meet the query, in ascending order
    // (written into `found`, which is cleared first).  `stack` is the
    // caller's work list, so that threads search one tree side by side.
    // May throw std::bad_alloc.
    void Find(const Box3& query, std::vector<int32_t>& found, std::vector<int32_t>& stack) const;

private:
    struct Node {
        Box3 box;
        int32_t first;  // leaf: range in order_; inner node: -1
        int32_t count;
        int32_t left;   // inner node: children
        int32_t right;
    };

    int32_t Build(int32_t first, int32_t count);

    std::vector<Box3> boxes_;
    std::vector<int32_t> order_;
    std::vector<int32_t> unbounded_;  // always found
    std::vector<Node> nodes_;
};

// Re-triangulates every triangle of the list along the lines of its crossing
// segments with the cutter's triangles and replaces the list by the pieces
// whose area exceeds emptyPiece times their triangle's.  1 once the list
// holds the pieces; -1 when memory runs out, the list then unchanged.
int CutTriangleList(List<Triangle>* list, const List<Triangle>* cutter, double emptyPiece);
int CutTriangleList(List<DrawingTriangle>* list, const List<DrawingTriangle>* cutter,
                    double emptyPiece);

}  // namespace fw::detail

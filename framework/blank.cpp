// Blanks and piece edges: the two long sides of a blank that replaces the
// two edges of a development, or of one piece of that blank cut into rows
// and pieces.
#include <algorithm>
#include <memory>
#include <numbers>
#include <optional>

#include "parallel.h"
#include "plane.h"
#include "result_codes.h"
#include "tech_internal.h"
#include "technology.h"

namespace fw {

using tech::Vec;

namespace {

// Starting values of the box and frame extremes (the single-precision 1e30).
constexpr double kFarAway = double(1e30f);
// Widening of the piece frames (the single-precision 0.1).
constexpr double kPieceWidening = double(0.1f);

struct Edges {
    ContourVertex* edge1;
    int32_t count1;
    ContourVertex* edge2;
    int32_t count2;
};

struct Outputs {
    ContourVertex** out1;
    int32_t* count1;
    ContourVertex** out2;
    int32_t* count2;
};

bool Valid(const Edges& e, const Outputs& o) {
    return e.edge1 && e.edge2 && e.count1 > 0 && e.count2 > 0 && o.out1 && o.count1 && o.out2 &&
           o.count2;
}

bool ValidPiece(int32_t row, int32_t rowCount, int32_t column, int32_t columnCount) {
    return rowCount > 0 && row < rowCount && columnCount > 0 && column < columnCount;
}

// Releases both outputs and gives them new zeroed arrays of n1 and n2
// vertices, with room for `room` more each; on a failed allocation both stay
// empty.
bool AllocOutputs(const Outputs& o, int32_t n1, int32_t n2, int32_t room = 0) {
    tech::ClearOutput(o.out1, o.count1);
    tech::ClearOutput(o.out2, o.count2);
    auto* a = static_cast<ContourVertex*>(AllocArray(int64_t(n1) + room, sizeof(ContourVertex)));
    auto* b = static_cast<ContourVertex*>(AllocArray(int64_t(n2) + room, sizeof(ContourVertex)));
    if (!a || !b) {
        ReleaseArray(a);
        ReleaseArray(b);
        return false;
    }
    *o.out1 = a;
    *o.count1 = n1;
    *o.out2 = b;
    *o.count2 = n2;
    return true;
}

// Point count of an arc for edges of up to n vertices: at least 4, otherwise
// odd.
int32_t ArcPointCount(int32_t n) {
    if (n <= 3) return 4;
    return n % 2 == 1 ? n : n + 1;
}

Segment SegmentOf(Vec a, Vec b) { return {a.x, a.y, b.x, b.y}; }
Vec StartOf(const Segment& s) { return {s.x1, s.y1}; }
Vec EndOf(const Segment& s) { return {s.x2, s.y2}; }

// Seam 1 joins the first vertices, seam 2 the last ones, both from edge 1
// to edge 2; the middle segment joins the middle vertices.
Segment Seam1(const Edges& e) { return SegmentOf(tech::At(e.edge1[0]), tech::At(e.edge2[0])); }
Segment Seam2(const Edges& e) {
    return SegmentOf(tech::At(e.edge1[e.count1 - 1]), tech::At(e.edge2[e.count2 - 1]));
}
Segment Middle(const Edges& e) {
    return SegmentOf(tech::At(e.edge1[(e.count1 - 1) / 2]), tech::At(e.edge2[(e.count2 - 1) / 2]));
}

// Seam shifted by `by` along its unit normal: left-hand (-dy, dx) for
// seam 1, right-hand (dy, -dx) for seam 2, so that both move outward.
Segment Shifted(const Segment& s, double by, bool leftHand) {
    const Vec d = EndOf(s) - StartOf(s);
    Vec n = (1.0 / tech::Length(d)) * tech::RightOf(d);
    if (leftHand) n = {-n.x, -n.y};
    return SegmentOf(StartOf(s) + by * n, EndOf(s) + by * n);
}

// The shifted seams; false when a seam is shorter than 1e-6.
bool ShiftedSeams(const Edges& e, double sideMargin, Segment* s1, Segment* s2) {
    const Segment a = Seam1(e);
    const Segment b = Seam2(e);
    if (SegmentLength(&a) < tech::kZero || SegmentLength(&b) < tech::kZero) return false;
    *s1 = Shifted(a, sideMargin, true);
    *s2 = Shifted(b, sideMargin, false);
    return true;
}

template <typename F>
void ForEachVertex(const Edges& e, F f) {
    for (int32_t i = 0; i < e.count1; ++i) f(tech::At(e.edge1[i]));
    for (int32_t i = 0; i < e.count2; ++i) f(tech::At(e.edge2[i]));
}

struct Box {
    double xmin = kFarAway, xmax = -kFarAway, ymin = kFarAway, ymax = -kFarAway;
};

Box BoundingBox(const Edges& e) {
    Box b;
    ForEachVertex(e, [&](Vec p) {
        b.xmin = std::min(b.xmin, p.x);
        b.xmax = std::max(b.xmax, p.x);
        b.ymin = std::min(b.ymin, p.y);
        b.ymax = std::max(b.ymax, p.y);
    });
    return b;
}

// Writes 3 points from a to b (evenly spaced) into out.
void StraightSide(ContourVertex* out, Vec a, Vec b) {
    for (int i = 0; i < 3; ++i) out[i] = tech::VertexXY(a + (i / 2.0) * (b - a));
}

// The frame that follows the seams: origin at edge 1's first vertex, u along
// seam 1 (from edge 1 towards edge 2), w along the edges.
struct SeamFrame {
    Vec origin;
    double cosPhi;
    double sinPhi;
    double umin = kFarAway, umax = -kFarAway, wmin = kFarAway, wmax = -kFarAway;

    explicit SeamFrame(const Edges& e) : origin(tech::At(e.edge1[0])) {
        const Vec d = tech::At(e.edge2[0]) - origin;
        const double theta = std::atan2(d.y, d.x);
        const double phi = -theta > std::numbers::pi / 2 - 0.01 ? theta : -theta;
        cosPhi = std::cos(phi);
        sinPhi = std::sin(phi);
        ForEachVertex(e, [&](Vec p) {
            const Vec q = p - origin;
            const double u = cosPhi * q.x - sinPhi * q.y;
            const double w = sinPhi * q.x + cosPhi * q.y;
            umin = std::min(umin, u);
            umax = std::max(umax, u);
            wmin = std::min(wmin, w);
            wmax = std::max(wmax, w);
        });
    }
    Vec ToPlane(double u, double w) const {
        return {origin.x + cosPhi * u + sinPhi * w, origin.y - sinPhi * u + cosPhi * w};
    }
};

// The two arcs of an annular sector about c: the outer arc from the
// seam-2 side to the seam-1 side into the outer edge's output, the inner arc
// the other way round into the inner edge's output.  Point j lies at angle
// a1 - j * sweep / (n - 1) from the start rays.  The points are made in
// ranges side by side, each by itself.
void SectorArcs(Vec c, Vec outerStart, Vec innerStart, double a1, double sweep, int32_t n,
                ContourVertex* outer, ContourVertex* inner) {
    constexpr int64_t kPointsPerRange = 16384;
    ForRanges(n, kPointsPerRange, [&](int64_t begin, int64_t end) {
        for (int32_t j = int32_t(begin); j < int32_t(end); ++j) {
            const double angle = a1 - j * sweep / (n - 1);
            const double co = std::cos(angle);
            const double si = std::sin(angle);
            const Vec o = outerStart - c;
            const Vec i = innerStart - c;
            outer[j] = tech::VertexXY(c.x + co * o.x - si * o.y, c.y + si * o.x + co * o.y);
            inner[n - 1 - j] = tech::VertexXY(c.x + co * i.x - si * i.y, c.y + si * i.x + co * i.y);
        }
    });
}

// The point at distance r from c on the ray through p.
Vec OnRay(Vec c, Vec p, double r) {
    const Vec d = p - c;
    const double l = tech::Length(d);
    return l > 0 ? c + (r / l) * d : c;
}

// Sweep from seam 1 to seam 2 in (0, 2pi), taken clockwise (negative) when
// that is the way that holds the middle segment.
double Sweep(const Segment& seam1, const Segment& seam2, const Segment& middle) {
    double s = AngleBetweenSegmentsInRange(&seam1, &seam2, 0.0, tech::kTwoPi);
    const double m = AngleBetweenSegmentsInRange(&seam1, &middle, 0.0, tech::kTwoPi);
    if (s < m) s -= tech::kTwoPi;
    return s;
}

void RadiusRange(const Edges& e, Vec c, double* rmin, double* rmax) {
    *rmin = 1e30;
    *rmax = -1e30;
    ForEachVertex(e, [&](Vec p) {
        const double r = tech::Length(p - c);
        *rmin = std::min(*rmin, r);
        *rmax = std::max(*rmax, r);
    });
}

// Makes an output run the way of its input edge (nearer end first).
void Orient(const ContourVertex* edge, ContourVertex* out, int32_t n) {
    if (VertexDistance(&edge[0], &out[0]) > VertexDistance(&edge[0], &out[n - 1]))
        ReverseVertices(out, n);
}

// ---- the blank forms ---------------------------------------------------------

int BoxBlank(const Edges& e, const Outputs& o, double side, double margin1, double margin2) {
    const Box b = BoundingBox(e);
    if (!AllocOutputs(o, 3, 3)) return kFailed;
    // The top side comes first (with margin2), whatever the edges' position.
    StraightSide(*o.out1, {b.xmin - side, b.ymax + margin2}, {b.xmax + side, b.ymax + margin2});
    StraightSide(*o.out2, {b.xmax + side, b.ymin - margin1}, {b.xmin - side, b.ymin - margin1});
    return kDone;
}

int AlignedBlank(const Edges& e, const Outputs& o, double side, double margin1, double margin2) {
    const SeamFrame f(e);
    if (!AllocOutputs(o, 3, 3)) return kFailed;
    const double u1 = f.umin - margin1;
    const double u2 = f.umax + margin2;
    const double wLow = f.wmin - side;
    const double wHigh = f.wmax + side;
    StraightSide(*o.out1, f.ToPlane(u1, wHigh), f.ToPlane(u1, wLow));
    StraightSide(*o.out2, f.ToPlane(u2, wLow), f.ToPlane(u2, wHigh));
    return kDone;
}

int SectorBlank(const Edges& e, const Outputs& o, double side, double margin1, double margin2) {
    Segment s1{}, s2{};
    if (!ShiftedSeams(e, side, &s1, &s2)) return kBadArgument;
    Point2 apex{};
    // Parallel seams have no apex to sweep about.
    if (IntersectLines2D(&s1, &s2, &apex) < 0) return kBadArgument;
    const Vec c{apex.x, apex.y};
    double rmin = 0, rmax = 0;
    RadiusRange(e, c, &rmin, &rmax);
    const bool inner1 = tech::Length(StartOf(s1) - c) <= tech::Length(EndOf(s1) - c);
    const double ro = rmax + (inner1 ? margin2 : margin1);
    const double ri = rmin - (inner1 ? margin1 : margin2);
    const Vec outerStart = OnRay(c, EndOf(s1), ro);
    const Vec innerStart = OnRay(c, StartOf(s1), ri);
    const double sweep = Sweep(s1, s2, Middle(e));
    const int32_t n = ArcPointCount(std::max(e.count1, e.count2));
    if (!AllocOutputs(o, n, n)) return kFailed;
    ContourVertex* outer = inner1 ? *o.out2 : *o.out1;
    ContourVertex* inner = inner1 ? *o.out1 : *o.out2;
    SectorArcs(c, outerStart, innerStart, sweep, sweep, n, outer, inner);
    return kDone;
}

// ---- the piece forms ---------------------------------------------------------

// The piece forms in two steps: what a form reads of the edges alone (the
// same for every piece of a division), then each piece from that.
int BoxPieceOf(const Box& b, const Outputs& o, int32_t row, int32_t rowCount, int32_t column,
               int32_t columnCount) {
    if (!AllocOutputs(o, 3, 3)) return kFailed;
    const double dy = (b.ymax - b.ymin) / rowCount;
    const double dx = (b.xmax - b.xmin) / columnCount;
    const double y0 = b.ymin + row * dy;
    const double y1 = b.ymin + (row + 1) * dy;
    const double x0 = b.xmin + column * dx;
    const double x1 = b.xmin + (column + 1) * dx;
    StraightSide(*o.out1, {x0, y1}, {x1, y1});
    StraightSide(*o.out2, {x1, y0}, {x0, y0});
    return kDone;
}

int BoxPiece(const Edges& e, const Outputs& o, int32_t row, int32_t rowCount, int32_t column,
             int32_t columnCount) {
    return BoxPieceOf(BoundingBox(e), o, row, rowCount, column, columnCount);
}

int AlignedPieceOf(const SeamFrame& f, const Outputs& o, int32_t row, int32_t rowCount, int32_t column,
                   int32_t columnCount) {
    if (!AllocOutputs(o, 3, 3)) return kFailed;
    const double u0 = f.umin - kPieceWidening;
    const double du = (f.umax + kPieceWidening - u0) / rowCount;
    const double w0 = f.wmin - kPieceWidening;
    const double dw = (f.wmax + kPieceWidening - w0) / columnCount;
    const double uLow = u0 + row * du;
    const double uHigh = u0 + (row + 1) * du;
    const double wLow = w0 + column * dw;
    const double wHigh = w0 + (column + 1) * dw;
    StraightSide(*o.out1, f.ToPlane(uLow, wHigh), f.ToPlane(uLow, wLow));
    StraightSide(*o.out2, f.ToPlane(uHigh, wLow), f.ToPlane(uHigh, wHigh));
    return kDone;
}

int AlignedPiece(const Edges& e, const Outputs& o, int32_t row, int32_t rowCount, int32_t column,
                 int32_t columnCount) {
    return AlignedPieceOf(SeamFrame(e), o, row, rowCount, column, columnCount);
}

// The least distance from c to a side of either edge: a long straight side
// can pass nearer to the apex than its ends.
double NearestSideRadius(const Edges& e, Vec c) {
    double r = 1e30;
    auto sides = [&](const ContourVertex* edge, int32_t n) {
        for (int32_t i = 0; i + 1 < n; ++i) {
            const Vec a = tech::At(edge[i]), d = tech::At(edge[i + 1]) - a;
            const double l2 = d.x * d.x + d.y * d.y;
            const double u = l2 > 0 ? std::clamp(((c.x - a.x) * d.x + (c.y - a.y) * d.y) / l2, 0.0, 1.0) : 0;
            r = std::min(r, tech::Length(c - (a + u * d)));
        }
    };
    sides(e.edge1, e.count1);
    sides(e.edge2, e.count2);
    return r;
}

// What a sector piece reads of the edges: the apex of the seams (none when
// they do not meet), the radii of the vertices about it and, when asked
// for, of the nearest side, the first vertices, the sweep and the arcs'
// point count.
struct SectorMeasure {
    bool apex = false;
    Vec c{}, first1{}, first2{};
    double rmin = 0, rmax = 0, nearest = 0, sweep = 0;
    bool outer1 = false;
    int32_t n = 0;
};

SectorMeasure MeasureSector(const Edges& e, bool nearest) {
    SectorMeasure m;
    const Segment s1 = Seam1(e);
    const Segment s2 = Seam2(e);
    Point2 apex{};
    if (IntersectLines2D(&s1, &s2, &apex) < 0) return m;
    m.apex = true;
    m.c = {apex.x, apex.y};
    RadiusRange(e, m.c, &m.rmin, &m.rmax);
    if (nearest) m.nearest = NearestSideRadius(e, m.c);
    m.first1 = tech::At(e.edge1[0]);
    m.first2 = tech::At(e.edge2[0]);
    m.sweep = Sweep(s1, s2, Middle(e));
    m.outer1 = tech::Length(m.first1 - m.c) > tech::Length(m.first2 - m.c);
    m.n = ArcPointCount(std::max(e.count1, e.count2));
    return m;
}

// `m` holds the nearest side's radius when row is 0.
int SectorPieceOf(const SectorMeasure& m, const Outputs& o, int32_t row, int32_t rowCount, int32_t column,
                  int32_t columnCount) {
    if (!m.apex) return kBadArgument;
    const Vec c = m.c;
    // Rings reach 1 beyond their share inward and outward, so that
    // neighbouring rings overlap by 2.
    const double d = ((m.rmax + 0.1) - (m.rmin - 0.1)) / rowCount;
    double ri = (m.rmin - 0.1) + row * d - 1;
    // The innermost ring reaches 1.1 inside the nearest vertex; where a
    // side of the edges passes inside it still, it reaches as far inside
    // that side.
    if (row == 0 && m.nearest < ri) ri = m.nearest - 1.1;
    const double ro = (m.rmin - 0.1) + (row + 1) * d + 1;
    const Vec outerStart = OnRay(c, m.first2, ro);
    const Vec innerStart = OnRay(c, m.first1, ri);
    const int32_t k = m.outer1 ? columnCount - 1 - column : column;
    const double step = m.sweep / columnCount;
    const double a1 = m.sweep - k * step;
    // Room for the joint point a division appends to each edge of a piece
    // (FlagPieceJointPoints), so that the long arcs are not moved for it.
    if (!AllocOutputs(o, m.n, m.n, 1)) return kFailed;
    ContourVertex* outer = m.outer1 ? *o.out1 : *o.out2;
    ContourVertex* inner = m.outer1 ? *o.out2 : *o.out1;
    SectorArcs(c, outerStart, innerStart, a1, step, m.n, outer, inner);
    return kDone;
}

int SectorPiece(const Edges& e, const Outputs& o, int32_t row, int32_t rowCount, int32_t column,
                int32_t columnCount) {
    return SectorPieceOf(MeasureSector(e, row == 0), o, row, rowCount, column, columnCount);
}

// Runs one form on checked arguments; the piece forms also check the piece
// indices.
template <typename Form, typename... Args>
int RunForm(Form form, ContourVertex* edge1, int32_t count1, ContourVertex* edge2, int32_t count2,
            ContourVertex** out1, int32_t* outCount1, ContourVertex** out2, int32_t* outCount2,
            Args... args) {
    const Edges e{edge1, count1, edge2, count2};
    const Outputs o{out1, outCount1, out2, outCount2};
    if (!Valid(e, o)) return kBadArgument;
    if constexpr (sizeof...(Args) == 4) {
        if (!ValidPiece(args...)) return kBadArgument;
    }
    return form(e, o, args...);
}

}  // namespace

// ---- the interface -------------------------------------------------------------

int BuildBoxBlankEdges(ContourVertex* edge1, int32_t count1, int32_t, ContourVertex* edge2,
                       int32_t count2, int32_t, ContourVertex** out1, int32_t* outCount1,
                       ContourVertex** out2, int32_t* outCount2, double sideMargin,
                       double margin1, double margin2) {
    return RunForm(BoxBlank, edge1, count1, edge2, count2, out1, outCount1, out2, outCount2,
                   sideMargin, margin1, margin2);
}

int BuildAlignedBlankEdges(ContourVertex* edge1, int32_t count1, int32_t, ContourVertex* edge2,
                           int32_t count2, int32_t, ContourVertex** out1, int32_t* outCount1,
                           ContourVertex** out2, int32_t* outCount2, double sideMargin,
                           double margin1, double margin2) {
    return RunForm(AlignedBlank, edge1, count1, edge2, count2, out1, outCount1, out2, outCount2,
                   sideMargin, margin1, margin2);
}

int BuildSectorBlankEdges(ContourVertex* edge1, int32_t count1, int32_t, ContourVertex* edge2,
                          int32_t count2, int32_t, ContourVertex** out1, int32_t* outCount1,
                          ContourVertex** out2, int32_t* outCount2, double sideMargin,
                          double margin1, double margin2) {
    return RunForm(SectorBlank, edge1, count1, edge2, count2, out1, outCount1, out2, outCount2,
                   sideMargin, margin1, margin2);
}

// The form of the blank about the shifted seams (edges in working order).
static int32_t ChooseBlankForm(const Edges& e, const Segment& s1, const Segment& s2) {
    if (std::fabs(AngleBetweenSegments(&s1, &s2)) < 0.01) return kPieceFormAligned;
    if (IsRadialAboutApex(e.edge1, e.count1, 0, e.edge2, e.count2, 0, &s1, &s2) == 1) return kPieceFormSector;
    return kPieceFormBox;
}

int BlankForm(ContourVertex* edge1, int32_t count1, int32_t reverse1, ContourVertex* edge2, int32_t count2,
              int32_t reverse2, double sideMargin) {
    const Edges e{edge1, count1, edge2, count2};
    if (!edge1 || !edge2 || count1 <= 0 || count2 <= 0) return kBadArgument;
    tech::ReverseGuard guard1(edge1, count1, reverse1);
    tech::ReverseGuard guard2(edge2, count2, reverse2);
    Segment s1{}, s2{};
    if (!ShiftedSeams(e, sideMargin, &s1, &s2)) return kBadArgument;
    return ChooseBlankForm(e, s1, s2);
}

int BuildBlankEdges(ContourVertex* edge1, int32_t count1, int32_t reverse1, ContourVertex* edge2,
                    int32_t count2, int32_t reverse2, ContourVertex** out1, int32_t* outCount1,
                    ContourVertex** out2, int32_t* outCount2, double sideMargin, double margin1,
                    double margin2) {
    if (!Valid(Edges{edge1, count1, edge2, count2}, Outputs{out1, outCount1, out2, outCount2})) return kBadArgument;
    return BuildBlankEdgesInForm(BlankForm(edge1, count1, reverse1, edge2, count2, reverse2, sideMargin), edge1,
                                 count1, reverse1, edge2, count2, reverse2, out1, outCount1, out2, outCount2,
                                 sideMargin, margin1, margin2);
}

int BuildBlankEdgesInForm(int32_t form, ContourVertex* edge1, int32_t count1, int32_t reverse1,
                          ContourVertex* edge2, int32_t count2, int32_t reverse2, ContourVertex** out1,
                          int32_t* outCount1, ContourVertex** out2, int32_t* outCount2, double sideMargin,
                          double margin1, double margin2) {
    const Edges e{edge1, count1, edge2, count2};
    const Outputs o{out1, outCount1, out2, outCount2};
    if (!Valid(e, o)) return kBadArgument;
    tech::ReverseGuard guard1(edge1, count1, reverse1);
    tech::ReverseGuard guard2(edge2, count2, reverse2);
    int result = 0;
    bool reorient = true;
    switch (form) {
        case kPieceFormAligned: result = AlignedBlank(e, o, sideMargin, margin1, margin2); break;
        case kPieceFormSector: result = SectorBlank(e, o, sideMargin, margin1, margin2); break;
        case kPieceFormBox:
            result = BoxBlank(e, o, sideMargin, margin1, margin2);
            reorient = false;
            break;
        default: return kBadArgument;
    }
    guard1.Restore();
    guard2.Restore();
    if (result == 1 && reorient) {
        Orient(edge1, *out1, *outCount1);
        Orient(edge2, *out2, *outCount2);
    }
    return result;
}

int BuildBoxPieceEdges(ContourVertex* edge1, int32_t count1, int32_t, ContourVertex* edge2,
                       int32_t count2, int32_t, ContourVertex** out1, int32_t* outCount1,
                       ContourVertex** out2, int32_t* outCount2, int32_t row, int32_t rowCount,
                       int32_t column, int32_t columnCount) {
    return RunForm(BoxPiece, edge1, count1, edge2, count2, out1, outCount1, out2, outCount2,
                   row, rowCount, column, columnCount);
}

int BuildAlignedPieceEdges(ContourVertex* edge1, int32_t count1, int32_t, ContourVertex* edge2,
                           int32_t count2, int32_t, ContourVertex** out1, int32_t* outCount1,
                           ContourVertex** out2, int32_t* outCount2, int32_t row,
                           int32_t rowCount, int32_t column, int32_t columnCount) {
    return RunForm(AlignedPiece, edge1, count1, edge2, count2, out1, outCount1, out2, outCount2,
                   row, rowCount, column, columnCount);
}

int BuildSectorPieceEdges(ContourVertex* edge1, int32_t count1, int32_t, ContourVertex* edge2,
                          int32_t count2, int32_t, ContourVertex** out1, int32_t* outCount1,
                          ContourVertex** out2, int32_t* outCount2, int32_t row,
                          int32_t rowCount, int32_t column, int32_t columnCount) {
    return RunForm(SectorPiece, edge1, count1, edge2, count2, out1, outCount1, out2, outCount2,
                   row, rowCount, column, columnCount);
}

int BlankPieceForm(ContourVertex* edge1, int32_t count1, int32_t reverse1, ContourVertex* edge2,
                   int32_t count2, int32_t reverse2) {
    if (!edge1 || !edge2 || count1 <= 0 || count2 <= 0) return kBadArgument;
    tech::ReverseGuard guard1(edge1, count1, reverse1);
    tech::ReverseGuard guard2(edge2, count2, reverse2);
    const Edges e{edge1, count1, edge2, count2};
    const Segment s1 = Seam1(e);
    const Segment s2 = Seam2(e);
    if (std::fabs(AngleBetweenSegments(&s1, &s2)) < 0.01) return kPieceFormAligned;
    if (IsRadialAboutApex(edge1, count1, 0, edge2, count2, 0, &s1, &s2) == 1) return kPieceFormSector;
    return kPieceFormBox;
}

int BuildBlankPieceEdgesInForm(int32_t form, ContourVertex* edge1, int32_t count1, int32_t reverse1,
                               ContourVertex* edge2, int32_t count2, int32_t reverse2,
                               ContourVertex** out1, int32_t* outCount1, ContourVertex** out2,
                               int32_t* outCount2, int32_t row, int32_t rowCount, int32_t column,
                               int32_t columnCount) {
    const Edges e{edge1, count1, edge2, count2};
    const Outputs o{out1, outCount1, out2, outCount2};
    if (!Valid(e, o) || !ValidPiece(row, rowCount, column, columnCount)) return kBadArgument;
    tech::ReverseGuard guard1(edge1, count1, reverse1);
    tech::ReverseGuard guard2(edge2, count2, reverse2);
    switch (form) {
        case kPieceFormAligned: return AlignedPiece(e, o, row, rowCount, column, columnCount);
        case kPieceFormSector: return SectorPiece(e, o, row, rowCount, column, columnCount);
        case kPieceFormBox: return BoxPiece(e, o, row, rowCount, column, columnCount);
        default: return kBadArgument;
    }
}

struct PieceFrame::Measure {
    int32_t form = -1;
    bool edges = false;  // the edges are there
    Box box;
    std::optional<SeamFrame> seams;
    SectorMeasure sector;
};

PieceFrame::PieceFrame(int32_t form, const ContourVertex* edge1, int32_t count1, const ContourVertex* edge2,
                       int32_t count2)
    : m_(std::make_unique<Measure>()) {
    m_->form = form;
    // The forms only read the edges.
    const Edges e{const_cast<ContourVertex*>(edge1), count1, const_cast<ContourVertex*>(edge2), count2};
    m_->edges = e.edge1 && e.edge2 && e.count1 > 0 && e.count2 > 0;
    if (!m_->edges) return;
    switch (form) {
        case kPieceFormAligned: m_->seams.emplace(e); break;
        case kPieceFormSector: m_->sector = MeasureSector(e, true); break;
        case kPieceFormBox: m_->box = BoundingBox(e); break;
        default: break;
    }
}

PieceFrame::~PieceFrame() = default;

int PieceFrame::Build(ContourVertex** out1, int32_t* outCount1, ContourVertex** out2, int32_t* outCount2,
                      int32_t row, int32_t rowCount, int32_t column, int32_t columnCount) const {
    const Outputs o{out1, outCount1, out2, outCount2};
    if (!m_->edges || !o.out1 || !o.count1 || !o.out2 || !o.count2 || !ValidPiece(row, rowCount, column, columnCount))
        return kBadArgument;
    switch (m_->form) {
        case kPieceFormAligned: return AlignedPieceOf(*m_->seams, o, row, rowCount, column, columnCount);
        case kPieceFormSector: return SectorPieceOf(m_->sector, o, row, rowCount, column, columnCount);
        case kPieceFormBox: return BoxPieceOf(m_->box, o, row, rowCount, column, columnCount);
        default: return kBadArgument;
    }
}

int BuildBlankPieceEdges(ContourVertex* edge1, int32_t count1, int32_t reverse1,
                         ContourVertex* edge2, int32_t count2, int32_t reverse2,
                         ContourVertex** out1, int32_t* outCount1, ContourVertex** out2,
                         int32_t* outCount2, int32_t row, int32_t rowCount, int32_t column,
                         int32_t columnCount) {
    if (!Valid(Edges{edge1, count1, edge2, count2}, Outputs{out1, outCount1, out2, outCount2}) ||
        !ValidPiece(row, rowCount, column, columnCount))
        return kBadArgument;
    return BuildBlankPieceEdgesInForm(BlankPieceForm(edge1, count1, reverse1, edge2, count2, reverse2),
                                      edge1, count1, reverse1, edge2, count2, reverse2, out1,
                                      outCount1, out2, outCount2, row, rowCount, column, columnCount);
}

}  // namespace fw

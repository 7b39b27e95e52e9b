// The steps of the technology pass, in their order:
//   1 ClearLeadLengths         2 PlaneToTechnology and the outer-surface flag
//   per sheet:
//   3 OrientSheetOutline       4 SplitOutlineEdges
//   5 ReplaceEdgesByBlank      6 AddSeamFlanges         7 AddEdgeAllowances
//   8 AddBendLines             9 MarkBendPoints
//  10 AssembleSheetContours   11 ChainSheetContours    12 AddEdgeLines
//  13 AddSeamLines            14 ChainSheetContours    15 DivideIntoPieces
//  16 ConvertDashedContours (every sheet)   17 LayOutSheetGroups (by variant)
#include "technology_pass.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "angles.h"
#include "chain.h"
#include "extents.h"
#include "lists.h"
#include "orient.h"
#include "parallel.h"
#include "plugin_input.h"
#include "record_tree.h"
#include "remove.h"
#include "results.h"
#include "technology.h"

namespace tech {
namespace {

// Sheets a thread takes at the least: below twice this a result is worked on
// in one run, as starting threads would cost more than they save, unless
// its sheets are long (the pieces of a fine division): then each thread
// takes sheets of this many bytes of vertices and points.
constexpr int64_t kSheetsPerThread = 64;
constexpr int64_t kSheetBytesPerThread = int64_t(128) << 10;

using fw::ContourVertex;

// ---- options -----------------------------------------------------------------

class Options {
public:
    Options(fw::CalcInput* input, const OptionMap& map, const int8_t* absentChoice = nullptr)
        : input_(input), map_(map), absentChoice_(absentChoice) {}
    bool Has(Slot s) const { return map_.index[s] >= 0; }
    int Choice(Slot s) const {
        if (!Has(s) && absentChoice_) return absentChoice_[s];
        return fw::OptionChoice(input_, map_.index[s]);
    }
    int Int(Slot s) const { return fw::OptionInt(input_, map_.index[s]); }
    double Value(Slot s) const { return fw::OptionValue(input_, map_.index[s]); }
    bool On(Slot s) const { return Choice(s) != 0; }
    void Set(Slot s, double v) const { fw::SetOptionValue(input_, map_.index[s], v); }

private:
    fw::CalcInput* input_;
    const OptionMap& map_;
    const int8_t* absentChoice_;
};

// A count read from the options that may be 0 (bend lines per fan): negative
// values count as 0, and the same bound as for the loop counts keeps array
// sizes far from overflow.
int ClampCount(int v) { return std::clamp(v, 0, fw::kMaxLoopCount); }

// ---- working lists -------------------------------------------------------------

struct VertexList {
    ContourVertex* items = nullptr;
    int32_t count = 0;

    bool Empty() const { return count <= 0 || !items; }
    const ContourVertex& First() const { return items[0]; }
    const ContourVertex& Last() const { return items[count - 1]; }
    void Release() {
        fw::ReleaseArray(items);
        items = nullptr;
        count = 0;
    }
};

// The six lists of one sheet's turn; released when the turn ends.
struct SheetLists {
    VertexList edgeA, edgeB, outerA, outerB, flange1, flange2;
    bool boxBlank = false;  // outerA and outerB are the top and bottom of a box blank
    SheetLists() = default;
    SheetLists(const SheetLists&) = delete;
    SheetLists& operator=(const SheetLists&) = delete;
    ~SheetLists() {
        for (VertexList* l : {&edgeA, &edgeB, &outerA, &outerB, &flange1, &flange2}) l->Release();
    }
    // The list that stands in the cut contour in place of edge A (B).
    const VertexList& CutA() const { return outerA.Empty() ? edgeA : outerA; }
    const VertexList& CutB() const { return outerB.Empty() ? edgeB : outerB; }
};

struct Pass {
    const TechnologyVariant& v;
    fw::CalcInput* input;
    fw::TechResult* result;
    Options opt;
    int n;     // division value, at least 1
    int m;     // bend lines per fan, at least 0
    double t;  // contour tolerance
    bool sideLines = false;  // the side-line fans draw their line
    int n2 = 0;              // second division value, 0 without one
    int m2 = 0;              // second bend-line count, 0 without one
    int32_t sheetCount = 0;  // sheets the pass was given
    int32_t cutCurves = 0;   // the one-sheet layout's cut curves, its first contours
    // When set, a divided sheet is freed in place and its index listed
    // here, for the caller to remove all of them at once.
    std::vector<int32_t>* dividedSheets = nullptr;
};

template <typename E>
void SetElement(E* e, int32_t cls, int32_t kind, int32_t goodSide) {
    e->elementClass = cls;
    e->kind = kind;
    e->goodSide = goodSide;
}

// Appends a contour of the given fields holding copies of the vertices.
fw::Contour* AppendContourOf(fw::TechSheet* sheet, const ContourVertex* v, int32_t count,
                             int32_t cls, int32_t kind) {
    fw::Contour* c = fw::AppendContour(sheet);
    if (!c) return nullptr;
    SetElement(c, cls, kind, 1);
    if (v && count > 0) fw::AppendVertices(&c->vertices.items, &c->vertices.count, v, count);
    return c;
}

bool SheetIsEmpty(const fw::TechSheet* s) { return s->outline.count <= 0 && s->parts.count <= 0; }

// ---- steps 3 and 4 -----------------------------------------------------------------

void OrientSheetOutline(fw::TechSheet* sheet, int32_t group) {
    SetElement(sheet, 1, 1, 1);
    sheet->group = group;
    fw::List<ContourVertex>& o = sheet->outline;
    if (o.count < 2 || !o.items) return;
    if (fw::SignedArea(o.items, o.count, 0) < 0) {
        fw::ReverseVertices(o.items, o.count - 1);
        o.items[o.count - 1] = o.items[0];
    }
}

void SplitOutlineEdges(fw::TechSheet* sheet, int32_t k, SheetLists& w) {
    fw::List<ContourVertex>& o = sheet->outline;
    // An outline shorter than the two edges is split as far as it reaches.
    const int32_t count = o.items ? o.count : 0;
    const int32_t a = std::clamp(k, 0, count);
    const int32_t b = std::clamp(count - k, 0, k);
    if (a > 0) fw::AppendVertices(&w.edgeA.items, &w.edgeA.count, o.items, a);
    if (b > 0) fw::AppendVertices(&w.edgeB.items, &w.edgeB.count, o.items + k, b);
    fw::ReleaseArray(o.items);
    o.items = nullptr;
    o.count = 0;
}

// ---- steps 5 to 7 ------------------------------------------------------------------

void BuildBlank(SheetLists& w, double side, double marginA, double marginB) {
    if (w.edgeA.Empty() || w.edgeB.Empty()) return;
    const int built = fw::BuildBlankEdges(w.edgeA.items, w.edgeA.count, 0, w.edgeB.items, w.edgeB.count, 1,
                                          &w.outerA.items, &w.outerA.count, &w.outerB.items,
                                          &w.outerB.count, side, marginA, marginB);
    w.boxBlank = built == 1 && !w.outerA.Empty() && !w.outerB.Empty() &&
                 fw::BlankForm(w.edgeA.items, w.edgeA.count, 0, w.edgeB.items, w.edgeB.count, 1, side) ==
                     fw::kPieceFormBox;
}

void ReplaceEdgesByBlank(const Pass& p, SheetLists& w) {
    if (!p.opt.On(kBlankSwitch)) return;
    BuildBlank(w, p.opt.Value(kBlankSideMargin), p.opt.Value(kBlankMarginA),
               p.opt.Value(kBlankMarginB));
}

void BuildFlange(const Pass& p, const VertexList& from, const VertexList& to, VertexList& flange,
                 double width) {
    if (from.Empty() || to.Empty()) return;
    if (p.opt.Choice(kSeamFlangeType) == 3)
        fw::BuildNotchedSeamFlange(&from.Last(), &to.First(), &flange.items, &flange.count, width,
                                   p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
    else
        fw::BuildSeamFlange(&from.Last(), &to.First(), &flange.items, &flange.count, width);
}

void AddSeamFlanges(const Pass& p, SheetLists& w) {
    if (!p.opt.On(kSeamFlangeSwitch)) return;
    BuildFlange(p, w.edgeA, w.edgeB, w.flange1, p.opt.Value(kSeamFlangeWidth1));
    BuildFlange(p, w.edgeB, w.edgeA, w.flange2, p.opt.Value(kSeamFlangeWidth2));
}

void AddEdgeAllowances(const Pass& p, SheetLists& w) {
    if (!p.opt.On(kEdgeAllowanceSwitch)) return;
    const int type = p.opt.Choice(kEdgeAllowanceType);
    if (type == 0) {
        BuildBlank(w, 0.0, p.opt.Value(kEdgeAllowanceA), p.opt.Value(kEdgeAllowanceB));
    } else if (type == 1) {
        if (!w.edgeA.Empty())
            fw::BuildEdgeAllowance(w.edgeA.items, w.edgeA.count, 0, &w.outerA.items,
                                   &w.outerA.count, p.opt.Value(kEdgeAllowanceA));
        if (!w.edgeB.Empty())
            fw::BuildEdgeAllowance(w.edgeB.items, w.edgeB.count, 0, &w.outerB.items,
                                   &w.outerB.count, p.opt.Value(kEdgeAllowanceB));
    }
    if (type == 1) w.boxBlank = false;
    const int edges = p.opt.Choice(kEdgeAllowanceEdges);
    if (edges == 0) w.outerB.Release();
    if (edges == 1) w.outerA.Release();
    if (edges == 0 || edges == 1) w.boxBlank = false;
}

// ---- steps 8 and 9 -----------------------------------------------------------------

bool BendStepsRun(const Pass& p, bool points) {
    if (!p.opt.On(kBendLineSwitch) || p.opt.Choice(kOuterSurface) != 0) return false;
    const int output = p.opt.Choice(kBendLineOutput);
    return points ? (output == 2 || output == 3) : (output == 0 || output == 1);
}

bool FansReachOuterEdges(const Pass& p) {
    switch (p.v.fanOuterEdges) {
        case FanOuterEdges::kAlways: return true;
        case FanOuterEdges::kNever: return false;
        case FanOuterEdges::kWithAllowance: return p.opt.On(kEdgeAllowanceSwitch);
        case FanOuterEdges::kWithShapedAllowance:
            return p.opt.On(kEdgeAllowanceSwitch) && p.opt.Choice(kEdgeAllowanceType) == 0;
    }
    return false;
}

// A range [first, first + count) of an edge, or false when it does not lie
// inside the edge.
bool RangeInside(const VertexList& edge, int64_t first, int64_t count) {
    return !edge.Empty() && first >= 0 && count > 0 && first + count <= edge.count;
}

// Bend values of the group's lines from the figure's 3D outlines: line i lies
// on generator i + 1.
void SetBendValues(const Pass& p, int32_t sheetPosition, fw::AnnotationGroup* group) {
    const int32_t lines = group->lines.count;
    if (lines <= 0) return;
    if (p.v.callback || p.v.sheetCallback || p.v.callbackTwo) {
        const int64_t allocated = p.v.callbackAllocated.At(p.m, p.m2);
        fw::Point3* first = static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
        fw::Point3* second =
            static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
        // Without the arrays the lines keep the value 0.
        if (first && second) {
            const int count = static_cast<int>(p.v.callbackCount.At(p.m, p.m2));
            if (p.v.callbackTwo)
                p.v.callbackTwo(p.input, &first, &second, p.m, p.m2);
            else if (p.v.sheetCallback)
                p.v.sheetCallback(sheetPosition, p.input, &first, &second, count);
            else
                p.v.callback(p.input, &first, &second, count);
            // Never read past what the callback leaves.
            int64_t left = int64_t(lines) + 2;
            const int64_t known = p.v.callbackLeft.At(p.m, p.m2);
            if (known > 0) left = std::min(left, known);
            for (int32_t i = 0; i < lines; ++i)
                group->lines.items[i].value =
                    fw::BendValueAtGenerator(first, second, int32_t(left), i + 1);
        }
        fw::ReleaseArray(first);
        fw::ReleaseArray(second);
    } else if (p.v.bendValueFormula) {
        for (int32_t i = 0; i < lines; ++i)
            group->lines.items[i].value = p.v.bendValueFormula(i, lines);
    }
}

void AddBendLines(const Pass& p, int32_t sheetPosition, fw::TechSheet* sheet, SheetLists& w) {
    if (!BendStepsRun(p, false)) return;
    fw::AnnotationGroup* group = fw::AppendAnnotationGroup(sheet);
    if (!group) return;
    const bool outer = FansReachOuterEdges(p);
    const VertexList none;
    const VertexList& oa = outer ? w.outerA : none;
    const VertexList& ob = outer ? w.outerB : none;
    for (int f = 0; f < std::min(p.v.fanCount, kMaxFans); ++f) {
        const BendLineFan& fan = p.v.fans[f];
        const int64_t fa = fan.firstA.At(p.n, p.n2), ca = fan.countA.At(p.n, p.n2);
        const int64_t fb = fan.firstB.At(p.n, p.n2), cb = fan.countB.At(p.n, p.n2);
        if (!RangeInside(w.edgeA, fa, ca) || !RangeInside(w.edgeB, fb, cb)) continue;
        fw::BuildFanBendLines(w.edgeA.items + fa, int32_t(ca), fan.tagA, w.edgeB.items + fb,
                              int32_t(cb), fan.tagB, oa.items, oa.count, ob.items, ob.count,
                              &group->lines.items, &group->lines.count,
                              fan.sideLine ? (p.sideLines ? 1 : 0) : int32_t(fan.lines.At(p.m, p.m2)));
    }
    SetBendValues(p, sheetPosition, group);
    const int32_t style = p.opt.On(kBendLineStyle) ? fw::kLineStyleStubs : fw::kLineStyleLong;
    fw::ApplyLineStyle(group, style, p.opt.Value(kBendLineGapB), p.opt.Value(kBendLineGapA),
                       p.opt.Value(kBendLineStubLength));
    SetElement(group, fw::kClassBendLines, p.opt.Choice(kBendLineOutput) == 0 ? 3 : 2,
               fw::kGoodSideFree);
    if (group->lines.count <= 0) fw::RemoveAnnotationGroup(sheet, sheet->annotationGroups.count - 1);
}

// The apex of an apex fan on edge B: the middle of vertices [b0, b1], a vertex
// inserted halfway between the two middle ones when the range has an even
// number of vertices.  Null when the range does not lie on edge B.
ContourVertex* ApexOnEdgeB(VertexList& edgeB, int64_t b0, int64_t b1) {
    if (edgeB.Empty() || b0 < 0 || b1 < b0 || b1 >= edgeB.count) return nullptr;
    const int64_t span = b1 - b0;
    if (span % 2 == 0) return &edgeB.items[b0 + span / 2];
    const int32_t before = int32_t(b0 + (span - 1) / 2);
    ContourVertex* apex = fw::InsertVertex(&edgeB.items, &edgeB.count, 2, before);
    if (!apex) return nullptr;
    apex->x = (edgeB.items[before].x + edgeB.items[before + 2].x) / 2;
    apex->y = (edgeB.items[before].y + edgeB.items[before + 2].y) / 2;
    return apex;
}

void MarkBendPoints(const Pass& p, SheetLists& w) {
    if (!BendStepsRun(p, true)) return;
    for (int i = 0; i < std::min(p.v.markCount, kMaxBendPointMarks); ++i) {
        const BendPointMark& mk = p.v.marks[i];
        const int32_t lines = int32_t(mk.lines.At(p.m, p.m2));
        if (mk.operation == BendPointMark::kApex) {
            ContourVertex* apex = ApexOnEdgeB(w.edgeB, mk.b0.At(p.n, p.n2), mk.b1.At(p.n, p.n2));
            if (apex)
                fw::MarkApexBendPoints(apex, &w.edgeA.items, &w.edgeA.count, mk.tagA,
                                       int32_t(mk.a0.At(p.n, p.n2)), int32_t(mk.a1.At(p.n, p.n2)),
                                       &w.outerA.items, &w.outerA.count, lines);
        } else if (mk.operation == BendPointMark::kChain) {
            fw::MarkChainBendPoints(&w.edgeA.items, &w.edgeA.count, mk.tagA, &w.edgeB.items,
                                    &w.edgeB.count, mk.tagB, &w.outerA.items, &w.outerA.count,
                                    &w.outerB.items, &w.outerB.count, lines);
        } else {
            fw::MarkFanBendPoints(&w.edgeA.items, &w.edgeA.count, mk.tagA, int32_t(mk.a0.At(p.n, p.n2)),
                                  int32_t(mk.a1.At(p.n, p.n2)), &w.edgeB.items, &w.edgeB.count, mk.tagB,
                                  int32_t(mk.b0.At(p.n, p.n2)), int32_t(mk.b1.At(p.n, p.n2)), &w.outerA.items,
                                  &w.outerA.count, &w.outerB.items, &w.outerB.count, lines);
        }
    }
}

// ---- steps 10 to 14 ----------------------------------------------------------------

void AppendEdgeContour(const Pass& p, fw::TechSheet* sheet, const VertexList& edge) {
    fw::Contour* c = AppendContourOf(sheet, edge.items, edge.count, 1, 1);
    if (!c || c->vertices.count <= 0) return;
    fw::SimplifyContour(&c->vertices.items, &c->vertices.count, 0, p.t);
    if (p.opt.On(kBendLineSwitch) && p.opt.Choice(kBendLineOutput) == 3)
        fw::CutVertexNotches(&c->vertices.items, &c->vertices.count, fw::kVertexBendStop,
                             -p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
}

// The seam contour from the end of one cut edge over the flange to the start
// of the next.
void AppendSeamContour(fw::TechSheet* sheet, const VertexList& from, const VertexList& flange,
                       const VertexList& to) {
    fw::Contour* c = AppendContourOf(sheet, nullptr, 0, 1, 1);
    if (!c) return;
    if (!from.Empty()) fw::AppendVertex(&c->vertices.items, &c->vertices.count, &from.Last());
    if (!flange.Empty())
        fw::AppendVertices(&c->vertices.items, &c->vertices.count, flange.items, flange.count);
    if (!to.Empty()) fw::AppendVertex(&c->vertices.items, &c->vertices.count, &to.First());
}

// ---- the box blank with seam flanges ---------------------------------------------------
//
// The box blank holds the whole development, so a flange on a seam starts
// and ends inside it.  Its cut outline is the border of the box and the
// flanges together: the sides of the box, with every stretch of a flange
// that runs outside spliced in between the points where it leaves and
// re-enters the box.  A flange wholly inside the box adds nothing.

struct BoxFrame {
    double x0, y0, x1, y1;
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
    double Perimeter() const { return 2 * (Width() + Height()); }
    bool Holds(const ContourVertex& v) const { return v.x >= x0 && v.x <= x1 && v.y >= y0 && v.y <= y1; }
    // How far v lies outside (0 inside).
    double Outside(const ContourVertex& v) const {
        return std::max({x0 - v.x, v.x - x1, y0 - v.y, v.y - y1, 0.0});
    }
    // A point near the border put onto its nearest side, and its place on
    // the border clockwise from the top left corner.
    double Place(ContourVertex& v) const {
        const double top = std::fabs(v.y - y1), right = std::fabs(v.x - x1), bottom = std::fabs(v.y - y0),
                     left = std::fabs(v.x - x0);
        const double nearest = std::min({top, right, bottom, left});
        v.x = std::clamp(v.x, x0, x1);
        v.y = std::clamp(v.y, y0, y1);
        if (nearest == top) {
            v.y = y1;
            return v.x - x0;
        }
        if (nearest == right) {
            v.x = x1;
            return Width() + (y1 - v.y);
        }
        if (nearest == bottom) {
            v.y = y0;
            return Width() + Height() + (x1 - v.x);
        }
        v.x = x0;
        return 2 * Width() + Height() + (v.y - y0);
    }
    // Clockwise from the top left.
    std::pair<double, ContourVertex> Corner(int i) const {
        ContourVertex c{};
        const double at[4] = {0, Width(), Width() + Height(), 2 * Width() + Height()};
        c.x = i == 0 || i == 3 ? x0 : x1;
        c.y = i < 2 ? y1 : y0;
        return {at[i], c};
    }
    // The corners passed on the way clockwise from place a to place b.
    std::vector<ContourVertex> CornersBetween(double a, double b) const {
        const double P = Perimeter();
        auto ahead = [&](double s) { return std::fmod(std::fmod(s - a, P) + P, P); };
        const double reach = ahead(b);
        std::vector<std::pair<double, ContourVertex>> passed;
        for (int i = 0; i < 4; ++i) {
            const auto [s, c] = Corner(i);
            const double d = ahead(s);
            if (d > 0 && d < reach) passed.push_back({d, c});
        }
        std::sort(passed.begin(), passed.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        std::vector<ContourVertex> out;
        for (const auto& c : passed) out.push_back(c.second);
        return out;
    }
};

// The part [t0, t1] of a -> b inside the box; false when none is.
bool ClipToBox(const ContourVertex& a, const ContourVertex& b, const BoxFrame& box, double* t0, double* t1) {
    double lo = 0, hi = 1;
    const double from[2] = {a.x, a.y}, d[2] = {b.x - a.x, b.y - a.y};
    const double least[2] = {box.x0, box.y0}, most[2] = {box.x1, box.y1};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (from[k] < least[k] || from[k] > most[k]) return false;
            continue;
        }
        double ta = (least[k] - from[k]) / d[k], tb = (most[k] - from[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        lo = std::max(lo, ta);
        hi = std::min(hi, tb);
    }
    if (lo > hi) return false;
    *t0 = lo;
    *t1 = hi;
    return true;
}

// A stretch of a flange outside the box: it leaves the border at place s0
// (its first point) and comes back at s1 (its last).
struct Excursion {
    std::vector<ContourVertex> points;
    double s0 = 0, s1 = 0;
};

// The stretches of flange f outside the box; false when f does not start
// and end inside it.
bool FlangeExcursions(const VertexList& f, const BoxFrame& box, std::vector<Excursion>& out) {
    if (f.Empty()) return true;
    if (!box.Holds(f.First()) || !box.Holds(f.Last())) return false;
    auto borderPoint = [](const ContourVertex& a, const ContourVertex& b, double t) {
        ContourVertex v{};
        v.x = a.x + t * (b.x - a.x);
        v.y = a.y + t * (b.y - a.y);
        return v;
    };
    Excursion cur;
    bool outside = false;
    auto finish = [&] {
        double far = 0;
        for (const ContourVertex& v : cur.points) far = std::max(far, box.Outside(v));
        cur.s0 = box.Place(cur.points.front());
        cur.s1 = box.Place(cur.points.back());
        // A flange that only grazes the box's border leaves it as it is.
        if (far > 1e-6) out.push_back(std::move(cur));
        cur = Excursion{};
    };
    for (int32_t i = 0; i + 1 < f.count; ++i) {
        const ContourVertex& a = f.items[i];
        const ContourVertex& b = f.items[i + 1];
        double t0 = 0, t1 = 0;
        const bool meets = ClipToBox(a, b, box, &t0, &t1);
        if (outside) {
            if (!meets) {
                cur.points.push_back(b);
                continue;
            }
            cur.points.push_back(borderPoint(a, b, t0));
            finish();
            outside = false;
        } else if (!meets) {
            return false;
        }
        if (t1 < 1) {
            cur.points.push_back(borderPoint(a, b, t1));
            cur.points.push_back(b);
            outside = true;
        }
    }
    return !outside;
}

double RingArea(const std::vector<ContourVertex>& v) {
    double a = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const ContourVertex& p = v[i];
        const ContourVertex& q = v[(i + 1) % v.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// The closed cut outline of the box blank (corners outerA first, outerA
// last, outerB first, outerB last: clockwise) and the flanges; false when a
// flange does not start and end inside the box or the stretches outside
// overlap along the border (the outline is then assembled as usual).
bool BoxAndFlanges(const SheetLists& w, std::vector<ContourVertex>& ring) {
    const ContourVertex &tl = w.outerA.First(), &tr = w.outerA.Last(), &br = w.outerB.First(),
                        &bl = w.outerB.Last();
    if (tl.x != bl.x || tr.x != br.x || tl.y != tr.y || bl.y != br.y || !(tl.x < tr.x) || !(bl.y < tl.y))
        return false;
    const BoxFrame box{tl.x, bl.y, tr.x, tl.y};
    const double P = box.Perimeter();
    std::vector<Excursion> stretches;
    if (!FlangeExcursions(w.flange1, box, stretches) || !FlangeExcursions(w.flange2, box, stretches))
        return false;
    // Each stretch stands in for the stretch of border that, with it, bounds
    // the part of the flange outside the box (not the one that wraps round
    // the box): the way round the border with the smaller area.
    struct Splice {
        double from, length;
        std::vector<ContourVertex> points;
    };
    std::vector<Splice> splices;
    for (Excursion& e : stretches) {
        std::vector<ContourVertex> forward = e.points, backward = e.points;
        const std::vector<ContourVertex> ahead = box.CornersBetween(e.s0, e.s1);
        forward.insert(forward.end(), ahead.rbegin(), ahead.rend());
        const std::vector<ContourVertex> behind = box.CornersBetween(e.s1, e.s0);
        backward.insert(backward.end(), behind.begin(), behind.end());
        if (std::fabs(RingArea(forward)) <= std::fabs(RingArea(backward))) {
            splices.push_back({e.s0, std::fmod(std::fmod(e.s1 - e.s0, P) + P, P), std::move(e.points)});
        } else {
            std::reverse(e.points.begin(), e.points.end());
            splices.push_back({e.s1, std::fmod(std::fmod(e.s0 - e.s1, P) + P, P), std::move(e.points)});
        }
    }
    std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) { return a.from < b.from; });
    ring.clear();
    if (splices.empty()) {
        for (int i = 0; i < 4; ++i) ring.push_back(box.Corner(i).second);
    }
    for (size_t i = 0; i < splices.size(); ++i) {
        const Splice& s = splices[i];
        const Splice& next = splices[(i + 1) % splices.size()];
        const double gap = std::fmod(std::fmod(next.from - s.from, P) + P, P);
        if (splices.size() > 1 ? s.length > gap : s.length >= P) return false;
        ring.insert(ring.end(), s.points.begin(), s.points.end());
        const std::vector<ContourVertex> corners = box.CornersBetween(s.from + s.length, next.from);
        ring.insert(ring.end(), corners.begin(), corners.end());
    }
    ring.push_back(ring.front());
    return true;
}

void AssembleSheetContours(const Pass& p, fw::TechSheet* sheet, const SheetLists& w) {
    if (w.boxBlank && !w.outerA.Empty() && !w.outerB.Empty() && (!w.flange1.Empty() || !w.flange2.Empty())) {
        std::vector<ContourVertex> ring;
        if (BoxAndFlanges(w, ring)) {
            AppendContourOf(sheet, ring.data(), int32_t(ring.size()), 1, 1);
            return;
        }
    }
    AppendEdgeContour(p, sheet, w.CutA());
    AppendSeamContour(sheet, w.CutA(), w.flange1, w.CutB());
    AppendEdgeContour(p, sheet, w.CutB());
    // Notches at the quarter marks of edge B (there are none on an outer edge B).
    if (p.v.edgeQuarterMarks && p.opt.On(kJointMarkSwitch) && p.opt.Choice(kJointMarkType) == 3) {
        fw::Contour* c = &sheet->contours.items[sheet->contours.count - 1];
        fw::CutVertexNotches(&c->vertices.items, &c->vertices.count, fw::kVertexAssemblyStop,
                             -p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
    }
    AppendSeamContour(sheet, w.CutB(), w.flange2, w.CutA());
}

void AddEdgeLines(const Pass& p, fw::TechSheet* sheet, const SheetLists& w) {
    if (!p.v.edgeLinesEveryKind && p.opt.On(kEdgeAllowanceSwitch) && p.opt.Choice(kEdgeAllowanceType) == 1 &&
        p.opt.Choice(kEdgeAllowanceLineKind) == 2)
        return;
    for (const auto* pair : {&w.outerA, &w.outerB}) {
        const VertexList& edge = pair == &w.outerA ? w.edgeA : w.edgeB;
        if (pair->Empty() || edge.Empty()) continue;
        fw::Contour* c = AppendContourOf(sheet, edge.items, edge.count, 2, 0);
        if (!c) continue;
        if (p.opt.On(kBlankSwitch)) {
            const int32_t kind = LineKindOfChoice(p.opt.Choice(kBlankEdgeLineKind));
            if (kind >= 0) c->kind = kind;
        }
        if (p.opt.On(kEdgeAllowanceSwitch)) {
            const int32_t kind = LineKindOfChoice(p.opt.Choice(kEdgeAllowanceLineKind));
            if (kind >= 0) c->kind = kind;
        }
    }
}

// The elements of one seam from vertex `from` to vertex `to`; gapFrom and
// gapTo shorten the line at its two ends.
void AddSeamLine(const Pass& p, fw::TechSheet* sheet, const ContourVertex& from,
                 const ContourVertex& to, double gapFrom, double gapTo) {
    const int type = p.opt.Choice(kSeamFlangeType);
    if (p.opt.On(kSeamFlangeSwitch) && (type == 0 || type == 1)) {
        fw::AnnotationGroup* group = fw::AppendAnnotationGroup(sheet);
        if (group) {
            fw::LineRecord line{};
            line.start.x = from.x;
            line.start.y = from.y;
            line.end.x = to.x;
            line.end.y = to.y;
            fw::AppendLineRecord(group, &line);
            fw::ApplyLineStyle(group,
                               p.opt.On(kSeamLineStyle) ? fw::kLineStyleStubs : fw::kLineStyleLong,
                               gapFrom, gapTo, p.opt.Value(kSeamLineStubLength));
            SetElement(group, 2, type == 0 ? 3 : 2, 1);
            if (group->lines.count <= 0)
                fw::RemoveAnnotationGroup(sheet, sheet->annotationGroups.count - 1);
        }
    }
    const ContourVertex ends[2] = {from, to};
    if (p.opt.On(kSeamFlangeSwitch) && type == 2) AppendContourOf(sheet, ends, 2, 2, 8);
    if (p.opt.On(kBlankSwitch)) {
        fw::Contour* c = AppendContourOf(sheet, ends, 2, 2, 0);
        const int32_t kind = LineKindOfChoice(p.opt.Choice(kBlankEdgeLineKind));
        if (c && kind >= 0) c->kind = kind;
    }
}

void AddSeamLines(const Pass& p, fw::TechSheet* sheet, const SheetLists& w) {
    if (w.edgeA.Empty() || w.edgeB.Empty()) return;
    const double gapA = p.opt.Value(kSeamLineGapA), gapB = p.opt.Value(kSeamLineGapB);
    const bool blank = p.opt.On(kBlankSwitch);
    if (!w.flange2.Empty() || blank) AddSeamLine(p, sheet, w.edgeB.Last(), w.edgeA.First(), gapB, gapA);
    if (!w.flange1.Empty() || blank) AddSeamLine(p, sheet, w.edgeA.Last(), w.edgeB.First(), gapA, gapB);
}

// ---- step 15 -------------------------------------------------------------------------

// What one piece tells its row: whether its offsets stand side by side (an
// apex) and its least x (1e30 when the piece is empty).
struct PieceLayout {
    bool sideBySide = false;
    double minX = 1e30;
};

// What every piece of a sheet's division reads: the sheet's edges, edge B
// reversed once (the piece edges read it reversed), the piece form and the
// options.
struct DivisionEdges {
    const SheetLists& w;
    VertexList reversedB;
    int32_t form;
    int rows;
    bool joints;
    int jointType;
    double gap;
};

// Makes piece (r, k) of a row of rowPieces in `piece`, a zeroed sheet given
// its number, from the sheet `source`; touches only the piece (and `known`,
// the clip's knowledge of the source).
PieceLayout MakePiece(const Pass& p, const DivisionEdges& d, fw::TechSheet* source, fw::TechSheet* piece,
                      int32_t number, fw::DivisionSource* known, int r, int k, int rowPieces) {
    const SheetLists& w = d.w;
    PieceLayout out;
    SetElement(piece, source->elementClass, source->kind, source->goodSide);
    piece->group = source->group;
    piece->number = number;

    VertexList e1, e2;
    fw::BuildBlankPieceEdgesInForm(d.form, w.edgeA.items, w.edgeA.count, 0, d.reversedB.items, d.reversedB.count,
                                   0, &e1.items, &e1.count, &e2.items, &e2.count, r, d.rows, k, rowPieces);
    fw::Point2 rowV{}, colV{};
    if (fw::ComputePieceOffsets(e1.items, e1.count, 0, e2.items, e2.count, 1, &rowV, &colV, d.gap) == 1)
        out.sideBySide = true;
    if (d.joints)
        fw::FlagPieceJointPoints(w.edgeA.items, w.edgeA.count, 0, w.edgeB.items, w.edgeB.count, 0, &e1.items,
                                 &e1.count, &e2.items, &e2.count, p.t / 2);
    fw::ClipSheetToPiece(e1.items, e1.count, 0, e2.items, e2.count, 0, source, piece, p.t, known);
    fw::TranslateTechSheet(piece, (r + 1) * rowV.x, (r + 1) * rowV.y);
    const double column = k - rowPieces / 2.0;
    fw::TranslateTechSheet(piece, column * colV.x, column * colV.y);
    e1.Release();
    e2.Release();
    if (!SheetIsEmpty(piece)) out.minX = fw::GetTechSheetMinX(piece);

    if (!d.joints) return out;
    if (d.jointType == 0 || d.jointType == 1) {
        fw::AnnotationGroup* group = fw::AppendAnnotationGroup(piece);
        if (!group) return out;
        fw::BuildMarksAtFlaggedVertices(piece->outline.items, piece->outline.count, fw::kVertexAssemblyStop,
                                        &group->lines.items, &group->lines.count, 0.0,
                                        p.opt.Value(kJointMarkLength));
        SetElement(group, fw::kClassMarks, d.jointType == 0 ? 3 : 2, fw::kGoodSideFree);
        if (group->lines.count <= 0) fw::RemoveAnnotationGroup(piece, piece->annotationGroups.count - 1);
    } else if (d.jointType == 3) {
        fw::CutVertexNotches(&piece->outline.items, &piece->outline.count, fw::kVertexAssemblyStop,
                             -p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
    }
    return out;
}

// Whether the clip of a piece leaves the source as it is: every outline of
// the sheet and its parts has settled (or is empty, which the clip leaves
// alone).  Only then may pieces be cut from it at the same time.
bool SourceSettled(const fw::TechSheet* source, const fw::DivisionSource& known) {
    const size_t n = size_t(std::max(source->parts.count, 0)) + 1;
    if (known.settled.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        const fw::List<ContourVertex>& outline = i == 0 ? source->outline : source->parts.items[i - 1].outline;
        if (!known.settled[i] && outline.count > 0) return false;
    }
    return true;
}

// Pieces a thread takes at the least.
constexpr int64_t kPiecesPerThread = 64;

// Divides sheet `index` into pieces appended at the end of the result and
// removes it.  False when the division is off (the sheet stays).  Once the
// first pieces have settled the source (its outlines thinned for good), the
// rest of a row is cut on several threads into slots made beforehand, each
// range with its own prepared outlines; the pieces and their layout are the
// same as one after the other.
bool DivideIntoPieces(const Pass& p, int32_t index, const SheetLists& w) {
    if (!p.opt.On(kDivisionSwitch)) return false;
    const int pieces = std::min(p.opt.Int(kDivisionPieces), fw::kMaxLoopCount);
    int rows = std::min(p.opt.Int(kDivisionRows), fw::MaxDivisionRows(pieces));
    if (p.v.rowsCap > 0) rows = std::min(rows, p.v.rowsCap);
    // Fewer than one row or piece leaves the sheet undivided rather than
    // dropping it from the result.
    if (rows < 1 || pieces < 1 || (rows <= 1 && pieces < 2)) return false;
    fw::TechResult* result = p.result;
    DivisionEdges d{w, {}, 0, rows, p.opt.On(kJointMarkSwitch), p.opt.Choice(kJointMarkType),
                    p.opt.Value(kDivisionGap)};
    d.form = fw::BlankPieceForm(w.edgeA.items, w.edgeA.count, 0, w.edgeB.items, w.edgeB.count, 1);
    if (!w.edgeB.Empty()) {
        d.reversedB.items = static_cast<ContourVertex*>(fw::AllocArray(w.edgeB.count, sizeof(ContourVertex)));
        if (!d.reversedB.items) return false;
        d.reversedB.count = w.edgeB.count;
        std::copy(w.edgeB.items, w.edgeB.items + w.edgeB.count, d.reversedB.items);
        fw::ReverseVertices(d.reversedB.items, d.reversedB.count);
    }
    bool sideBySide = false;
    double nextRowX = 0;
    fw::DivisionSource known;
    for (int r = 0; r < rows; ++r) {
        const int rowPieces = pieces + (r % 2);
        double rowMin = 1e30, rowMax = -1e30;
        auto take = [&](const PieceLayout& l) {
            sideBySide = sideBySide || l.sideBySide;
            rowMin = std::min(rowMin, l.minX);
        };
        int k = 0;
        for (; k < rowPieces; ++k) {
            fw::TechSheet* source = &result->sheets.items[index];
            if (rowPieces - k >= 2 * kPiecesPerThread && fw::MostThreads() > 1 && SourceSettled(source, known))
                break;
            fw::TechSheet* piece = fw::AppendTechSheet(result);
            if (!piece) continue;
            source = &result->sheets.items[index];
            take(MakePiece(p, d, source, piece, source->number++, &known, r, k, rowPieces));
        }
        const int rest = rowPieces - k;
        const int32_t first = result->sheets.count;
        if (rest > 0 && fw::detail::OpenSlots<fw::TechSheet>(result->sheets.items, result->sheets.count, first,
                                                             nullptr, rest)) {
            fw::TechSheet* source = &result->sheets.items[index];
            const int32_t number = source->number;
            source->number += rest;
            std::vector<PieceLayout> layouts(static_cast<size_t>(rest));
            fw::ForRanges(rest, kPiecesPerThread, [&](int64_t begin, int64_t end) {
                fw::DivisionSource local;
                local.settled = known.settled;
                local.prepared.assign(known.settled.size(), nullptr);
                for (int64_t j = begin; j < end; ++j)
                    layouts[size_t(j)] = MakePiece(p, d, source, &result->sheets.items[first + j],
                                                   number + int32_t(j), &local, r, k + int(j), rowPieces);
            });
            for (const PieceLayout& l : layouts) take(l);
        }
        // Rows of pieces with an apex follow one another along x.
        bool rowUsed = false;
        const int32_t last = result->sheets.count - 1;
        for (int32_t s = last; s > last - rowPieces && s >= 0; --s) {
            fw::TechSheet* sheet = &result->sheets.items[s];
            if (SheetIsEmpty(sheet)) continue;
            rowUsed = true;
            if (sideBySide) fw::TranslateTechSheet(sheet, nextRowX - rowMin, 0);
            rowMax = std::max(rowMax, fw::GetTechSheetMaxX(sheet));
        }
        if (rowUsed) nextRowX = rowMax;
    }
    d.reversedB.Release();
    if (p.dividedSheets) {
        fw::FreeTechSheet(&result->sheets.items[index]);
        p.dividedSheets->push_back(index);
    } else
        fw::RemoveTechSheet(result, index);
    return true;
}

// ---- steps 16 and 17 --------------------------------------------------------------------

bool IsDashed(int32_t kind) { return kind == fw::kKindBridgedWithLeads || kind == fw::kKindBridged; }

// A dashed element: its chain and header fields.
struct DashedElement {
    fw::List<ContourVertex>* chain;
    int32_t elementClass, kind, goodSide;
};
template <typename E>
DashedElement DashedOf(E* e, fw::List<ContourVertex>* chain) {
    return {chain, e->elementClass, e->kind, e->goodSide};
}

// Replaces a dashed element by a new part of the sheet whose contours are
// the dashes of its chain; the caller removes the element.  `find` gives the
// element again after the sheet's part list has grown.
template <typename Find>
void ConvertToBridgedCuts(const Pass& p, fw::TechSheet* sheet, Find find) {
    fw::TechPart* part = fw::AppendPart(sheet);
    if (!part) return;
    const DashedElement old = find();
    const bool leads = old.kind == fw::kKindBridgedWithLeads;
    fw::BuildBridgedCuts(old.chain->items, old.chain->count, 0, part,
                         p.opt.Value(kBridgeDashLength), p.opt.Value(kBridgeLength),
                         leads ? p.opt.Value(kLeadInLength) : 0.0,
                         leads ? p.opt.Value(kLeadOutLength) : 0.0);
    SetElement(part, old.elementClass, 1, old.goodSide);
    for (int32_t i = 0; i < part->contours.count; ++i)
        SetElement(&part->contours.items[i], part->elementClass, part->kind, part->goodSide);
}

void ConvertDashedContours(const Pass& p, fw::TechSheet* sheet) {
    for (int32_t i = sheet->parts.count - 1; i >= 0; --i) {
        if (!IsDashed(sheet->parts.items[i].kind)) continue;
        ConvertToBridgedCuts(p, sheet, [&] {
            fw::TechPart* old = &sheet->parts.items[i];
            return DashedOf(old, &old->outline);
        });
        fw::RemovePart(sheet, i);
    }
    for (int32_t i = sheet->contours.count - 1; i >= 0; --i) {
        if (!IsDashed(sheet->contours.items[i].kind)) continue;
        ConvertToBridgedCuts(p, sheet, [&] {
            fw::Contour* old = &sheet->contours.items[i];
            return DashedOf(old, &old->vertices);
        });
        fw::RemoveContour(sheet, i);
    }
    fw::ChainSheetContours(sheet, p.t);
    fw::NormaliseSheetDirections(sheet);
}


// The element kind of the hole by its listing choice; -1 leaves it as it is.
int32_t HoleKind(const Pass& p) {
    switch (p.opt.Choice(kHoleContourKind)) {
        case 0: return p.v.hole.cutKind;
        case 1: return 3;
        case 2: return 2;
        case 3: return fw::kKindBodyBridgedWithLeads;
    }
    return -1;
}

// Marks at the vertices of a chain flagged 0x20 (type 0 and 1) in a new mark
// group of the sheet, or V notches in the chain (type 3).
void MarkJointVertices(const Pass& p, fw::TechSheet* sheet, fw::List<ContourVertex>& chain,
                       bool notches) {
    const int type = p.opt.Choice(kJointMarkType);
    if (type == 0 || type == 1) {
        fw::AnnotationGroup* group = fw::AppendAnnotationGroup(sheet);
        if (!group) return;
        fw::BuildMarksAtFlaggedVertices(chain.items, chain.count, fw::kVertexAssemblyStop,
                                        &group->lines.items, &group->lines.count, 0.0,
                                        p.opt.Value(kJointMarkLength));
        SetElement(group, fw::kClassMarks, type == 0 ? 3 : 2, fw::kGoodSideFree);
        if (group->lines.count <= 0)
            fw::RemoveAnnotationGroup(sheet, sheet->annotationGroups.count - 1);
    } else if (type == 3 && notches) {
        fw::CutVertexNotches(&chain.items, &chain.count, fw::kVertexAssemblyStop,
                             -p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
    }
}

void FlagQuarterVertices(fw::List<ContourVertex>& chain, int64_t q) {
    for (int64_t i : {q / 4, 3 * q / 4})
        if (i >= 0 && i < chain.count) chain.items[i].flags |= fw::kVertexAssemblyStop;
}

void TreatHole(const Pass& p, fw::TechSheet* sheet) {
    const HoleStep& h = p.v.hole;
    const int32_t parts = sheet->parts.count;
    const bool single = h.firstPartIsHole ? parts >= 1 : parts == 1;
    const int32_t kind = HoleKind(p);
    if (single) {
        fw::TechPart* hole = &sheet->parts.items[0];
        fw::List<ContourVertex>& o = hole->outline;
        if (o.count > 0 && fw::SignedArea(o.items, o.count, 0) > 0) {
            fw::ReverseVertices(o.items, o.count);
            o.items[o.count - 1] = o.items[0];
        }
        SetElement(hole, 2, kind >= 0 ? kind : hole->kind, 1);
        if (!h.quarterMarks || !p.opt.On(kJointMarkSwitch) || p.opt.Choice(kHoleContourKind) == 3)
            return;
        const int pHole = std::clamp(p.opt.Int(kHoleDivisions), 1,
                                     p.v.divisionCap > 0 ? p.v.divisionCap : fw::kMaxLoopCount);
        FlagQuarterVertices(o, h.quarterCount.At(pHole));
        MarkJointVertices(p, sheet, sheet->parts.items[0].outline, true);
    } else if (parts == 2) {
        for (int32_t i = 0; i < 2; ++i) {
            fw::TechPart* half = &sheet->parts.items[i];
            fw::List<ContourVertex>& o = half->outline;
            if (o.count > 0 && fw::SignedArea(o.items, o.count, 0) > 0)
                fw::ReverseVertices(o.items, o.count);
            SetElement(half, 2, kind >= 0 ? kind : half->kind, 1);
        }
    }
}

// ---- the joints of the pipe pieces ---------------------------------------------------------

// The vertices of smallest and of largest x: the first of equal values, or
// the last when `latest`.
std::pair<int32_t, int32_t> XExtremes(const ContourVertex* v, int32_t count, bool latest) {
    int32_t lo = 0, hi = 0;
    for (int32_t i = 1; i < count; ++i) {
        if (latest ? v[i].x <= v[lo].x : v[i].x < v[lo].x) lo = i;
        if (latest ? v[i].x >= v[hi].x : v[i].x > v[hi].x) hi = i;
    }
    return {lo, hi};
}

// Flags the x-extremes of a chain that are neither its first nor its last vertex.
void FlagInteriorExtremes(ContourVertex* v, int32_t count, bool latest) {
    if (!v || count <= 0) return;
    const auto [lo, hi] = XExtremes(v, count, latest);
    for (int32_t i : {lo, hi})
        if (i > 0 && i < count - 1) v[i].flags |= fw::kVertexAssemblyStop;
}

// A new mark group of the joint-mark kind; removed again when `fill` leaves it empty.
template <typename Fill>
void AddJointMarkGroup(const Pass& p, fw::TechSheet* sheet, Fill fill) {
    fw::AnnotationGroup* group = fw::AppendAnnotationGroup(sheet);
    if (!group) return;
    fill(group);
    SetElement(group, fw::kClassMarks, p.opt.Choice(kJointMarkType) == 0 ? 3 : 2, fw::kGoodSideFree);
    if (group->lines.count <= 0) fw::RemoveAnnotationGroup(sheet, sheet->annotationGroups.count - 1);
}

// The one sheet's cut curves (its first contours): edge lines of the chosen
// kind, with a mark across each interior x-extreme or a notch in it.
void MarkCutCurves(const Pass& p, fw::TechSheet* sheet) {
    const int32_t c = std::min(p.cutCurves, sheet->contours.count);
    const int32_t kind = p.v.joints.cutCurveLineKindOption < 0
                             ? -1
                             : CutCurveKindOfChoice(fw::OptionChoice(p.input, p.v.joints.cutCurveLineKindOption));
    const int type = p.opt.Choice(kJointMarkType);
    const double length = p.opt.Value(kJointMarkLength);
    for (int32_t i = 0; i < c; ++i) {
        fw::Contour* curve = &sheet->contours.items[i];
        SetElement(curve, 2, kind >= 0 ? kind : curve->kind, fw::kGoodSideFree);
        if (!p.opt.On(kJointMarkSwitch)) continue;
        FlagInteriorExtremes(curve->vertices.items, curve->vertices.count, false);
        if (type == 0 || type == 1) {
            AddJointMarkGroup(p, sheet, [&](fw::AnnotationGroup* group) {
                fw::Contour* flagged = &sheet->contours.items[i];
                fw::BuildMarksAtFlaggedVertices(flagged->vertices.items, flagged->vertices.count,
                                                fw::kVertexAssemblyStop, &group->lines.items,
                                                &group->lines.count, -length, length);
            });
        } else if (type == 3) {
            fw::CutVertexNotches(&curve->vertices.items, &curve->vertices.count, fw::kVertexAssemblyStop,
                                 -p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
        }
    }
}

// A single piece's joints with its neighbours, flagged on its developed
// edges and marked into the sheet (types 0 and 1).
void AddEdgeMarks(const Pass& p, fw::TechSheet* sheet, SheetLists& w, int32_t position) {
    const JointEdgeMarks how = p.v.joints.edgeMarks;
    if (how == JointEdgeMarks::kNone || !p.opt.On(kJointMarkSwitch) || p.opt.On(kBlankSwitch) ||
        p.opt.On(kEdgeAllowanceSwitch) || w.edgeA.Empty() || w.edgeB.Empty())
        return;
    const bool notLast = position < p.sheetCount - 1, notFirst = position > 0;
    if (how == JointEdgeMarks::kExtremes) {
        if (notLast) FlagInteriorExtremes(w.edgeA.items, w.edgeA.count, false);
        if (notFirst) FlagInteriorExtremes(w.edgeB.items, w.edgeB.count, true);
    } else {
        if (notLast) w.edgeB.items[(w.edgeB.count - 1) / 2].flags |= fw::kVertexAssemblyStop;
        if (notFirst) w.edgeA.items[(w.edgeA.count - 1) / 2].flags |= fw::kVertexAssemblyStop;
    }
    const int type = p.opt.Choice(kJointMarkType);
    if (type != 0 && type != 1) return;
    const double length = p.opt.Value(kJointMarkLength);
    AddJointMarkGroup(p, sheet, [&](fw::AnnotationGroup* group) {
        for (VertexList* edge : {&w.edgeA, &w.edgeB})
            fw::BuildMarksAtFlaggedVertices(edge->items, edge->count, fw::kVertexAssemblyStop,
                                            &group->lines.items, &group->lines.count, 0.0, length);
    });
}

// V notches in the chained cut outline at the joint marks left on its edges.
void NotchEdgeMarks(const Pass& p, fw::TechSheet* sheet) {
    if (p.v.joints.edgeMarks == JointEdgeMarks::kNone || !p.opt.On(kJointMarkSwitch) ||
        p.opt.Choice(kJointMarkType) != 3)
        return;
    fw::CutVertexNotches(&sheet->outline.items, &sheet->outline.count, fw::kVertexAssemblyStop,
                         -p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
}

// Steps 3 to 15 on sheet `index`; `position` is the sheet's place among the
// sheets the pass was given.  False when the sheet stays where it is, true
// when its pieces have replaced it.
bool RunSheetSteps(const Pass& p, int32_t index, int32_t position, int32_t k) {
    SheetLists w;
    fw::TechSheet* sheet = &p.result->sheets.items[index];
    OrientSheetOutline(sheet, p.v.sideSheets.on                          ? p.sheetCount
                              : p.v.sheetGroup == SheetGroup::kPosition ? position + 1
                                                                        : p.v.fixedGroup);
    SplitOutlineEdges(sheet, k, w);
    AddEdgeMarks(p, sheet, w, position);
    if (p.v.edgeQuarterMarks && p.opt.On(kJointMarkSwitch) && !w.edgeB.Empty()) {
        fw::List<ContourVertex> edgeB{w.edgeB.count, w.edgeB.items};
        FlagQuarterVertices(edgeB, int64_t(k) - 1);
        MarkJointVertices(p, sheet, edgeB, false);
    }
    ReplaceEdgesByBlank(p, w);
    AddSeamFlanges(p, w);
    AddEdgeAllowances(p, w);
    AddBendLines(p, position, sheet, w);
    MarkBendPoints(p, w);
    AssembleSheetContours(p, sheet, w);
    fw::ChainSheetContours(sheet, p.t);
    NotchEdgeMarks(p, sheet);
    AddEdgeLines(p, sheet, w);
    AddSeamLines(p, sheet, w);
    MarkCutCurves(p, sheet);
    fw::ChainSheetContours(sheet, p.t);
    return DivideIntoPieces(p, index, w);
}

// A side sheet's turn: its cut contour of edge A, the strip along edge B's
// chord (or edge B) and the two seams between them; the edge under the strip
// is left as a line of the chosen kind.
void RunSideSheet(const Pass& p, fw::TechSheet* sheet, int32_t position) {
    SheetLists w;
    OrientSheetOutline(sheet, 1);
    sheet->number = position;
    const int64_t k = p.v.sideSheets.edgeCount.At(p.n, p.n2);
    SplitOutlineEdges(sheet, int32_t(std::clamp<int64_t>(k, 0, INT32_MAX / 2)), w);
    VertexList strip;
    if (p.opt.On(kSideFlangeSwitch) && !w.edgeB.Empty())
        fw::BuildSeamFlange(&w.edgeB.First(), &w.edgeB.Last(), &strip.items, &strip.count,
                            p.opt.Value(kSideFlangeWidth));
    const VertexList& cutB = strip.Empty() ? w.edgeB : strip;
    auto simplified = [&](const VertexList& edge) {
        fw::Contour* c = AppendContourOf(sheet, edge.items, edge.count, 1, 1);
        if (c && c->vertices.count > 0) fw::SimplifyContour(&c->vertices.items, &c->vertices.count, 0, p.t);
    };
    const VertexList none;
    simplified(w.edgeA);
    AppendSeamContour(sheet, w.edgeA, none, cutB);
    simplified(cutB);
    AppendSeamContour(sheet, cutB, none, w.edgeA);
    fw::ChainSheetContours(sheet, p.t);
    if (!strip.Empty()) {
        const int32_t kind = LineKindOfChoice(p.opt.Choice(kSideFlangeLineKind));
        AppendContourOf(sheet, w.edgeB.items, w.edgeB.count, 2, kind >= 0 ? kind : 3);
        fw::ChainSheetContours(sheet, p.t);
    }
    strip.Release();
}

// Step 1, and the counts every step reads.
void Begin(Pass& p) {
    if (p.opt.Has(kLeadSwitch) && !p.opt.On(kLeadSwitch)) {
        p.opt.Set(kLeadOutLength, 0.0);
        p.opt.Set(kLeadInLength, 0.0);
    }
    p.n = std::max(fw::ClampLoopCount(p.opt.Int(kDivisions)), p.v.minDivisions);
    if (p.v.divisionCap > 0) p.n = std::min(p.n, p.v.divisionCap);
    if (p.opt.Has(kKnuckleDivisions)) {
        p.n2 = std::max(fw::ClampLoopCount(p.opt.Int(kKnuckleDivisions)), p.v.minDivisions);
        if (p.v.divisionCap > 0) p.n2 = std::min(p.n2, p.v.divisionCap);
    }
    p.m = ClampCount(p.opt.Int(kBendLineCount));
    p.m2 = ClampCount(p.opt.Int(kKnuckleBendLineCount));
    p.t = std::max(p.opt.Value(kTolerance), 1e-4);
    if (p.v.joints.cutCurveCount) p.cutCurves = p.v.joints.cutCurveCount(p.input);
    const int output = p.opt.Choice(kBendLineOutput);
    p.sideLines = p.v.sideLineSwitch ? output != 2 && output != 3 && p.v.sideLineSwitch(p.input)
                                     : p.v.sideLineParameter >= 0 && output != 2 && output != 3 &&
                                           fw::ParamChoice(p.input, p.v.sideLineParameter) > 0;
}

int32_t EdgeCount(const Pass& p) {
    return int32_t(std::clamp<int64_t>(p.v.edgeCount.At(p.n, p.n2), 0, INT32_MAX / 2));
}

// Takes the freed sheets at the given indices (ascending) out of the
// result, the others keeping their order.
void RemoveSheets(fw::TechResult* result, const std::vector<int32_t>& indices) {
    if (indices.empty()) return;
    fw::List<fw::TechSheet>& sheets = result->sheets;
    int32_t kept = 0;
    size_t next = 0;
    for (int32_t s = 0; s < sheets.count; ++s) {
        if (next < indices.size() && indices[next] == s) {
            ++next;
            continue;
        }
        if (kept != s) sheets.items[kept] = sheets.items[s];
        ++kept;
    }
    sheets.count = kept;
    if (kept == 0) {
        fw::ReleaseArray(sheets.items);
        sheets.items = nullptr;
    }
}

// The runs of sheets of one group, in their order; empty when some group's
// sheets do not all stand in one run.
struct GroupRun {
    int32_t group, begin, end;
};
std::vector<GroupRun> SingleRunGroups(const fw::TechResult* result) {
    std::vector<GroupRun> runs;
    for (int32_t s = 0; s < result->sheets.count; ++s) {
        const int32_t group = result->sheets.items[s].group;
        if (runs.empty() || runs.back().group != group)
            runs.push_back({group, s, s + 1});
        else
            runs.back().end = s + 1;
    }
    std::vector<int32_t> groups;
    for (const GroupRun& r : runs) groups.push_back(r.group);
    std::sort(groups.begin(), groups.end());
    if (std::adjacent_find(groups.begin(), groups.end()) != groups.end()) runs.clear();
    return runs;
}

}  // namespace

void LayOutSheetGroups(fw::TechResult* result, FinalLayout layout) {
    const double width = fw::GetTechResultMaxX(result) - fw::GetTechResultMinX(result);
    if (result->sheets.count <= 0) return;
    // Where every group stands in one run of sheets, each group's steps read
    // and move only its run; otherwise they walk the whole result.
    const std::vector<GroupRun> runs = SingleRunGroups(result);
    int32_t current = -1;
    size_t run = 0;
    for (int32_t s = 0; s < result->sheets.count; ++s) {
        const int32_t group = result->sheets.items[s].group;
        if (group == current) continue;
        fw::TechResult before = *result, here = *result;
        if (!runs.empty()) {
            // The run that ends here and the one that starts.
            while (run < runs.size() && runs[run].begin != s) ++run;
            if (run > 0) {
                before.sheets.items = result->sheets.items + runs[run - 1].begin;
                before.sheets.count = runs[run - 1].end - runs[run - 1].begin;
            }
            here.sheets.items = result->sheets.items + runs[run].begin;
            here.sheets.count = runs[run].end - runs[run].begin;
        }
        const double x = current < 0 ? 0.0 : fw::GetSheetGroupMaxX(&before, current) + 0.04 * width;
        current = group;
        fw::MoveSheetGroupToMinX(&here, group, x);
        if (layout == FinalLayout::kCenterOnY)
            fw::CenterSheetGroupOnY(&here, group, 0.0);
        else
            fw::MoveSheetGroupToMinY(&here, group, 0.0);
    }
}

int RunPlaneTechnology(const TechnologyVariant& variant, fw::CalcInput* input,
                       const fw::PlaneResult* plane, fw::TechResult* tech) {
    if (!tech) return 0;
    Pass p{variant, input, tech, Options(input, variant.options, variant.absentChoice), 1, 0, 1e-4};
    Begin(p);
    // Step 2.
    if (plane)
        fw::PlaneToTechnology(tech, plane);
    else
        fw::FreeTechResult(tech);
    if (variant.guardStepsPerDivision != 0 &&
        int64_t(variant.guardStepsPerDivision) * p.n > INT32_MAX)
        return 0;
    tech->surface = p.opt.Choice(kOuterSurface);

    // Steps 3 to 16.  A divided sheet is replaced by its pieces at the end of
    // the result, so the next sheet then stands where it stood.
    const int32_t k = EdgeCount(p);
    const int32_t sheets = tech->sheets.count;
    p.sheetCount = sheets;
    if (!variant.sideSheets.on && !p.opt.On(kDivisionSwitch)) {
        // Undivided sheets stay where they are and each step touches only
        // its own sheet: many of them (the gores of a head), or a few long
        // ones, are worked on in parallel.
        const int64_t least = fw::RecordsPerRange(tech->sheets.items, sheets, kSheetBytesPerThread, kSheetsPerThread);
        fw::ForRanges(sheets, least, [&](int64_t begin, int64_t end) {
            for (auto s = int32_t(begin); s < int32_t(end); ++s) {
                RunSheetSteps(p, s, s, k);
                ConvertDashedContours(p, &tech->sheets.items[s]);  // step 16
            }
        });
    } else {
        // A divided sheet's pieces go to the end of the result; the divided
        // sheets leave it together after the last turn.
        std::vector<int32_t> divided;
        p.dividedSheets = &divided;
        for (int32_t turn = 0; turn < sheets && turn < tech->sheets.count; ++turn) {
            if (variant.sideSheets.on && turn < sheets - 1)
                RunSideSheet(p, &tech->sheets.items[turn], turn);
            else
                RunSheetSteps(p, turn, turn, k);
        }
        p.dividedSheets = nullptr;
        RemoveSheets(tech, divided);
        // Step 16 touches only its own sheet: the pieces are many.
        fw::ForRanges(tech->sheets.count, kSheetsPerThread, [&](int64_t begin, int64_t end) {
            for (auto s = int32_t(begin); s < int32_t(end); ++s) ConvertDashedContours(p, &tech->sheets.items[s]);
        });
    }

    // Step 17.
    if (variant.finalLayout != FinalLayout::kNone &&
        (!variant.joints.layoutOnlyWhenEnlarged || SheetsEnlarged(variant, input)))
        LayOutSheetGroups(tech, variant.finalLayout);
    return 0;
}

bool SheetsEnlarged(const TechnologyVariant& variant, fw::CalcInput* input) {
    const Options opt(input, variant.options, variant.absentChoice);
    return opt.On(kBlankSwitch) || opt.On(kEdgeAllowanceSwitch) || opt.On(kDivisionSwitch);
}

int RunPartTechnology(const TechnologyVariant& variant, fw::CalcInput* input,
                      const fw::PlaneSheet* planeSheet, fw::TechResult* result) {
    if (!result || !planeSheet) return 0;
    Pass p{variant, input, result, Options(input, variant.options, variant.absentChoice), 1, 0, 1e-4};
    Begin(p);
    fw::TechSheet* sheet = fw::AppendTechSheet(result);
    if (!sheet) return 0;
    fw::PlaneSheetToTechSheet(sheet, planeSheet);
    if (variant.setsSurfaceFlag) result->surface = p.opt.Choice(kOuterSurface);
    const int32_t index = result->sheets.count - 1;
    if (variant.hole.present) TreatHole(p, &result->sheets.items[index]);
    RunSheetSteps(p, index, index, EdgeCount(p));
    return 0;
}

}  // namespace tech

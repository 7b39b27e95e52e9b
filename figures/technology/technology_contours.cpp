// Steps 10 to 15 of the technology pass: the sheet's contours (with the box
// blank and its seam flanges), its edge and seam lines, and its division
// into pieces.

#include "technology_pass_internal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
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
#include "result_codes.h"
#include "results.h"
#include "technology.h"

namespace tech::detail {
namespace {

// ---- steps 10 to 14 ----------------------------------------------------------------

void AppendEdgeContour(const Pass& p, fw::TechSheet* sheet, const VertexList& edge) {
    fw::Contour* c = AppendContourOf(sheet, edge.items, edge.count, 1, 1);
    if (!c || c->vertices.count <= 0) return;
    fw::SimplifyContour(&c->vertices.items, &c->vertices.count, 0, p.t);
    if (p.opt.On(kBendLineSwitch) && p.opt.Choice(kBendLineOutput) == 3)
        fw::CutVertexNotches(&c->vertices.items, &c->vertices.count, fw::kVertexBendStop,
                             -p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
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
    // What the piece form reads of the edges, measured once for all pieces.
    std::optional<fw::PieceFrame> frame;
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
    d.frame->Build(&e1.items, &e1.count, &e2.items, &e2.count, r, d.rows, k, rowPieces);
    fw::Point2 rowV{}, colV{};
    if (fw::ComputePieceOffsets(e1.items, e1.count, 0, e2.items, e2.count, 1, &rowV, &colV, d.gap) ==
        fw::kPiecesAtApex)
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

}  // namespace

bool RowsCutOnThreads(const Pass& p) {
    if (!p.opt.On(kDivisionSwitch)) return false;
    // Rows of K or K + 1 pieces.
    return std::min(p.opt.Int(kDivisionPieces), fw::kMaxLoopCount) >= 2 * kPiecesPerThread;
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

void AddSeamLines(const Pass& p, fw::TechSheet* sheet, const SheetLists& w) {
    if (w.edgeA.Empty() || w.edgeB.Empty()) return;
    const double gapA = p.opt.Value(kSeamLineGapA), gapB = p.opt.Value(kSeamLineGapB);
    const bool blank = p.opt.On(kBlankSwitch);
    if (!w.flange2.Empty() || blank) AddSeamLine(p, sheet, w.edgeB.Last(), w.edgeA.First(), gapB, gapA);
    if (!w.flange1.Empty() || blank) AddSeamLine(p, sheet, w.edgeA.Last(), w.edgeB.First(), gapA, gapB);
}

// Divides sheet `index` into pieces appended at the end of the result and
// removes it.  False when the division is off (the sheet stays).  Once the
// first pieces have settled the source (its outlines thinned for good), or
// once a large source is settled beforehand, the rest is cut on several
// threads into slots made beforehand, each range with its own prepared
// outlines; the pieces and their layout are the same as one after the other.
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
                    p.opt.Value(kDivisionGap), {}};
    d.form = fw::BlankPieceForm(w.edgeA.items, w.edgeA.count, 0, w.edgeB.items, w.edgeB.count, 1);
    if (!w.edgeB.Empty()) {
        d.reversedB.items = static_cast<ContourVertex*>(fw::AllocArray(w.edgeB.count, sizeof(ContourVertex)));
        if (!d.reversedB.items) return false;
        d.reversedB.count = w.edgeB.count;
        std::copy(w.edgeB.items, w.edgeB.items + w.edgeB.count, d.reversedB.items);
        fw::ReverseVertices(d.reversedB.items, d.reversedB.count);
    }
    d.frame.emplace(d.form, w.edgeA.items, w.edgeA.count, d.reversedB.items, d.reversedB.count);
    // Piece (r, k) is number rowStart[r] + k of the division, where row r
    // has pieces + r % 2 of them.
    std::vector<int64_t> rowStart(size_t(rows) + 1, 0);
    for (int r = 0; r < rows; ++r) rowStart[size_t(r) + 1] = rowStart[size_t(r)] + pieces + (r % 2);
    const int64_t all = rowStart[size_t(rows)];
    // Each piece's layout, and the end of each row's sheets in the result.
    std::vector<PieceLayout> layouts(static_cast<size_t>(all));
    std::vector<int32_t> rowEnd(size_t(rows), 0);
    fw::DivisionSource known;
    // A few pieces of a large source are each worth threads of their own
    // (each clip goes through all of the source): the source is settled
    // beforehand where the first piece's clip would leave it settled, so
    // that every piece may be cut at once.
    const bool large = fw::LeafBytes(&result->sheets.items[index], 1) >= 2 * kSheetBytesPerThread;
    const int64_t least = large ? 1 : kPiecesPerThread;
    if (large && all >= 2 && fw::MostThreads() > 1)
        fw::SettleDivisionSource(&result->sheets.items[index], p.t, &known);
    // The first pieces one after the other, until they have settled the
    // source and enough are left to share out.
    int64_t made = 0;
    int r = 0;
    for (; r < rows; ++r) {
        const int rowPieces = pieces + (r % 2);
        int k = 0;
        for (; k < rowPieces; ++k) {
            fw::TechSheet* source = &result->sheets.items[index];
            if (all - made >= 2 * least && fw::MostThreads() > 1 && SourceSettled(source, known))
                break;
            ++made;
            fw::TechSheet* piece = fw::AppendTechSheet(result);
            if (!piece) continue;
            source = &result->sheets.items[index];
            layouts[size_t(rowStart[size_t(r)] + k)] =
                MakePiece(p, d, source, piece, source->number++, &known, r, k, rowPieces);
        }
        if (k < rowPieces) break;
        rowEnd[size_t(r)] = result->sheets.count;
    }
    // The rest, of this row and the next ones, on several threads into slots
    // made beforehand, each range with its own prepared outlines.
    const int64_t rest = all - made;
    const int32_t first = result->sheets.count;
    if (rest > 0 && rest <= INT32_MAX &&
        fw::detail::OpenSlots<fw::TechSheet>(result->sheets.items, result->sheets.count, first, nullptr,
                                             int32_t(rest))) {
        fw::TechSheet* source = &result->sheets.items[index];
        const int32_t number = source->number;
        source->number += int32_t(rest);
        fw::RangesBeside(rest, least, [&](int64_t begin, int64_t end) {
            fw::DivisionSource local;
            local.settled = known.settled;
            local.prepared.assign(known.settled.size(), nullptr);
            for (int64_t j = begin; j < end; ++j) {
                const int64_t at = made + j;
                const auto row = int(std::upper_bound(rowStart.begin(), rowStart.end(), at) - rowStart.begin()) - 1;
                const int rowPieces = pieces + (row % 2);
                layouts[size_t(at)] = MakePiece(p, d, source, &result->sheets.items[first + j], number + int32_t(j),
                                                &local, row, int(at - rowStart[size_t(row)]), rowPieces);
            }
        });
        for (int row = r; row < rows; ++row) rowEnd[size_t(row)] = int32_t(first + rowStart[size_t(row) + 1] - made);
    } else {
        for (int row = r; row < rows; ++row) rowEnd[size_t(row)] = result->sheets.count;
    }
    // Rows of pieces with an apex follow one another along x.  Each row's
    // pieces are moved and measured in ranges side by side, from its last
    // piece back; the ranges' largest x are taken in that order, as one run
    // would.
    struct RowPart {
        bool used = false;
        double maxX = -1e30;
    };
    bool sideBySide = false;
    double nextRowX = 0;
    for (r = 0; r < rows; ++r) {
        const int rowPieces = pieces + (r % 2);
        double rowMin = 1e30, rowMax = -1e30;
        for (int k = 0; k < rowPieces; ++k) {
            const PieceLayout& l = layouts[size_t(rowStart[size_t(r)] + k)];
            sideBySide = sideBySide || l.sideBySide;
            rowMin = std::min(rowMin, l.minX);
        }
        const int32_t last = rowEnd[size_t(r)] - 1;
        const int32_t inRow = std::min(rowPieces, last + 1);
        const auto placeRow = [&](int64_t begin, int64_t end) {
            RowPart part;
            for (int64_t j = begin; j < end; ++j) {
                fw::TechSheet* sheet = &result->sheets.items[last - j];
                if (SheetIsEmpty(sheet)) continue;
                part.used = true;
                if (sideBySide) fw::TranslateTechSheet(sheet, nextRowX - rowMin, 0);
                part.maxX = std::max(part.maxX, fw::GetTechSheetMaxX(sheet));
            }
            return part;
        };
        bool rowUsed = false;
        const auto takeRow = [&](const RowPart& part) {
            rowUsed = rowUsed || part.used;
            rowMax = std::max(rowMax, part.maxX);
        };
        if (inRow < 2 * kPiecesPerThread)
            takeRow(placeRow(0, inRow));
        else
            for (const RowPart& part : fw::PartsInOrder(inRow, kPiecesPerThread, 0, placeRow)) takeRow(part);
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

}  // namespace tech::detail

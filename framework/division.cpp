// Division of a sheet into pieces: spacing of the pieces, joint points on
// the sides shared by two pieces, and the copy of what lies inside a piece.
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "chain.h"
#include "develop.h"
#include "lists.h"
#include "orient.h"
#include "plane.h"
#include "result_codes.h"
#include "results.h"
#include "tech_internal.h"
#include "technology.h"

namespace fw {

using tech::Vec;

int ComputePieceOffsets(ContourVertex* edge1, int32_t count1, int32_t reverse1,
                        ContourVertex* edge2, int32_t count2, int32_t reverse2, Point2* rowVector,
                        Point2* columnVector, double gap) {
    if (!rowVector || !columnVector) return kBadArgument;
    *rowVector = {0, 0};
    *columnVector = {0, 0};
    if (!edge1 || !edge2 || count1 <= 0 || count2 <= 0) return kBadArgument;
    tech::ReverseGuard guard1(edge1, count1, reverse1);
    tech::ReverseGuard guard2(edge2, count2, reverse2);
    const Vec a1 = tech::At(edge1[0]);
    const Vec b1 = tech::At(edge2[0]);
    const Vec a2 = tech::At(edge1[count1 - 1]);
    const Vec b2 = tech::At(edge2[count2 - 1]);
    const Segment seam1{a1.x, a1.y, b1.x, b1.y};
    const Segment seam2{a2.x, a2.y, b2.x, b2.y};
    const double angle = AngleBetweenSegments(&seam1, &seam2);
    if (std::fabs(angle) < 0.01) {
        // Parallel seams: rows step along the seams, columns across them.
        Vec row = 0.5 * ((b1 - a1) + (b2 - a2));
        const double l = tech::Length(row);
        if (l > tech::kZero) row = (gap / l) * row;
        *rowVector = {row.x, row.y};
        *columnVector = {-row.y, row.x};
        return kPiecesParallel;
    }
    Point2 apex{};
    IntersectLines2D(&seam1, &seam2, &apex);
    const Vec m = 0.5 * (tech::At(edge1[(count1 - 1) / 2]) + tech::At(edge2[(count2 - 1) / 2]));
    const Vec v = m - Vec{apex.x, apex.y};
    const double lv = tech::Length(v);
    if (lv > tech::kZero) {
        const double h = 0.5 * gap / std::cos(angle / 2);
        *rowVector = {h * v.x / lv + gap, h * v.y / lv};
    } else {
        *rowVector = {v.x, v.y};
    }
    *columnVector = {0, gap};
    return kPiecesAtApex;
}

int FlagPieceJointPoints(const ContourVertex* edge1, int32_t count1, int32_t,
                         const ContourVertex* edge2, int32_t count2, int32_t,
                         ContourVertex** pieceEdge1, int32_t* pieceCount1,
                         ContourVertex** pieceEdge2, int32_t* pieceCount2, double t) {
    // Empty edges have no short sides to mark.
    if (!edge1 || !edge2 || count1 <= 0 || count2 <= 0 || !pieceEdge1 || !pieceCount1 ||
        !pieceEdge2 || !pieceCount2 || !*pieceEdge1 || !*pieceEdge2 || *pieceCount1 <= 0 ||
        *pieceCount2 <= 0)
        return kBadArgument;
    // The development's seam lines, as the outline holds its two edges.
    LineRecord seamA{};
    seamA.start = edge1[0];
    seamA.end = edge2[count2 - 1];
    LineRecord seamB{};
    seamB.start = edge2[0];
    seamB.end = edge1[count1 - 1];
    auto joint = [](const ContourVertex& p, const ContourVertex& q) {
        ContourVertex v = tech::VertexXY(0.5 * (tech::At(p) + tech::At(q)));
        v.flags = kVertexAssemblyStop;
        return v;
    };
    const ContourVertex j1 = joint((*pieceEdge1)[*pieceCount1 - 1], (*pieceEdge2)[0]);
    const ContourVertex j2 = joint((*pieceEdge2)[*pieceCount2 - 1], (*pieceEdge1)[0]);
    auto onDivision = [&](const ContourVertex& j) {
        return DistanceToLineRecord(&j, &seamA) > t && DistanceToLineRecord(&j, &seamB) > t;
    };
    if (onDivision(j1)) AppendVertex(pieceEdge1, pieceCount1, &j1);
    if (onDivision(j2)) AppendVertex(pieceEdge2, pieceCount2, &j2);
    return kDone;
}

namespace {

// The closed counter-clockwise polygon of a piece: edge 1, edge 2 and the
// first vertex again.
List<ContourVertex> PiecePolygon(const ContourVertex* e1, int32_t n1, const ContourVertex* e2,
                                 int32_t n2) {
    List<ContourVertex> poly{0, nullptr};
    const int32_t n = n1 + n2 + 1;
    poly.items = static_cast<ContourVertex*>(AllocArray(n, sizeof(ContourVertex)));
    if (!poly.items) return poly;
    poly.count = n;
    for (int32_t i = 0; i < n1; ++i) poly.items[i] = e1[i];
    for (int32_t i = 0; i < n2; ++i) poly.items[n1 + i] = e2[i];
    poly.items[n - 1] = poly.items[0];
    if (SignedArea(poly.items, n, 0) < 0) {
        ReverseVertices(poly.items, n - 1);
        poly.items[n - 1] = poly.items[0];
    }
    return poly;
}

// Copies class, kind and good side from one element to another.
template <typename To, typename From>
void CopyKindFields(To& to, const From& from) {
    to.elementClass = from.elementClass;
    to.kind = from.kind;
    to.goodSide = from.goodSide;
}

// Gives the last `added` contours of the owner the kind fields of `from`.
template <typename Owner, typename From>
void TakeKindFields(Owner* owner, int32_t added, const From& from) {
    for (int32_t i = owner->contours.count - added; i < owner->contours.count; ++i)
        CopyKindFields(owner->contours.items[i], from);
}

// What differs between clipping a sheet and clipping a part.
struct SheetOps {
    static int Join(LineRecord** lines, int32_t* count, TechSheet* owner, double t) {
        return JoinLineRecordsIntoSheetContours(lines, count, owner, t);
    }
    static AnnotationGroup* NewGroup(TechSheet* owner) { return AppendAnnotationGroup(owner); }
    static int Chain(TechSheet* owner, double t) { return ChainSheetContours(owner, t); }
};
struct PartOps {
    static int Join(LineRecord** lines, int32_t* count, TechPart* owner, double t) {
        return JoinLineRecordsIntoPartContours(lines, count, owner, t);
    }
    static AnnotationGroup* NewGroup(TechPart* owner) { return AppendPartAnnotationGroup(owner); }
    static int Chain(TechPart* owner, double t) { return ChainPartContours(owner, t); }
};

// Where point p lies against the closed polygon: on its boundary (0, within
// `near`; *edge is then the nearest side), inside (1) or outside (-1).
int SideOf(const ContourVertex* polygon, int32_t n, Vec p, double near, int32_t* edge) {
    double best = 1e300;
    bool inside = false;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Vec a = tech::At(polygon[i]), b = tech::At(polygon[i + 1]);
        const Vec d = b - a;
        const double l2 = d.x * d.x + d.y * d.y;
        double u = l2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l2 : 0;
        u = std::clamp(u, 0.0, 1.0);
        const double dist = tech::Length(p - (a + u * d));
        if (dist < best) {
            best = dist;
            *edge = i;
        }
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * d.x / d.y) inside = !inside;
    }
    if (best <= near) return 0;
    return inside ? 1 : -1;
}

// Whether p lies within `near` of the side from a to b: a side whose box p
// lies clear of, by more than `near` and the rounding at these coordinates,
// is not measured.
bool NearSide(Vec p, Vec a, Vec b, double near) {
    const double reach = near + 1e-9 * (1 + std::fabs(p.x) + std::fabs(p.y) + std::fabs(a.x) + std::fabs(a.y) +
                                        std::fabs(b.x) + std::fabs(b.y));
    if (p.x < std::min(a.x, b.x) - reach || p.x > std::max(a.x, b.x) + reach || p.y < std::min(a.y, b.y) - reach ||
        p.y > std::max(a.y, b.y) + reach)
        return false;
    const Vec d = b - a;
    const double l2 = d.x * d.x + d.y * d.y;
    double u = l2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l2 : 0;
    u = std::clamp(u, 0.0, 1.0);
    return tech::Length(p - (a + u * d)) <= near;
}

// Whether point p lies strictly inside the closed polygon and farther than
// `near` from all of its sides: SideOf(...) > 0.  A side whose box p lies
// clear of, by more than `near` and far more than the rounding of a
// distance at these coordinates, has a measured distance beyond `near` (the
// nearest point of a side lies in its box, and a distance is at least
// either of its coordinate differences), so only the sides near p are
// measured; the crossings count every side as SideOf does.
bool InsideClear(const ContourVertex* polygon, int32_t n, Vec p, double near) {
    bool inside = false;
    bool onSide = false;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Vec a = tech::At(polygon[i]), b = tech::At(polygon[i + 1]);
        const Vec d = b - a;
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * d.x / d.y) inside = !inside;
        if (onSide) continue;
        if (NearSide(p, a, b, near)) onSide = true;
    }
    return !onSide && inside;
}

// The sides of a closed outline in slabs of height, for InsideClear: a side
// is listed once in every slab its heights reach.  The sides a point's
// crossing test counts span its height, so they are all in its slab; the
// sides whose boxes may come within reach of it are all in the slabs of
// its height widened by the greatest reach.  Not usable for an outline of
// coordinates that are not finite.
class OutlineSides {
public:
    OutlineSides(const ContourVertex* v, int32_t n) {
        if (!v || n < 2) return;
        double lo = v[0].y, hi = v[0].y;
        for (int32_t i = 0; i < n; ++i) {
            if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return;
            lo = std::min(lo, v[i].y);
            hi = std::max(hi, v[i].y);
            size_ = std::max(size_, std::fabs(v[i].x) + std::fabs(v[i].y));
        }
        const int32_t sides = n - 1;
        y0_ = lo;
        slabs_ = hi > lo ? sides : 1;
        height_ = hi > lo ? (hi - lo) / slabs_ : 1.0;
        first_.assign(size_t(slabs_) + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int32_t> fill(first_.begin(), first_.end() - 1);
            for (int32_t i = 0; i < sides; ++i) {
                const int32_t a = Slab(std::min(v[i].y, v[i + 1].y)), b = Slab(std::max(v[i].y, v[i + 1].y));
                for (int32_t k = a; k <= b; ++k) {
                    if (pass == 0)
                        ++first_[size_t(k) + 1];
                    else
                        sides_[size_t(fill[size_t(k)]++)] = i;
                }
            }
            if (pass == 0) {
                for (int32_t k = 0; k < slabs_; ++k) first_[size_t(k) + 1] += first_[size_t(k)];
                sides_.resize(size_t(first_.back()));
            }
        }
        usable_ = true;
    }
    bool Usable() const { return usable_; }
    // The greatest |x| + |y| of a vertex.
    double Size() const { return size_; }
    // f(i) for the sides in the slab of height y.
    template <typename F>
    void AtHeight(double y, F f) const {
        const int32_t k = Slab(y);
        for (int32_t j = first_[size_t(k)]; j < first_[size_t(k) + 1]; ++j) f(sides_[size_t(j)]);
    }
    // f(i) for the sides in the slabs from height lo to hi (a side may come
    // more than once).
    template <typename F>
    void Between(double lo, double hi, F f) const {
        for (int32_t k = Slab(lo), b = Slab(hi); k <= b; ++k)
            for (int32_t j = first_[size_t(k)]; j < first_[size_t(k) + 1]; ++j) f(sides_[size_t(j)]);
    }

private:
    int32_t Slab(double y) const {
        const double k = std::floor((y - y0_) / height_);
        return k < 0 ? 0 : (k >= slabs_ - 1 ? slabs_ - 1 : int32_t(k));
    }
    bool usable_ = false;
    double y0_ = 0, height_ = 1, size_ = 0;
    int32_t slabs_ = 1;
    std::vector<int32_t> first_, sides_;
};

// InsideClear over the sides of `sides` (made from the same polygon) near
// p's height: the same answer, as the sides left out neither cross p's
// height nor come within reach of it.
bool InsideClear(const ContourVertex* polygon, int32_t n, Vec p, double near, const OutlineSides* sides) {
    if (!sides || !sides->Usable() || !std::isfinite(p.x) || !std::isfinite(p.y))
        return InsideClear(polygon, n, p, near);
    bool inside = false;
    sides->AtHeight(p.y, [&](int32_t i) {
        const Vec a = tech::At(polygon[i]), b = tech::At(polygon[i + 1]);
        const Vec d = b - a;
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * d.x / d.y) inside = !inside;
    });
    if (!inside) return false;
    // The reach of every side, at most.
    const double most = near + 1e-9 * (1 + std::fabs(p.x) + std::fabs(p.y) + 2 * sides->Size());
    bool onSide = false;
    sides->Between(p.y - most, p.y + most, [&](int32_t i) {
        if (onSide) return;
        if (NearSide(p, tech::At(polygon[i]), tech::At(polygon[i + 1]), near)) onSide = true;
    });
    return !onSide;
}

// Keeps of the clip's pieces only those that bound the piece: the first
// `fromOutline` pieces (of the outline) whose middle lies inside the polygon,
// or on it running the same way round the area; the rest (of the polygon)
// whose middle lies strictly inside the outline.  The clip keeps every piece
// within its boundary reach of the other figure: short spurs of the outline
// just outside a cut line, and the sides the outline and the polygon share
// twice; either leaves the piece's cut open.  `sides`, when given, are the
// outline's by height.
void KeepBoundingPieces(List<LineRecord>& lines, int32_t fromOutline, const List<ContourVertex>& poly,
                        const List<ContourVertex>& outline, const OutlineSides* sides) {
    constexpr double kOn = 1e-6;
    const double turn = SignedArea(outline.items, outline.count, 0) < 0 ? -1 : 1;
    int32_t kept = 0;
    for (int32_t i = 0; i < lines.count; ++i) {
        const LineRecord& l = lines.items[i];
        const Vec a = tech::At(l.start), b = tech::At(l.end);
        const Vec m = 0.5 * (a + b);
        int32_t edge = -1;
        bool keep = false;
        if (i < fromOutline) {
            const int side = SideOf(poly.items, poly.count, m, kOn, &edge);
            if (side == 0) {
                const Vec d = tech::At(poly.items[edge + 1]) - tech::At(poly.items[edge]);
                keep = turn * ((b.x - a.x) * d.x + (b.y - a.y) * d.y) > 0;
            } else {
                keep = side > 0;
            }
        } else {
            keep = InsideClear(outline.items, outline.count, m, kOn, sides);
        }
        if (keep) lines.items[kept++] = l;
    }
    lines.count = kept;
}

// The lines a clip cuts from the source before it joins them: the
// outline's pieces inside the polygon followed by the polygon's inside the
// outline (the first `fromOutline` the outline's), and each contour's and
// each group's pieces inside the polygon.  Both clips of ClipKeepingOutline
// cut the same source at the same polygon: the first cuts the lines and
// takes copies of the outline's and the contours' pieces, the second takes
// them as they were cut.  The groups' pieces (a sheet's bend lines, the
// longest lists) the first clip takes as they are, so that they are never
// held twice; a second clip cuts them again (`groupsTaken`).
struct CutLines {
    bool made = false;
    bool groupsTaken = false;
    List<LineRecord> outline{0, nullptr};
    int32_t fromOutline = 0;
    std::vector<List<LineRecord>> contours, groups;

    CutLines() = default;
    CutLines(const CutLines&) = delete;
    CutLines& operator=(const CutLines&) = delete;
    ~CutLines() {
        ReleaseArray(outline.items);
        for (List<LineRecord>& l : contours) ReleaseArray(l.items);
        for (List<LineRecord>& l : groups) ReleaseArray(l.items);
    }
    // The lines of l for a clip: a copy of its own, or, the last time, l
    // itself (left empty).
    static List<LineRecord> Take(List<LineRecord>& l, bool last) {
        if (last || l.count <= 0 || !l.items) {
            const List<LineRecord> taken = l;
            l = {0, nullptr};
            return taken;
        }
        List<LineRecord> copy{0, nullptr};
        copy.items = static_cast<LineRecord*>(AllocArrayUnset(l.count, sizeof(LineRecord)));
        if (!copy.items) return copy;
        std::memcpy(static_cast<void*>(copy.items), l.items, sizeof(LineRecord) * size_t(l.count));
        copy.count = l.count;
        return copy;
    }
};

// Cuts the source's annotation groups at the polygon `at` into `cut`.
template <typename Owner>
void CutGroups(const ClipPolygon& at, const Owner* source, CutLines& cut) {
    for (List<LineRecord>& l : cut.groups) ReleaseArray(l.items);
    cut.groups.assign(size_t(std::max(source->annotationGroups.count, 0)), List<LineRecord>{0, nullptr});
    for (int32_t i = 0; i < source->annotationGroups.count; ++i) {
        const AnnotationGroup& group = source->annotationGroups.items[i];
        List<LineRecord>& lines = cut.groups[size_t(i)];
        if (group.lines.count > 0)
            at.LinesInside(group.lines.items, group.lines.count, &lines.items, &lines.count);
    }
    cut.groupsTaken = false;
}

// Cuts the source's lines at the polygon into `cut`.
template <typename Owner>
void Cut(const List<ContourVertex>& poly, const Owner* source, const ClipPolygon* sourceOutline, CutLines& cut) {
    const ClipPolygon at(poly.items, poly.count);
    if (source->outline.count > 0) {
        // The outline's pieces inside the polygon and the polygon's pieces
        // inside the outline make the piece's outline.
        List<LineRecord>& lines = cut.outline;
        at.ChainTo(source->outline.items, source->outline.count, &lines.items, &lines.count);
        cut.fromOutline = lines.count;
        if (sourceOutline)
            sourceOutline->ChainTo(poly.items, poly.count, &lines.items, &lines.count);
        else
            ClipChainToPolygon(source->outline.items, source->outline.count, 0, poly.items, poly.count,
                               &lines.items, &lines.count);
    }
    cut.contours.assign(size_t(std::max(source->contours.count, 0)), List<LineRecord>{0, nullptr});
    for (int32_t i = 0; i < source->contours.count; ++i) {
        const Contour& contour = source->contours.items[i];
        if (contour.vertices.count <= 0) continue;
        List<LineRecord>& lines = cut.contours[size_t(i)];
        at.ChainInside(contour.vertices.items, contour.vertices.count, &lines.items, &lines.count);
    }
    CutGroups(at, source, cut);
    cut.made = true;
}

// Copies the source's outline, contours and annotation groups, cut at the
// polygon, into the piece; `cut` holds the lines once a clip has cut them,
// and `last` says no clip will take them again.
template <typename Ops, typename Owner>
void ClipElements(List<ContourVertex>& poly, Owner* source, Owner* piece, double t,
                  const ClipPolygon* sourceOutline, const OutlineSides* sides, CutLines& cut, bool last,
                  bool bounding = false) {
    if (!cut.made) Cut(poly, source, sourceOutline, cut);
    else if (cut.groupsTaken) CutGroups(ClipPolygon(poly.items, poly.count), source, cut);
    if (source->outline.count > 0) {
        List<LineRecord> lines = CutLines::Take(cut.outline, last);
        // The bounding pieces are cleaned of zero lengths only: at the
        // tolerance a short side between two near ones would go.
        if (bounding) KeepBoundingPieces(lines, cut.fromOutline, poly, source->outline, sides);
        CleanLineRecords(&lines.items, &lines.count, bounding ? 0 : t / 2);
        const int32_t added = Ops::Join(&lines.items, &lines.count, piece, t);
        TakeKindFields(piece, added, *source);
    }
    for (int32_t i = 0; i < source->contours.count; ++i) {
        const Contour& contour = source->contours.items[i];
        if (contour.vertices.count <= 0) continue;
        if (cut.contours[size_t(i)].count <= 0) continue;
        List<LineRecord> lines = CutLines::Take(cut.contours[size_t(i)], last);
        const int32_t added = Ops::Join(&lines.items, &lines.count, piece, t);
        // Joining may reallocate the piece's contours, not the source's.
        TakeKindFields(piece, added, source->contours.items[i]);
    }
    for (int32_t i = 0; i < source->annotationGroups.count; ++i) {
        if (cut.groups[size_t(i)].count <= 0) continue;
        List<LineRecord> lines = CutLines::Take(cut.groups[size_t(i)], true);
        cut.groupsTaken = !last;
        AnnotationGroup* copy = Ops::NewGroup(piece);
        if (!copy) {
            ReleaseArray(lines.items);
            continue;
        }
        copy->lines = lines;
        CopyKindFields(*copy, source->annotationGroups.items[i]);
    }
}

bool SameVertex(const ContourVertex& a, const ContourVertex& b) {
    return a.flags == b.flags && std::memcmp(&a.aux1, &b.aux1, sizeof(double)) == 0 &&
           std::memcmp(&a.aux2, &b.aux2, sizeof(double)) == 0 &&
           std::memcmp(&a.aux3, &b.aux3, sizeof(double)) == 0 &&
           std::memcmp(&a.aux4, &b.aux4, sizeof(double)) == 0 &&
           std::memcmp(&a.x, &b.x, sizeof(double)) == 0 && std::memcmp(&a.y, &b.y, sizeof(double)) == 0;
}

// Simplifies a source's outline with t/2 unless an earlier piece found that
// doing so leaves it as it is (`settled`, when given, records that).
void SimplifySourceOutline(List<ContourVertex>& outline, double t, char* settled) {
    if (outline.count <= 0 || (settled && *settled)) return;
    if (!settled) {
        SimplifyContour(&outline.items, &outline.count, 0, t / 2);
        return;
    }
    const std::vector<ContourVertex> before(outline.items, outline.items + outline.count);
    *settled = SimplifyContour(&outline.items, &outline.count, 0, t / 2) == kDone &&
               outline.count == int32_t(before.size()) &&
               std::equal(before.begin(), before.end(), outline.items, SameVertex);
}

}  // namespace

// A settled outline prepared for the clips of many pieces.
struct PreparedOutline {
    PreparedOutline(const ContourVertex* v, int32_t n) : clip(v, n), sides(v, n) {}
    ClipPolygon clip;
    OutlineSides sides;
};

namespace {

// What a piece's clip knows of one outline of the source: whether it has
// settled, and its prepared form once it has.
struct KnownOutline {
    char* settled = nullptr;
    PreparedOutline** prepared = nullptr;
};

// Builds the piece polygon, simplifies it and the source's outline with t/2
// and hands them to `clip` with the outline's prepared form and its sides by
// height (null while it is not settled); -1 for null edges or a failed
// allocation.
template <typename Owner, typename Clip>
int WithPiecePolygon(const ContourVertex* e1, int32_t n1, const ContourVertex* e2, int32_t n2,
                     Owner* source, Owner* piece, double t, KnownOutline known, Clip clip) {
    if (!e1 || !e2 || !source || !piece) return kBadArgument;
    if (n1 <= 0 || n2 <= 0) return kDone;
    List<ContourVertex> poly = PiecePolygon(e1, n1, e2, n2);
    if (!poly.items) return kFailed;
    SimplifySourceOutline(source->outline, t, known.settled);
    const ClipPolygon* outline = nullptr;
    const OutlineSides* sides = nullptr;
    if (known.settled && *known.settled && known.prepared && source->outline.count > 0) {
        if (!*known.prepared) *known.prepared = new PreparedOutline(source->outline.items, source->outline.count);
        outline = &(*known.prepared)->clip;
        sides = &(*known.prepared)->sides;
    }
    SimplifyContour(&poly.items, &poly.count, 0, t / 2);
    const int result = clip(poly, outline, sides);
    ReleaseArray(poly.items);
    return result;
}

// Whether a piece has a closed cut: its own outline or a part's.
bool HasOutline(const TechPart& p) { return p.outline.count > 0; }
bool HasOutline(const TechSheet& s) {
    if (s.outline.count > 0) return true;
    for (int32_t i = 0; i < s.parts.count; ++i)
        if (s.parts.items[i].outline.count > 0) return true;
    return false;
}

// Whether an owner keeps a contour of the kind of `like`'s outline: what is
// left open of a cut outline once chaining has closed what it could.
template <typename Owner, typename Like>
bool HasContourLike(const Owner& o, const Like& like) {
    for (int32_t i = 0; i < o.contours.count; ++i) {
        const Contour& c = o.contours.items[i];
        if (c.vertices.count > 0 && c.elementClass == like.elementClass && c.kind == like.kind) return true;
    }
    return false;
}
template <typename Like>
bool HasOpenCut(const TechPart& p, const Like& like) { return HasContourLike(p, like); }
template <typename Like>
bool HasOpenCut(const TechSheet& s, const Like& like) {
    if (HasContourLike(s, like)) return true;
    for (int32_t i = 0; i < s.parts.count; ++i)
        if (HasContourLike(s.parts.items[i], like)) return true;
    return false;
}

// Whether the clip of the source's outline came out whole: a closed cut
// and, unless the source itself has one, no open piece of the cut.
template <typename Owner>
bool ClippedWhole(const Owner& source, const Owner& piece) {
    return HasOutline(piece) && (HasContourLike(source, source) || !HasOpenCut(piece, source));
}

void Free(TechPart* p) { FreePart(p); }
void Free(TechSheet* s) { FreeTechSheet(s); }

// Clips into the piece with `clip(piece, bounding)`; when the source has an
// outline and the piece's cut does not come out whole, the clip is made once
// more into a fresh record with only the bounding pieces of the outline's
// and the polygon's (KeepBoundingPieces), which replaces the first when its
// cut is whole.
template <typename Owner, typename Clip>
int ClipKeepingOutline(const Owner* source, Owner* piece, Clip clip) {
    const int result = clip(piece, false);
    if (source->outline.count <= 0 || ClippedWhole(*source, *piece)) return result;
    Owner again{};
    CopyKindFields(again, *piece);
    if constexpr (std::is_same_v<Owner, TechSheet>) {
        again.group = piece->group;
        again.number = piece->number;
    }
    const int second = clip(&again, true);
    if (!ClippedWhole(*source, again)) {
        Free(&again);
        return result;
    }
    Free(piece);
    *piece = again;
    return second;
}

int ClipPart(const ContourVertex* pieceEdge1, int32_t count1, const ContourVertex* pieceEdge2,
             int32_t count2, TechPart* source, TechPart* piece, double t, KnownOutline known) {
    return WithPiecePolygon(pieceEdge1, count1, pieceEdge2, count2, source, piece, t, known,
                            [&](List<ContourVertex>& poly, const ClipPolygon* outline, const OutlineSides* sides) {
                                CutLines cut;
                                return ClipKeepingOutline(source, piece, [&](TechPart* into, bool bounding) {
                                    // The bounding clip comes second, and last; without an
                                    // outline there is none.
                                    const bool last = bounding || source->outline.count <= 0;
                                    ClipElements<PartOps>(poly, source, into, t, outline, sides, cut, last, bounding);
                                    return PartOps::Chain(into, t);
                                });
                            });
}

}  // namespace

bool SettleDivisionSource(TechSheet* source, double t, DivisionSource* known) {
    if (!source || !known || !known->settled.empty()) return false;
    const size_t n = size_t(std::max(source->parts.count, 0)) + 1;
    auto outlineOf = [&](size_t i) -> List<ContourVertex>& {
        return i == 0 ? source->outline : source->parts.items[i - 1].outline;
    };
    // Each outline simplified once, on a copy, and then again to see that
    // it stays.
    std::vector<List<ContourVertex>> once(n, List<ContourVertex>{0, nullptr});
    const auto release = [&] {
        for (List<ContourVertex>& l : once) ReleaseArray(l.items);
    };
    const auto copyOf = [](const List<ContourVertex>& l) {
        List<ContourVertex> c{0, static_cast<ContourVertex*>(AllocArrayUnset(l.count, sizeof(ContourVertex)))};
        if (c.items) {
            std::memcpy(static_cast<void*>(c.items), l.items, sizeof(ContourVertex) * size_t(l.count));
            c.count = l.count;
        }
        return c;
    };
    for (size_t i = 0; i < n; ++i) {
        const List<ContourVertex>& outline = outlineOf(i);
        if (outline.count <= 0) continue;
        once[i] = copyOf(outline);
        if (!once[i].items || SimplifyContour(&once[i].items, &once[i].count, 0, t / 2) != kDone) {
            release();
            return false;
        }
        List<ContourVertex> twice = copyOf(once[i]);
        char settled = 0;
        if (twice.items) SimplifySourceOutline(twice, t, &settled);
        ReleaseArray(twice.items);
        if (!settled) {
            release();
            return false;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (!once[i].items) continue;
        ReleaseArray(outlineOf(i).items);
        outlineOf(i) = once[i];
    }
    known->settled.assign(n, 1);
    known->prepared.assign(n, nullptr);
    return true;
}

DivisionSource::~DivisionSource() {
    for (PreparedOutline* p : prepared) delete p;
}

int ClipPartToPiece(const ContourVertex* pieceEdge1, int32_t count1, int32_t,
                    const ContourVertex* pieceEdge2, int32_t count2, int32_t, TechPart* source,
                    TechPart* piece, double t) {
    return ClipPart(pieceEdge1, count1, pieceEdge2, count2, source, piece, t, {});
}

int ClipSheetToPiece(const ContourVertex* pieceEdge1, int32_t count1, int32_t,
                     const ContourVertex* pieceEdge2, int32_t count2, int32_t, TechSheet* source,
                     TechSheet* piece, double t, DivisionSource* known) {
    // What is known of the sheet's outline (entry 0) and each part's.
    auto of = [&](int32_t k) {
        return known ? KnownOutline{known->settled.data() + k, known->prepared.data() + k} : KnownOutline{};
    };
    if (known && source) {
        const size_t n = size_t(std::max(source->parts.count, 0)) + 1;
        known->settled.resize(n, 0);
        known->prepared.resize(n, nullptr);
    }
    return WithPiecePolygon(
        pieceEdge1, count1, pieceEdge2, count2, source, piece, t, of(0),
        [&](List<ContourVertex>& poly, const ClipPolygon* outline, const OutlineSides* sides) {
            // A second clip finds the parts' outlines simplified already.
            std::vector<char> partsSettled;
            CutLines cut;
            return ClipKeepingOutline(source, piece, [&](TechSheet* into, bool bounding) {
                partsSettled.assign(size_t(std::max(source->parts.count, 0)), 1);
                for (int32_t i = source->parts.count - 1; i >= 0; --i) {
                    TechPart* part = AppendPart(into);
                    if (!part) continue;
                    CopyKindFields(*part, source->parts.items[i]);
                    const KnownOutline known = bounding ? KnownOutline{&partsSettled[size_t(i)], nullptr} : of(1 + i);
                    ClipPart(pieceEdge1, count1, pieceEdge2, count2, &source->parts.items[i], part, t, known);
                }
                const bool last = bounding || source->outline.count <= 0;
                ClipElements<SheetOps>(poly, source, into, t, outline, sides, cut, last, bounding);
                return SheetOps::Chain(into, t);
            });
        });
}

int ClipSheetToPiece(const ContourVertex* pieceEdge1, int32_t count1, int32_t flags1,
                     const ContourVertex* pieceEdge2, int32_t count2, int32_t flags2,
                     TechSheet* source, TechSheet* piece, double t) {
    return ClipSheetToPiece(pieceEdge1, count1, flags1, pieceEdge2, count2, flags2, source, piece, t,
                            nullptr);
}

}  // namespace fw

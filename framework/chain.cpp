#include "chain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "develop.h"
#include "lists.h"
#include "order.h"
#include "orient.h"
#include "plane.h"
#include "remove.h"
#include "result_codes.h"
#include "results.h"

namespace fw {
namespace {

// The order in which the kinds are chained; 108 twice on purpose.
constexpr int kChainKinds[] = {kKindBodyBridgedWithLeads,
                               kKindBodyBridgedWithLeads,
                               kKindBodyIntermediate,
                               kKindMark5,
                               kKindMark4,
                               kKindPowder,
                               kKindPunch,
                               kKindCut};

using ordering::BestOrder;
using ordering::Dist;
using ordering::Ends;
using ordering::GreedyStep;
using ordering::OrderPieces;

// ---- owners of chainable elements ------------------------------------------------------
//
// A chaining run works on an owner (part, sheet, plane group, plane sheet): its
// own outline and its list of elements (contours or polylines).

template <typename Pt>
struct Element {
    int32_t elementClass;
    int32_t kind;
    int32_t goodSide;
    Pt* v;
    int32_t n;
};

template <typename OwnerT, typename ElemT>
struct TechOwnerBase {
    using Owner = OwnerT;
    using Elem = ElemT;
    using Pt = ContourVertex;
    static List<Pt>& Outline(Owner& o) { return o.outline; }
    static List<Elem>& Elements(Owner& o) { return o.contours; }
    static List<Pt>& Verts(Elem& c) { return c.vertices; }
    static bool OfKind(const Elem& c, int k) { return c.kind == k; }
    static bool OwnerOfKind(const Owner& o, int k) { return o.kind == k; }
    static bool IsCut(const Elem& c) { return c.kind == kKindCut; }
    template <typename H>
    static Element<Pt> Take(const H& h, List<Pt>& l) {
        Element<Pt> e{h.elementClass, h.kind, h.goodSide, l.items, l.count};
        l = {0, nullptr};
        return e;
    }
    static bool MayReverse(const Element<Pt>& e) { return e.goodSide == kGoodSideFree; }
    static bool Joins(const Elem& c, const Element<Pt>& e) {
        return c.elementClass == e.elementClass && c.goodSide == e.goodSide;
    }
    static void SetHeader(Elem& c, const Element<Pt>& e) {
        c.elementClass = e.elementClass;
        c.kind = e.kind;
        c.goodSide = e.goodSide;
    }
    template <typename H>
    static void TakeHeader(H& to, const Elem& from) {
        to.kind = from.kind;
        to.elementClass = from.elementClass;
        to.goodSide = from.goodSide;
    }
    static int Simplify(List<Pt>& l, double t) { return SimplifyContour(&l.items, &l.count, 0, t); }
    static int AppendPts(List<Pt>& l, const Pt* src, int n) {
        return AppendVertices(&l.items, &l.count, src, n);
    }
    static void Reverse(Pt* v, int n) { ReverseVertices(v, n); }
};

struct PartOwner : TechOwnerBase<TechPart, Contour> {
    static void Remove(Owner& o, int i) { RemovePartContour(&o, i); }
    static Elem* Append(Owner& o) { return AppendPartContour(&o); }
};

struct SheetOwner : TechOwnerBase<TechSheet, Contour> {
    static void Remove(Owner& o, int i) { RemoveContour(&o, i); }
    static Elem* Append(Owner& o) { return AppendContour(&o); }
};

// Plane records have no kinds, classes or good sides: everything is chained
// in one run and every start may be tried reversed.
template <typename OwnerT>
struct PlaneOwnerBase {
    using Owner = OwnerT;
    using Elem = Polyline;
    using Pt = Point2;
    static List<Elem>& Elements(Owner& o) { return o.polylines; }
    static List<Pt>& Verts(Elem& c) { return c.points; }
    static bool OfKind(const Elem&, int) { return true; }
    static bool OwnerOfKind(const Owner&, int) { return true; }
    static bool IsCut(const Elem&) { return true; }
    template <typename H>
    static Element<Pt> Take(const H&, List<Pt>& l) {
        Element<Pt> e{0, 0, 0, l.items, l.count};
        l = {0, nullptr};
        return e;
    }
    static bool MayReverse(const Element<Pt>&) { return true; }
    static bool Joins(const Elem&, const Element<Pt>&) { return true; }
    static void SetHeader(Elem&, const Element<Pt>&) {}
    template <typename H>
    static void TakeHeader(H&, const Elem&) {}
    static int Simplify(List<Pt>& l, double t) { return SimplifyPoints2D(&l.items, &l.count, 0, t); }
    static int AppendPts(List<Pt>& l, const Pt* src, int n) {
        return AppendPoints2(&l.items, &l.count, src, n);
    }
    static void Reverse(Pt* v, int n) { ReversePoints2D(v, n); }
};

struct GroupOwner : PlaneOwnerBase<PlaneGroup> {
    static List<Pt>& Outline(Owner& o) { return o.points; }
    static void Remove(Owner& o, int i) { RemoveGroupPolyline(&o, i); }
    static Elem* Append(Owner& o) { return AppendGroupPolyline(&o); }
};

struct PlaneSheetOwner : PlaneOwnerBase<PlaneSheet> {
    static List<Pt>& Outline(Owner& o) { return o.outline; }
    static void Remove(Owner& o, int i) { RemovePolyline(&o, i); }
    static Elem* Append(Owner& o) { return AppendPolyline(&o); }
};

template <typename Pt>
bool HasPoints(const List<Pt>& l) {
    return l.items && l.count > 0;
}

template <typename Pt>
bool Closed(const List<Pt>& l, double t) {
    return HasPoints(l) && Dist(l.items[0], l.items[l.count - 1]) < t;
}

// Frees the chains of elements that were not handed on.
template <typename Pt>
struct ElementList {
    std::vector<Element<Pt>> items;
    ~ElementList() {
        for (Element<Pt>& e : items) ReleaseArray(e.v);
    }
};

// Takes the owner's outline (when the owner has the kind) and its elements of
// the kind out, orders them and puts them back joined at the end of the
// element list.  False when nothing of the kind was there.
template <typename O>
bool ChainRun(typename O::Owner& o, int kind, double t) {
    using Pt = typename O::Pt;
    const bool ownOutline = HasPoints(O::Outline(o)) && O::OwnerOfKind(o, kind);
    bool any = ownOutline;
    if (ownOutline) O::Simplify(O::Outline(o), t);
    List<typename O::Elem>& list = O::Elements(o);
    for (int i = 0; list.items && i < list.count; ++i) {
        typename O::Elem& c = list.items[i];
        if (!O::OfKind(c, kind) || !HasPoints(O::Verts(c))) continue;
        O::Simplify(O::Verts(c), t);
        any = true;
    }
    if (!any) return false;

    ElementList<Pt> el;
    if (ownOutline) el.items.push_back(O::Take(o, O::Outline(o)));
    for (int i = list.count - 1; list.items && i >= 0; --i) {
        typename O::Elem& c = list.items[i];
        if (!O::OfKind(c, kind)) continue;
        if (HasPoints(O::Verts(c))) el.items.push_back(O::Take(c, O::Verts(c)));
        O::Remove(o, i);
    }

    std::vector<Ends<Pt>> ends;
    for (const Element<Pt>& e : el.items)
        ends.push_back({e.v[0], e.v[e.n - 1], O::MayReverse(e)});
    const std::vector<int> order = BestOrder<Pt>(ends);

    for (size_t p = 0; p < order.size(); ++p) {
        Element<Pt>& e = el.items[std::abs(order[p]) - 1];
        if (order[p] < 0) O::Reverse(e.v, e.n);
        List<typename O::Elem>& now = O::Elements(o);
        typename O::Elem* last = now.count > 0 && now.items ? &now.items[now.count - 1] : nullptr;
        if (p > 0 && last && HasPoints(O::Verts(*last)) && O::Joins(*last, e)) {
            List<Pt>& lv = O::Verts(*last);
            if (Dist(lv.items[lv.count - 1], e.v[0]) < t) {
                O::AppendPts(lv, e.v, e.n);
                continue;  // the element's chain is released with the list
            }
        }
        typename O::Elem* c = O::Append(o);
        if (!c) continue;
        O::SetHeader(*c, e);
        O::Verts(*c) = {e.n, e.v};
        e.v = nullptr;
    }
    return true;
}

// Makes a contour's vertices the outline of `to`, closed exactly.
template <typename O, typename H>
void BecomeOutline(H& to, List<typename O::Pt>& outline, typename O::Elem& c) {
    O::TakeHeader(to, c);
    outline = O::Verts(c);
    O::Verts(c) = {0, nullptr};
    outline.items[outline.count - 1] = outline.items[0];
}

template <typename O>
int CountClosedCuts(typename O::Owner& o, double t) {
    int c = 0;
    List<typename O::Elem>& list = O::Elements(o);
    for (int i = 0; list.items && i < list.count; ++i)
        if (O::IsCut(list.items[i]) && Closed(O::Verts(list.items[i]), t)) ++c;
    return c;
}

// A single closed cut contour of an owner without outline becomes its outline.
template <typename O>
void ClosedCutToOutline(typename O::Owner& o, double t) {
    const int closed = CountClosedCuts<O>(o, t);
    List<typename O::Elem>& list = O::Elements(o);
    for (int i = list.count - 1; list.items && i >= 0; --i) {
        typename O::Elem& c = list.items[i];
        if (!O::IsCut(c)) continue;
        O::Simplify(O::Verts(c), 1e-6);
        if (!O::Outline(o).items && closed <= 1 && Closed(O::Verts(c), t)) {
            BecomeOutline<O>(o, O::Outline(o), c);
            O::Remove(o, i);
        }
    }
}

// Several closed cut contours of a sheet become parts (groups) of their own;
// a single one becomes the outline of a sheet without one.  Returns how many
// were closed.
template <typename O, typename NewPart>
int ClosedCutsToParts(typename O::Owner& s, double t, NewPart newPart) {
    const int closed = CountClosedCuts<O>(s, t);
    List<typename O::Elem>& list = O::Elements(s);
    for (int i = list.count - 1; list.items && i >= 0; --i) {
        typename O::Elem& c = list.items[i];
        if (!O::IsCut(c)) continue;
        O::Simplify(O::Verts(c), 1e-6);
        if (!Closed(O::Verts(c), t)) continue;
        if (closed > 1) {
            if (newPart(s, c)) O::Remove(s, i);
        } else if (!O::Outline(s).items) {
            BecomeOutline<O>(s, O::Outline(s), c);
            O::Remove(s, i);
        }
    }
    return closed;
}

// ---- loops ---------------------------------------------------------------------------

// Whether a0 -> a1 and b0 -> b1 cross away from the ends of both: the
// crossing lies farther than 1e-6 mm along each from either of its ends.  A
// loop closes there; one that only touches an end is no loop.  The crossing
// is written as the point of b at its parameter (a new point, fields zero).
// The end test is a length so that a loop near the end of a long edge is
// found as surely as one on a short edge (a parameter bound would let loops
// up to a millionth of the edge's length through).
template <typename Pt>
bool CrossAwayFromEnds(const Pt& a0, const Pt& a1, const Pt& b0, const Pt& b1, Pt* x) {
    constexpr double kEnd = 1e-6;  // mm
    const double ux = a1.x - a0.x, uy = a1.y - a0.y;
    const double vx = b1.x - b0.x, vy = b1.y - b0.y;
    const double den = vx * uy - vy * ux;
    // Written so that a NaN determinant counts as parallel, never as a crossing.
    if (!(std::fabs(den) >= 1e-6)) return false;
    const double e = ((a0.x - b0.x) * uy - (a0.y - b0.y) * ux) / den;
    const double a = ((b0.x - a0.x) * vy - (b0.y - a0.y) * vx) / (-den);
    const double la = std::hypot(ux, uy), lb = std::hypot(vx, vy);
    if (!(a * la > kEnd && (1 - a) * la > kEnd && e * lb > kEnd && (1 - e) * lb > kEnd)) return false;
    *x = Pt{};
    x->x = b0.x + e * vx;
    x->y = b0.y + e * vy;
    return true;
}

struct VertexLoops {
    using Pt = ContourVertex;
    static bool Crosses(const Pt& a0, const Pt& a1, const Pt& b0, const Pt& b1, Pt* x) {
        return CrossAwayFromEnds(a0, a1, b0, b1, x);
    }
    static int Simplify(Pt** v, int* n, int reserved) { return SimplifyContour(v, n, reserved, 1e-6); }
};

struct PointLoops {
    using Pt = Point2;
    static bool Crosses(const Pt& a0, const Pt& a1, const Pt& b0, const Pt& b1, Pt* x) {
        return CrossAwayFromEnds(a0, a1, b0, b1, x);
    }
    static int Simplify(Pt** v, int* n, int reserved) { return SimplifyPoints2D(v, n, reserved, 1e-6); }
};

// The edges of a chain in the cells of a grid over its box, each edge in
// every cell its box (widened far beyond the rounding of a crossing) meets:
// an edge can cross only the edges that share a cell with it.  Not usable
// for a chain with a coordinate that is not finite.
template <typename Pt>
class EdgeGrid {
public:
    EdgeGrid(const Pt* v, int count) {
        edges_ = count - 1;
        if (edges_ < 1) return;
        lo_ = {v[0].x, v[0].y};
        hi_ = lo_;
        for (int i = 0; i < count; ++i) {
            if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return;
            lo_ = {std::min(lo_.x, v[i].x), std::min(lo_.y, v[i].y)};
            hi_ = {std::max(hi_.x, v[i].x), std::max(hi_.y, v[i].y)};
        }
        side_ = std::clamp(int(std::sqrt(double(edges_))), 1, 1024);
        cell_ = {std::max((hi_.x - lo_.x) / side_, 1e-300), std::max((hi_.y - lo_.y) / side_, 1e-300)};
        first_.assign(size_t(side_) * size_t(side_) + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> fill(first_.begin(), first_.end() - 1);
            for (int j = 0; j < edges_; ++j) {
                const Range r = RangeOf(v[j], v[j + 1]);
                for (int cy = r.y0; cy <= r.y1; ++cy)
                    for (int cx = r.x0; cx <= r.x1; ++cx) {
                        const size_t c = size_t(cy) * size_t(side_) + size_t(cx);
                        if (pass == 0)
                            ++first_[c + 1];
                        else
                            cells_[size_t(fill[c]++)] = j;
                    }
            }
            if (pass == 0) {
                for (size_t c = 0; c + 1 < first_.size(); ++c) first_[c + 1] += first_[c];
                cells_.resize(size_t(first_.back()));
            }
        }
        seen_.assign(size_t(edges_), -1);
        usable_ = true;
    }

    bool Usable() const { return usable_; }

    // The edges from `from` on that may cross the piece a -> b, in their order.
    const std::vector<int>& Near(const Pt& a, const Pt& b, int from) {
        near_.clear();
        ++stamp_;
        const Range r = RangeOf(a, b);
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx) {
                const size_t c = size_t(cy) * size_t(side_) + size_t(cx);
                for (int k = first_[c]; k < first_[c + 1]; ++k) {
                    const int j = cells_[size_t(k)];
                    if (j < from || seen_[size_t(j)] == stamp_) continue;
                    seen_[size_t(j)] = stamp_;
                    near_.push_back(j);
                }
            }
        std::sort(near_.begin(), near_.end());
        return near_;
    }

private:
    struct XYPair {
        double x, y;
    };
    struct Range {
        int x0, x1, y0, y1;
    };
    Range RangeOf(const Pt& a, const Pt& b) const {
        const double widen = 1e-2 * std::hypot(b.x - a.x, b.y - a.y) + 1e-6;
        auto cell = [&](double t, double lo, double size) {
            const double k = std::floor((t - lo) / size);
            return !(k >= 0) ? 0 : (k >= side_ - 1 ? side_ - 1 : int(k));
        };
        return {cell(std::min(a.x, b.x) - widen, lo_.x, cell_.x), cell(std::max(a.x, b.x) + widen, lo_.x, cell_.x),
                cell(std::min(a.y, b.y) - widen, lo_.y, cell_.y), cell(std::max(a.y, b.y) + widen, lo_.y, cell_.y)};
    }

    int edges_ = 0;
    int side_ = 1;
    bool usable_ = false;
    XYPair lo_{}, hi_{}, cell_{1, 1};
    std::vector<int> first_, cells_, seen_, near_;
    int stamp_ = 0;
};

// Replaces every loop of the chain by the crossing that closes it: for each
// edge b in turn, the first later edge i (from b + 2) that crosses it has
// vertices b + 1 .. i give way to the crossing, and the search starts again
// at b + 2.  The edges met are those the grid has near edge b, in the same
// order as the whole chain's, so the loops found are the same.
template <typename C>
int RemoveLoops(typename C::Pt** items, int* count, int reserved) {
    using Pt = typename C::Pt;
    if (!items || !count) return kBadArgument;
    auto grid = std::make_unique<EdgeGrid<Pt>>(*items, *items ? *count : 0);
    for (int b = 0; *items && b < *count - 1; ++b) {
        if (grid->Usable()) {
            const std::vector<int>& near = grid->Near((*items)[b], (*items)[b + 1], b + 2);
            bool crossed = false;
            for (const int i : near) {
                if (i >= *count - 1) break;
                Pt x{};
                if (!C::Crosses((*items)[b], (*items)[b + 1], (*items)[i], (*items)[i + 1], &x)) continue;
                const int n = *count - (i - b) + 1;
                Pt* w = static_cast<Pt*>(AllocArray(n, sizeof(Pt)));
                if (!w) return kFailed;
                Pt* v = *items;
                std::memcpy(static_cast<void*>(w), v, sizeof(Pt) * size_t(b + 1));
                w[b + 1] = x;
                std::memcpy(static_cast<void*>(w + b + 2), v + i + 1, sizeof(Pt) * size_t(*count - i - 1));
                ReleaseArray(v);
                *items = w;
                *count = n;
                crossed = true;
                break;
            }
            if (crossed) {
                // Edge b again, on the chain as it is now.
                grid = std::make_unique<EdgeGrid<Pt>>(*items, *count);
                --b;
            }
            continue;
        }
        for (int i = b + 2; i < *count - 1;) {
            Pt* v = *items;
            Pt x{};
            if (!C::Crosses(v[b], v[b + 1], v[i], v[i + 1], &x)) {
                ++i;
                continue;
            }
            // Vertices b+1 .. i give way to the crossing.
            const int n = *count - (i - b) + 1;
            Pt* w = static_cast<Pt*>(AllocArray(n, sizeof(Pt)));
            if (!w) return kFailed;
            std::memcpy(static_cast<void*>(w), v, sizeof(Pt) * size_t(b + 1));
            w[b + 1] = x;
            std::memcpy(static_cast<void*>(w + b + 2), v + i + 1, sizeof(Pt) * size_t(*count - i - 1));
            ReleaseArray(v);
            *items = w;
            *count = n;
            i = b + 2;
        }
    }
    return C::Simplify(items, count, reserved);
}

// Entry points use standard containers for their work lists; running out of
// memory there is reported as a failure rather than passed on as an exception.
template <typename F>
int Guarded(F&& f) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return kFailed;
    }
}

// ---- the technology side --------------------------------------------------------------

int ChainPartKind(TechPart* part, int kind, double t) {
    if (!part) return kBadArgument;
    if (!ChainRun<PartOwner>(*part, kind, t)) return kDone;
    ClosedCutToOutline<PartOwner>(*part, t);
    if (part->kind != kind) return kDone;
    return SimplifyContour(&part->outline.items, &part->outline.count, 0, 1e-6);
}

int ChainPart(TechPart* part, double t) {
    if (!part) return kBadArgument;
    for (int i = 0; part->annotationGroups.items && i < part->annotationGroups.count; ++i)
        OrderLineRecords(&part->annotationGroups.items[i]);
    for (int kind : kChainKinds) ChainPartKind(part, kind, t);
    return kDone;
}

// Cuts the sheet's contours and lines at the part's outline and hands the
// pieces inside to the part.
void DistributeInto(TechSheet& s, TechPart& part, double t) {
    for (int i = s.contours.count - 1; s.contours.items && i >= 0; --i) {
        const Contour& sc = s.contours.items[i];
        if (!HasPoints(sc.vertices)) continue;
        LineRecord* pieces = nullptr;
        int n = 0;
        ClipChainInsidePolygon(part.outline.items, part.outline.count, 0, sc.vertices.items,
                               sc.vertices.count, &pieces, &n);
        if (n <= 0) {
            ReleaseArray(pieces);
            continue;
        }
        const int added = JoinLineRecordsIntoPartContours(&pieces, &n, &part, t);
        for (int k = part.contours.count - added; k < part.contours.count; ++k) {
            if (k < 0) continue;
            part.contours.items[k].elementClass = sc.elementClass;
            part.contours.items[k].kind = sc.kind;
            part.contours.items[k].goodSide = sc.goodSide;
        }
    }
    for (int i = s.annotationGroups.count - 1; s.annotationGroups.items && i >= 0; --i) {
        const AnnotationGroup& g = s.annotationGroups.items[i];
        if (!HasPoints(g.lines)) continue;
        LineRecord* pieces = nullptr;
        int n = 0;
        for (int r = 0; r < g.lines.count; ++r)
            ClipLineRecordInsidePolygon(part.outline.items, part.outline.count, 0, &g.lines.items[r],
                                        &pieces, &n);
        AnnotationGroup* ng = n > 0 ? AppendPartAnnotationGroup(&part) : nullptr;
        if (!ng) {
            ReleaseArray(pieces);
            continue;
        }
        ng->elementClass = g.elementClass;
        ng->kind = g.kind;
        ng->goodSide = g.goodSide;
        ng->lines = {n, pieces};
    }
    ChainPart(&part, t);
}

// madeParts, when given, carries across the passes of one chaining of a whole
// sheet whether closed cut contours were made into parts.  An earlier kind's
// pass can already do that; the cut pass must then still hand the sheet's
// remaining contours and lines to those parts, although it finds no more
// closed contours itself (otherwise they would stay on the sheet, outside
// every part).
int ChainSheetKind(TechSheet* s, int kind, double t, bool* madeParts) {
    if (!s) return kBadArgument;
    const bool found = ChainRun<SheetOwner>(*s, kind, t);
    const int closed = !found ? 0
                              : ClosedCutsToParts<SheetOwner>(*s, t, [](TechSheet& sheet, Contour& c) {
                                    TechPart* p = AppendPart(&sheet);
                                    if (!p) return false;
                                    BecomeOutline<SheetOwner>(*p, p->outline, c);
                                    return true;
                                });
    if (closed > 1 && madeParts) *madeParts = true;
    if (kind == kKindCut && (closed > 1 || (madeParts && *madeParts))) {
        for (int i = 0; s->parts.items && i < s->parts.count; ++i)
            DistributeInto(*s, s->parts.items[i], t);
        // What lies outside every part is dropped.
        ClearContours(s);
        ClearAnnotationGroups(s);
        if (madeParts) *madeParts = false;
    }
    if (!found || s->kind != kind) return kDone;
    return SimplifyContour(&s->outline.items, &s->outline.count, 0, 1e-6);
}

// ---- the plane side ----------------------------------------------------------------------

int ChainGroup(PlaneGroup* g, double t) {
    if (!g) return kBadArgument;
    for (int i = 0; g->segmentLists.items && i < g->segmentLists.count; ++i)
        OrderSegments(&g->segmentLists.items[i]);
    if (!ChainRun<GroupOwner>(*g, 0, t)) return kDone;
    ClosedCutToOutline<GroupOwner>(*g, t);
    return SimplifyPoints2D(&g->points.items, &g->points.count, 0, 1e-6);
}

void DistributeInto(PlaneSheet& s, PlaneGroup& g, double t) {
    for (int i = s.polylines.count - 1; s.polylines.items && i >= 0; --i) {
        const Polyline& pl = s.polylines.items[i];
        if (!HasPoints(pl.points)) continue;
        Segment* pieces = nullptr;
        int n = 0;
        ClipChainInsidePolygon2D(g.points.items, g.points.count, 0, pl.points.items,
                                 pl.points.count, &pieces, &n);
        if (n > 0)
            JoinSegmentsIntoGroupPolylines(&pieces, &n, &g, t);
        else
            ReleaseArray(pieces);
    }
    for (int i = s.segmentLists.count - 1; s.segmentLists.items && i >= 0; --i) {
        const SegmentList& sl = s.segmentLists.items[i];
        if (!HasPoints(sl.segments)) continue;
        Segment* pieces = nullptr;
        int n = 0;
        for (int r = 0; r < sl.segments.count; ++r)
            ClipSegmentInsidePolygon2D(g.points.items, g.points.count, 0, &sl.segments.items[r],
                                       &pieces, &n);
        SegmentList* nl = n > 0 ? AppendGroupSegmentList(&g) : nullptr;
        if (!nl) {
            ReleaseArray(pieces);
            continue;
        }
        nl->segments = {n, pieces};
    }
    ChainGroup(&g, t);
}

int ChainPlane(PlaneSheet* s, double t) {
    if (!s) return kBadArgument;
    for (int i = 0; s->segmentLists.items && i < s->segmentLists.count; ++i)
        OrderSegments(&s->segmentLists.items[i]);
    for (int i = 0; s->groups.items && i < s->groups.count; ++i) ChainGroup(&s->groups.items[i], t);
    if (!ChainRun<PlaneSheetOwner>(*s, 0, t)) return kDone;
    const int closed =
        ClosedCutsToParts<PlaneSheetOwner>(*s, t, [](PlaneSheet& sheet, Polyline& c) {
            PlaneGroup* g = AppendPlaneGroup(&sheet);
            if (!g) return false;
            BecomeOutline<PlaneSheetOwner>(*g, g->points, c);
            return true;
        });
    if (closed > 1) {
        for (int i = 0; s->groups.items && i < s->groups.count; ++i)
            DistributeInto(*s, s->groups.items[i], t);
        ClearPolylines(s);
        ClearSegmentLists(s);
    }
    return SimplifyPoints2D(&s->outline.items, &s->outline.count, 0, 1e-6);
}

}  // namespace

// ---- public operations ---------------------------------------------------------------------

int ChainSheetContours(TechSheet* sheet, double t) {
    if (!sheet) return kBadArgument;
    return Guarded([&] {
        for (int i = 0; sheet->annotationGroups.items && i < sheet->annotationGroups.count; ++i)
            OrderLineRecords(&sheet->annotationGroups.items[i]);
        for (int i = 0; sheet->parts.items && i < sheet->parts.count; ++i)
            ChainPart(&sheet->parts.items[i], t);
        bool madeParts = false;
        for (int kind : kChainKinds) ChainSheetKind(sheet, kind, t, &madeParts);
        return kDone;
    });
}

int ChainPartContours(TechPart* part, double t) {
    return Guarded([&] { return ChainPart(part, t); });
}

int ChainContoursOfKind(TechPart* part, int kind, double t) {
    return Guarded([&] { return ChainPartKind(part, kind, t); });
}

int ChainSheetContoursOfKind(TechSheet* sheet, int kind, double t) {
    return Guarded([&] { return ChainSheetKind(sheet, kind, t, nullptr); });
}

int OrderLineRecords(AnnotationGroup* group) {
    if (!group) return kBadArgument;
    return Guarded([&] {
        OrderPieces<LineRecord, ContourVertex>(
            group->lines.items, group->lines.count,
            [](const LineRecord& r, ContourVertex& a, ContourVertex& b) {
                a = r.start;
                b = r.end;
            },
            [](LineRecord& r) { std::swap(r.start, r.end); },
            [](LineRecord& r, const LineRecord& slot) { r.reserved = slot.reserved; });
        return kDone;
    });
}

int OrderSegments(SegmentList* list) {
    if (!list) return kBadArgument;
    return Guarded([&] {
        OrderPieces<Segment, Point2>(
            list->segments.items, list->segments.count,
            [](const Segment& s, Point2& a, Point2& b) {
                a = {s.x1, s.y1};
                b = {s.x2, s.y2};
            },
            [](Segment& s) { s = {s.x2, s.y2, s.x1, s.y1}; }, [](Segment&, const Segment&) {});
        return kDone;
    });
}

double OrderByNearestEnd(ContourVertex* starts, ContourVertex* ends, int* order, int n) {
    return GreedyStep(starts, ends, order, n);
}

double OrderByNearestEndPoints2D(Point2* starts, Point2* ends, int* order, int n) {
    return GreedyStep(starts, ends, order, n);
}

int RemoveSelfIntersections(ContourVertex** vertices, int* count, int reserved, double) {
    return RemoveLoops<VertexLoops>(vertices, count, reserved);
}

int RemoveSelfIntersectionsPoints2D(Point2** points, int* count, int reserved, double) {
    return RemoveLoops<PointLoops>(points, count, reserved);
}

int ChainPlaneGroup(PlaneGroup* group, double t) {
    return Guarded([&] { return ChainGroup(group, t); });
}

int ChainPlaneSheet(PlaneSheet* sheet, double t) {
    return Guarded([&] { return ChainPlane(sheet, t); });
}

}  // namespace fw

#include "extents.h"

#include <cmath>

#include "parallel.h"
#include "record_tree.h"
#include "result_codes.h"

namespace fw {
namespace {

// Iterates a list defensively: a list whose array is missing has no items.
template <typename T, typename F>
void Each(const List<T>& list, F&& f) {
    if (!list.items) return;
    for (int32_t i = 0; i < list.count; ++i) f(list.items[i]);
}
template <typename T, typename F>
void Each(List<T>& list, F&& f) {
    if (!list.items) return;
    for (int32_t i = 0; i < list.count; ++i) f(list.items[i]);
}

// Calls f on every record of a list of records; a long list (the sheets of a
// large result) in ranges side by side.  f may touch only its own record.
template <typename T, typename F>
void EachRecord(List<T>& list, F&& f) {
    if (!list.items) return;
    if (list.count < 2 * kRecordsPerThread) {
        for (int32_t i = 0; i < list.count; ++i) f(list.items[i]);
        return;
    }
    ForRanges(list.count, kRecordsPerThread, [&](int64_t begin, int64_t end) {
        for (auto i = int32_t(begin); i < int32_t(end); ++i) f(list.items[i]);
    });
}

// of(e, m) for every record m of a list, in the list's order; a long list in
// ranges side by side, each range's own extent then taken in the order of
// the ranges, which gives the value a single run finds (the first of equal
// ones; a range that took nothing holds the start value, which changes
// nothing).
template <typename E, typename T, typename Of>
void TakeEach(E& e, const List<T>& list, Of&& of) {
    if (!list.items) return;
    const auto range = [&](int64_t begin, int64_t end) {
        E part;
        for (auto i = int32_t(begin); i < int32_t(end); ++i) of(part, list.items[i]);
        return part;
    };
    if (list.count < 2 * kRecordsPerThread) {
        for (int32_t i = 0; i < list.count; ++i) of(e, list.items[i]);
        return;
    }
    for (const E& part : PartsInOrder(list.count, kRecordsPerThread, 0, range))
        e.Take(part.value);
}

// A level is empty when the lists that give it its extent all have count <= 0.
template <typename L>
bool Empty(const L& l) {
    return GeometryEmpty(l);
}

// ---- extents -----------------------------------------------------------------------

// One of the four extents: largest or smallest, of x or of y.
template <bool kY, bool kMax>
struct Ext {
    static constexpr bool kOfY = kY;
    double value = kMax ? -1e30 : 1e30;
    void Take(double v) {
        if (kMax ? v > value : v < value) value = v;
    }
};

// The extent of a level: 0 for a null or empty one; otherwise over its shape
// lists' coordinates, each nested member counting with its own extent (an
// empty member with the value 0).
template <typename E, typename L>
double Extent(const L* l) {
    if (!l || Empty(*l)) return 0;
    E e;
    auto visit = [&](const auto& list, GeometryRole role) {
        using T = std::remove_cvref_t<decltype(*list.items)>;
        if (role != GeometryRole::kShape) return;
        if constexpr (HasGeometry<T>) {
            TakeEach(e, list, [](E& into, const T& m) { into.Take(Extent<E>(&m)); });
        } else {
            Each(list, [&](const T& p) {
                Coordinates(p, [&](double x, double y) { e.Take(E::kOfY ? y : x); });
            });
        }
    };
    Geometry(*l, visit);
    return e.value;
}
template <typename E>
double GroupExtent(const TechResult* r, int group) {
    if (!r || Empty(*r)) return 0;
    E e;
    TakeEach(e, r->sheets, [&](E& into, const TechSheet& s) {
        if (s.group == group) into.Take(Extent<E>(&s));
    });
    return e.value;
}

using MaxX = Ext<false, true>;
using MaxY = Ext<true, true>;
using MinX = Ext<false, false>;
using MinY = Ext<true, false>;

// ---- point walks shared by translation and rotation -------------------------------------
//
// Walk(level, f, skipEmpty) calls f(x, y) on every coordinate pair that a
// transform of the level changes: its shape and carried lists.  With
// skipEmpty (translation) an empty level (a contour without vertices, an
// empty part or sheet) is passed over whole, its carried points included;
// rotation turns them all.
template <typename F, typename L>
void Walk(L& level, F& f, bool skip) {
    if (skip && Empty(level)) return;
    auto visit = [&](auto& list, GeometryRole) {
        using T = std::remove_cvref_t<decltype(*list.items)>;
        if constexpr (HasGeometry<T>) {
            EachRecord(list, [&](T& m) { Walk(m, f, skip); });
        } else {
            Each(list, [&](T& p) { Coordinates(p, f); });
        }
    };
    Geometry(level, visit);
}

// ---- translation ----------------------------------------------------------------------------

struct Shift {
    double dx, dy;
    void operator()(double& x, double& y) const {
        x += dx;
        y += dy;
    }
};

template <typename L>
int Translate(L* level, double dx, double dy) {
    if (!level || Empty(*level)) return kBadArgument;
    Shift f{dx, dy};
    Walk(*level, f, true);
    return kDone;
}

template <typename L, typename P>
int TranslateBy(L* level, const P* to, const P* from) {
    // The two points are read, so a missing one is refused.
    if (!to || !from) return kBadArgument;
    return Translate(level, to->x - from->x, to->y - from->y);
}

template <typename L>
int MoveX(L* level, double x) {
    if (!level || Empty(*level)) return kBadArgument;
    return Translate(level, x - Extent<MinX>(level), 0);
}
template <typename L>
int MoveY(L* level, double y) {
    if (!level || Empty(*level)) return kBadArgument;
    return Translate(level, 0, y - Extent<MinY>(level));
}

// The middle of the level's extent moves to x (y).
template <typename L>
int CenterX(L* level, double x) {
    if (!level || Empty(*level)) return kBadArgument;
    return Translate(level, x - (Extent<MaxX>(level) + Extent<MinX>(level)) / 2, 0);
}
template <typename L>
int CenterY(L* level, double y) {
    if (!level || Empty(*level)) return kBadArgument;
    return Translate(level, 0, y - (Extent<MaxY>(level) + Extent<MinY>(level)) / 2);
}

// ---- rotation ---------------------------------------------------------------------------------

struct Turn {
    double c, s, cx, cy;
    Turn(double angle, double cx_, double cy_)
        : c(std::cos(angle)), s(std::sin(angle)), cx(cx_), cy(cy_) {}
    void operator()(double& x, double& y) const {
        const double nx = (x - cx) * c - (y - cy) * s + cx;
        const double ny = (x - cx) * s + (y - cy) * c + cy;
        x = nx;
        y = ny;
    }
};

// Whether a whole level can be rotated: the composite levels need their
// points and outline arrays (and their groups' or parts' arrays).
bool Rotatable(const Polyline&) { return true; }
bool Rotatable(const SegmentList&) { return true; }
bool Rotatable(const Contour&) { return true; }
bool Rotatable(const AnnotationGroup&) { return true; }
bool Rotatable(const PlaneGroup& g) { return g.points.items != nullptr; }
bool Rotatable(const PlaneSheet& s) {
    bool ok = s.outline.items != nullptr;
    Each(s.groups, [&](const PlaneGroup& g) { ok = ok && Rotatable(g); });
    return ok;
}
bool Rotatable(const TechPart& p) { return p.points.items && p.outline.items; }
bool Rotatable(const TechSheet& s) {
    bool ok = s.points.items && s.outline.items;
    Each(s.parts, [&](const TechPart& p) { ok = ok && Rotatable(p); });
    return ok;
}

// A rotation that would stop part-way leaves the level as it was, instead of
// turning some members and not others.
template <typename L>
int Rotate(L* level, double angle, double cx, double cy) {
    if (!level || !Rotatable(*level)) return kBadArgument;
    Turn f(angle, cx, cy);
    Walk(*level, f, false);
    return kDone;
}

template <typename P>
int RotateArray(P* items, int count, double angle, double cx, double cy) {
    if (!items) return kBadArgument;
    Turn f(angle, cx, cy);
    for (int i = 0; i < count; ++i) f(items[i].x, items[i].y);
    return kDone;
}

}  // namespace

// ---- the named members of the families ---------------------------------------------------

#define FW_LEVEL_FAMILY(Name, Rec, Pt, MoveMinX, MoveMinY)                                   \
    double Get##Name##MaxX(const Rec* l) { return Extent<MaxX>(l); }                         \
    double Get##Name##MaxY(const Rec* l) { return Extent<MaxY>(l); }                         \
    double Get##Name##MinX(const Rec* l) { return Extent<MinX>(l); }                         \
    double Get##Name##MinY(const Rec* l) { return Extent<MinY>(l); }                         \
    int Translate##Name(Rec* l, double dx, double dy) { return Translate(l, dx, dy); }       \
    int Translate##Name##ByPoints(Rec* l, const Pt* to, const Pt* from) {                    \
        return TranslateBy(l, to, from);                                                     \
    }                                                                                        \
    int MoveMinX(Rec* l, double x) { return MoveX(l, x); }                                   \
    int MoveMinY(Rec* l, double y) { return MoveY(l, y); }                                   \
    int Center##Name##OnX(Rec* l, double x) { return CenterX(l, x); }                        \
    int Center##Name##OnY(Rec* l, double y) { return CenterY(l, y); }

FW_LEVEL_FAMILY(Polyline, Polyline, Point2, MovePolylineToMinX, MovePolylineToMinY)
FW_LEVEL_FAMILY(SegmentList, SegmentList, Point2, MoveSegmentListToMinX, MoveSegmentListToMinY)
FW_LEVEL_FAMILY(PlaneGroup, PlaneGroup, Point2, MovePlaneGroupToMinX, MovePlaneGroupToMinY)
FW_LEVEL_FAMILY(PlaneSheet, PlaneSheet, Point2, MoveToMinX, MoveToMinY)
FW_LEVEL_FAMILY(PlaneResult, PlaneResult, Point2, MovePlaneResultToMinX, MovePlaneResultToMinY)
FW_LEVEL_FAMILY(Contour, Contour, ContourVertex, MoveContourToMinX, MoveContourToMinY)
FW_LEVEL_FAMILY(AnnotationGroup, AnnotationGroup, ContourVertex, MoveAnnotationGroupToMinX,
                MoveAnnotationGroupToMinY)
FW_LEVEL_FAMILY(TechPart, TechPart, ContourVertex, MoveTechPartToMinX, MoveTechPartToMinY)
FW_LEVEL_FAMILY(TechSheet, TechSheet, ContourVertex, MoveTechSheetToMinX, MoveTechSheetToMinY)
FW_LEVEL_FAMILY(TechResult, TechResult, ContourVertex, MoveTechResultToMinX,
                MoveTechResultToMinY)

#undef FW_LEVEL_FAMILY

double GetSheetGroupMaxX(const TechResult* r, int group) { return GroupExtent<MaxX>(r, group); }
double GetSheetGroupMaxY(const TechResult* r, int group) { return GroupExtent<MaxY>(r, group); }
double GetSheetGroupMinX(const TechResult* r, int group) { return GroupExtent<MinX>(r, group); }
double GetSheetGroupMinY(const TechResult* r, int group) { return GroupExtent<MinY>(r, group); }

int TranslateSheetGroup(TechResult* r, int group, double dx, double dy) {
    if (!r || Empty(*r)) return kBadArgument;
    EachRecord(r->sheets, [&](TechSheet& s) {
        if (s.group == group) TranslateTechSheet(&s, dx, dy);
    });
    return kDone;
}
int TranslateSheetGroupByPoints(TechResult* r, int group, const ContourVertex* to,
                                const ContourVertex* from) {
    if (!to || !from) return kBadArgument;
    return TranslateSheetGroup(r, group, to->x - from->x, to->y - from->y);
}
int MoveSheetGroupToMinX(TechResult* r, int group, double x) {
    if (!r || Empty(*r)) return kBadArgument;
    return TranslateSheetGroup(r, group, x - GetSheetGroupMinX(r, group), 0);
}
int MoveSheetGroupToMinY(TechResult* r, int group, double y) {
    if (!r || Empty(*r)) return kBadArgument;
    return TranslateSheetGroup(r, group, 0, y - GetSheetGroupMinY(r, group));
}

int MoveToMaxX(PlaneSheet* s, double x) {
    if (!s || Empty(*s)) return kBadArgument;
    return TranslatePlaneSheet(s, x - GetPlaneSheetMaxX(s), 0);
}
int MoveToMaxY(PlaneSheet* s, double y) {
    if (!s || Empty(*s)) return kBadArgument;
    return TranslatePlaneSheet(s, 0, y - GetPlaneSheetMaxY(s));
}

int CenterSheetGroupOnX(TechResult* r, int group, double x) {
    if (!r || Empty(*r)) return kBadArgument;
    return TranslateSheetGroup(
        r, group, x - (GetSheetGroupMaxX(r, group) + GetSheetGroupMinX(r, group)) / 2, 0);
}
int CenterSheetGroupOnY(TechResult* r, int group, double y) {
    if (!r || Empty(*r)) return kBadArgument;
    return TranslateSheetGroup(
        r, group, 0, y - (GetSheetGroupMaxY(r, group) + GetSheetGroupMinY(r, group)) / 2);
}

// ---- rotation ------------------------------------------------------------------------------------

int RotateXY(double* x, double* y, double angle) { return RotateXYAbout(x, y, angle, 0, 0); }
int RotateXYAbout(double* x, double* y, double angle, double cx, double cy) {
    // Missing coordinates cannot be turned.
    if (!x || !y) return kBadArgument;
    Turn(angle, cx, cy)(*x, *y);
    return kDone;
}
int RotatePoint(Point2* p, double angle) { return RotatePointsAbout(p, 1, angle, 0, 0); }
int RotatePointAbout(Point2* p, double angle, double cx, double cy) {
    return RotatePointsAbout(p, 1, angle, cx, cy);
}
int RotateVertex(ContourVertex* v, double angle) { return RotateVerticesAbout(v, 1, angle, 0, 0); }
int RotateVertexAbout(ContourVertex* v, double angle, double cx, double cy) {
    return RotateVerticesAbout(v, 1, angle, cx, cy);
}
int RotatePoints(Point2* p, int count, double angle) { return RotateArray(p, count, angle, 0, 0); }
int RotatePointsAbout(Point2* p, int count, double angle, double cx, double cy) {
    return RotateArray(p, count, angle, cx, cy);
}
int RotateVertices(ContourVertex* v, int count, double angle) {
    return RotateArray(v, count, angle, 0, 0);
}
int RotateVerticesAbout(ContourVertex* v, int count, double angle, double cx, double cy) {
    return RotateArray(v, count, angle, cx, cy);
}

#define FW_ROTATE_LEVEL(Name, Rec)                                                  \
    int Rotate##Name(Rec* l, double angle) { return Rotate(l, angle, 0, 0); }       \
    int Rotate##Name##About(Rec* l, double angle, double cx, double cy) {           \
        return Rotate(l, angle, cx, cy);                                            \
    }

FW_ROTATE_LEVEL(Polyline, Polyline)
FW_ROTATE_LEVEL(SegmentList, SegmentList)
FW_ROTATE_LEVEL(Contour, Contour)
FW_ROTATE_LEVEL(AnnotationGroup, AnnotationGroup)
FW_ROTATE_LEVEL(PlaneGroup, PlaneGroup)
FW_ROTATE_LEVEL(PlaneSheet, PlaneSheet)
FW_ROTATE_LEVEL(TechPart, TechPart)
FW_ROTATE_LEVEL(TechSheet, TechSheet)

#undef FW_ROTATE_LEVEL

}  // namespace fw

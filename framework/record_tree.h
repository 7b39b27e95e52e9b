// The shape of a result's record tree, said once: Owned(record, visit) calls
// visit on every name and list the record owns, in the order of its members.
// A record type without an Owned overload owns nothing and is copied and
// released bytewise (points, segments, vertices, line records, triangles).
// Free, deep copy and the whole-result walks (AllLeafLists) run over this
// description; extents, transforms and the walks over a result's
// coordinates (EachGeometryList) run over Geometry (below).
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "records.h"

namespace fw {

// R is the record type T, const or not.
template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

template <RecordOf<TechResult> R, class V> void Owned(R& r, V& v) { v(r.name), v(r.jobName), v(r.sheets); }
template <RecordOf<TechSheet> R, class V> void Owned(R& r, V& v) {
    v(r.name), v(r.parts), v(r.contours), v(r.annotationGroups), v(r.outline), v(r.points);
}
template <RecordOf<TechPart> R, class V> void Owned(R& r, V& v) {
    v(r.name), v(r.contours), v(r.annotationGroups), v(r.outline), v(r.points);
}
template <RecordOf<Contour> R, class V> void Owned(R& r, V& v) { v(r.name), v(r.vertices), v(r.points); }
template <RecordOf<AnnotationGroup> R, class V> void Owned(R& r, V& v) { v(r.name), v(r.lines), v(r.points); }
template <RecordOf<PlaneResult> R, class V> void Owned(R& r, V& v) { v(r.sheets); }
template <RecordOf<PlaneSheet> R, class V> void Owned(R& r, V& v) {
    v(r.groups), v(r.polylines), v(r.segmentLists), v(r.outline);
}
template <RecordOf<PlaneGroup> R, class V> void Owned(R& r, V& v) { v(r.segmentLists), v(r.polylines), v(r.points); }
template <RecordOf<Polyline> R, class V> void Owned(R& r, V& v) { v(r.points); }
template <RecordOf<SegmentList> R, class V> void Owned(R& r, V& v) { v(r.segments); }
template <RecordOf<SpaceResult> R, class V> void Owned(R& r, V& v) { v(r.bodies); }
template <RecordOf<SpaceBody> R, class V> void Owned(R& r, V& v) { v(r.surfaces); }
template <RecordOf<SpaceSurface> R, class V> void Owned(R& r, V& v) { v(r.triangles); }
template <RecordOf<SpaceDrawing> R, class V> void Owned(R& r, V& v) { v(r.name), v(r.bodies); }
template <RecordOf<DrawingBody> R, class V> void Owned(R& r, V& v) { v(r.name), v(r.faces); }
template <RecordOf<DrawingFace> R, class V> void Owned(R& r, V& v) { v(r.name), v(r.triangles); }

// The geometry of the plane and technology records, said once:
// Geometry(record, visit) calls visit(list, role) on every list whose
// coordinates belong to the record, in the order of its members.  It differs
// from Owned, which lists what a record holds: names own blocks but have no
// coordinates, and an annotation group's points are copies that neither its
// extent nor a transform touches.  A kShape list gives the record its extent
// (and decides whether it is empty); a kCarried list holds copies of the
// plane points an element came from, which move with it but have no extent.
// Lists of records that have a geometry of their own are visited whole;
// their members are the visitor's to walk.
enum class GeometryRole { kShape, kCarried };

template <RecordOf<Polyline> R, class V> void Geometry(R& r, V& v) { v(r.points, GeometryRole::kShape); }
template <RecordOf<SegmentList> R, class V> void Geometry(R& r, V& v) { v(r.segments, GeometryRole::kShape); }
template <RecordOf<PlaneGroup> R, class V> void Geometry(R& r, V& v) {
    v(r.points, GeometryRole::kShape), v(r.polylines, GeometryRole::kShape), v(r.segmentLists, GeometryRole::kShape);
}
template <RecordOf<PlaneSheet> R, class V> void Geometry(R& r, V& v) {
    v(r.outline, GeometryRole::kShape), v(r.polylines, GeometryRole::kShape),
        v(r.segmentLists, GeometryRole::kShape), v(r.groups, GeometryRole::kShape);
}
template <RecordOf<PlaneResult> R, class V> void Geometry(R& r, V& v) { v(r.sheets, GeometryRole::kShape); }
template <RecordOf<Contour> R, class V> void Geometry(R& r, V& v) {
    v(r.vertices, GeometryRole::kShape), v(r.points, GeometryRole::kCarried);
}
template <RecordOf<AnnotationGroup> R, class V> void Geometry(R& r, V& v) { v(r.lines, GeometryRole::kShape); }
template <RecordOf<TechPart> R, class V> void Geometry(R& r, V& v) {
    v(r.outline, GeometryRole::kShape), v(r.points, GeometryRole::kCarried), v(r.contours, GeometryRole::kShape),
        v(r.annotationGroups, GeometryRole::kShape);
}
template <RecordOf<TechSheet> R, class V> void Geometry(R& r, V& v) {
    v(r.outline, GeometryRole::kShape), v(r.points, GeometryRole::kCarried), v(r.contours, GeometryRole::kShape),
        v(r.annotationGroups, GeometryRole::kShape), v(r.parts, GeometryRole::kShape);
}
template <RecordOf<TechResult> R, class V> void Geometry(R& r, V& v) { v(r.sheets, GeometryRole::kShape); }

// Calls f(x, y) on each coordinate pair of a flat record: a point or vertex,
// the two ends of a segment or of a line record.
template <class P, class F> void Coordinates(P& p, F&& f) {
    if constexpr (RecordOf<P, Segment>) {
        f(p.x1, p.y1), f(p.x2, p.y2);
    } else if constexpr (RecordOf<P, LineRecord>) {
        f(p.start.x, p.start.y), f(p.end.x, p.end.y);
    } else {
        f(p.x, p.y);
    }
}

namespace detail {
struct OwnedProbe {
    template <class M> void operator()(M&) {}
};
template <class L> struct ListElement {};
template <class T> struct ListElement<List<T>> { using type = T; };
}  // namespace detail

// Whether records of type T own names or lists.
template <class T>
concept OwnsBlocks = requires(T& r, detail::OwnedProbe& p) { Owned(r, p); };

namespace detail {
struct GeometryProbe {
    template <class M> void operator()(M&, GeometryRole) {}
};
}  // namespace detail

// Whether records of type T have a geometry of their own (Geometry).
template <class T>
concept HasGeometry = requires(T& r, detail::GeometryProbe& p) { Geometry(r, p); };

// Whether every kShape list of the record r is empty (a count of 0 or less).
template <class R> bool GeometryEmpty(const R& r) {
    bool empty = true;
    auto visit = [&](const auto& list, GeometryRole role) {
        if (role == GeometryRole::kShape && list.count > 0) empty = false;
    };
    Geometry(r, visit);
    return empty;
}

// Calls leaf(owner, list, role) on every list of flat records in the
// geometry of the record r and of the records below it, depth first in the
// order of Geometry; `owner` is the record the list belongs to (its kind and
// class say what the coordinates draw).
template <class R, class Leaf> void EachGeometryList(R& r, Leaf& leaf) {
    auto visit = [&](auto& list, GeometryRole role) {
        using T = std::remove_cvref_t<decltype(*list.items)>;
        if constexpr (HasGeometry<T>) {
            for (int32_t i = 0; list.items && i < list.count; ++i) EachGeometryList(list.items[i], leaf);
        } else {
            leaf(r, list, role);
        }
    };
    Geometry(r, visit);
}

// Calls leaf(list) on every list of flat records below the record r (the
// names aside), depth first in the order of the members, until a call
// returns false; whether every call returned true.
template <class R, class Leaf> bool AllLeafLists(R& r, Leaf& leaf) {
    bool all = true;
    auto visit = [&](auto& member) {
        using M = std::remove_cvref_t<decltype(member)>;
        if (!all) return;
        if constexpr (requires { typename detail::ListElement<M>::type; }) {
            using T = typename detail::ListElement<M>::type;
            if constexpr (OwnsBlocks<T>) {
                for (int32_t i = 0; member.items && i < member.count && all; ++i) all = AllLeafLists(member.items[i], leaf);
            } else {
                all = leaf(member);
            }
        }
    };
    Owned(r, visit);
    return all;
}

// Records of a list that own blocks a thread takes at the least when a long
// list (the sheets or bodies of a large result) is freed, copied, converted
// or walked record by record in parallel.
inline constexpr int64_t kRecordsPerThread = 256;
// Bytes of flat records below them a thread takes at the least when the
// list is short: the few bodies of a long triangle mesh are worked side by
// side too.
inline constexpr int64_t kLeafBytesPerThread = int64_t(1) << 20;

// Bytes of the flat records in the lists below records [0, n).
template <class R> int64_t LeafBytes(const R* items, int32_t n) {
    int64_t bytes = 0;
    auto leaf = [&](const auto& list) {
        bytes += int64_t(list.count) * int64_t(sizeof(*list.items));
        return true;
    };
    for (int32_t i = 0; items && i < n; ++i) AllLeafLists(items[i], leaf);
    return bytes;
}

// The least records a range takes (ForRanges) when the n records from
// `items` (or the records they are made from) are worked side by side:
// `records` of a long list, or of a short one as many as take `bytes` of
// the flat records below each (and `added` bytes the work will add to them
// all); flat records in one run.
template <class R>
int64_t RecordsPerRange(const R* items, int32_t n, int64_t bytes = kLeafBytesPerThread,
                        int64_t records = kRecordsPerThread, int64_t added = 0) {
    if constexpr (!OwnsBlocks<R>) {
        return int64_t(INT32_MAX) + 1;
    } else {
        if (n >= 2 && n < 2 * records) {
            const int64_t threads = std::min<int64_t>(n, (LeafBytes(items, n) + added) / bytes);
            if (threads >= 2) return n / threads;
        }
        return records;
    }
}

}  // namespace fw

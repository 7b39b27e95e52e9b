// The shape of a result's record tree, said once: Owned(record, visit) calls
// visit on every name and list the record owns, in the order of its members.
// A record type without an Owned overload owns nothing and is copied and
// released bytewise (points, segments, vertices, line records, triangles).
// Free, deep copy and the whole-result walks (AllLeafLists) run over this
// description.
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
// the flat records below each; flat records in one run.
template <class R>
int64_t RecordsPerRange(const R* items, int32_t n, int64_t bytes = kLeafBytesPerThread,
                        int64_t records = kRecordsPerThread) {
    if constexpr (!OwnsBlocks<R>) {
        return int64_t(INT32_MAX) + 1;
    } else {
        if (n >= 2 && n < 2 * records) {
            const int64_t threads = std::min<int64_t>(n, LeafBytes(items, n) / bytes);
            if (threads >= 2) return n / threads;
        }
        return records;
    }
}

}  // namespace fw

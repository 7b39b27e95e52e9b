// Growing the count-and-array lists of the result records.
//
// An append or insert uses the room the list's block has beyond its count
// (ArrayCapacity, records.h); when the block is full it moves the records
// bitwise into a new block of about twice the length.  So a list built one
// record at a time costs time linear in its length, whoever made its block:
// an exactly sized copy simply has no room yet.  The operations return the
// address of the new slot, valid until the list changes again.  On a bad
// argument or a failed allocation nothing changes and the operation returns
// null (single records) or -1 (n records).
//
// Insert flags: 1 inserts before `index` (0 <= index <= count), 2 inserts
// after `index` (0 <= index < count).  A copied record that owns lists shares
// the source's blocks: the caller drops the source afterwards without freeing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "records.h"
#include "result_codes.h"

namespace fw {

enum InsertFlags : int32_t {
    kInsertBefore = 1,
    kInsertAfter = 2,
};

namespace detail {

// Position of the new records for an insert, or -1 when flags or index fail
// the rules above.
inline int64_t InsertPosition(int32_t count, int32_t flags, int32_t index) {
    if (index < 0) return -1;
    if (flags & kInsertBefore) return index <= count ? index : -1;
    if (flags & kInsertAfter) return index < count ? int64_t(index) + 1 : -1;
    return -1;
}

// The length of the block a list of `count` records grows into: twice the
// old length when that is more, within what AllocArray accepts.
inline int64_t GrownLength(int64_t count, int64_t needed, std::size_t size) {
    const int64_t most = std::min<int64_t>(INT32_MAX, int64_t(UINT32_MAX / size));
    return std::max(needed, std::min(2 * count, most));
}

// Opens n slots at position pos of (array, count) and fills them from source
// (or with zeros when source is null).  Returns the first new slot or null.
template <typename T>
T* OpenSlots(T*& array, int32_t& count, int64_t pos, const T* source, int32_t n) {
    if (n < 0 || pos < 0 || pos > count) return nullptr;
    const int64_t newCount = int64_t(count) + n;
    if (newCount > INT32_MAX) return nullptr;
    if (n == 0) return array ? array + pos : nullptr;
    // Records copied from the list itself are read from the old block, which
    // then stays as it is until they are in place.
    const auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    const bool fromItself =
        source && array && at(source) < at(array + count) && at(source + n) > at(array);
    T* block = array;
    if (!array || fromItself || ArrayCapacity(array, sizeof(T)) < newCount) {
        // The first newCount records of a new block are all written below;
        // only the room after them is zeroed, as AllocArray leaves it.
        block = static_cast<T*>(AllocArrayUnset(GrownLength(count, newCount, sizeof(T)), sizeof(T)));
        if (!block) return nullptr;
        const int64_t room = ArrayCapacity(block, sizeof(T));
        std::memset(static_cast<void*>(block + newCount), 0, sizeof(T) * size_t(room - newCount));
        if (array) std::memcpy(static_cast<void*>(block), array, sizeof(T) * size_t(pos));
    }
    if (array)
        std::memmove(static_cast<void*>(block + pos + n), array + pos,
                     sizeof(T) * size_t(count - pos));
    if (source)
        std::memcpy(static_cast<void*>(block + pos), source, sizeof(T) * size_t(n));
    else
        std::memset(static_cast<void*>(block + pos), 0, sizeof(T) * size_t(n));
    if (array && block != array) ReleaseArray(array);
    array = block;
    count = int32_t(newCount);
    return block + pos;
}

template <typename T>
T* AppendOne(List<T>& list, const T* source) {
    return OpenSlots(list.items, list.count, list.count, source, 1);
}

template <typename T>
T* InsertOne(List<T>& list, int32_t flags, int32_t index, const T* source) {
    const int64_t pos = InsertPosition(list.count, flags, index);
    return pos < 0 ? nullptr : OpenSlots(list.items, list.count, pos, source, 1);
}

template <typename T>
int AppendMany(T** array, int32_t* count, const T* source, int32_t n) {
    if (n < 0) return kBadArgument;
    if (n == 0) return kDone;
    return OpenSlots(*array, *count, *count, source, n) ? kDone : kFailed;
}

template <typename T>
int InsertMany(T** array, int32_t* count, int32_t flags, int32_t index, const T* source,
               int32_t n) {
    const int64_t pos = InsertPosition(*count, flags, index);
    if (pos < 0 || n < 0) return kBadArgument;
    if (n == 0) return kDone;
    return OpenSlots(*array, *count, pos, source, n) ? kDone : kFailed;
}

template <typename T>
T* InsertOneRef(T** array, int32_t* count, int32_t flags, int32_t index, const T* source) {
    const int64_t pos = InsertPosition(*count, flags, index);
    return pos < 0 ? nullptr : OpenSlots(*array, *count, pos, source, 1);
}

}  // namespace detail

// ---- owner lists -----------------------------------------------------------

// Declares the four growing operations of one owner list: append zeroed,
// append copy, insert zeroed, insert copy.
#define FW_OWNER_LIST_OPS(Owner, field, Rec, Append, AppendCopy, Insert, InsertCopy)       \
    inline Rec* Append(Owner* owner) {                                                     \
        return owner ? detail::AppendOne<Rec>(owner->field, nullptr) : nullptr;            \
    }                                                                                      \
    inline Rec* AppendCopy(Owner* owner, const Rec* source) {                              \
        return owner && source ? detail::AppendOne<Rec>(owner->field, source) : nullptr;   \
    }                                                                                      \
    inline Rec* Insert(Owner* owner, int32_t flags, int32_t index) {                       \
        return owner ? detail::InsertOne<Rec>(owner->field, flags, index, nullptr)         \
                     : nullptr;                                                            \
    }                                                                                      \
    inline Rec* InsertCopy(Owner* owner, int32_t flags, int32_t index, const Rec* source) { \
        return owner && source ? detail::InsertOne<Rec>(owner->field, flags, index, source) \
                               : nullptr;                                                  \
    }

FW_OWNER_LIST_OPS(TechResult, sheets, TechSheet, AppendTechSheet, AppendTechSheetCopy,
                  InsertTechSheet, InsertTechSheetCopy)
FW_OWNER_LIST_OPS(TechSheet, parts, TechPart, AppendPart, AppendPartCopy, InsertPart,
                  InsertPartCopy)
FW_OWNER_LIST_OPS(TechSheet, contours, Contour, AppendContour, AppendContourCopy,
                  InsertContour, InsertContourCopy)
FW_OWNER_LIST_OPS(TechSheet, annotationGroups, AnnotationGroup, AppendAnnotationGroup,
                  AppendAnnotationGroupCopy, InsertAnnotationGroup, InsertAnnotationGroupCopy)
FW_OWNER_LIST_OPS(TechPart, contours, Contour, AppendPartContour, AppendPartContourCopy,
                  InsertPartContour, InsertPartContourCopy)
FW_OWNER_LIST_OPS(TechPart, annotationGroups, AnnotationGroup, AppendPartAnnotationGroup,
                  AppendPartAnnotationGroupCopy, InsertPartAnnotationGroup,
                  InsertPartAnnotationGroupCopy)
// The copying append of line records is AppendLineRecord, the zeroed one
// AppendBlankLineRecord.
FW_OWNER_LIST_OPS(AnnotationGroup, lines, LineRecord, AppendBlankLineRecord, AppendLineRecord,
                  InsertLineRecord, InsertLineRecordCopy)
FW_OWNER_LIST_OPS(PlaneResult, sheets, PlaneSheet, AppendPlaneSheet, AppendPlaneSheetCopy,
                  InsertPlaneSheet, InsertPlaneSheetCopy)
FW_OWNER_LIST_OPS(PlaneSheet, groups, PlaneGroup, AppendPlaneGroup, AppendPlaneGroupCopy,
                  InsertPlaneGroup, InsertPlaneGroupCopy)
FW_OWNER_LIST_OPS(PlaneSheet, polylines, Polyline, AppendPolyline, AppendPolylineCopy,
                  InsertPolyline, InsertPolylineCopy)
FW_OWNER_LIST_OPS(PlaneSheet, segmentLists, SegmentList, AppendSegmentList,
                  AppendSegmentListCopy, InsertSegmentList, InsertSegmentListCopy)
FW_OWNER_LIST_OPS(PlaneGroup, polylines, Polyline, AppendGroupPolyline, AppendGroupPolylineCopy,
                  InsertGroupPolyline, InsertGroupPolylineCopy)
FW_OWNER_LIST_OPS(PlaneGroup, segmentLists, SegmentList, AppendGroupSegmentList,
                  AppendGroupSegmentListCopy, InsertGroupSegmentList, InsertGroupSegmentListCopy)
FW_OWNER_LIST_OPS(SegmentList, segments, Segment, AppendSegment, AppendSegmentCopy,
                  InsertSegment, InsertSegmentCopy)
FW_OWNER_LIST_OPS(SpaceResult, bodies, SpaceBody, AppendSpaceBody, AppendSpaceBodyCopy,
                  InsertSpaceBody, InsertSpaceBodyCopy)
FW_OWNER_LIST_OPS(SpaceBody, surfaces, SpaceSurface, AppendSpaceSurface, AppendSpaceSurfaceCopy,
                  InsertSpaceSurface, InsertSpaceSurfaceCopy)
FW_OWNER_LIST_OPS(SpaceDrawing, bodies, DrawingBody, AppendDrawingBody, AppendDrawingBodyCopy,
                  InsertDrawingBody, InsertDrawingBodyCopy)
FW_OWNER_LIST_OPS(DrawingBody, faces, DrawingFace, AppendDrawingFace, AppendDrawingFaceCopy,
                  InsertDrawingFace, InsertDrawingFaceCopy)

#undef FW_OWNER_LIST_OPS

// ---- by-reference lists of vertices and points -------------------------------
//
// These take the address of the array pointer and of the count; the caller
// passes valid addresses.  The n-record forms test only their source for null.

// Declares the ten growing operations of a by-reference list of Rec.
#define FW_REF_LIST_OPS(Rec, AppendBlank, AppendXY, AppendRec, InsertBlank, InsertXY, InsertAt, \
                        AppendBlankN, AppendN, InsertBlankN, InsertN)                          \
    inline Rec* AppendBlank(Rec** array, int32_t* count) {                                     \
        return detail::OpenSlots<Rec>(*array, *count, *count, nullptr, 1);                     \
    }                                                                                          \
    inline Rec* AppendXY(Rec** array, int32_t* count, double x, double y) {                    \
        Rec r{};                                                                               \
        r.x = x;                                                                               \
        r.y = y;                                                                               \
        return detail::OpenSlots<Rec>(*array, *count, *count, &r, 1);                          \
    }                                                                                          \
    inline Rec* AppendRec(Rec** array, int32_t* count, const Rec* source) {                    \
        return detail::OpenSlots<Rec>(*array, *count, *count, source, 1);                      \
    }                                                                                          \
    inline Rec* InsertBlank(Rec** array, int32_t* count, int32_t flags, int32_t index) {       \
        const Rec r{};                                                                         \
        return detail::InsertOneRef<Rec>(array, count, flags, index, &r);                      \
    }                                                                                          \
    inline Rec* InsertXY(Rec** array, int32_t* count, int32_t flags, int32_t index, double x,  \
                         double y) {                                                           \
        Rec r{};                                                                               \
        r.x = x;                                                                               \
        r.y = y;                                                                               \
        return detail::InsertOneRef<Rec>(array, count, flags, index, &r);                      \
    }                                                                                          \
    inline Rec* InsertAt(Rec** array, int32_t* count, int32_t flags, int32_t index,            \
                         const Rec* source) {                                                  \
        return detail::InsertOneRef<Rec>(array, count, flags, index, source);                  \
    }                                                                                          \
    inline int AppendBlankN(Rec** array, int32_t* count, int32_t n) {                          \
        return detail::AppendMany<Rec>(array, count, nullptr, n);                              \
    }                                                                                          \
    inline int AppendN(Rec** array, int32_t* count, const Rec* source, int32_t n) {            \
        return source ? detail::AppendMany<Rec>(array, count, source, n) : kBadArgument;       \
    }                                                                                          \
    inline int InsertBlankN(Rec** array, int32_t* count, int32_t flags, int32_t index,         \
                            int32_t n) {                                                       \
        return detail::InsertMany<Rec>(array, count, flags, index, nullptr, n);                \
    }                                                                                          \
    inline int InsertN(Rec** array, int32_t* count, int32_t flags, int32_t index,              \
                       const Rec* source, int32_t n) {                                         \
        return source ? detail::InsertMany<Rec>(array, count, flags, index, source, n)         \
                      : kBadArgument;                                                          \
    }

FW_REF_LIST_OPS(ContourVertex, AppendBlankVertex, AppendVertexXY, AppendVertex, InsertVertex,
                InsertVertexXY, InsertVertexAt, AppendBlankVertices, AppendVertices,
                InsertBlankVertices, InsertVertices)
FW_REF_LIST_OPS(Point2, AppendBlankPoint2, AppendPoint2XY, AppendPoint2, InsertPoint2,
                InsertPoint2XY, InsertPoint2At, AppendBlankPoints2, AppendPoints2,
                InsertBlankPoints2, InsertPoints2)

#undef FW_REF_LIST_OPS

// List-record convenience: the same operations on a List<T> field.
inline ContourVertex* AppendVertexXY(List<ContourVertex>& list, double x, double y) {
    return AppendVertexXY(&list.items, &list.count, x, y);
}
inline Point2* AppendPoint2XY(List<Point2>& list, double x, double y) {
    return AppendPoint2XY(&list.items, &list.count, x, y);
}

// Working room of a step over n records: on the stack up to kOnStack records
// (the short chains and strips of most figures, each of which would
// otherwise cost a block of its own), from the array allocator beyond
// (get() is null when that fails), unzeroed: every record is written before
// it is read.
template <typename T, int kOnStack = 64>
class Scratch {
public:
    explicit Scratch(int64_t n)
        : items_(n <= kOnStack ? local_ : static_cast<T*>(AllocArrayUnset(n, sizeof(T)))) {}
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        if (items_ != local_) ReleaseArray(items_);
    }
    T* get() const { return items_; }

private:
    T local_[kOnStack];
    T* items_;
};

}  // namespace fw

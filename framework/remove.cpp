/*
 * Shortens, clears and releases the count-and-array lists of the result records. The owner-list
 * operations are stamped out by a macro over RemoveAt and Clear, which first free a record deeply
 * through the function they are given; the vertex and point forms pass through RemoveOneRef or
 * RemoveRange, whose records own nothing. Both removal paths end in CloseSlots, the one place
 * where records move down and a block that has become empty is released. Arguments are checked
 * before it is called, since it checks nothing itself.
 */
#include "remove.h"

#include <cstring>

#include "result_codes.h"
#include "results.h"

namespace fw {
namespace {

// Takes records first .. first + k - 1 out of (array, count): the block is
// kept with its room, or released when nothing is left.
template <class T> void CloseSlots(T*& array, int32_t& count, int32_t first, int32_t k) {
    // Source and destination can overlap, so this must be memmove. With count 5, first 1 and k 2,
    // the 5 - 1 - 2 = 2 records at 3 and 4 move to 1 and 2. The slots past the new count still
    // hold stale bytes, including pointers now owned by the moved records, so nothing may free
    // them.
    std::memmove(static_cast<void*>(array + first), array + first + k,
                 sizeof(T) * size_t(count - first - k));
    count -= k;
    if (count == 0) {
        ReleaseArray(array);
        array = nullptr;
    }
}

// Frees one record of an owner list deeply; null for flat records.
template <class T> using FreeFn = int (*)(T*);

// Removes record index of (array, count), freeing it with freeOne when given.
// The records behind it move down in the same block; the last one removed
// releases the block.
template <class T> int RemoveAt(T*& array, int32_t& count, int32_t index, FreeFn<T> freeOne) {
    // Tested before anything is freed, so a refused call leaves the record and the list as they
    // were.
    if (!array || count <= 0 || index < 0 || index > count - 1) return kBadArgument;
    // Must come before the slots close: the move overwrites this record, and with it the pointers
    // to the blocks it owns.
    if (freeOne) freeOne(&array[index]);
    CloseSlots(array, count, index, 1);
    return kDone;
}

// Passes the list's own fields by reference, so the new count and a nulled pointer land in the
// list itself.
template <class T> int RemoveAt(List<T>& list, int32_t index, FreeFn<T> freeOne) {
    return RemoveAt(list.items, list.count, index, freeOne);
}

// Unlike RemoveAt, this calls freeOne without testing it, so a null function must not be passed.
template <class T> int Clear(List<T>& list, FreeFn<T> freeOne) {
    if (!list.items || list.count <= 0) return kDone;
    // The records lie inside the list's block, so what they own has to go before the block does.
    for (int32_t i = 0; i < list.count; ++i) freeOne(&list.items[i]);
    ReleaseArray(list.items);
    list = {};
    return kDone;
}

// Removes records first .. last of a flat array.  minLength is the shortest
// range accepted (1, or 2 for the Point3 form).
template <class T>
int RemoveRange(T** array, int32_t* count, int32_t first, int32_t last, int32_t minLength) {
    // The order matters: the two addresses are tested before they are read through. Once all tests
    // pass, 0 <= first <= last < count, so the length lies in 1 .. count and cannot overflow.
    if (!array || !count || !*array || *count <= 0 || first < 0 || last > *count - 1 ||
        last < first || last - first + 1 < minLength)
        return kBadArgument;
    // Both ends are included: first 2 and last 4 take out 3 records, and from a list of 6 just
    // record 5 moves, to slot 2.
    CloseSlots(*array, *count, first, last - first + 1);
    return kDone;
}

// Tests just the two addresses; RemoveAt checks the array, count and index behind them. T is named
// because it cannot be deduced from the nullptr argument.
template <class T> int RemoveOneRef(T** array, int32_t* count, int32_t index) {
    if (!array || !count) return kBadArgument;
    return RemoveAt<T>(*array, *count, index, nullptr);
}

// For records that own no blocks: one release frees everything, and the emptied list keeps a later
// deep free of its owner from releasing the block again.
template <class T> int ReleaseFlat(List<T>& list) {
    if (list.items && list.count > 0) {
        ReleaseArray(list.items);
        list = {};
    }
    return kDone;
}

}  // namespace

// ---- owner lists -----------------------------------------------------------

// Declares the remove and clear operations of one owner list.
#define FW_OWNER_REMOVE_OPS(Owner, field, Rec, FreeOne, Remove, ClearAll)           \
    int Remove(Owner* owner, int32_t index) {                                       \
        return owner ? RemoveAt<Rec>(owner->field, index, FreeOne) : kBadArgument;  \
    }                                                                               \
    int ClearAll(Owner* owner) { return owner ? Clear<Rec>(owner->field, FreeOne) : kBadArgument; }

// Each row ties a list field to its record type and to the deep free for that type; a mismatch
// among the three does not compile. A new row also needs its two functions declared in remove.h.
FW_OWNER_REMOVE_OPS(TechResult, sheets, TechSheet, FreeTechSheet, RemoveTechSheet, ClearTechSheets)
FW_OWNER_REMOVE_OPS(TechSheet, parts, TechPart, FreePart, RemovePart, ClearParts)
FW_OWNER_REMOVE_OPS(TechSheet, contours, Contour, FreeContour, RemoveContour, ClearContours)
FW_OWNER_REMOVE_OPS(TechSheet, annotationGroups, AnnotationGroup, FreeAnnotationGroup,
                    RemoveAnnotationGroup, ClearAnnotationGroups)
FW_OWNER_REMOVE_OPS(TechPart, contours, Contour, FreeContour, RemovePartContour, ClearPartContours)
FW_OWNER_REMOVE_OPS(TechPart, annotationGroups, AnnotationGroup, FreeAnnotationGroup,
                    RemovePartAnnotationGroup, ClearPartAnnotationGroups)
FW_OWNER_REMOVE_OPS(PlaneResult, sheets, PlaneSheet, FreePlaneSheet, RemovePlaneSheet,
                    ClearPlaneSheets)
FW_OWNER_REMOVE_OPS(PlaneSheet, groups, PlaneGroup, FreePlaneGroup, RemovePlaneGroup,
                    ClearPlaneGroups)
FW_OWNER_REMOVE_OPS(PlaneSheet, segmentLists, SegmentList, FreeSegmentList, RemoveSegmentList,
                    ClearSegmentLists)
FW_OWNER_REMOVE_OPS(PlaneSheet, polylines, Polyline, FreePolyline, RemovePolyline, ClearPolylines)
FW_OWNER_REMOVE_OPS(PlaneGroup, polylines, Polyline, FreePolyline, RemoveGroupPolyline,
                    ClearGroupPolylines)
FW_OWNER_REMOVE_OPS(SpaceResult, bodies, SpaceBody, FreeSpaceBody, RemoveSpaceBody,
                    ClearSpaceBodies)
FW_OWNER_REMOVE_OPS(SpaceDrawing, bodies, DrawingBody, FreeDrawingBody, RemoveDrawingBody,
                    ClearDrawingBodies)
FW_OWNER_REMOVE_OPS(DrawingBody, faces, DrawingFace, FreeDrawingFace, RemoveDrawingFace,
                    ClearDrawingFaces)

#undef FW_OWNER_REMOVE_OPS

// ---- by-reference lists --------------------------------------------------------

int RemoveVertex(ContourVertex** array, int32_t* count, int32_t index) {
    return RemoveOneRef(array, count, index);
}
int RemovePoint2(Point2** array, int32_t* count, int32_t index) {
    return RemoveOneRef(array, count, index);
}
int RemovePoint3(Point3** array, int32_t* count, int32_t index) {
    return RemoveOneRef(array, count, index);
}

int RemoveVertexRange(ContourVertex** array, int32_t* count, int32_t first, int32_t last) {
    return RemoveRange(array, count, first, last, 1);
}
int RemovePoint2Range(Point2** array, int32_t* count, int32_t first, int32_t last) {
    return RemoveRange(array, count, first, last, 1);
}
int RemovePoint3Range(Point3** array, int32_t* count, int32_t first, int32_t last) {
    // The minimum of 2 refuses first == last, a length of 1.
    return RemoveRange(array, count, first, last, 2);
}

// ---- releasing without clearing ----------------------------------------------

int ReleaseElementList(Contour* contour) { return contour ? ReleaseFlat(contour->vertices) : kBadArgument; }
// The name and the points list stay with the group, so it still needs its own deep free
// afterwards.
int ReleaseElementList(AnnotationGroup* group) { return group ? ReleaseFlat(group->lines) : kBadArgument; }
int ReleaseList(Polyline* polyline) { return polyline ? ReleaseFlat(polyline->points) : kBadArgument; }
int ReleaseList(SegmentList* segmentList) {
    return segmentList ? ReleaseFlat(segmentList->segments) : kBadArgument;
}
int ReleaseList(SpaceSurface* surface) { return surface ? ReleaseFlat(surface->triangles) : kBadArgument; }

}  // namespace fw

#include "results.h"

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <vector>

#include "parallel.h"
#include "record_tree.h"
#include "result_codes.h"

namespace fw {
namespace {

// Free and deep copy are written once over the record tree's description
// (record_tree.h).

template <class T> T* NewBlock(int64_t n) { return static_cast<T*>(AllocArray(n, sizeof(T))); }
// A block whose every byte the caller writes at once.
template <class T> T* NewUnsetBlock(int64_t n) { return static_cast<T*>(AllocArrayUnset(n, sizeof(T))); }

// Flat records whose every byte Build writes: doubles only, filled field by
// field, and the vertex, cleared whole (its padding too) before its point is
// set.  Their blocks need no zeroing first.
template <class T>
constexpr bool kBuiltWhole = std::same_as<T, Point2> || std::same_as<T, Segment> ||
                             std::same_as<T, Triangle> || std::same_as<T, DrawingTriangle> ||
                             std::same_as<T, ContourVertex>;

// Flat records a thread builds at the least when a long list is converted.
constexpr int64_t kFlatPerThread = int64_t(1) << 12;
// Records of a list few enough that those over long lists are worked on
// one after the other (EachRecord).
constexpr int32_t kFewRecords = 8;
// Bytes a thread clears at the least when a block of flat records is freed.
constexpr int64_t kClearedPerThread = int64_t(1) << 20;

// Calls each(i) for every record index of a list of n, in parallel ranges
// for a long list of records that own blocks, or for a short one over long
// blocks (`below`: the list's records, or those it is made from, whose
// flat records weigh it).  Of a few records, those over long lists (the
// walls of a drawing's body) are worked on one after the other on the
// calling thread, each free to split its own lists, which in a range would
// be worked in one run; the others in ranges.  False when a call failed.
template <class Below, class Each> bool EachRecord(int32_t n, const Below* below, Each each) {
    std::atomic<bool> ok{true};
    // heavy[i]: record i is worked on by itself; the bytes below the others.
    std::vector<char> heavy;
    int64_t lightBytes = 0;
    if constexpr (OwnsBlocks<Below>) {
        if (n >= 2 && n <= kFewRecords && below) {
            for (int32_t i = 0; i < n; ++i) {
                const int64_t bytes = LeafBytes(below + i, 1);
                heavy.push_back(bytes >= kLeafBytesPerThread);
                lightBytes += heavy.back() ? 0 : bytes;
            }
            if (std::find(heavy.begin(), heavy.end(), 1) == heavy.end()) heavy.clear();
        }
    }
    for (int32_t i = 0; i < int32_t(heavy.size()); ++i)
        if (heavy[size_t(i)] && !each(i)) ok = false;
    const int64_t least = heavy.empty() ? RecordsPerRange(below, n) : (lightBytes >= 2 * kLeafBytesPerThread ? 1 : n);
    ForRanges(n, least, [&](int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end; ++i)
            if ((heavy.empty() || !heavy[size_t(i)]) && !each(int32_t(i))) ok = false;
    });
    return ok;
}

// ---- free ------------------------------------------------------------------

template <class T> void FreeRecord(T& r);

template <class T> void FreeList(List<T>& list) {
    if (list.items) {
        if constexpr (OwnsBlocks<T>) {
            EachRecord(list.count, list.items, [&](int32_t i) {
                FreeRecord(list.items[i]);
                return true;
            });
        } else if (list.count > 0) {
            // A long block is cleared in ranges side by side.
            const auto bytes = int64_t(sizeof(T)) * list.count;
            char* const at = reinterpret_cast<char*>(list.items);
            const bool ownPages = size_t(bytes) >= kOwnPagesBytes;
            ForRanges(bytes, kClearedPerThread, [&](int64_t begin, int64_t end) {
                ClearArrayBytes(at + begin, size_t(end - begin), ownPages);
            });
        }
        ReleaseArray(list.items);
    }
    list = {};
}

struct Releaser {
    void operator()(char16_t*& name) {
        ReleaseArray(name);
        name = nullptr;
    }
    template <class T> void operator()(List<T>& list) { FreeList(list); }
};

template <class T> void FreeRecord(T& r) {
    Releaser release;
    Owned(r, release);
    std::memset(static_cast<void*>(&r), 0, sizeof r);
}

template <class T> int FreeChecked(T* r) {
    if (!r) return kBadArgument;
    FreeRecord(*r);
    return kDone;
}

// ---- deep copy ---------------------------------------------------------------
//
// A record is deep-copied by copying it bitwise and then replacing every
// block it shares with the source by a duplicate of its own.  On failure the
// record is left zeroed, with whatever it had duplicated released again.

bool DupName(char16_t*& name) {
    const char16_t* source = name;
    name = nullptr;
    if (!source) return true;
    size_t length = 0;
    while (source[length]) ++length;
    char16_t* block = NewBlock<char16_t>(int64_t(length) + 1);
    if (!block) return false;
    std::memcpy(block, source, sizeof(char16_t) * length);  // the block is zeroed: NUL at the end
    name = block;
    return true;
}

template <class T> bool DupRecord(T& r);

template <class T> bool DupList(List<T>& list) {
    const T* source = list.items;
    const int32_t n = list.count;
    list = {};
    if (!source || n <= 0) return true;
    T* block = NewUnsetBlock<T>(n);
    if (!block) return false;
    std::memcpy(static_cast<void*>(block), source, sizeof(T) * size_t(n));
    list = {n, block};
    if constexpr (OwnsBlocks<T>) {
        std::atomic<bool> failed{false};
        const bool ok = EachRecord(n, source, [&](int32_t i) {
            // After a failure the records left still share the source's
            // blocks: they are dropped unfreed before releasing what was
            // duplicated.
            if (!failed && DupRecord(block[i])) return true;
            failed = true;
            std::memset(static_cast<void*>(block + i), 0, sizeof(T));
            return false;
        });
        if (!ok) {
            FreeList(list);
            return false;
        }
    }
    return true;
}

struct Duplicator {
    bool ok = true;
    void operator()(char16_t*& name) {
        if (ok) ok = DupName(name);
        else name = nullptr;
    }
    template <class T> void operator()(List<T>& list) {
        if (ok) ok = DupList(list);
        else list = {};
    }
};

template <class T> bool DupRecord(T& r) {
    Duplicator dup;
    Owned(r, dup);
    if (!dup.ok) FreeRecord(r);
    return dup.ok;
}

template <class T> int CopyRecord(T* dest, const T* source) {
    if (!dest || !source) return kBadArgument;
    if (dest == source) return kDone;  // freeing first would destroy the source
    FreeRecord(*dest);
    std::memcpy(static_cast<void*>(dest), source, sizeof(T));
    return DupRecord(*dest) ? kDone : kFailed;
}

// ---- conversions -------------------------------------------------------------
//
// Build(dest, source) fills a zeroed dest from source; on failure it may
// leave dest partly filled (the caller frees it).

bool Build(ContourVertex& d, const Point2& s);
bool Build(Point2& d, const ContourVertex& s);
bool Build(LineRecord& d, const Segment& s);
bool Build(Segment& d, const LineRecord& s);
bool Build(DrawingTriangle& d, const Triangle& s);
bool Build(Triangle& d, const DrawingTriangle& s);
bool Build(Contour& d, const Polyline& s);
bool Build(AnnotationGroup& d, const SegmentList& s);
bool Build(TechPart& d, const PlaneGroup& s);
bool Build(TechSheet& d, const PlaneSheet& s);
bool Build(TechResult& d, const PlaneResult& s);
bool Build(Polyline& d, const Contour& s);
bool Build(SegmentList& d, const AnnotationGroup& s);
bool Build(PlaneGroup& d, const TechPart& s);
bool Build(PlaneSheet& d, const TechSheet& s);
bool Build(PlaneResult& d, const TechResult& s);
bool Build(DrawingFace& d, const SpaceSurface& s);
bool Build(DrawingBody& d, const SpaceBody& s);
bool Build(SpaceDrawing& d, const SpaceResult& s);
bool Build(SpaceSurface& d, const DrawingFace& s);
bool Build(SpaceBody& d, const DrawingBody& s);
bool Build(SpaceResult& d, const SpaceDrawing& s);

// Converting a source about to be freed: its flat records are cleared as
// they are converted, while they are still in the cache, so that its
// release frees their blocks without clearing them again; with handBack
// the whole pages among them are handed back, so that the pages go back to
// the system while the converted records fill new ones.
struct Consume {
    bool handBack;
};
bool Build(DrawingFace& d, const SpaceSurface& s, Consume c);
bool Build(DrawingBody& d, const SpaceBody& s, Consume c);
bool Build(SpaceDrawing& d, const SpaceResult& s, Consume c);

// Source bytes converted between two clears of a consumed source: whose
// pages are handed back, and whose bytes are cleared in the cache.
constexpr int64_t kConsumedStep = int64_t(1) << 20;
constexpr int64_t kClearedStep = int64_t(1) << 16;

// Fills the empty list dest with one record per record of source: a block
// copy for the same type, else Build per record.  Allocates once.  With
// Consume, the source's flat records are consumed.
template <class D, class S, class... Mode> bool Fill(List<D>& dest, const List<S>& source, Mode... mode) {
    if constexpr (std::same_as<D, S>) {
        dest = source;
        return DupList(dest);
    } else {
        dest = {};
        if (!source.items || source.count <= 0) return true;
        D* block = kBuiltWhole<D> ? NewUnsetBlock<D>(source.count) : NewBlock<D>(source.count);
        if (!block) return false;
        dest = {source.count, block};
        if constexpr (!OwnsBlocks<D>) {
            // A flat record is built in place and cannot fail: plain loops,
            // ranges of a long list side by side (the triangle lists of a
            // drawing, whose fresh pages are faulted in as they are written).
            constexpr bool consume = sizeof...(Mode) > 0;
            const bool handBack = (false || ... || mode.handBack);
            const int64_t stepBytes = handBack ? kConsumedStep : kClearedStep;
            const int64_t step = consume ? std::max<int64_t>(1, stepBytes / int64_t(sizeof(S))) : source.count;
            ForRanges(source.count, kFlatPerThread, [&](int64_t begin, int64_t end) {
                // Consumed, each step clears up to the page its end lies in
                // (of pages handed back; else to its end), the last up to the
                // range's end: whole pages go back.
                auto* cleared = reinterpret_cast<char*>(source.items + begin);
                for (int64_t from = begin; from < end; from += step) {
                    const int64_t to = std::min(end, from + step);
                    for (int64_t i = from; i < to; ++i) Build(block[i], source.items[i]);
                    if constexpr (consume) {
                        auto* const stop = reinterpret_cast<char*>(source.items + to);
                        auto* const upTo = to == end || !handBack ? stop : PageStart(stop);
                        if (upTo > cleared) ClearArrayBytes(cleared, size_t(upTo - cleared), handBack);
                        cleared = std::max(cleared, upTo);
                    }
                }
            });
            return true;
        } else {
            std::atomic<bool> failed{false};
            const bool ok = EachRecord(source.count, source.items, [&](int32_t i) {
                if (failed) return true;  // left zeroed
                if (Build(block[i], source.items[i], mode...)) return true;
                failed = true;
                return false;
            });
            if (!ok) FreeList(dest);
            return ok;
        }
    }
}

template <class D, class S> int ConvertRecord(D* dest, const S* source) {
    if (!dest || !source) return kBadArgument;
    FreeRecord(*dest);
    if (Build(*dest, *source)) return kDone;
    FreeRecord(*dest);
    return kFailed;
}

template <class D, class S> D* ConvertArray(const S* source, int32_t n) {
    if (!source || n <= 0) return nullptr;
    D* block = NewBlock<D>(n);
    if (!block) return nullptr;
    for (int32_t i = 0; i < n; ++i) Build(block[i], source[i]);
    return block;
}

// Flat records.  A vertex made from a point has flags and aux values 0.
bool Build(ContourVertex& d, const Point2& s) {
    std::memset(static_cast<void*>(&d), 0, sizeof d);
    d.x = s.x;
    d.y = s.y;
    return true;
}
bool Build(Point2& d, const ContourVertex& s) {
    d = {s.x, s.y};
    return true;
}
bool Build(LineRecord& d, const Segment& s) {
    d = {};
    d.start.x = s.x1;
    d.start.y = s.y1;
    d.end.x = s.x2;
    d.end.y = s.y2;
    return true;
}
bool Build(Segment& d, const LineRecord& s) {
    d = {s.start.x, s.start.y, s.end.x, s.end.y};
    return true;
}
bool Build(DrawingTriangle& d, const Triangle& s) {
    d = {0.0, s.a, s.b, s.c};
    return true;
}
bool Build(Triangle& d, const DrawingTriangle& s) {
    d = {s.a, s.b, s.c};
    return true;
}

// Plane geometry to technology.  Header ints stay 0 below the sheet.
bool Build(Contour& d, const Polyline& s) { return Fill(d.points, s.points) && Fill(d.vertices, s.points); }
bool Build(AnnotationGroup& d, const SegmentList& s) { return Fill(d.lines, s.segments); }
bool Build(TechPart& d, const PlaneGroup& s) {
    return Fill(d.annotationGroups, s.segmentLists) && Fill(d.contours, s.polylines) &&
           Fill(d.points, s.points) && Fill(d.outline, s.points);
}
bool Build(TechSheet& d, const PlaneSheet& s) {
    if (!(Fill(d.parts, s.groups) && Fill(d.annotationGroups, s.segmentLists) &&
          Fill(d.contours, s.polylines) && Fill(d.points, s.outline) && Fill(d.outline, s.outline)))
        return false;
    // -1 marks a sheet that no technology pass has handled yet.
    d.elementClass = kClassUnset;
    d.kind = -1;
    d.goodSide = kGoodSideFree;
    return true;
}
bool Build(TechResult& d, const PlaneResult& s) { return Fill(d.sheets, s.sheets); }

// Technology to plane geometry, from the points lists.
bool Build(Polyline& d, const Contour& s) { return Fill(d.points, s.points); }
bool Build(SegmentList& d, const AnnotationGroup& s) { return Fill(d.segments, s.lines); }
bool Build(PlaneGroup& d, const TechPart& s) {
    return Fill(d.segmentLists, s.annotationGroups) && Fill(d.polylines, s.contours) &&
           Fill(d.points, s.points);
}
bool Build(PlaneSheet& d, const TechSheet& s) {
    return Fill(d.groups, s.parts) && Fill(d.segmentLists, s.annotationGroups) &&
           Fill(d.polylines, s.contours) && Fill(d.outline, s.points);
}
bool Build(PlaneResult& d, const TechResult& s) { return Fill(d.sheets, s.sheets); }

// Space geometry and the host's drawing.  Names stay null, tree states 0.
bool Build(DrawingFace& d, const SpaceSurface& s) { return Fill(d.triangles, s.triangles); }
bool Build(DrawingBody& d, const SpaceBody& s) { return Fill(d.faces, s.surfaces); }
bool Build(SpaceDrawing& d, const SpaceResult& s) { return Fill(d.bodies, s.bodies); }
bool Build(SpaceSurface& d, const DrawingFace& s) { return Fill(d.triangles, s.triangles); }
bool Build(SpaceBody& d, const DrawingBody& s) { return Fill(d.surfaces, s.faces); }
bool Build(SpaceResult& d, const SpaceDrawing& s) { return Fill(d.bodies, s.bodies); }
bool Build(DrawingFace& d, const SpaceSurface& s, Consume c) { return Fill(d.triangles, s.triangles, c); }
bool Build(DrawingBody& d, const SpaceBody& s, Consume c) { return Fill(d.faces, s.surfaces, c); }
bool Build(SpaceDrawing& d, const SpaceResult& s, Consume c) { return Fill(d.bodies, s.bodies, c); }

}  // namespace

// ---- free ------------------------------------------------------------------

int FreeTechResult(TechResult* result) { return FreeChecked(result); }
int FreeTechSheet(TechSheet* sheet) { return FreeChecked(sheet); }
int FreePart(TechPart* part) { return FreeChecked(part); }
int FreeContour(Contour* contour) { return FreeChecked(contour); }
int FreeAnnotationGroup(AnnotationGroup* group) { return FreeChecked(group); }
int FreePlaneResult(PlaneResult* result) { return FreeChecked(result); }
int FreePlaneSheet(PlaneSheet* sheet) { return FreeChecked(sheet); }
int FreePlaneGroup(PlaneGroup* group) { return FreeChecked(group); }
int FreeSegmentList(SegmentList* list) { return FreeChecked(list); }
int FreePolyline(Polyline* polyline) { return FreeChecked(polyline); }
int FreeSpaceResult(SpaceResult* result) { return FreeChecked(result); }
int FreeSpaceBody(SpaceBody* body) { return FreeChecked(body); }
int FreeSpaceSurface(SpaceSurface* surface) { return FreeChecked(surface); }
int FreeSpaceDrawing(SpaceDrawing* drawing) { return FreeChecked(drawing); }
int FreeDrawingBody(DrawingBody* body) { return FreeChecked(body); }
int FreeDrawingFace(DrawingFace* face) { return FreeChecked(face); }

// ---- deep copy ---------------------------------------------------------------

int CopyTechResult(TechResult* dest, const TechResult* source) { return CopyRecord(dest, source); }
int CopyTechSheet(TechSheet* dest, const TechSheet* source) { return CopyRecord(dest, source); }
int CopyPart(TechPart* dest, const TechPart* source) { return CopyRecord(dest, source); }
int CopyContour(Contour* dest, const Contour* source) { return CopyRecord(dest, source); }
int CopyAnnotationGroup(AnnotationGroup* dest, const AnnotationGroup* source) {
    return CopyRecord(dest, source);
}
int CopyPlaneResult(PlaneResult* dest, const PlaneResult* source) { return CopyRecord(dest, source); }
int CopyPlaneSheet(PlaneSheet* dest, const PlaneSheet* source) { return CopyRecord(dest, source); }
int CopyPlaneGroup(PlaneGroup* dest, const PlaneGroup* source) { return CopyRecord(dest, source); }
int CopySegmentList(SegmentList* dest, const SegmentList* source) { return CopyRecord(dest, source); }
int CopyPolyline(Polyline* dest, const Polyline* source) { return CopyRecord(dest, source); }
int CopySpaceBody(SpaceBody* dest, const SpaceBody* source) { return CopyRecord(dest, source); }

// ---- conversions -------------------------------------------------------------

int PlaneToTechnology(TechResult* tech, const PlaneResult* plane) { return ConvertRecord(tech, plane); }
int PlaneSheetToTechSheet(TechSheet* sheet, const PlaneSheet* planeSheet) {
    return ConvertRecord(sheet, planeSheet);
}
int PlaneGroupToPart(TechPart* part, const PlaneGroup* group) { return ConvertRecord(part, group); }
int SegmentListToAnnotationGroup(AnnotationGroup* annotationGroup, const SegmentList* segmentList) {
    return ConvertRecord(annotationGroup, segmentList);
}
int PolylineToContour(Contour* contour, const Polyline* polyline) {
    return ConvertRecord(contour, polyline);
}

int TechnologyToPlane(PlaneResult* plane, const TechResult* tech) { return ConvertRecord(plane, tech); }
int TechSheetToPlaneSheet(PlaneSheet* planeSheet, const TechSheet* sheet) {
    return ConvertRecord(planeSheet, sheet);
}
int PartToPlaneGroup(PlaneGroup* group, const TechPart* part) { return ConvertRecord(group, part); }
int AnnotationGroupToSegmentList(SegmentList* segmentList, const AnnotationGroup* annotationGroup) {
    return ConvertRecord(segmentList, annotationGroup);
}
int ContourToPolyline(Polyline* polyline, const Contour* contour) {
    return ConvertRecord(polyline, contour);
}

int SpaceResultToDrawing(SpaceDrawing* drawing, const SpaceResult* space) {
    return ConvertRecord(drawing, space);
}
int MoveSpaceResultToDrawing(SpaceDrawing* drawing, SpaceResult* space) {
    if (!drawing || !space) return kBadArgument;
    // A small result keeps its pages: pages handed back would be faulted in
    // again by the next calculation's blocks.
    const bool large = LeafBytes(space, 1) >= int64_t(kLargeResultBytes);
    FreeRecord(*drawing);
    if (!Build(*drawing, *space, Consume{large})) {
        FreeRecord(*drawing);
        return kFailed;
    }
    // Every triangle list is cleared now: its release frees its block
    // without clearing it again, which would fault its pages in.
    auto cleared = [](auto& list) {
        list.count = 0;
        return true;
    };
    AllLeafLists(*space, cleared);
    return kDone;
}
int SpaceBodyToDrawingBody(DrawingBody* drawingBody, const SpaceBody* spaceBody) {
    return ConvertRecord(drawingBody, spaceBody);
}
int SpaceSurfaceToDrawingFace(DrawingFace* drawingFace, const SpaceSurface* spaceSurface) {
    return ConvertRecord(drawingFace, spaceSurface);
}
int DrawingToSpaceResult(SpaceResult* space, const SpaceDrawing* drawing) {
    return ConvertRecord(space, drawing);
}
int DrawingBodyToSpaceBody(SpaceBody* spaceBody, const DrawingBody* drawingBody) {
    return ConvertRecord(spaceBody, drawingBody);
}
int DrawingFaceToSpaceSurface(SpaceSurface* spaceSurface, const DrawingFace* drawingFace) {
    return ConvertRecord(spaceSurface, drawingFace);
}

ContourVertex* Points2ToVertices(const Point2* points, int32_t n) {
    return ConvertArray<ContourVertex>(points, n);
}
Point2* VerticesToPoints2(const ContourVertex* vertices, int32_t n) {
    return ConvertArray<Point2>(vertices, n);
}

}  // namespace fw

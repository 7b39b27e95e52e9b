// Result records of a calculation.
//
// These plain records are the whole data boundary between a calculation
// plug-in and the host: the host allocates the roots zeroed, a plug-in fills
// them with the list operations (lists.h), the host deep-copies or converts
// what it keeps (results.h) and hands the roots back to the plug-in's free
// export.  Field order and widths are part of the plug-in interface.
//
// Rules that hold for every record:
//  - an all-zero record is the valid empty record of its type;
//  - a list is { count, items }: `count` records at the start of one block
//    made by AllocArray, which may have room for more (ArrayCapacity); empty
//    is { 0, nullptr }; only framework operations resize or release a list;
//  - a record owns its lists and its name recursively; records move between
//    lists by bitwise copy, after which the old slot is dropped unfreed;
//  - a name is a NUL-terminated UTF-16 string in a block of its own, null
//    when the element has no name;
//  - treeState is written only by the host's worksheet tree.
//
// Seam naming: the blank and division operations call the edge that starts
// at the first polyline "seam 1" and the other "seam 2"; the technology pass
// of the figures counts its seams the other way round.  Each operation keeps
// the naming of its own description, so a pass maps its "seam 1" onto the
// operations' "seam 2" and vice versa.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fw {

// A count-and-array list.  16 bytes on x86-64.
template <typename T>
struct List {
    int32_t count;
    T* items;
};

struct Point2 {
    double x;
    double y;
};

struct Point3 {
    double x;
    double y;
    double z;
};

struct Segment {
    double x1;
    double y1;
    double x2;
    double y2;
};

struct Triangle {
    Point3 a;
    Point3 b;
    Point3 c;
};

// ---- plane geometry tree -------------------------------------------------

struct Polyline {
    List<Point2> points;
};

struct SegmentList {
    List<Segment> segments;
};

struct PlaneGroup {
    List<SegmentList> segmentLists;
    List<Polyline> polylines;
    List<Point2> points;
};

struct PlaneSheet {
    List<PlaneGroup> groups;
    List<Polyline> polylines;
    List<SegmentList> segmentLists;
    List<Point2> outline;  // closed development outline, first point repeated
};

struct PlaneResult {
    List<PlaneSheet> sheets;
};

// ---- technology tree -----------------------------------------------------

// Bits of ContourVertex::flags.
enum VertexFlags : int32_t {
    kVertexBendStop = 0x10,      // stop for the bend-line marking (bend point)
    kVertexAssemblyStop = 0x20,  // stop for the assembly marking (joint point)
    kVertexBendStop2 = 0x40,     // second bend-line stop bit (host only)
    kVertexLeadIn = 0x80,        // current point of the lead-in
    kVertexLeadOut = 0x100,      // current point of the lead-out
};

struct ContourVertex {
    int32_t flags;  // VertexFlags
    double aux1;    // aux1/aux2: direction at a bend point (not normalised)
    double aux2;
    double aux3;
    double aux4;
    double x;
    double y;
};

struct LineRecord {
    double value;     // bend angle in degrees for bend lines
    double reserved;  // created 0, only copied
    ContourVertex start;
    ContourVertex end;
};

// What is done with an element on the machine.
enum ElementKind : int32_t {
    kKindCut = 1,
    kKindPowder = 2,
    kKindPunch = 3,
    kKindMark4 = 4,
    kKindMark5 = 5,
    kKindBridgedWithLeads = 8,
    kKindBridged = 9,
    kKindBodyIntermediate = 101,
    kKindBodyBridgedWithLeads = 108,
    kKindBodyBridged = 109,
};

// What an element is.
enum ElementClass : int32_t {
    kClassUnset = -1,
    kClassUnclassified = 0,
    kClassOuterCut = 1,
    kClassEdgeSeamLines = 2,
    kClassBendLines = 4,
    kClassMarks = 5,
};

// On which side of the direction of travel the good material lies.
enum GoodSide : int32_t {
    kGoodSideFree = -1,
    kGoodSideNotSet = 0,
    kGoodSideLeft = 1,
    kGoodSideRight = 2,
    kGoodSideUndefined = 3,
};

struct Contour {
    char16_t* name;
    int32_t treeState;
    int32_t elementClass;
    int32_t kind;
    int32_t goodSide;
    List<ContourVertex> vertices;
    List<Point2> points;
};

struct AnnotationGroup {
    char16_t* name;
    int32_t treeState;
    int32_t elementClass;
    int32_t kind;
    int32_t goodSide;
    List<LineRecord> lines;
    List<Point2> points;
};

struct TechPart {
    char16_t* name;
    int32_t treeState;
    int32_t elementClass;
    int32_t kind;
    int32_t goodSide;
    List<Contour> contours;
    List<AnnotationGroup> annotationGroups;
    List<ContourVertex> outline;
    List<Point2> points;
};

struct TechSheet {
    char16_t* name;
    int32_t treeState;
    int32_t elementClass;
    int32_t kind;
    int32_t goodSide;
    int32_t group;   // 1-based figure letter of the sheet
    int32_t number;  // 0-based piece number after division
    int32_t saved;   // written only by the host
    List<TechPart> parts;
    List<Contour> contours;
    List<AnnotationGroup> annotationGroups;
    List<ContourVertex> outline;
    List<Point2> points;
};

struct TechResult {
    char16_t* name;
    char16_t* jobName;
    int32_t treeState;
    int32_t surface;  // choice index of the figure's option 7
    int32_t reserved1;
    int32_t reserved2;
    int32_t reserved3;
    List<TechSheet> sheets;
};

// ---- space geometry tree -------------------------------------------------

struct SpaceSurface {
    List<Triangle> triangles;
};

struct SpaceBody {
    List<SpaceSurface> surfaces;
};

struct SpaceResult {
    List<SpaceBody> bodies;
};

// ---- host-side 3D drawing ------------------------------------------------

struct DrawingTriangle {
    double reserved;  // always 0
    Point3 a;
    Point3 b;
    Point3 c;
};

struct DrawingFace {
    char16_t* name;
    int32_t treeState;
    List<DrawingTriangle> triangles;
};

struct DrawingBody {
    char16_t* name;
    int32_t treeState;
    List<DrawingFace> faces;
};

struct SpaceDrawing {
    char16_t* name;
    int32_t treeState;
    List<DrawingBody> bodies;
};

// The element header shared by TechSheet, TechPart, Contour and
// AnnotationGroup, for operations that handle any element alike.
struct ElementHeader {
    char16_t* name;
    int32_t treeState;
    int32_t elementClass;
    int32_t kind;
    int32_t goodSide;
};

static_assert(sizeof(List<Point2>) == 16);
static_assert(sizeof(Point2) == 16);
static_assert(sizeof(Point3) == 24);
static_assert(sizeof(Segment) == 32);
static_assert(sizeof(Triangle) == 72);
static_assert(sizeof(ContourVertex) == 56);
static_assert(sizeof(LineRecord) == 128);
static_assert(sizeof(DrawingTriangle) == 80);
static_assert(offsetof(Contour, goodSide) == offsetof(ElementHeader, goodSide));
static_assert(offsetof(TechSheet, goodSide) == offsetof(ElementHeader, goodSide));

// ---- the array allocator -------------------------------------------------

// Every list block and name block is made and released here, so that a block
// is always released by the module that made it.  AllocArray returns a zeroed
// block of count * size bytes, or null when count is not positive, the size
// does not fit in 32 bits, or memory runs out.
void* AllocArray(int64_t count, std::size_t size);
// The same block with its bytes left unset, for a caller that writes every
// byte of it before anything reads it (a block copy, records filled field
// by field that have no padding): zeroing a large block first costs as much
// as filling it.
void* AllocArrayUnset(int64_t count, std::size_t size);
void ReleaseArray(void* block);
// The block cut to its first count records of `size` bytes, their bytes
// kept: in place where the allocator can (no copy), else a copy; null (the
// block released) when count is not positive.  The block given stays valid
// and whole when no smaller one can be had.
void* ShrinkArray(void* block, int64_t count, std::size_t size);
// The block grown to room for count records of `size` bytes, the bytes it
// held kept and the room after them unset: in place, or (for a large block)
// by moving its pages, where the allocator can, else a copy.  Null, and the
// block given still valid and whole, when no larger one can be had.
void* GrowArray(void* block, int64_t count, std::size_t size);

// How many records of `size` bytes the block has room for, as the allocator
// itself measures the block: at least the count it was made with, 0 for
// null.  Growing lists use the room so that appending n records one by one
// costs O(n) in all, whoever made the block and however exactly it was sized.
int64_t ArrayCapacity(const void* block, std::size_t size);

// Blocks of at least this many bytes have pages of their own: the C library
// maps each apart and unmaps it when it is released.
constexpr std::size_t kOwnPagesBytes = std::size_t(32) << 20;
// Sets n bytes from `at`, inside one block, to zero.  With ownPages (a
// block of kOwnPagesBytes or more, or one whose freed pages need not be
// kept for reuse) the whole pages among them are handed back to the system
// instead, which reads them as zero again: clearing writes nothing there,
// and what was cleared no longer counts against the process while the
// block waits for its release.
void ClearArrayBytes(void* at, std::size_t n, bool ownPages);
// The start of the page the byte at p lies in.
char* PageStart(char* p);

}  // namespace fw

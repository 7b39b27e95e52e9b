// Technology operations: the building blocks from which the figures'
// technology passes turn developed sheets into manufacturing elements.
//
//  - blanks and piece edges that replace the two long edges of a development;
//  - edge allowances and seam flanges (material added outside an edge);
//  - bend lines and bend points, notches and marks at flagged vertices;
//  - bridged cuts (a line cut in dashes with uncut bridges between them);
//  - division of a sheet into pieces;
//  - face triangles between two space polylines and the cut of a drawing face
//    by another (the centring of records on a coordinate is in extents.h).
//
// Conventions shared by all of them:
//  - Results are 1 for success and -1 for a null or empty input, a bad index
//    or a failed allocation (the exceptions are noted per operation).
//  - An int "reverse" argument or bit 0 of a tag or mask reverses the given
//    vertex chain in place for the computation; it is always put back into
//    the given order before the operation returns.
//  - Offsets (allowances, flanges, notch and lead directions) go to the
//    right-hand side of the direction of travel: the outside of a
//    counter-clockwise outline.
//  - Output arrays are new blocks of exactly the needed count, owned by the
//    caller.  An output array that the caller passes in non-empty is released
//    when the operation replaces it.
//  - Vertices made from coordinates have flags 0 and aux1..aux4 0.
//
// Seam naming: the blank, piece and division operations call "seam 1" the
// side that joins the first vertices of the two edges and "seam 2" the side
// that joins their last vertices (see the note in records.h on how the
// technology pass names them).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "records.h"

namespace fw {

// ---- blanks and piece edges ------------------------------------------------
//
// Edge 1 and edge 2 run from seam 1 to seam 2 once the reverse flags are
// applied.  Output 1 replaces edge 1, output 2 edge 2.  Arrays held in the
// outputs are released first; on a failed allocation both outputs are empty.

// The two long sides of a blank enclosing both edges with margins: an aligned
// rectangle when the seams are parallel, an annular sector about the seams'
// apex when the edges are radial about it, else the axis-parallel box.  The
// rectangle and sector outputs run the same way as their input edges.
int BuildBlankEdges(ContourVertex* edge1, int32_t count1, int32_t reverse1, ContourVertex* edge2,
                    int32_t count2, int32_t reverse2, ContourVertex** out1, int32_t* outCount1,
                    ContourVertex** out2, int32_t* outCount2, double sideMargin, double margin1,
                    double margin2);
// The three shapes on their own (reverse flags not applied).  The box puts
// its top side (max y + margin2) first, whatever the position of the edges.
int BuildBoxBlankEdges(ContourVertex* edge1, int32_t count1, int32_t reverse1, ContourVertex* edge2,
                       int32_t count2, int32_t reverse2, ContourVertex** out1, int32_t* outCount1,
                       ContourVertex** out2, int32_t* outCount2, double sideMargin,
                       double margin1, double margin2);
int BuildAlignedBlankEdges(ContourVertex* edge1, int32_t count1, int32_t reverse1,
                           ContourVertex* edge2, int32_t count2, int32_t reverse2,
                           ContourVertex** out1, int32_t* outCount1, ContourVertex** out2,
                           int32_t* outCount2, double sideMargin, double margin1, double margin2);
int BuildSectorBlankEdges(ContourVertex* edge1, int32_t count1, int32_t reverse1,
                          ContourVertex* edge2, int32_t count2, int32_t reverse2,
                          ContourVertex** out1, int32_t* outCount1, ContourVertex** out2,
                          int32_t* outCount2, double sideMargin, double margin1, double margin2);

// The form BuildBlankEdges gives the blank of these edges with this side
// margin (a PieceForm value below); -1 for empty edges or a seam shorter
// than 1e-6.
int BlankForm(ContourVertex* edge1, int32_t count1, int32_t reverse1, ContourVertex* edge2, int32_t count2,
              int32_t reverse2, double sideMargin);
// BuildBlankEdges in a form BlankForm gave for the same edges and side
// margin (-1 for another value): a caller that needs the form as well finds
// it once.
int BuildBlankEdgesInForm(int32_t form, ContourVertex* edge1, int32_t count1, int32_t reverse1,
                          ContourVertex* edge2, int32_t count2, int32_t reverse2, ContourVertex** out1,
                          int32_t* outCount1, ContourVertex** out2, int32_t* outCount2, double sideMargin,
                          double margin1, double margin2);
// The two long sides of piece (row, column) of the blank without margins cut
// into rowCount rows (from edge 1 towards edge 2) and columnCount pieces.
// -1 unless rowCount > 0, row < rowCount, columnCount > 0, column < columnCount.
int BuildBlankPieceEdges(ContourVertex* edge1, int32_t count1, int32_t reverse1,
                         ContourVertex* edge2, int32_t count2, int32_t reverse2,
                         ContourVertex** out1, int32_t* outCount1, ContourVertex** out2,
                         int32_t* outCount2, int32_t row, int32_t rowCount, int32_t column,
                         int32_t columnCount);
// The form BuildBlankPieceEdges cuts the blank of these edges in: aligned
// when the seams are parallel, sector when the edges are radial about the
// seams' apex, else box (-1 for empty edges).  It is the same for every
// piece, so a division finds it once and builds each piece in it.
enum PieceForm : int32_t { kPieceFormAligned = 0, kPieceFormSector = 1, kPieceFormBox = 2 };
int BlankPieceForm(ContourVertex* edge1, int32_t count1, int32_t reverse1, ContourVertex* edge2,
                   int32_t count2, int32_t reverse2);
// BuildBlankPieceEdges in a form BlankPieceForm gave (-1 for another value).
int BuildBlankPieceEdgesInForm(int32_t form, ContourVertex* edge1, int32_t count1, int32_t reverse1,
                               ContourVertex* edge2, int32_t count2, int32_t reverse2,
                               ContourVertex** out1, int32_t* outCount1, ContourVertex** out2,
                               int32_t* outCount2, int32_t row, int32_t rowCount, int32_t column,
                               int32_t columnCount);
// The pieces of one division in a form BlankPieceForm gave, from edges in
// working order: what the form reads of the edges (their box, seam frame or
// apex and radii) is measured once, and Build makes each piece as
// BuildBlankPieceEdgesInForm makes it from the edges (not reversed), to the
// bit.  It keeps nothing of the edges themselves.
class PieceFrame {
public:
    PieceFrame(int32_t form, const ContourVertex* edge1, int32_t count1, const ContourVertex* edge2,
               int32_t count2);
    ~PieceFrame();
    PieceFrame(const PieceFrame&) = delete;
    PieceFrame& operator=(const PieceFrame&) = delete;
    int Build(ContourVertex** out1, int32_t* outCount1, ContourVertex** out2, int32_t* outCount2, int32_t row,
              int32_t rowCount, int32_t column, int32_t columnCount) const;

private:
    struct Measure;
    std::unique_ptr<Measure> m_;
};
int BuildBoxPieceEdges(ContourVertex* edge1, int32_t count1, int32_t reverse1, ContourVertex* edge2,
                       int32_t count2, int32_t reverse2, ContourVertex** out1, int32_t* outCount1,
                       ContourVertex** out2, int32_t* outCount2, int32_t row, int32_t rowCount,
                       int32_t column, int32_t columnCount);
int BuildAlignedPieceEdges(ContourVertex* edge1, int32_t count1, int32_t reverse1,
                           ContourVertex* edge2, int32_t count2, int32_t reverse2,
                           ContourVertex** out1, int32_t* outCount1, ContourVertex** out2,
                           int32_t* outCount2, int32_t row, int32_t rowCount, int32_t column,
                           int32_t columnCount);
// Sector rings overlap their neighbours by 2 units (1 inward, 1 outward).
int BuildSectorPieceEdges(ContourVertex* edge1, int32_t count1, int32_t reverse1,
                          ContourVertex* edge2, int32_t count2, int32_t reverse2,
                          ContourVertex** out1, int32_t* outCount1, ContourVertex** out2,
                          int32_t* outCount2, int32_t row, int32_t rowCount, int32_t column,
                          int32_t columnCount);

// ---- edge allowances and seam flanges ----------------------------------------
//
// The output (array, count) receives the outline of the added material; an
// array held there is released first.  Every -1 leaves the output empty.

// A strip of width w along the right-hand side of the edge, mitred at inner
// vertices: from the edge's first vertex out to the offset line, along it and
// back onto the last vertex.  A closed edge gives a closed offset ring that
// closes on the mean of its two end offsets.  Vertices within 0.01 of the
// previously kept one are dropped first; loops of tight turns are cut out.
int BuildEdgeAllowance(ContourVertex* edge, int32_t count, int32_t reverse, ContourVertex** out,
                       int32_t* outCount, double w);
// The rectangle A, A + w n, B + w n, B beyond the seam A-B (n its right-hand
// unit normal).
int BuildSeamFlange(const ContourVertex* a, const ContourVertex* b, ContourVertex** out,
                    int32_t* outCount, double w);
// The same with a V notch at each end: A, A + b u, A + c n, A + w n, B + w n,
// B + c n, B - b u, B (u the unit direction from A to B).
int BuildNotchedSeamFlange(const ContourVertex* a, const ContourVertex* b, ContourVertex** out,
                           int32_t* outCount, double w, double notchLength, double notchDepth);
int BuildLineFlange(const LineRecord* line, ContourVertex** out, int32_t* outCount, double w);
int BuildNotchedLineFlange(const LineRecord* line, ContourVertex** out, int32_t* outCount,
                           double w, double notchLength, double notchDepth);
// An allowance of width w along edge 1 pushed away from edge 2: vertex i of
// edge 1 moves away from the point of edge 2 at the same index fraction.
int BuildOpposedEdgeAllowance(ContourVertex* edge1, int32_t count1, int32_t reverse1,
                              ContourVertex* edge2, int32_t count2, int32_t reverse2,
                              ContourVertex** out, int32_t* outCount, double w);

// ---- bend lines and bend points ----------------------------------------------

// Tag bits of the fan operations (besides bit 0, the reversal).
enum FanTagBits : int32_t {
    kFanFirstLine = 0x80,  // BuildFanBendLines: the line joining the first vertices
    kFanLastLine = 0x40,   // BuildFanBendLines: the line joining the last vertices
    kFanEndLines = 0x20,   // both end lines
    kFanInterior = 0x10,   // interior lines only
};

// Line styles of ApplyLineStyle.
enum LineStyle : int32_t {
    kLineStyleLong = 0x10000,   // the line shortened at both ends
    kLineStyleStubs = 0x20000,  // two short stubs at the ends
};

// Appends the bend lines of one fan between edge 1 and edge 2 to the list:
// the end lines the common tag bits ask for and `count` interior lines at
// equal index fractions, each starting on edge 2 and ending on edge 1.  Then
// every line of the list is extended along itself to the replacement edges
// that are given (non-null, count > 0).  Values stay 0.
int BuildFanBendLines(ContourVertex* edge1, int32_t count1, int32_t tag1, ContourVertex* edge2,
                      int32_t count2, int32_t tag2, const ContourVertex* replacement1,
                      int32_t replacementCount1, const ContourVertex* replacement2,
                      int32_t replacementCount2, LineRecord** lines, int32_t* lineCount,
                      int32_t count);

// Marks the ends of a fan's lines as bend points (flag 0x10, direction in
// aux1/aux2) on the edges, or on the replacement edges where they are given
// and not empty; a point not within 0.01 of a vertex is inserted.  A line
// end that its extension does not bring onto the replacement edge (farther
// than 0.01 from it) is left unmarked.  The fan spans vertex a0 .. a1 of
// edge 1 and b0 .. b1 of edge 2 (counted on the reversed edge where the tag
// asks for it).
int MarkFanBendPoints(ContourVertex** edge1, int32_t* count1, int32_t tag1, int32_t a0, int32_t a1,
                      ContourVertex** edge2, int32_t* count2, int32_t tag2, int32_t b0, int32_t b1,
                      ContourVertex** replacement1, int32_t* replacementCount1,
                      ContourVertex** replacement2, int32_t* replacementCount2, int32_t count);
int MarkChainBendPoints(ContourVertex** edge1, int32_t* count1, int32_t tag1,
                        ContourVertex** edge2, int32_t* count2, int32_t tag2,
                        ContourVertex** replacement1, int32_t* replacementCount1,
                        ContourVertex** replacement2, int32_t* replacementCount2, int32_t count);
// A fan from vertex range a0 .. a1 of a chain to one apex vertex; the apex
// gets flag 0x10 as well.
int MarkApexBendPoints(ContourVertex* apex, ContourVertex** chain, int32_t* count, int32_t tag,
                       int32_t a0, int32_t a1, ContourVertex** replacement,
                       int32_t* replacementCount, int32_t lineCount);
int MarkApexChainBendPoints(ContourVertex* apex, ContourVertex** chain, int32_t* count,
                            int32_t tag, ContourVertex** replacement, int32_t* replacementCount,
                            int32_t lineCount);

// Restyles every line of the group: a line longer than a + b becomes the
// line shortened by a at its start and b at its end (kLineStyleLong, and also
// for stubs when 2c + a + b reaches its length) and/or two stubs of length c
// at a from the start and b from the end (kLineStyleStubs).  Restyled lines
// follow the unchanged ones; value and flags travel with them.
int ApplyLineStyle(AnnotationGroup* group, int32_t style, double a, double b, double c);

// Where a point goes into a chain: both indices name the vertex within 0.01
// of the point; otherwise (j - 1, j) name the nearest segment, into which the
// point is to be inserted as vertex j.
int FindVertexInsertPosition(const ContourVertex* chain, int32_t count, int32_t unused,
                             const ContourVertex* point, int32_t* first, int32_t* second);

// Remove one record of a group's lines or of a segment list; -1 for a null
// owner or array, an empty list or an index outside it.
int RemoveLineRecord(AnnotationGroup* group, int32_t index);
int RemoveSegment(SegmentList* list, int32_t index);

// ---- notches and marks at flagged vertices -----------------------------------

// Cuts a V notch of the given width with its apex `depth` along the vertex
// direction at every vertex whose flags share a bit with the mask and which
// lies at least width/2 from both chain ends.  The flags of a treated vertex
// are cleared.  1 without change when |depth| or |width| is below 1e-6.
int CutVertexNotches(ContourVertex** chain, int32_t* count, int32_t mask, double depth,
                     double width);
// Appends a mark from `from` to `to` along the inward vertex direction at
// every flagged vertex but the last; flags of the selected vertices are
// cleared.
int BuildMarksAtFlaggedVertices(ContourVertex* chain, int32_t count, int32_t mask,
                                LineRecord** lines, int32_t* lineCount, double from, double to);
// CutVertexNotches on a point list with one flag word per point.
int CutPointNotches(Point2** points, int32_t* count, const int32_t* flags, int32_t mask,
                    double depth, double width);

// ---- bridged cuts ------------------------------------------------------------

// Lays dashes of length a with bridges of length b along the chain,
// symmetric about its middle, and appends each dash to the part as a contour
// whose first vertex on the line is flagged 0x80 and last 0x100, with an
// optional lead-in (c) before and lead-out (d) after it to the right of the
// line.  Lengths at or below zero, and a bridge not shorter than the chain,
// make no dash (result 1).
int BuildBridgedCuts(ContourVertex* chain, int32_t count, int32_t reverse, TechPart* part,
                     double a, double b, double c, double d);

// ---- division into pieces ----------------------------------------------------

// Spacing vectors by which a piece moves away from its neighbours:
// kPiecesParallel when the piece's seam sides are parallel (or an argument is
// null or empty), kPiecesAtApex when they meet at an apex.
inline constexpr int kPiecesParallel = -1;
inline constexpr int kPiecesAtApex = 1;
int ComputePieceOffsets(ContourVertex* edge1, int32_t count1, int32_t reverse1,
                        ContourVertex* edge2, int32_t count2, int32_t reverse2, Point2* rowVector,
                        Point2* columnVector, double gap);
// Appends the middles of the piece's two short sides, flagged 0x20, to the
// piece edges when they lie farther than t from both seam lines of the
// development (edge 1 and edge 2 as the outline holds them).
int FlagPieceJointPoints(const ContourVertex* edge1, int32_t count1, int32_t unused1,
                         const ContourVertex* edge2, int32_t count2, int32_t unused2,
                         ContourVertex** pieceEdge1, int32_t* pieceCount1,
                         ContourVertex** pieceEdge2, int32_t* pieceCount2, double t);
// Copies into the piece whatever of the source lies inside the polygon of the
// two piece edges, and chains the piece's contours with tolerance t.  The
// source's outline is left simplified with t/2.
int ClipSheetToPiece(const ContourVertex* pieceEdge1, int32_t count1, int32_t flags1,
                     const ContourVertex* pieceEdge2, int32_t count2, int32_t flags2,
                     TechSheet* source, TechSheet* piece, double t);
// What the clips of one source's pieces, one after another, learn of it:
// which of its outlines (the sheet's, then each part's) a simplification
// with t/2 left as it was.  Those are not simplified again, since doing so
// would change nothing, and are prepared once for the clips of the pieces'
// polygons at them; the pieces come out as without it.  Valid while nothing
// else changes the source.
struct PreparedOutline;
struct DivisionSource {
    DivisionSource() = default;
    ~DivisionSource();
    DivisionSource(const DivisionSource&) = delete;
    DivisionSource& operator=(const DivisionSource&) = delete;
    std::vector<char> settled;
    std::vector<PreparedOutline*> prepared;  // owned; beside settled, made once settled
};
int ClipSheetToPiece(const ContourVertex* pieceEdge1, int32_t count1, int32_t flags1,
                     const ContourVertex* pieceEdge2, int32_t count2, int32_t flags2,
                     TechSheet* source, TechSheet* piece, double t, DivisionSource* known);
// Leaves the source's outlines as the first piece's clip would, and known
// as the second's would, where that clip would find every outline settled
// (a second simplification with t/2 changing none of them): then any piece
// may be cut first, and all at once, as one after the other.  False, with
// the source and known as they were, where some outline would change again
// or the work cannot be had.
bool SettleDivisionSource(TechSheet* source, double t, DivisionSource* known);
int ClipPartToPiece(const ContourVertex* pieceEdge1, int32_t count1, int32_t flags1,
                    const ContourVertex* pieceEdge2, int32_t count2, int32_t flags2,
                    TechPart* source, TechPart* piece, double t);

// ---- face triangles and mesh cut -----------------------------------

// Fills the face with the triangles of the ruled strip between P and Q,
// dropping those of degenerate sides.  -1 when no triangle results.
int BuildFaceTriangles(const Point3* p, int32_t countP, int32_t unusedP, const Point3* q,
                       int32_t countQ, int32_t unusedQ, DrawingFace* face);

// Re-triangulates the face along the lines where the cutter's triangles
// cross it.
int CutDrawingFaceByFace(DrawingFace* face, const DrawingFace* cutter);
// Moves triangles[0 .. count-1] up by one place and writes a, b, c into
// element 0 (its reserved double is kept).  The array has room for count + 1.
int InsertDrawingTriangleAtFront(const Point3* a, const Point3* b, const Point3* c,
                                 DrawingTriangle* triangles, int32_t count);

}  // namespace fw

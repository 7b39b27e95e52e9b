// What the steps of the technology pass share (not part of the interface):
// the options, the working lists of a sheet, the pass state and the steps
// one source runs from another.
#pragma once

#include "technology_pass.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "angles.h"
#include "chain.h"
#include "extents.h"
#include "lists.h"
#include "orient.h"
#include "parallel.h"
#include "plugin_input.h"
#include "record_tree.h"
#include "remove.h"
#include "results.h"
#include "technology.h"

namespace tech::detail {

// Sheets a thread takes at the least: below twice this a result is worked on
// in one run, as starting threads would cost more than they save, unless
// its sheets are long (the pieces of a fine division): then each thread
// takes sheets of this many bytes of vertices and points.
inline constexpr int64_t kSheetsPerThread = 64;
inline constexpr int64_t kSheetBytesPerThread = int64_t(128) << 10;

using fw::ContourVertex;

// ---- options -----------------------------------------------------------------

class Options {
public:
    Options(fw::CalcInput* input, const OptionMap& map, const int8_t* absentChoice = nullptr)
        : input_(input), map_(map), absentChoice_(absentChoice) {}
    bool Has(Slot s) const { return map_.index[s] >= 0; }
    int Choice(Slot s) const {
        if (!Has(s) && absentChoice_) return absentChoice_[s];
        return fw::OptionChoice(input_, map_.index[s]);
    }
    int Int(Slot s) const { return fw::OptionInt(input_, map_.index[s]); }
    double Value(Slot s) const { return fw::OptionValue(input_, map_.index[s]); }
    bool On(Slot s) const { return Choice(s) != 0; }
    void Set(Slot s, double v) const { fw::SetOptionValue(input_, map_.index[s], v); }

private:
    fw::CalcInput* input_;
    const OptionMap& map_;
    const int8_t* absentChoice_;
};

// A count read from the options that may be 0 (bend lines per fan): negative
// values count as 0, and the same bound as for the loop counts keeps array
// sizes far from overflow.
inline int ClampCount(int v) { return std::clamp(v, 0, fw::kMaxLoopCount); }

// ---- working lists -------------------------------------------------------------

struct VertexList {
    ContourVertex* items = nullptr;
    int32_t count = 0;

    bool Empty() const { return count <= 0 || !items; }
    const ContourVertex& First() const { return items[0]; }
    const ContourVertex& Last() const { return items[count - 1]; }
    void Release() {
        fw::ReleaseArray(items);
        items = nullptr;
        count = 0;
    }
};

// The six lists of one sheet's turn; released when the turn ends.
struct SheetLists {
    VertexList edgeA, edgeB, outerA, outerB, flange1, flange2;
    bool boxBlank = false;  // outerA and outerB are the top and bottom of a box blank
    SheetLists() = default;
    SheetLists(const SheetLists&) = delete;
    SheetLists& operator=(const SheetLists&) = delete;
    ~SheetLists() {
        ReleaseCutLists();
        edgeA.Release();
        edgeB.Release();
    }
    // The lists only the sheet's own contours are made of.
    void ReleaseCutLists() {
        for (VertexList* l : {&outerA, &outerB, &flange1, &flange2}) l->Release();
    }
    // The list that stands in the cut contour in place of edge A (B).
    const VertexList& CutA() const { return outerA.Empty() ? edgeA : outerA; }
    const VertexList& CutB() const { return outerB.Empty() ? edgeB : outerB; }
};

struct Pass {
    const TechnologyVariant& v;
    fw::CalcInput* input;
    fw::TechResult* result;
    Options opt;
    int n;     // division value, at least 1
    int m;     // bend lines per fan, at least 0
    double t;  // contour tolerance
    bool sideLines = false;  // the side-line fans draw their line
    int n2 = 0;              // second division value, 0 without one
    int m2 = 0;              // second bend-line count, 0 without one
    int32_t sheetCount = 0;  // sheets the pass was given
    int32_t cutCurves = 0;   // the one-sheet layout's cut curves, its first contours
    // When set, a divided sheet is freed in place and its index listed
    // here, for the caller to remove all of them at once.
    std::vector<int32_t>* dividedSheets = nullptr;
};

template <typename E>
void SetElement(E* e, int32_t cls, int32_t kind, int32_t goodSide) {
    e->elementClass = cls;
    e->kind = kind;
    e->goodSide = goodSide;
}

// Appends a contour of the given fields holding copies of the vertices.
inline fw::Contour* AppendContourOf(fw::TechSheet* sheet, const ContourVertex* v, int32_t count,
                                    int32_t cls, int32_t kind) {
    fw::Contour* c = fw::AppendContour(sheet);
    if (!c) return nullptr;
    SetElement(c, cls, kind, 1);
    if (v && count > 0) fw::AppendVertices(&c->vertices.items, &c->vertices.count, v, count);
    return c;
}

inline bool SheetIsEmpty(const fw::TechSheet* s) { return s->outline.count <= 0 && s->parts.count <= 0; }

// ---- allowances and bend lines (technology_allowances.cpp) ----

void OrientSheetOutline(fw::TechSheet* sheet, int32_t group);
void SplitOutlineEdges(fw::TechSheet* sheet, int32_t k, SheetLists& w);
void ReplaceEdgesByBlank(const Pass& p, SheetLists& w);
void AddSeamFlanges(const Pass& p, SheetLists& w);
void AddEdgeAllowances(const Pass& p, SheetLists& w);
void AddBendLines(const Pass& p, int32_t sheetPosition, fw::TechSheet* sheet, SheetLists& w);
// The bytes of the bend lines AddBendLines gives each sheet (0 when it adds
// none): the steps after it order and cut them several times over.
int64_t BendLineBytes(const Pass& p);
void MarkBendPoints(const Pass& p, SheetLists& w);

// ---- contours and division (technology_contours.cpp) ----

void AppendSeamContour(fw::TechSheet* sheet, const VertexList& from, const VertexList& flange,
                       const VertexList& to);
void AssembleSheetContours(const Pass& p, fw::TechSheet* sheet, const SheetLists& w);
void AddEdgeLines(const Pass& p, fw::TechSheet* sheet, const SheetLists& w);
void AddSeamLines(const Pass& p, fw::TechSheet* sheet, const SheetLists& w);
bool DivideIntoPieces(const Pass& p, int32_t index, const SheetLists& w);
// Whether the division's rows are long enough that one sheet's pieces fill
// the threads (128 pieces a row and more): then its sheets are best divided
// one after the other, each on all threads, rather than side by side.
bool RowsCutOnThreads(const Pass& p);

// ---- cuts and marks (technology_marks.cpp) ----

void ConvertDashedContours(const Pass& p, fw::TechSheet* sheet);
void MarkJointVertices(const Pass& p, fw::TechSheet* sheet, fw::List<ContourVertex>& chain,
                       bool notches);
void FlagQuarterVertices(fw::List<ContourVertex>& chain, int64_t q);
void TreatHole(const Pass& p, fw::TechSheet* sheet);
void MarkCutCurves(const Pass& p, fw::TechSheet* sheet);
void AddEdgeMarks(const Pass& p, fw::TechSheet* sheet, SheetLists& w, int32_t position);
void NotchEdgeMarks(const Pass& p, fw::TechSheet* sheet);

}  // namespace tech::detail

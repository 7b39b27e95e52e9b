// The steps of the technology pass, in their order:
//   1 ClearLeadLengths         2 PlaneToTechnology and the outer-surface flag
//   per sheet:
//   3 OrientSheetOutline       4 SplitOutlineEdges
//   5 ReplaceEdgesByBlank      6 AddSeamFlanges         7 AddEdgeAllowances
//   8 AddBendLines             9 MarkBendPoints
//  10 AssembleSheetContours   11 ChainSheetContours    12 AddEdgeLines
//  13 AddSeamLines            14 ChainSheetContours    15 DivideIntoPieces
//  16 ConvertDashedContours (every sheet)   17 LayOutSheetGroups (by variant)

#include "technology_pass_internal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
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
#include "result_codes.h"
#include "results.h"
#include "technology.h"

namespace tech {

using namespace detail;

namespace {

// Steps 3 to 15 on sheet `index`; `position` is the sheet's place among the
// sheets the pass was given.  False when the sheet stays where it is, true
// when its pieces have replaced it.
bool RunSheetSteps(const Pass& p, int32_t index, int32_t position, int32_t k) {
    SheetLists w;
    fw::TechSheet* sheet = &p.result->sheets.items[index];
    OrientSheetOutline(sheet, p.v.sideSheets.on                          ? p.sheetCount
                              : p.v.sheetGroup == SheetGroup::kPosition ? position + 1
                                                                        : p.v.fixedGroup);
    SplitOutlineEdges(sheet, k, w);
    AddEdgeMarks(p, sheet, w, position);
    if (p.v.edgeQuarterMarks && p.opt.On(kJointMarkSwitch) && !w.edgeB.Empty()) {
        fw::List<ContourVertex> edgeB{w.edgeB.count, w.edgeB.items};
        FlagQuarterVertices(edgeB, int64_t(k) - 1);
        MarkJointVertices(p, sheet, edgeB, false);
    }
    ReplaceEdgesByBlank(p, w);
    AddSeamFlanges(p, w);
    AddEdgeAllowances(p, w);
    AddBendLines(p, position, sheet, w);
    MarkBendPoints(p, w);
    AssembleSheetContours(p, sheet, w);
    fw::ChainSheetContours(sheet, p.t);
    NotchEdgeMarks(p, sheet);
    AddEdgeLines(p, sheet, w);
    AddSeamLines(p, sheet, w);
    MarkCutCurves(p, sheet);
    fw::ChainSheetContours(sheet, p.t);
    // The division reads edges A and B alone; a fine one would otherwise
    // hold the cut edges through every piece's clip.
    w.ReleaseCutLists();
    return DivideIntoPieces(p, index, w);
}

// A side sheet's turn: its cut contour of edge A, the strip along edge B's
// chord (or edge B) and the two seams between them; the edge under the strip
// is left as a line of the chosen kind.
void RunSideSheet(const Pass& p, fw::TechSheet* sheet, int32_t position) {
    SheetLists w;
    OrientSheetOutline(sheet, 1);
    sheet->number = position;
    const int64_t k = p.v.sideSheets.edgeCount.At(p.n, p.n2);
    SplitOutlineEdges(sheet, int32_t(std::clamp<int64_t>(k, 0, INT32_MAX / 2)), w);
    VertexList strip;
    if (p.opt.On(kSideFlangeSwitch) && !w.edgeB.Empty())
        fw::BuildSeamFlange(&w.edgeB.First(), &w.edgeB.Last(), &strip.items, &strip.count,
                            p.opt.Value(kSideFlangeWidth));
    const VertexList& cutB = strip.Empty() ? w.edgeB : strip;
    auto simplified = [&](const VertexList& edge) {
        fw::Contour* c = AppendContourOf(sheet, edge.items, edge.count, 1, 1);
        if (c && c->vertices.count > 0) fw::SimplifyContour(&c->vertices.items, &c->vertices.count, 0, p.t);
    };
    const VertexList none;
    simplified(w.edgeA);
    AppendSeamContour(sheet, w.edgeA, none, cutB);
    simplified(cutB);
    AppendSeamContour(sheet, cutB, none, w.edgeA);
    fw::ChainSheetContours(sheet, p.t);
    if (!strip.Empty()) {
        const int32_t kind = LineKindOfChoice(p.opt.Choice(kSideFlangeLineKind));
        AppendContourOf(sheet, w.edgeB.items, w.edgeB.count, 2, kind >= 0 ? kind : 3);
        fw::ChainSheetContours(sheet, p.t);
    }
    strip.Release();
}

// Step 1, and the counts every step reads.
void Begin(Pass& p) {
    if (p.opt.Has(kLeadSwitch) && !p.opt.On(kLeadSwitch)) {
        p.opt.Set(kLeadOutLength, 0.0);
        p.opt.Set(kLeadInLength, 0.0);
    }
    p.n = std::max(fw::ClampLoopCount(p.opt.Int(kDivisions)), p.v.minDivisions);
    if (p.v.divisionCap > 0) p.n = std::min(p.n, p.v.divisionCap);
    if (p.opt.Has(kKnuckleDivisions)) {
        p.n2 = std::max(fw::ClampLoopCount(p.opt.Int(kKnuckleDivisions)), p.v.minDivisions);
        if (p.v.divisionCap > 0) p.n2 = std::min(p.n2, p.v.divisionCap);
    }
    p.m = ClampCount(p.opt.Int(kBendLineCount));
    p.m2 = ClampCount(p.opt.Int(kKnuckleBendLineCount));
    p.t = std::max(p.opt.Value(kTolerance), 1e-4);
    if (p.v.joints.cutCurveCount) p.cutCurves = p.v.joints.cutCurveCount(p.input);
    const int output = p.opt.Choice(kBendLineOutput);
    p.sideLines = p.v.sideLineSwitch ? output != 2 && output != 3 && p.v.sideLineSwitch(p.input)
                                     : p.v.sideLineParameter >= 0 && output != 2 && output != 3 &&
                                           fw::ParamChoice(p.input, p.v.sideLineParameter) > 0;
}

int32_t EdgeCount(const Pass& p) {
    return int32_t(std::clamp<int64_t>(p.v.edgeCount.At(p.n, p.n2), 0, INT32_MAX / 2));
}

// The sheets of a range of turns, then the pieces of those that were
// divided, in a result of their own that goes with it unless taken.
struct TurnRange {
    fw::TechResult result{};
    std::vector<int32_t> divided;  // the range's sheets that were divided, ascending
    int32_t given = 0;             // the range's sheets, first in the result

    TurnRange() = default;
    TurnRange(TurnRange&& o) noexcept
        : result(std::exchange(o.result, {})), divided(std::move(o.divided)), given(o.given) {}
    TurnRange& operator=(TurnRange&&) = delete;
    ~TurnRange() { fw::FreeTechResult(&result); }
};

// Calls work(s) for sheets [0, count), each touching only its own sheet.
void EachSheet(int32_t count, int64_t least, const std::function<void(int32_t)>& work) {
    fw::RangesBeside(count, least, [&](int64_t begin, int64_t end) {
        for (auto s = int32_t(begin); s < int32_t(end); ++s) work(s);
    });
}

// Steps 3 to 15 on every sheet, turn by turn: a divided sheet's pieces go to
// the end of the result, in the order of the sheets, and the divided sheets
// leave it.  Many sheets whose rows are too short to be cut on several
// threads (the segments of a long bend) are worked on in ranges side by
// side, each in a result of its own; the ranges' sheets and then their
// pieces are put together in the ranges' order, so the result is the same
// as one turn after the other.
void RunTurns(const Pass& p, int32_t k) {
    fw::List<fw::TechSheet>& list = p.result->sheets;
    const int32_t sheets = list.count;
    // While the ranges work the sheets are theirs.
    list.count = 0;
    const int64_t least = RowsCutOnThreads(p) ? int64_t(sheets) + 1 : kSheetsPerThread;
    std::vector<TurnRange> ranges = fw::PartsInOrder(sheets, least, 0, [&](int64_t begin, int64_t end) {
        TurnRange range;
        range.given = int32_t(end - begin);
        fw::List<fw::TechSheet>& own = range.result.sheets;
        own.items = static_cast<fw::TechSheet*>(fw::AllocArrayUnset(range.given, sizeof(fw::TechSheet)));
        if (!own.items) return range;
        std::copy(list.items + begin, list.items + end, own.items);
        own.count = range.given;
        Pass q = p;
        q.result = &range.result;
        q.dividedSheets = &range.divided;
        for (auto turn = int32_t(begin); turn < int32_t(end); ++turn) {
            const int32_t index = turn - int32_t(begin);
            if (p.v.sideSheets.on && turn < sheets - 1)
                RunSideSheet(q, &own.items[index], turn);
            else
                RunSheetSteps(q, index, turn, k);
        }
        return range;
    });
    // The sheets kept, then the pieces.
    int64_t total = 0;
    for (const TurnRange& r : ranges) total += int64_t(r.result.sheets.count) - int64_t(r.divided.size());
    fw::TechSheet* block =
        total > 0 ? static_cast<fw::TechSheet*>(fw::AllocArrayUnset(total, sizeof(fw::TechSheet))) : nullptr;
    fw::ReleaseArray(list.items);
    list.items = block;
    if (!block) return;
    int32_t at = 0;
    const auto take = [&](TurnRange& r, int32_t from, int32_t to) {
        size_t next = 0;
        for (int32_t s = from; s < to; ++s) {
            while (next < r.divided.size() && r.divided[next] < s) ++next;
            if (next < r.divided.size() && r.divided[next] == s) continue;
            block[at++] = r.result.sheets.items[s];
        }
    };
    for (TurnRange& r : ranges) take(r, 0, std::min(r.given, r.result.sheets.count));
    for (TurnRange& r : ranges) {
        take(r, r.given, r.result.sheets.count);
        fw::ReleaseArray(r.result.sheets.items);
        r.result.sheets = {};
    }
    list.count = at;
}

// The runs of sheets of one group, in their order; empty when some group's
// sheets do not all stand in one run.
struct GroupRun {
    int32_t group, begin, end;
};
std::vector<GroupRun> SingleRunGroups(const fw::TechResult* result) {
    std::vector<GroupRun> runs;
    for (int32_t s = 0; s < result->sheets.count; ++s) {
        const int32_t group = result->sheets.items[s].group;
        if (runs.empty() || runs.back().group != group)
            runs.push_back({group, s, s + 1});
        else
            runs.back().end = s + 1;
    }
    std::vector<int32_t> groups;
    for (const GroupRun& r : runs) groups.push_back(r.group);
    std::sort(groups.begin(), groups.end());
    if (std::adjacent_find(groups.begin(), groups.end()) != groups.end()) runs.clear();
    return runs;
}

}  // namespace

void LayOutSheetGroups(fw::TechResult* result, FinalLayout layout) {
    const double width = fw::GetTechResultMaxX(result) - fw::GetTechResultMinX(result);
    if (result->sheets.count <= 0) return;
    // Where every group stands in one run of sheets, each group's steps read
    // and move only its run; otherwise they walk the whole result.
    const std::vector<GroupRun> runs = SingleRunGroups(result);
    int32_t current = -1;
    size_t run = 0;
    for (int32_t s = 0; s < result->sheets.count; ++s) {
        const int32_t group = result->sheets.items[s].group;
        if (group == current) continue;
        fw::TechResult before = *result, here = *result;
        if (!runs.empty()) {
            // The run that ends here and the one that starts.
            while (run < runs.size() && runs[run].begin != s) ++run;
            if (run > 0) {
                before.sheets.items = result->sheets.items + runs[run - 1].begin;
                before.sheets.count = runs[run - 1].end - runs[run - 1].begin;
            }
            here.sheets.items = result->sheets.items + runs[run].begin;
            here.sheets.count = runs[run].end - runs[run].begin;
        }
        const double x = current < 0 ? 0.0 : fw::GetSheetGroupMaxX(&before, current) + 0.04 * width;
        current = group;
        fw::MoveSheetGroupToMinX(&here, group, x);
        if (layout == FinalLayout::kCenterOnY)
            fw::CenterSheetGroupOnY(&here, group, 0.0);
        else
            fw::MoveSheetGroupToMinY(&here, group, 0.0);
    }
}

int RunPlaneTechnology(const TechnologyVariant& variant, fw::CalcInput* input,
                       const fw::PlaneResult* plane, fw::TechResult* tech) {
    if (!tech) return fw::kExportDone;
    Pass p{variant, input, tech, Options(input, variant.options, variant.absentChoice), 1, 0, 1e-4};
    Begin(p);
    // Step 2.
    if (plane)
        fw::PlaneToTechnology(tech, plane);
    else
        fw::FreeTechResult(tech);
    if (variant.guardStepsPerDivision != 0 &&
        int64_t(variant.guardStepsPerDivision) * p.n > INT32_MAX)
        return fw::kExportDone;
    tech->surface = p.opt.Choice(kOuterSurface);

    // Steps 3 to 16.  A divided sheet is replaced by its pieces at the end of
    // the result, so the next sheet then stands where it stood.
    const int32_t k = EdgeCount(p);
    const int32_t sheets = tech->sheets.count;
    p.sheetCount = sheets;
    if (!variant.sideSheets.on && !p.opt.On(kDivisionSwitch)) {
        // Undivided sheets stay where they are and each step touches only
        // its own sheet: many of them (the gores of a head), or a few long
        // ones, are worked on in parallel.
        // What a sheet will hold is weighed by its bend lines too, which
        // the plane sheets do not show yet.
        const int64_t least = fw::RecordsPerRange(tech->sheets.items, sheets, kSheetBytesPerThread, kSheetsPerThread,
                                                  BendLineBytes(p) * sheets);
        EachSheet(sheets, least, [&](int32_t s) {
            RunSheetSteps(p, s, s, k);
            ConvertDashedContours(p, &tech->sheets.items[s]);  // step 16
        });
    } else {
        RunTurns(p, k);
        // Step 16 touches only its own sheet: the pieces are many.
        const int32_t count = tech->sheets.count;
        EachSheet(count, fw::RecordsPerRange(tech->sheets.items, count, kSheetBytesPerThread, kSheetsPerThread),
                  [&](int32_t s) { ConvertDashedContours(p, &tech->sheets.items[s]); });
    }

    // Step 17.
    if (variant.finalLayout != FinalLayout::kNone &&
        (!variant.joints.layoutOnlyWhenEnlarged || SheetsEnlarged(variant, input)))
        LayOutSheetGroups(tech, variant.finalLayout);
    return fw::kExportDone;
}

bool SheetsEnlarged(const TechnologyVariant& variant, fw::CalcInput* input) {
    const Options opt(input, variant.options, variant.absentChoice);
    return opt.On(kBlankSwitch) || opt.On(kEdgeAllowanceSwitch) || opt.On(kDivisionSwitch);
}

int RunPartTechnology(const TechnologyVariant& variant, fw::CalcInput* input,
                      const fw::PlaneSheet* planeSheet, fw::TechResult* result) {
    if (!result || !planeSheet) return fw::kExportDone;
    Pass p{variant, input, result, Options(input, variant.options, variant.absentChoice), 1, 0, 1e-4};
    Begin(p);
    fw::TechSheet* sheet = fw::AppendTechSheet(result);
    if (!sheet) return fw::kExportDone;
    fw::PlaneSheetToTechSheet(sheet, planeSheet);
    if (variant.setsSurfaceFlag) result->surface = p.opt.Choice(kOuterSurface);
    const int32_t index = result->sheets.count - 1;
    if (variant.hole.present) TreatHole(p, &result->sheets.items[index]);
    RunSheetSteps(p, index, index, EdgeCount(p));
    return fw::kExportDone;
}

}  // namespace tech

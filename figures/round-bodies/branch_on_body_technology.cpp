/*
 * Runs the technology passes of a branch-on-body figure and merges their output into one result.
 * Body, branch, an optional second branch and an optional hole-offset sheet are each worked out in
 * a result of their own, and their sheets are then moved in that order into the caller's result.
 * Only after the merge is each sheet converted, which turns dashed elements into bridged cuts,
 * chains them and settles their kinds, before the sheet groups are laid out. The passes share one
 * input, whose lead options the hole-offset pass may overwrite.
 */
#include "branch_on_body_technology.h"

#include <algorithm>

#include "branch_on_body.h"
#include "chain.h"
#include "lists.h"
#include "orient.h"
#include "plugin_input.h"
#include "remove.h"
#include "result_codes.h"
#include "results.h"
#include "technology.h"

namespace fig::roundbodies {

namespace {

bool IsDashed(int32_t kind) {
    return kind == fw::kKindBridgedWithLeads || kind == fw::kKindBridged ||
           kind == fw::kKindBodyBridgedWithLeads || kind == fw::kKindBodyBridged;
}

bool HasLeads(int32_t kind) {
    return kind == fw::kKindBridgedWithLeads || kind == fw::kKindBodyBridgedWithLeads;
}

// The kind of the bridged cuts a dashed kind becomes.
int32_t BridgedKind(int32_t kind) {
    // Expects a dashed kind; any other value would also come out as a plain cut.
    return kind == fw::kKindBridgedWithLeads || kind == fw::kKindBridged ? fw::kKindBodyIntermediate
                                                                         : fw::kKindCut;
}

template <typename E>
void SetElement(E* e, int32_t cls, int32_t kind, int32_t goodSide) {
    e->elementClass = cls;
    e->kind = kind;
    e->goodSide = goodSide;
}

double Tolerance(const fw::CalcInput* input) {
    return std::max(fw::OptionValue(input, kOptionTolerance), 1e-4);
}

// Appends to the sheet a part of the bridged cuts along a dashed chain with
// the header of the element it replaces.  `chainOf` gives the chain and the
// header again after the part list has grown.
template <typename ChainOf>
void AppendBridgedPart(const fw::CalcInput* input, fw::TechSheet* sheet, ChainOf chainOf) {
    fw::TechPart* part = fw::AppendPart(sheet);
    if (!part) return;
    // Asked for only after AppendPart, because growing the part list can move its items, and a
    // chain pointer taken earlier into a part's outline would then dangle.
    const auto [chain, cls, kind, goodSide] = chainOf();
    const bool leads = HasLeads(kind);
    fw::BuildBridgedCuts(chain->items, chain->count, 0, part, fw::OptionValue(input, kOptionDashLength),
                         fw::OptionValue(input, kOptionBridgeLength),
                         leads ? fw::OptionValue(input, kOptionLeadIn) : 0.0,
                         leads ? fw::OptionValue(input, kOptionLeadOut) : 0.0);
    SetElement(part, cls, BridgedKind(kind), goodSide);
    for (int32_t i = 0; i < part->contours.count; ++i)
        SetElement(&part->contours.items[i], part->elementClass, part->kind, part->goodSide);
}

// A view of the element being replaced: chain points into the sheet and owns nothing, so it holds
// only until the list it points into grows or the element is removed.
struct Dashed {
    fw::List<fw::ContourVertex>* chain;
    int32_t elementClass, kind, goodSide;
};

void DissolvePartContours(fw::TechSheet* sheet) {
    // Runs backwards so that removing part i shifts only parts already handled. The contours
    // therefore reach the sheet last part first, and within a part last contour first.
    for (int32_t i = sheet->parts.count - 1; i >= 0; --i) {
        fw::TechPart* part = &sheet->parts.items[i];
        for (int32_t c = part->contours.count - 1; c >= 0; --c)
            if (fw::Contour* copy = fw::AppendContour(sheet)) fw::CopyContour(copy, &part->contours.items[c]);
        fw::ClearPartContours(part);
        if (part->outline.count <= 0) fw::RemovePart(sheet, i);
    }
}

// Takes over the sheets of a part result, leaving it empty.
void MoveSheets(fw::TechResult* from, fw::TechResult* to) {
    // Each source sheet is blanked once it has been handed over, so that freeing the source does
    // not release arrays the target now holds. A sheet that could not be appended stays in the
    // source and is freed with it.
    for (int32_t s = 0; s < from->sheets.count; ++s)
        if (fw::AppendTechSheetCopy(to, &from->sheets.items[s])) from->sheets.items[s] = {};
    fw::FreeTechResult(from);
}

// A part result freed at the end of its scope.
struct PartResult {
    PartResult() = default;
    // Not copyable, since two copies would free the same sheets.
    PartResult(const PartResult&) = delete;
    PartResult& operator=(const PartResult&) = delete;
    ~PartResult() { fw::FreeTechResult(&result); }
    fw::TechResult result{};
};

}  // namespace

void ConvertMergedSheet(fw::CalcInput* input, fw::TechSheet* sheet) {
    if (!sheet) return;
    // Comes first so that dashed contours held inside parts become sheet contours and are picked
    // up by the contour loop below.
    DissolvePartContours(sheet);
    // Each replacement goes to the end and the old part is then removed, so going down never meets
    // a replacement. With three parts and i = 1, the new part lands at 3, slides to 2 on removal,
    // and the loop goes on with 0.
    for (int32_t i = sheet->parts.count - 1; i >= 0; --i) {
        if (!IsDashed(sheet->parts.items[i].kind)) continue;
        AppendBridgedPart(input, sheet, [&] {
            fw::TechPart* old = &sheet->parts.items[i];
            return Dashed{&old->outline, old->elementClass, old->kind, old->goodSide};
        });
        fw::RemovePart(sheet, i);
    }
    for (int32_t i = sheet->contours.count - 1; i >= 0; --i) {
        if (!IsDashed(sheet->contours.items[i].kind)) continue;
        AppendBridgedPart(input, sheet, [&] {
            fw::Contour* old = &sheet->contours.items[i];
            return Dashed{&old->vertices, old->elementClass, old->kind, old->goodSide};
        });
        fw::RemoveContour(sheet, i);
    }
    // Must run while the cuts made from kinds 8 and 9 still carry kind 101, which keeps them apart
    // from plain cuts; the loops below change 101 to 1 only afterwards.
    fw::ChainSheetContours(sheet, Tolerance(input));
    fw::NormaliseSheetDirections(sheet);
    // A cut chained apart that the chaining left as a sheet contour (the
    // hole of kind 101 that a body pass leaves) becomes a part of kind 1,
    // as the other holes are: the drawing writes no kind 101.
    for (int32_t c = sheet->contours.count - 1; c >= 0; --c) {
        if (sheet->contours.items[c].kind != fw::kKindBodyIntermediate) continue;
        fw::TechPart* part = fw::AppendPart(sheet);
        if (!part) continue;
        const fw::Contour& contour = sheet->contours.items[c];
        fw::AppendVertices(&part->outline.items, &part->outline.count, contour.vertices.items, contour.vertices.count);
        SetElement(part, contour.elementClass, fw::kKindCut, contour.goodSide);
        fw::RemoveContour(sheet, c);
    }
    for (int32_t i = 0; i < sheet->parts.count; ++i) {
        fw::TechPart& part = sheet->parts.items[i];
        if (part.kind == fw::kKindBodyIntermediate) part.kind = fw::kKindCut;
        for (int32_t c = 0; c < part.contours.count; ++c)
            if (part.contours.items[c].kind == fw::kKindBodyIntermediate) part.contours.items[c].kind = fw::kKindCut;
    }
}

// Builds the hole and its offset ring as two parts of one new sheet. The sheet is appended before
// the checks, so a return of 0 after that point still leaves it in the result.
int RunHoleOffsetTechnology(fw::CalcInput* input, const fw::PlaneSheet* bodySheet, double offset,
                            fw::TechResult* result) {
    if (!result || !bodySheet) return 0;
    if (fw::OptionChoice(input, kOptionLeadSwitch) == 0) {
        // Written into the shared input, so a later ConvertMergedSheet on the same input also
        // builds its bridged cuts with zero leads.
        fw::SetOptionValue(input, kOptionLeadIn, 0.0);
        fw::SetOptionValue(input, kOptionLeadOut, 0.0);
    }
    fw::TechSheet* sheet = fw::AppendTechSheet(result);
    if (!sheet) return 0;
    fw::PlaneSheetToTechSheet(sheet, bodySheet);
    if (sheet->parts.count != 1) return 0;
    result->surface = fw::OptionChoice(input, kOptionOuterSurface);
    if (!fw::AppendPart(sheet)) return 0;
    // Both pointers are taken after the second part is appended, as that append can move the
    // first.
    fw::TechPart* hole = &sheet->parts.items[0];
    fw::TechPart* ring = &sheet->parts.items[1];
    fw::List<fw::ContourVertex>& o = hole->outline;
    // Brings the hole to one direction, so that the offset's sign refers to the same side
    // whichever way the hole was drawn. The closing vertex is then copied whole from the first, so
    // that both carry the same data.
    if (o.count > 0 && fw::SignedArea(o.items, o.count, 0) > 0) {
        fw::ReverseVertices(o.items, o.count);
        o.items[o.count - 1] = o.items[0];
    }
    fw::BuildEdgeAllowance(o.items, o.count, 0, &ring->outline.items, &ring->outline.count, offset);
    const int holeKind = fw::OptionChoice(input, kOptionHoleKind);
    const int32_t kinds[4] = {fw::kKindCut, fw::kKindPunch, fw::kKindPowder, fw::kKindBodyBridgedWithLeads};
    // A choice outside 0 to 3 keeps the kind from the conversion. Choice 3 gives a dashed kind,
    // which ConvertMergedSheet later replaces with bridged cuts; joint marks are skipped for it.
    SetElement(hole, fw::kClassEdgeSeamLines, holeKind >= 0 && holeKind < 4 ? kinds[holeKind] : hole->kind,
               fw::kGoodSideLeft);
    SetElement(ring, fw::kClassEdgeSeamLines, fw::kKindCut, fw::kGoodSideRight);
    if (fw::OptionChoice(input, kOptionJointMarks) != 0 && holeKind != 3) {
        const int64_t nR = BranchCount(input);
        // With 12 divisions per quarter nR is 48 and vertices 12 and 36 are flagged. The ring was
        // built before this, so neither flags nor notches carry over to it.
        for (int64_t i : {nR / 4, 3 * nR / 4})
            if (i < o.count) o.items[i].flags |= fw::kVertexAssemblyStop;
        const int type = fw::OptionChoice(input, kOptionJointMarkType);
        if (type == 0 || type == 1) {
            if (fw::AnnotationGroup* group = fw::AppendAnnotationGroup(sheet)) {
                fw::BuildMarksAtFlaggedVertices(o.items, o.count, fw::kVertexAssemblyStop, &group->lines.items,
                                                &group->lines.count, 0.0,
                                                fw::OptionValue(input, kOptionJointMarkLength));
                SetElement(group, fw::kClassMarks, type == 0 ? fw::kKindPunch : fw::kKindPowder,
                           fw::kGoodSideFree);
                // The group just appended is the last one; it is dropped again if no mark line
                // came out.
                if (group->lines.count <= 0)
                    fw::RemoveAnnotationGroup(sheet, sheet->annotationGroups.count - 1);
            }
        } else if (type == 3) {
            fw::CutVertexNotches(&o.items, &o.count, fw::kVertexAssemblyStop,
                                 -fw::OptionValue(input, kOptionNotchDepth),
                                 fw::OptionValue(input, kOptionNotchWidth));
        }
    }
    sheet->group = 3;
    // Drops the body's own outline, leaving the hole and the ring as the sheet's parts.
    fw::ReleaseArray(sheet->outline.items);
    sheet->outline = {};
    SetElement(sheet, fw::kClassOuterCut, fw::kKindCut, fw::kGoodSideLeft);
    fw::ChainSheetContours(sheet, Tolerance(input));
    return 1;
}

int RunBranchOnBodyTechnology(const BranchOnBodyPasses& passes, fw::CalcInput* input,
                              const fw::PlaneResult* plane, fw::TechResult* tech) {
    if (!tech) return fw::kExportDone;
    fw::FreeTechResult(tech);
    PartResult body, branch, second, offset;
    // A pass whose plane sheet is absent is skipped and its result stays empty, so a null plane
    // yields a result without sheets.
    if (plane && plane->sheets.count > 0)
        tech::RunPartTechnology(passes.body, input, &plane->sheets.items[0], &body.result);
    if (plane && plane->sheets.count > 1)
        tech::RunPartTechnology(passes.branch, input, &plane->sheets.items[1], &branch.result);
    if (plane && plane->sheets.count > 2 && passes.secondBranch)
        tech::RunPartTechnology(*passes.secondBranch, input, &plane->sheets.items[2], &second.result);
    // Runs after the other passes, which have then read the lead options before this one can set
    // them to zero.
    if (plane && plane->sheets.count > 0 && passes.holeOffsetParameter >= 0)
        RunHoleOffsetTechnology(input, &plane->sheets.items[0],
                                fw::ParamValue(input, passes.holeOffsetParameter), &offset.result);
    for (PartResult* part : {&body, &branch, &second, &offset}) MoveSheets(&part->result, tech);
    for (int32_t s = 0; s < tech->sheets.count; ++s) ConvertMergedSheet(input, &tech->sheets.items[s]);
    tech::LayOutSheetGroups(tech, tech::FinalLayout::kCenterOnY);
    // Set here because MoveSheets carries over only sheets, not the surface value of a pass's
    // result.
    tech->surface = fw::OptionChoice(input, kOptionOuterSurface);
    return fw::kExportDone;
}

}  // namespace fig::roundbodies

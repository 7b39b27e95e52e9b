// Steps 16 and 17 of the technology pass and the joint marks: dashed
// contours as bridged cuts, the hole treatment, the cut-curve and edge
// marks of the pipe pieces and their notches.

#include "technology_pass_internal.h"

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
namespace {

// ---- steps 16 and 17 --------------------------------------------------------------------

bool IsDashed(int32_t kind) { return kind == fw::kKindBridgedWithLeads || kind == fw::kKindBridged; }

// A dashed element: its chain and header fields.
struct DashedElement {
    fw::List<ContourVertex>* chain;
    int32_t elementClass, kind, goodSide;
};
template <typename E>
DashedElement DashedOf(E* e, fw::List<ContourVertex>* chain) {
    return {chain, e->elementClass, e->kind, e->goodSide};
}

// Replaces a dashed element by a new part of the sheet whose contours are
// the dashes of its chain; the caller removes the element.  `find` gives the
// element again after the sheet's part list has grown.
template <typename Find>
void ConvertToBridgedCuts(const Pass& p, fw::TechSheet* sheet, Find find) {
    fw::TechPart* part = fw::AppendPart(sheet);
    if (!part) return;
    const DashedElement old = find();
    const bool leads = old.kind == fw::kKindBridgedWithLeads;
    fw::BuildBridgedCuts(old.chain->items, old.chain->count, 0, part,
                         p.opt.Value(kBridgeDashLength), p.opt.Value(kBridgeLength),
                         leads ? p.opt.Value(kLeadInLength) : 0.0,
                         leads ? p.opt.Value(kLeadOutLength) : 0.0);
    SetElement(part, old.elementClass, 1, old.goodSide);
    for (int32_t i = 0; i < part->contours.count; ++i)
        SetElement(&part->contours.items[i], part->elementClass, part->kind, part->goodSide);
}


// HoleKind's answer when the hole keeps its element kind.
constexpr int32_t kKeepHoleKind = -1;

// The element kind of the hole by its listing choice; kKeepHoleKind leaves it
// as it is.
int32_t HoleKind(const Pass& p) {
    switch (p.opt.Choice(kHoleContourKind)) {
        case 0: return p.v.hole.cutKind;
        case 1: return 3;
        case 2: return 2;
        case 3: return fw::kKindBodyBridgedWithLeads;
    }
    return kKeepHoleKind;
}

// ---- the joints of the pipe pieces ---------------------------------------------------------

// The vertices of smallest and of largest x: the first of equal values, or
// the last when `latest`.
std::pair<int32_t, int32_t> XExtremes(const ContourVertex* v, int32_t count, bool latest) {
    int32_t lo = 0, hi = 0;
    for (int32_t i = 1; i < count; ++i) {
        if (latest ? v[i].x <= v[lo].x : v[i].x < v[lo].x) lo = i;
        if (latest ? v[i].x >= v[hi].x : v[i].x > v[hi].x) hi = i;
    }
    return {lo, hi};
}

// Flags the x-extremes of a chain that are neither its first nor its last vertex.
void FlagInteriorExtremes(ContourVertex* v, int32_t count, bool latest) {
    if (!v || count <= 0) return;
    const auto [lo, hi] = XExtremes(v, count, latest);
    for (int32_t i : {lo, hi})
        if (i > 0 && i < count - 1) v[i].flags |= fw::kVertexAssemblyStop;
}

// A new mark group of the joint-mark kind; removed again when `fill` leaves it empty.
template <typename Fill>
void AddJointMarkGroup(const Pass& p, fw::TechSheet* sheet, Fill fill) {
    fw::AnnotationGroup* group = fw::AppendAnnotationGroup(sheet);
    if (!group) return;
    fill(group);
    SetElement(group, fw::kClassMarks, p.opt.Choice(kJointMarkType) == 0 ? 3 : 2, fw::kGoodSideFree);
    if (group->lines.count <= 0) fw::RemoveAnnotationGroup(sheet, sheet->annotationGroups.count - 1);
}


}  // namespace


void ConvertDashedContours(const Pass& p, fw::TechSheet* sheet) {
    for (int32_t i = sheet->parts.count - 1; i >= 0; --i) {
        if (!IsDashed(sheet->parts.items[i].kind)) continue;
        ConvertToBridgedCuts(p, sheet, [&] {
            fw::TechPart* old = &sheet->parts.items[i];
            return DashedOf(old, &old->outline);
        });
        fw::RemovePart(sheet, i);
    }
    for (int32_t i = sheet->contours.count - 1; i >= 0; --i) {
        if (!IsDashed(sheet->contours.items[i].kind)) continue;
        ConvertToBridgedCuts(p, sheet, [&] {
            fw::Contour* old = &sheet->contours.items[i];
            return DashedOf(old, &old->vertices);
        });
        fw::RemoveContour(sheet, i);
    }
    fw::ChainSheetContours(sheet, p.t);
    fw::NormaliseSheetDirections(sheet);
}

// Marks at the vertices of a chain flagged 0x20 (type 0 and 1) in a new mark
// group of the sheet, or V notches in the chain (type 3).
void MarkJointVertices(const Pass& p, fw::TechSheet* sheet, fw::List<ContourVertex>& chain,
                       bool notches) {
    const int type = p.opt.Choice(kJointMarkType);
    if (type == 0 || type == 1) {
        fw::AnnotationGroup* group = fw::AppendAnnotationGroup(sheet);
        if (!group) return;
        fw::BuildMarksAtFlaggedVertices(chain.items, chain.count, fw::kVertexAssemblyStop,
                                        &group->lines.items, &group->lines.count, 0.0,
                                        p.opt.Value(kJointMarkLength));
        SetElement(group, fw::kClassMarks, type == 0 ? 3 : 2, fw::kGoodSideFree);
        if (group->lines.count <= 0)
            fw::RemoveAnnotationGroup(sheet, sheet->annotationGroups.count - 1);
    } else if (type == 3 && notches) {
        fw::CutVertexNotches(&chain.items, &chain.count, fw::kVertexAssemblyStop,
                             -p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
    }
}

void FlagQuarterVertices(fw::List<ContourVertex>& chain, int64_t q) {
    for (int64_t i : {q / 4, 3 * q / 4})
        if (i >= 0 && i < chain.count) chain.items[i].flags |= fw::kVertexAssemblyStop;
}

void TreatHole(const Pass& p, fw::TechSheet* sheet) {
    const HoleStep& h = p.v.hole;
    const int32_t parts = sheet->parts.count;
    const bool single = h.firstPartIsHole ? parts >= 1 : parts == 1;
    const int32_t kind = HoleKind(p);
    if (single) {
        fw::TechPart* hole = &sheet->parts.items[0];
        fw::List<ContourVertex>& o = hole->outline;
        if (o.count > 0 && fw::SignedArea(o.items, o.count, 0) > 0) {
            fw::ReverseVertices(o.items, o.count);
            o.items[o.count - 1] = o.items[0];
        }
        SetElement(hole, 2, kind >= 0 ? kind : hole->kind, 1);
        if (!h.quarterMarks || !p.opt.On(kJointMarkSwitch) || p.opt.Choice(kHoleContourKind) == 3)
            return;
        const int pHole = std::clamp(p.opt.Int(kHoleDivisions), 1,
                                     p.v.divisionCap > 0 ? p.v.divisionCap : fw::kMaxLoopCount);
        FlagQuarterVertices(o, h.quarterCount.At(pHole));
        MarkJointVertices(p, sheet, sheet->parts.items[0].outline, true);
    } else if (parts == 2) {
        for (int32_t i = 0; i < 2; ++i) {
            fw::TechPart* half = &sheet->parts.items[i];
            fw::List<ContourVertex>& o = half->outline;
            if (o.count > 0 && fw::SignedArea(o.items, o.count, 0) > 0)
                fw::ReverseVertices(o.items, o.count);
            SetElement(half, 2, kind >= 0 ? kind : half->kind, 1);
        }
    }
}

// The one sheet's cut curves (its first contours): edge lines of the chosen
// kind, with a mark across each interior x-extreme or a notch in it.
void MarkCutCurves(const Pass& p, fw::TechSheet* sheet) {
    const int32_t c = std::min(p.cutCurves, sheet->contours.count);
    const int32_t kind = p.v.joints.cutCurveLineKindOption < 0
                             ? -1
                             : CutCurveKindOfChoice(fw::OptionChoice(p.input, p.v.joints.cutCurveLineKindOption));
    const int type = p.opt.Choice(kJointMarkType);
    const double length = p.opt.Value(kJointMarkLength);
    for (int32_t i = 0; i < c; ++i) {
        fw::Contour* curve = &sheet->contours.items[i];
        SetElement(curve, 2, kind >= 0 ? kind : curve->kind, fw::kGoodSideFree);
        if (!p.opt.On(kJointMarkSwitch)) continue;
        FlagInteriorExtremes(curve->vertices.items, curve->vertices.count, false);
        if (type == 0 || type == 1) {
            AddJointMarkGroup(p, sheet, [&](fw::AnnotationGroup* group) {
                fw::Contour* flagged = &sheet->contours.items[i];
                fw::BuildMarksAtFlaggedVertices(flagged->vertices.items, flagged->vertices.count,
                                                fw::kVertexAssemblyStop, &group->lines.items,
                                                &group->lines.count, -length, length);
            });
        } else if (type == 3) {
            fw::CutVertexNotches(&curve->vertices.items, &curve->vertices.count, fw::kVertexAssemblyStop,
                                 -p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
        }
    }
}

// A single piece's joints with its neighbours, flagged on its developed
// edges and marked into the sheet (types 0 and 1).
void AddEdgeMarks(const Pass& p, fw::TechSheet* sheet, SheetLists& w, int32_t position) {
    const JointEdgeMarks how = p.v.joints.edgeMarks;
    if (how == JointEdgeMarks::kNone || !p.opt.On(kJointMarkSwitch) || p.opt.On(kBlankSwitch) ||
        p.opt.On(kEdgeAllowanceSwitch) || w.edgeA.Empty() || w.edgeB.Empty())
        return;
    const bool notLast = position < p.sheetCount - 1, notFirst = position > 0;
    if (how == JointEdgeMarks::kExtremes) {
        if (notLast) FlagInteriorExtremes(w.edgeA.items, w.edgeA.count, false);
        if (notFirst) FlagInteriorExtremes(w.edgeB.items, w.edgeB.count, true);
    } else {
        if (notLast) w.edgeB.items[(w.edgeB.count - 1) / 2].flags |= fw::kVertexAssemblyStop;
        if (notFirst) w.edgeA.items[(w.edgeA.count - 1) / 2].flags |= fw::kVertexAssemblyStop;
    }
    const int type = p.opt.Choice(kJointMarkType);
    if (type != 0 && type != 1) return;
    const double length = p.opt.Value(kJointMarkLength);
    AddJointMarkGroup(p, sheet, [&](fw::AnnotationGroup* group) {
        for (VertexList* edge : {&w.edgeA, &w.edgeB})
            fw::BuildMarksAtFlaggedVertices(edge->items, edge->count, fw::kVertexAssemblyStop,
                                            &group->lines.items, &group->lines.count, 0.0, length);
    });
}

// V notches in the chained cut outline at the joint marks left on its edges.
void NotchEdgeMarks(const Pass& p, fw::TechSheet* sheet) {
    if (p.v.joints.edgeMarks == JointEdgeMarks::kNone || !p.opt.On(kJointMarkSwitch) ||
        p.opt.Choice(kJointMarkType) != 3)
        return;
    fw::CutVertexNotches(&sheet->outline.items, &sheet->outline.count, fw::kVertexAssemblyStop,
                         -p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
}

}  // namespace tech::detail

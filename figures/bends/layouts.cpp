#include "layouts.h"

#include <algorithm>

#include "develop.h"
#include "extents.h"
#include "lists.h"
#include "orient.h"
#include "pieces.h"
#include "remove.h"

namespace fig::bends {
namespace {

int Steps(const PieceCurves& p) { return int(std::min(p.first.size(), p.last.size())) - 1; }

// Appends one sheet per piece, each developed from its first curve against
// its last curve and oriented (many steps side by side); returns the index
// of the first new sheet, or -1 when a sheet could not be appended (those
// appended stay).
int DevelopEach(fw::PlaneResult* plane, std::span<const PieceCurves> pieces, bool centreOnY) {
    const int base = plane->sheets.count;
    int64_t steps = 0;
    for (const PieceCurves& p : pieces) steps += std::max(Steps(p), 0);
    const int made = MakeSheets(plane, int(pieces.size()), steps, [&](int begin, int end, fw::PlaneSheet* sheets) {
        for (int i = begin; i < end; ++i) {
            const PieceCurves& p = pieces[size_t(i)];
            fw::PlaneSheet* sheet = &sheets[i];
            const int k = Steps(p);
            if (k < 1) continue;
            fw::DevelopStrip(p.first.data(), k, 0, p.last.data(), k, 0, sheet);
            fw::OrientSheet(sheet);
            fw::MoveToMinX(sheet, 0.0);
            if (centreOnY)
                fw::CenterPlaneSheetOnY(sheet, 0.0);
            else
                fw::MoveToMinY(sheet, 0.0);
        }
    });
    return made == int(pieces.size()) ? base : -1;
}

// Outline point i of sheet j (null when the sheet is too short).
fw::Point2* OutlinePoint(fw::PlaneResult* plane, int j, int i) {
    fw::List<fw::Point2>& o = plane->sheets.items[j].outline;
    return i >= 0 && i < o.count ? &o.items[i] : nullptr;
}

// Moves sheet j so that its first seam image P0 lies `gap` to the right of
// sheet j - 1's last seam image Qk (outline point k + 1).
void PlaceAfter(fw::PlaneResult* plane, int j, int k, double gap) {
    const fw::Point2* q = OutlinePoint(plane, j - 1, k + 1);
    const fw::Point2* p = OutlinePoint(plane, j, 0);
    if (!q || !p) return;
    fw::TranslatePlaneSheet(&plane->sheets.items[j], q->x - p->x + gap, 0.0);
}

void PlaceSideBySide(fw::PlaneResult* plane, int base, int count, int k, double firstGap, double laterGap) {
    for (int j = 1; j < count; ++j) PlaceAfter(plane, base + j, k, j == 1 ? firstGap : laterGap);
}

// Appends the merged sheet of sheets base .. base + count - 1 and removes
// them: its outline the free end of the first piece and, backwards, that of
// the last piece; its polylines the joints as placed on the later piece of
// each pair.
void Merge(fw::PlaneResult* plane, int base, int count, int k) {
    fw::PlaneSheet* merged = fw::AppendPlaneSheet(plane);
    if (!merged) return;
    const int mergedAt = plane->sheets.count - 1;
    auto sheet = [&](int j) -> const fw::PlaneSheet& { return plane->sheets.items[base + j]; };
    fw::List<fw::Point2>& outline = plane->sheets.items[mergedAt].outline;
    if (sheet(0).outline.count >= 2 * k + 3 && sheet(count - 1).outline.count >= 2 * k + 3) {
        fw::AppendPoints2(&outline.items, &outline.count, sheet(0).outline.items, k + 1);
        fw::AppendPoints2(&outline.items, &outline.count, sheet(count - 1).outline.items + k + 1, k + 1);
        if (outline.count > 0) {
            const fw::Point2 start = outline.items[0];
            fw::AppendPoint2(&outline.items, &outline.count, &start);
        }
    }
    for (int j = 1; j < count; ++j) {
        fw::Polyline* joint = fw::AppendPolyline(&plane->sheets.items[mergedAt]);
        if (!joint || sheet(j).outline.count < k + 1) continue;
        fw::AppendPoints2(&joint->points.items, &joint->points.count, sheet(j).outline.items, k + 1);
    }
    for (int j = count - 1; j >= 0; --j) fw::RemovePlaneSheet(plane, base + j);
}

int CommonSteps(std::span<const PieceCurves> pieces) { return pieces.empty() ? 0 : Steps(pieces.front()); }

}  // namespace

CurveOptions ReadCurveOptions(const fw::CalcInput* in) {
    return {4 * DivisionValue(in), fw::OptionValue(in, kOptionSeamAngle), fw::OptionChoice(in, kOptionOuterSurface) == 1};
}

int MeshPieces(fw::SpaceResult* space, std::span<const PieceCurves> outer, std::span<const PieceCurves> inner,
               RimOrder order) {
    const size_t count = std::min(outer.size(), inner.size());
    int64_t steps = 0;
    for (size_t a = 0; a < count; ++a) steps += std::max(std::min(Steps(outer[a]), Steps(inner[a])), 0);
    // One body per piece, many steps side by side.
    MakeBodies(space, int(count), steps, [&](int begin, int end, fw::SpaceBody* bodies) {
        for (int a = begin; a < end; ++a) {
            const PieceCurves& o = outer[size_t(a)];
            const PieceCurves& i = inner[size_t(a)];
            const int k = std::min(Steps(o), Steps(i));
            using Pair = std::pair<const std::vector<fw::Point3>*, const std::vector<fw::Point3>*>;
            const Pair bend[4] = {{&i.first, &i.last}, {&o.first, &o.last}, {&o.last, &i.last}, {&i.first, &o.first}};
            const Pair offset[4] = {{&i.last, &i.first}, {&o.last, &o.first}, {&o.first, &i.first}, {&i.last, &o.last}};
            for (const Pair& strip : order == RimOrder::kBend ? bend : offset) {
                fw::SpaceSurface* surface = fw::AppendSpaceSurface(&bodies[a]);
                if (!surface) break;
                if (k >= 1) fw::BuildStripMesh(strip.first->data(), k, 0, strip.second->data(), k, 0, surface);
            }
        }
    });
    return 0;
}

int DevelopSinglePieces(fw::PlaneResult* plane, std::span<const PieceCurves> pieces, double gap) {
    const int base = DevelopEach(plane, pieces, false);
    if (base >= 0) PlaceSideBySide(plane, base, int(pieces.size()), CommonSteps(pieces), gap, gap);
    return 0;
}

int DevelopPiecesOneSheet(fw::PlaneResult* plane, std::span<const PieceCurves> pieces, double gap) {
    const int base = DevelopEach(plane, pieces, false);
    if (base < 0 || pieces.empty()) return 0;
    const int k = CommonSteps(pieces);
    PlaceSideBySide(plane, base, int(pieces.size()), k, gap / 2, gap);
    Merge(plane, base, int(pieces.size()), k);
    return 0;
}

int DevelopChosenLayout(fw::PlaneResult* plane, std::span<const PieceCurves> pieces, const fw::CalcInput* in,
                        bool oneSheet, int8_t gapAt) {
    if (oneSheet) return DevelopPiecesOneSheet(plane, pieces, fw::OptionValue(in, kOptionSheetGap));
    return DevelopSinglePieces(plane, pieces, Param(in, gapAt));
}

int DevelopWithJointAllowance(fw::PlaneResult* plane, std::span<const PieceCurves> pieces, double allowance,
                              double gap) {
    const int base = DevelopEach(plane, pieces, false);
    if (base < 0) return 0;
    const int k = CommonSteps(pieces);
    const int count = int(pieces.size());
    for (int j = 0; j < count; ++j) {
        fw::List<fw::Point2>& o = plane->sheets.items[base + j].outline;
        if (o.count < 2 * k + 3) continue;
        if (j >= 1)
            for (int i = 0; i <= k; ++i) o.items[i].x -= allowance;
        if (j < count - 1)
            for (int i = k + 1; i <= 2 * k + 1; ++i) o.items[i].x += allowance;
        o.items[2 * k + 2] = o.items[0];
        if (j >= 1) PlaceAfter(plane, base + j, k, gap);
    }
    return 0;
}

int DevelopNestedPieces(fw::PlaneResult* plane, std::span<const PieceCurves> pieces) {
    const int base = DevelopEach(plane, pieces, true);
    if (base < 0) return 0;
    const int k = CommonSteps(pieces);
    const double gap = 0.04 * (fw::GetPlaneResultMaxX(plane) - fw::GetPlaneResultMinX(plane));
    for (int j = 1; j < int(pieces.size()); ++j) {
        const fw::List<fw::Point2>& before = plane->sheets.items[base + j - 1].outline;
        const fw::List<fw::Point2>& here = plane->sheets.items[base + j].outline;
        if (before.count < 2 * k + 3 || here.count < 2 * k + 3) continue;
        // The joint edge of this sheet brought just clear of the previous
        // sheet's, generator by generator.
        double clear = 0.0;
        for (int i = 0; i <= k; ++i) clear = std::max(clear, before.items[i].x - here.items[2 * k + 1 - i].x);
        fw::TranslatePlaneSheet(&plane->sheets.items[base + j], gap + clear, 0.0);
    }
    return 0;
}

}  // namespace fig::bends

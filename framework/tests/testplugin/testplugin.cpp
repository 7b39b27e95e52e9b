// A small plug-in for the tests of the plug-in boundary: a rectangular
// sheet of length x width (parameters 0 and 1) with a hole, a marking line
// and one bent part, and a box of height parameter 2 in space.
//
// Conditions: 0 length > 0, 1 width > 0 (errors), 2 width <= length (hint).
#include "lists.h"
#include "plugin.h"
#include "plugin_input.h"
#include "results.h"

namespace {

using namespace fw;

// Positions in the parameter table of the input, so they must follow the order in which the host
// fills it.
enum { kLength = 0, kWidth = 1, kHeight = 2 };
enum { kOptionSurface = 7 };

// The same two conditions that Check treats as errors. Plane and Space ask again themselves, so
// they deliver nothing for bad input even if the result of Check is ignored.
bool Usable(const CalcInput* in) { return ParamValue(in, kLength) > 0 && ParamValue(in, kWidth) > 0; }

int Check(CalcInput* in) {
    // Must come first, because the table may still hold flags from an earlier check.
    ClearConditions(in);
    const double length = ParamValue(in, kLength);
    const double width = ParamValue(in, kWidth);
    bool ok = SetCondition(in, 0, length > 0);
    // SetCondition stands left of && so that it runs even when the length has failed; the other
    // way round, condition 1 would not be set.
    ok = SetCondition(in, 1, width > 0) && ok;
    SetCondition(in, 2, width <= length);  // only a hint
    return ok ? 1 : 0;
}

// Fills the sheet from the top down: each child is appended, tested for null and filled at once,
// so a failed append skips only that child.
void Plane(CalcInput* in, PlaneResult* plane) {
    if (!Usable(in)) return;
    const double l = ParamValue(in, kLength);
    const double w = ParamValue(in, kWidth);
    PlaneSheet* sheet = AppendPlaneSheet(plane);
    if (!sheet) return;
    // The first corner is repeated at the end to close the outline, hence five points.
    const Point2 outline[5] = {{0, 0}, {l, 0}, {l, w}, {0, w}, {0, 0}};
    AppendPoints2(&sheet->outline.items, &sheet->outline.count, outline, 5);
    if (Polyline* hole = AppendPolyline(sheet)) {
        // For a sheet of 100 x 40 this is the triangle (25, 10), (50, 10), (25, 20), closed by its
        // first point.
        const Point2 tri[4] = {{l / 4, w / 4}, {l / 2, w / 4}, {l / 4, w / 2}, {l / 4, w / 4}};
        AppendPoints2(&hole->points.items, &hole->points.count, tri, 4);
    }
    if (SegmentList* marks = AppendSegmentList(sheet)) {
        if (Segment* s = AppendSegment(marks)) *s = {0, w / 2, l, w / 2};
    }
    if (PlaneGroup* part = AppendPlaneGroup(sheet)) {
        if (SegmentList* bends = AppendGroupSegmentList(part)) {
            if (Segment* s = AppendSegment(bends)) *s = {l / 2, 0, l / 2, w};
        }
        // The outline of the part is an open line of two points that coincides with its bend line
        // at half the length.
        AppendPoint2XY(part->points, l / 2, 0);
        AppendPoint2XY(part->points, l / 2, w);
    }
}

// Needs the result of Plane, which it converts and then completes with classes, kinds and bend
// values. With an empty plane result the loops do not run.
void Technology(CalcInput* in, PlaneResult* plane, TechResult* tech) {
    if (PlaneToTechnology(tech, plane) != 1) return;
    for (int32_t i = 0; i < tech->sheets.count; ++i) {
        TechSheet& sheet = tech->sheets.items[i];
        sheet.elementClass = kClassOuterCut;
        sheet.kind = kKindCut;
        sheet.goodSide = kGoodSideRight;
        // Groups count from 1, so the first sheet gets 1.
        sheet.group = i + 1;
        for (int32_t k = 0; k < sheet.parts.count; ++k) {
            TechPart& part = sheet.parts.items[k];
            for (int32_t g = 0; g < part.annotationGroups.count; ++g) {
                AnnotationGroup& bends = part.annotationGroups.items[g];
                bends.elementClass = kClassBendLines;
                bends.kind = kKindPunch;
                for (int32_t j = 0; j < bends.lines.count; ++j) bends.lines.items[j].value = 90;
            }
        }
    }
    // Set outside the loops, so it does not depend on there being a sheet.
    tech->surface = OptionChoice(in, kOptionSurface);
}

// The four walls of a box over the sheet's rectangle, two triangles each.
void Space(CalcInput* in, SpaceResult* space) {
    if (!Usable(in)) return;
    const double l = ParamValue(in, kLength);
    const double w = ParamValue(in, kWidth);
    const double h = ParamValue(in, kHeight);
    SpaceBody* body = AppendSpaceBody(space);
    if (!body) return;
    // The first corner appears again as the fifth, so base[k + 1] closes the ring at k = 3.
    const Point3 base[5] = {{0, 0, 0}, {l, 0, 0}, {l, w, 0}, {0, w, 0}, {0, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        SpaceSurface* wall = AppendSpaceSurface(body);
        // Walls appended before a failure stay in the body.
        if (!wall) return;
        const Point3 a = base[k], b = base[k + 1];
        const Point3 c{b.x, b.y, h}, d{a.x, a.y, h};
        // Both triangles share the diagonal from a to c. For k = 1 the wall stands at x = l, with
        // a = (l, 0, 0), b = (l, w, 0), c = (l, w, h) and d = (l, 0, h).
        const Triangle two[2] = {{a, b, c}, {a, c, d}};
        for (const Triangle& t : two) detail::AppendOne(wall->triangles, &t);
    }
}

}  // namespace

// The functions above are local to this file, so the host reaches them only through what this
// macro defines. The string is what the identify export returns.
FW_DEFINE_PLUGIN("999999", Check, Space, Plane, Technology)

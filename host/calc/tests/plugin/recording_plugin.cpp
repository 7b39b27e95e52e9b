// A plug-in for the tests of the host's calculation calls.  Every export
// appends one line to the file named by PLENIX_CALL_LOG, so that a test sees
// the order of the calls; the results are small and fixed:
//  - condition 0 holds when parameter 0 is positive;
//  - space: one body, one surface, the triangle (0,0,0) (2,0,0) (0,4,-1);
//  - plane: one sheet whose first group's points hold a spike;
//  - technology: one sheet per plane sheet, its kind-1 outline made of the
//    first group's points as the host passed them; the surface is option 7's
//    choice; with option 0's choice 0 (leads off) option 1's value is cleared.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "lists.h"
#include "plugin.h"
#include "plugin_input.h"

namespace {

void Record(const char* text, int number = -1) {
    const char* path = std::getenv("PLENIX_CALL_LOG");
    if (!path) return;
    if (std::FILE* f = std::fopen(path, "a")) {
        if (number >= 0) std::fprintf(f, "%s %d\n", text, number);
        else std::fprintf(f, "%s\n", text);
        std::fclose(f);
    }
}

int Check(fw::CalcInput* in) {
    Record("check");
    fw::ClearConditions(in);
    return fw::SetCondition(in, 0, fw::ParamValue(in, 0) > 0) ? 1 : 0;
}

void Space(fw::CalcInput*, fw::SpaceResult* space) {
    Record("space");
    fw::SpaceBody* body = fw::AppendSpaceBody(space);
    if (!body) return;
    fw::SpaceSurface* surface = fw::AppendSpaceSurface(body);
    if (!surface) return;
    const fw::Triangle t{{0, 0, 0}, {2, 0, 0}, {0, 4, -1}};
    fw::detail::AppendOne(surface->triangles, &t);
}

void Plane(fw::CalcInput*, fw::PlaneResult* plane) {
    Record("plane");
    fw::PlaneSheet* sheet = fw::AppendPlaneSheet(plane);
    if (!sheet) return;
    fw::PlaneGroup* spiky = fw::AppendPlaneGroup(sheet);
    if (!spiky) return;
    for (fw::Point2 p : {fw::Point2{0, 0}, {10, 0}, {0, 0.1}, {10, -0.1}})
        fw::AppendPoint2XY(spiky->points, p.x, p.y);
}

void Technology(fw::CalcInput* in, fw::PlaneResult* plane, fw::TechResult* tech) {
    const fw::PlaneGroup* first = plane->sheets.count > 0 && plane->sheets.items[0].groups.count > 0
                                      ? &plane->sheets.items[0].groups.items[0]
                                      : nullptr;
    Record("technology", first ? first->points.count : 0);
    for (int s = 0; s < plane->sheets.count; ++s) {
        fw::TechSheet* sheet = fw::AppendTechSheet(tech);
        if (!sheet) return;
        sheet->kind = fw::kKindCut;
        sheet->group = s + 1;
        const fw::PlaneSheet& ps = plane->sheets.items[s];
        if (ps.groups.count > 0)
            for (int i = 0; i < ps.groups.items[0].points.count; ++i)
                fw::AppendVertexXY(sheet->outline, ps.groups.items[0].points.items[i].x,
                                   ps.groups.items[0].points.items[i].y);
    }
    tech->surface = fw::OptionChoice(in, 7);
    if (fw::OptionChoice(in, 0) == 0) fw::SetOptionValue(in, 1, 0.0);
}

}  // namespace

// The six exports, written out so that the free export can record too.
FW_EXPORT const char* lpfnIdentify() { return "999998"; }
FW_EXPORT int lpfnFunctionForErrorChecking(fw::CalcInput* in) { return Check(in); }
FW_EXPORT int lpfnFunctionForSpaceGeometry(fw::CalcInput* in, fw::SpaceResult* s) {
    Space(in, s);
    return 0;
}
FW_EXPORT int lpfnFunctionForPlaneGeometry(fw::CalcInput* in, fw::PlaneResult* p) {
    Plane(in, p);
    return 0;
}
FW_EXPORT int lpfnFunctionForPlaneTechnology(fw::CalcInput* in, fw::PlaneResult* p,
                                             fw::TechResult* t) {
    Technology(in, p, t);
    return 0;
}
FW_EXPORT int lpfnFreeAllocationForCalculation(fw::SpaceResult* s, fw::SpaceDrawing* d,
                                               fw::PlaneResult* p, fw::TechResult* t) {
    if (s) Record("free space");
    if (d) Record("free drawing");
    if (p) Record("free plane");
    if (t) Record("free technology");
    return fw::FreeAllocationForCalculation(s, d, p, t);
}

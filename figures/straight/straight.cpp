#include "straight.h"

#include <vector>

#include "develop.h"
#include "extents.h"
#include "lists.h"
#include "orient.h"
#include "plugin_input.h"
#include "remove.h"
#include "results.h"

namespace fig {

int DivisionValue(const fw::CalcInput* input) {
    return fw::ClampLoopCount(fw::OptionInt(input, kOptionDivisions));
}

int DevelopFigure(const fw::CalcInput* input, fw::PlaneResult* plane, OutlineForm form,
                  ContourBuilder build) {
    const int b = BuilderCount(form, DivisionValue(input));
    const int count = PointCount(form, b);
    std::vector<fw::Point3> first(static_cast<size_t>(count)), second(first.size());
    build(input, kDevelopmentSurface, first.data(), second.data(), b);
    fw::PlaneSheet* sheet = fw::AppendPlaneSheet(plane);
    if (!sheet) return 0;
    fw::DevelopStrip(first.data(), count - 1, 0, second.data(), count - 1, 0, sheet);
    fw::OrientSheet(sheet);
    fw::MoveToMinX(&plane->sheets.items[0], 0.0);
    fw::MoveToMinY(&plane->sheets.items[0], 0.0);
    return 0;
}

int MeshFigure(const fw::CalcInput* input, fw::SpaceResult* space, OutlineForm form,
               ContourBuilder build) {
    const int b = BuilderCount(form, DivisionValue(input));
    const int count = PointCount(form, b);
    const size_t n = size_t(count);
    std::vector<fw::Point3> o1(n), o2(n), i1(n), i2(n);
    fw::SpaceBody* body = fw::AppendSpaceBody(space);
    if (!body) return 0;
    build(input, kOuterSurface, o1.data(), o2.data(), b);
    build(input, kInnerSurface, i1.data(), i2.data(), b);
    // Inner wall, outer wall, rim of the first end, rim of the second end.
    const std::vector<fw::Point3>* strips[4][2] = {{&i1, &i2}, {&o1, &o2}, {&i1, &o1}, {&o2, &i2}};
    for (auto& strip : strips) {
        fw::SpaceSurface* surface = fw::AppendSpaceSurface(body);
        if (!surface) return 0;
        fw::BuildStripMesh(strip[0]->data(), count - 1, 0, strip[1]->data(), count - 1, 0, surface);
    }
    return 0;
}

void BuildBendLineContours(BendLineForm form, ContourBuilder build, const fw::CalcInput* input,
                           fw::Point3** first, fw::Point3** second, int k) {
    if (!first || !second || !*first || !*second) return;
    // One more division than bend lines, on the development surface, so
    // that the outline's reversal applies as in the development.
    build(input, kDevelopmentSurface, *first, *second, k + 1);
    // Points removed from both arrays, highest index first; each set is
    // symmetric under the reversal of the outline.
    std::vector<int> remove;
    switch (form) {
        case BendLineForm::kRound:
            break;
        case BendLineForm::kRectangle:  // the middles of the top, right and bottom sides
            remove = {3 * (k + 3), 2 * (k + 3), k + 3};
            break;
        case BendLineForm::kFoldedCorners:  // every arc's end points and those side middles
            remove = {4 * k + 11, 3 * k + 10, 3 * k + 9, 3 * k + 8, 2 * k + 7, 2 * k + 6,
                      2 * k + 5,  k + 4,      k + 3,      k + 2,      1};
            break;
        case BendLineForm::kOblong:  // the middle of the top side
            remove = {k + 3};
            break;
    }
    const int built = form == BendLineForm::kRound ? k + 2 : form == BendLineForm::kOblong ? 2 * k + 7
                                                                                            : 4 * k + 13;
    int32_t countFirst = built, countSecond = built;
    for (int at : remove) {
        fw::RemovePoint3(first, &countFirst, at);
        fw::RemovePoint3(second, &countSecond, at);
    }
}

int ConvertPlaneResult(fw::PlaneResult* plane, fw::TechResult* tech) {
    fw::PlaneToTechnology(tech, plane);
    return 0;
}

}  // namespace fig

#include "pieces.h"

#include <vector>

#include "develop.h"
#include "extents.h"
#include "lists.h"
#include "orient.h"
#include "results.h"

namespace fig {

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

}  // namespace fig

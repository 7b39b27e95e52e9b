// The exports a branch-on-body figure's binding shares: plane and space
// geometry of the method, the two passes' bend-line callbacks and the
// merging technology export.  A binding derives from
// BranchOnBodyExports<Binding> and gives the static members
//   BuildBodyRings, BuildBranchRings, IsOnBranchSide   (the method's),
//   BuildBranchBendRings   the branch rings of the branch pass,
//   kBodyVariant, kBranchVariant   the passes' variants without callbacks,
//   kHoleOffsetParameter   the hole-offset sheet's parameter, -1 for none;
// a binding whose branch callback is not BendLineContours below gives its
// own static BendLineContours.
#pragma once

#include "branch_on_body.h"
#include "branch_on_body_technology.h"
#include "technology_pass.h"

namespace fig::roundbodies {

template <typename Binding>
struct BranchOnBodyExports {
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return PlaneGeometry<Binding>(input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return SpaceGeometry<Binding>(input, space); }
    // The passes' bend lines: the development-surface rings with one
    // division more.
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first, fw::Point3** second, int n) {
        if (first && second) Binding::BuildBranchBendRings(input, kDevelopmentSurface, *first, *second, n + 1);
    }
    static void BodyBendLineContours(const fw::CalcInput* input, fw::Point3** first, fw::Point3** second, int n) {
        if (first && second) Binding::BuildBodyRings(input, kDevelopmentSurface, *first, *second, n + 1);
    }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        static constexpr tech::TechnologyVariant kBody =
            tech::WithCallback(Binding::kBodyVariant, &BodyBendLineContours);
        static constexpr tech::TechnologyVariant kBranch =
            tech::WithCallback(Binding::kBranchVariant, &Binding::BendLineContours);
        return RunBranchOnBodyTechnology({kBody, kBranch, Binding::kHoleOffsetParameter}, input, plane, result);
    }
};

}  // namespace fig::roundbodies

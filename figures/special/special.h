// The special forms: a dished head of flat gores (090000), a three-part form
// of a trough-like band and two flat side pieces (091000, 091100) and one turn
// of a helical flight (092000, 092100).
//
// Each form has its own file (outline builders, condition check, drivers);
// the dished head and the three-part form develop and mesh with drivers of
// their own, the helical flight develops through the one-piece driver.  A
// figure is its row in the table below.
#pragma once

#include <array>

#include "bend_lines.h"
#include "binding.h"
#include "dished_head.h"
#include "flight.h"
#include "pieces.h"
#include "special_variants.h"
#include "technology_pass.h"
#include "three_part.h"

namespace fig::special {

// ---- the five figures -----------------------------------------------------------
inline constexpr DishedHeadFigure k090000{"090000", kDishedHead, kDishedHeadChecks, kDishedHeadPass, 50000};
inline constexpr ThreePartFigure k091000{"091000", false, kThreePart, kThreePartChecks, kThreePartPass, 40000};
inline constexpr ThreePartFigure k091100{"091100", true, kThreePart, kThreePartChecks, kThreePartPass, 40000};
//                                                           P  Da Di0 Di1 t
inline constexpr FlightFigure k092000{"092000", false, {0, 1, 2, 2, 3}, kFlightChecks, kFlightPass};
inline constexpr FlightFigure k092100{"092100", true, {0, 3, 2, 1, 4}, kTaperedFlightChecks, kFlightPass};

// ---- the exports of each plug-in, bound to its row ---------------------------------
template <const auto& F>
struct Plugin;

template <const DishedHeadFigure& F>
struct Plugin<F> {
    static constexpr const char* kCode = F.code;
    static constexpr std::array kCountBounds{CountBound{false, F.at.gores, F.goresBound}};
    static int Check(fw::CalcInput* input) { return CheckDishedHead(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return DevelopDishedHead(input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return MeshDishedHead(input, space); }
    // The gore form: a crown and b knuckle bend lines.
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first, fw::Point3** second, int a,
                                 int b) {
        if (first && second) GoreBendLineContours(input, *first, *second, a, b);
    }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        return RunTechnology<F.variant, &BendLineContours>(input, plane, result);
    }
};

template <const ThreePartFigure& F>
struct Plugin<F> {
    static constexpr const char* kCode = F.code;
    static constexpr std::array kCountBounds = DivisionsBounds(F.variant, F.divisionsBound);
    static void Band(const fw::CalcInput* input, int side, fw::Point3* front, fw::Point3* back, int q) {
        BuildBandContours(F, input, side, front, back, q);
    }
    static int Check(fw::CalcInput* input) { return CheckThreePart(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return DevelopThreePart(F, input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return MeshThreePart(F, input, space); }
    // The round form over the band: k + 4 points per array (its two top
    // corners besides the k + 2 arc points).
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first, fw::Point3** second, int k) {
        BuildBendLineContours(BendLineForm::kRound, &Band, input, first, second, k);
    }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        return RunTechnology<F.variant, &BendLineContours>(input, plane, result);
    }
};

template <const FlightFigure& F>
struct Plugin<F> {
    static constexpr const char* kCode = F.code;
    static void Build(const fw::CalcInput* input, int side, fw::Point3* inner, fw::Point3* outer, int m) {
        BuildFlightContours(F, input, side, inner, outer, m);
    }
    static int Check(fw::CalcInput* input) { return CheckFlight(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) {
        return DevelopFigure(input, plane, OutlineForm::kRound, &Build);
    }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return MeshFlight(F, input, space); }
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first, fw::Point3** second, int k) {
        BuildBendLineContours(BendLineForm::kRound, &Build, input, first, second, k);
    }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        return RunTechnology<F.variant, &BendLineContours>(input, plane, result);
    }
};

// The family's figures: every row of its tables, each plug-in's binding
// asserts that its row is here, and the tests walk this declaration.
inline constexpr std::tuple kFigures{&k090000, &k091000, &k091100, &k092000, &k092100};

}  // namespace fig::special

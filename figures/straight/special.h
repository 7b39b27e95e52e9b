// The special forms: a dished head of flat gores (090000), a three-part form
// of a trough-like band and two flat side pieces (091000, 091100) and one turn
// of a helical flight (092000, 092100).
//
// Each form has its own outline builders and condition check; the dished head
// and the three-part form also have plane and space drivers of their own, the
// helical flight develops through the round plane driver of the straight
// figures.  A variant of a form is its table below.
#pragma once

#include <cstdint>

#include "calc_input.h"
#include "records.h"
#include "straight.h"

namespace fig {

// ---- dished head of flat gores ------------------------------------------------
//
// n equal gores, flat across, whose centre line follows the head's profile:
// spherical crown, toroidal knuckle, straight rim.  Gore edge i of the first
// array lies in the plane y = +x tan(pi/n), of the second in y = -x tan(pi/n).

struct DishedHeadPositions {
    int8_t height = 0;     // H, rim included
    int8_t depth = 1;      // e: apex below the knuckle-rim junction
    int8_t knuckle = 2;    // r: knuckle radius of the inner surface
    int8_t thickness = 3;  // t
    int8_t diameter = 4;   // D, outer
    int8_t gores = 6;      // n (integer value)
    int8_t distance = 7;   // a: gores' distance from the layout centre
};
inline constexpr DishedHeadPositions kDishedHead{};
inline constexpr int kDishedHeadParameterCount = 8;
inline constexpr int kDishedHeadConditionCount = 10;

// Options the dished head reads: crown and knuckle divisions, and the edge
// allowance of its technology pass, which also spaces the laid-out gores.
inline constexpr int kOptionKnuckleDivisions = 18;
inline constexpr int kOptionGoreAllowanceSwitch = 63;
inline constexpr int kOptionGoreAllowanceWidth = 65;

// Divisions of a crown or knuckle arc from its option: values below 3 count
// as 2 (clamped to the shared loop bound).
int GoreArcDivisions(int optionValue);

// Fills nc + nk + 2 points per array: the apex, the crown (nc steps), the
// knuckle (nk steps) and the rim end.  For the development side both arrays
// come back reversed (the development starts at the rim) whatever option 7
// holds.  Nothing is written for nc or nk below 1.
void BuildGoreContours(const fw::CalcInput* input, int side, fw::Point3* first,
                       fw::Point3* second, int nc, int nk);
// The gore form of the bend-line callback: the development gore with a + 1
// crown and b + 1 knuckle divisions into arrays of a + b + 4 points.
void GoreBendLineContours(const fw::CalcInput* input, fw::Point3* first, fw::Point3* second,
                          int a, int b);

int CheckDishedHead(fw::CalcInput* input);
// One sheet per gore, laid out as a ring about the origin.
int DevelopDishedHead(fw::CalcInput* input, fw::PlaneResult* plane);
// One body per gore, turned into place about the z axis.
int MeshDishedHead(fw::CalcInput* input, fw::SpaceResult* space);

// ---- three-part form ----------------------------------------------------------
//
// In the x-z plane (circle centre at the origin) the band runs from a top
// corner down a tangent to the circle, round its lower arc and up the other
// tangent; the front piece closes the front down to the lower arc, the back
// piece the back down to the upper arc.

struct ThreePartFigure {
    const char* code;
    bool backInclined;  // the back face leans inwards by g (091100), else vertical
};
inline constexpr ThreePartFigure kThreePart091000{"091000", false};
inline constexpr ThreePartFigure kThreePart091100{"091100", true};

struct ThreePartPositions {
    int8_t height = 0;     // H: top edge above the lowest point of the circle
    int8_t width = 1;      // W: distance of the two top corners
    int8_t diameter = 2;   // D
    int8_t thickness = 3;  // t
    int8_t length = 4;     // Lt: length along y at the top edge
    int8_t frontInset = 5; // f: inset of the front face at the circle's centre height
    int8_t backInset = 6;  // g: the same of the back face (091100)
};
inline constexpr ThreePartPositions kThreePart{};
inline constexpr int ThreePartParameterCount(const ThreePartFigure& f) { return f.backInclined ? 7 : 6; }
inline constexpr int kThreePartConditionCount = 11;

enum class SidePiece { kFront, kBack };

// Fills q + 3 points per array: the first top corner, the lower arc (q
// steps from the left tangent point to the right one), the second top
// corner; the first array on the front face, the second on the back face.
void BuildBandContours(const ThreePartFigure& figure, const fw::CalcInput* input, int side,
                       fw::Point3* front, fw::Point3* back, int q);
// Fills q + 1 points per array: the piece's top edge and its arc, paired
// along rays from the tangents' crossing point.
void BuildSidePieceContours(const ThreePartFigure& figure, const fw::CalcInput* input, int side,
                            fw::Point3* top, fw::Point3* arc, int q, SidePiece piece);

int CheckThreePart(const ThreePartFigure& figure, fw::CalcInput* input);
// Three sheets: back piece, front piece, band.
int DevelopThreePart(const ThreePartFigure& figure, fw::CalcInput* input, fw::PlaneResult* plane);
// Three bodies: back piece, front piece, band.
int MeshThreePart(const ThreePartFigure& figure, fw::CalcInput* input, fw::SpaceResult* space);

// ---- helical flight -----------------------------------------------------------
//
// One turn of a ring between an inner and an outer helix of the same pitch,
// ruled by radial lines; the thickness lies along the axis.

struct FlightFigure {
    const char* code;
    bool taperedInner;  // the inner diameter changes linearly over the turn (092100)
};
inline constexpr FlightFigure kFlight092000{"092000", false};
inline constexpr FlightFigure kFlight092100{"092100", true};

inline constexpr int FlightParameterCount(const FlightFigure& f) { return f.taperedInner ? 5 : 4; }
inline constexpr int FlightConditionCount(const FlightFigure& f) { return f.taperedInner ? 7 : 5; }

// Fills m + 1 points per array, the inner and the outer helix, from -180
// degrees and z = -P/2 to +180 degrees and z = +P/2 (side +1 and -1 shifted
// by half the thickness along z); never reversed.
void BuildFlightContours(const FlightFigure& figure, const fw::CalcInput* input, int side,
                         fw::Point3* inner, fw::Point3* outer, int m);

int CheckFlight(const FlightFigure& figure, fw::CalcInput* input);
int MeshFlight(const FlightFigure& figure, fw::CalcInput* input, fw::SpaceResult* space);

// ---- the exports of each plug-in ------------------------------------------------

// The technology export of each plug-in is its variant of the technology
// pass, bound to the callback below.

struct DishedHeadPlugin {
    static int Check(fw::CalcInput* input) { return CheckDishedHead(input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return DevelopDishedHead(input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return MeshDishedHead(input, space); }
    // The gore form: a crown and b knuckle bend lines.
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first,
                                 fw::Point3** second, int a, int b) {
        if (first && second) GoreBendLineContours(input, *first, *second, a, b);
    }
};

template <const ThreePartFigure& F>
struct ThreePartPlugin {
    static void Band(const fw::CalcInput* input, int side, fw::Point3* front, fw::Point3* back,
                     int q) {
        BuildBandContours(F, input, side, front, back, q);
    }
    static int Check(fw::CalcInput* input) { return CheckThreePart(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return DevelopThreePart(F, input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return MeshThreePart(F, input, space); }
    // The round form over the band: k + 4 points per array (its two top
    // corners besides the k + 2 arc points).
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first,
                                 fw::Point3** second, int k) {
        BuildBendLineContours(BendLineForm::kRound, &Band, input, first, second, k);
    }
};

template <const FlightFigure& F>
struct FlightPlugin {
    static void Build(const fw::CalcInput* input, int side, fw::Point3* inner, fw::Point3* outer,
                      int m) {
        BuildFlightContours(F, input, side, inner, outer, m);
    }
    static int Check(fw::CalcInput* input) { return CheckFlight(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) {
        return DevelopFigure(input, plane, OutlineForm::kRound, &Build);
    }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return MeshFlight(F, input, space); }
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first,
                                 fw::Point3** second, int k) {
        BuildBendLineContours(BendLineForm::kRound, &Build, input, first, second, k);
    }
};

}  // namespace fig

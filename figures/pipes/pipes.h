// The straight pipes: round, elliptic, rectangular (folded corners or given
// inner corner radius) and oblong, each with square, offset, inclined or
// inclined and turned ends.  A pipe figure is its row in the table below; the
// builder, the condition check and the exports are shared.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "bend_lines.h"
#include "calc_input.h"
#include "figures/common/conditions.h"
#include "figure_input.h"
#include "records.h"
#include "rings.h"
#include "strip_binding.h"
#include "technology_pass.h"
#include "variants.h"

namespace fig::pipes {

enum class Section {
    kRound,        // outer diameter D
    kElliptic,     // outer axes A (along x) and B (along y)
    kRectFolded,   // outer width X, height Y, sheet folded round a sharp inner edge
    kRectRadius,   // outer width X, height Y, inner corner radius r
    kOblong,       // outer length A along x, width B along y, semicircular ends
};

enum class Ends {
    kSquare,    // both ends normal to the axis
    kOffset,    // the second end moved sideways, both ends normal to the axis
    kInclined,  // each end in a plane inclined about the y axis
    kTurned,    // each end in an inclined plane, its direction of fall turned about the axis
};

// Parameter positions of a pipe figure; -1 where the figure has none.
struct PipePositions {
    int8_t length;
    int8_t sizeX;      // D, A or X
    int8_t sizeY;      // D, B or Y
    int8_t thickness;
    int8_t radius;     // inner corner radius r
    int8_t fibre;      // DevelopmentFibre (listing)
    int8_t offsetX;
    int8_t offsetY;
    int8_t incline2;   // inclination b2 of the second end, degrees
    int8_t incline1;   // inclination b1 of the first end
    int8_t turn2;      // turn angle g2 of the second end
    int8_t turn1;      // turn angle g1 of the first end

    // The names of the data table; the sizes are X and Y, renamed by the
    // section below.
    static constexpr auto Names() {
        using P = PipePositions;
        return std::to_array<PositionName<P>>({{&P::length, "L"}, {&P::sizeX, "X"}, {&P::sizeY, "Y"},
                                               {&P::thickness, "t"}, {&P::radius, "r"}, {&P::fibre, "fib"},
                                               {&P::offsetX, "ex"}, {&P::offsetY, "ey"}, {&P::incline2, "b2"},
                                               {&P::incline1, "b1"}, {&P::turn2, "g2"}, {&P::turn1, "g1"}});
    }
};

struct PipeFigure;

// What the conditions test: the figure's values, and the figure and input
// for the end-crossing contour test.
struct PipeConditionValues {
    const PipeFigure* figure;
    const fw::CalcInput* input;
    double L, x, y, t, r, b2, b1;
};
using PipeCheck = Check<PipeConditionValues>;

struct PipeFigure {
    const char* code;
    Section section;
    Ends ends;
    bool seamAngle;  // the round and elliptic outlines turned by option 19
    PipePositions at;
    Checks<PipeConditionValues> conditions;
    const tech::TechnologyVariant& variant;
};

constexpr OutlineForm FormOf(Section s) {
    return s == Section::kRound || s == Section::kElliptic ? OutlineForm::kRound
           : s == Section::kOblong                         ? OutlineForm::kOblong
                                                           : OutlineForm::kRectangle;
}
constexpr BendLineForm BendFormOf(Section s) {
    return s == Section::kRound || s == Section::kElliptic ? BendLineForm::kRound
           : s == Section::kOblong                         ? BendLineForm::kOblong
           : s == Section::kRectFolded                     ? BendLineForm::kFoldedCorners
                                                           : BendLineForm::kRectangle;
}

// The sizes by the section's names: D for both of the round pipe, A and B
// of the elliptic and oblong ones, X and Y of the rectangles.
constexpr const char* RenamedPosition(const PipeFigure& f, const char* name) {
    const std::string_view n = name;
    if (n != "X" && n != "Y") return name;
    if (f.section == Section::kRound) return "D";
    if (f.section == Section::kElliptic || f.section == Section::kOblong) return n == "X" ? "A" : "B";
    return name;
}

void BuildPipeContours(const PipeFigure& figure, const fw::CalcInput* input, int side,
                       fw::Point3* first, fw::Point3* second, int b);
int CheckPipeConditions(const PipeFigure& figure, fw::CalcInput* input);

// ---- condition lists ----------------------------------------------------------------
bool EndsApartClosed(const PipeConditionValues& v);
bool EndsApartContour(const PipeConditionValues& v);

inline constexpr std::array<PipeCheck, 4> kRoundChecks{{
    {"length", [](const PipeConditionValues& v) { return v.L > 0; }},
    {"sizex", [](const PipeConditionValues& v) { return v.x > 0; }},
    {"thickness", [](const PipeConditionValues& v) { return v.t > 0; }},
    {"sizexwall", [](const PipeConditionValues& v) { return v.x > 2 * v.t; }},
}};
inline constexpr std::array<PipeCheck, 6> kEllipticChecks{{
    {"length", [](const PipeConditionValues& v) { return v.L > 0; }},
    {"sizex", [](const PipeConditionValues& v) { return v.x > 0; }},
    {"sizey", [](const PipeConditionValues& v) { return v.y > 0; }},
    {"thickness", [](const PipeConditionValues& v) { return v.t > 0; }},
    {"sizexwall", [](const PipeConditionValues& v) { return v.x > 2 * v.t; }},
    {"sizeywall", [](const PipeConditionValues& v) { return v.y > 2 * v.t; }},
}};
inline constexpr std::array<PipeCheck, 6> kFoldedChecks{{
    {"length", [](const PipeConditionValues& v) { return v.L > 0; }},
    {"thickness", [](const PipeConditionValues& v) { return v.t > 0; }},
    {"sizey", [](const PipeConditionValues& v) { return v.y > 0; }},
    {"sizex", [](const PipeConditionValues& v) { return v.x > 0; }},
    {"sizeywall", [](const PipeConditionValues& v) { return v.y > 2 * v.t; }},
    {"sizexwall", [](const PipeConditionValues& v) { return v.x > 2 * v.t; }},
}};
inline constexpr std::array<PipeCheck, 7> kRadiusChecks{{
    {"length", [](const PipeConditionValues& v) { return v.L > 0; }},
    {"radius", [](const PipeConditionValues& v) { return v.r >= 0; }},
    {"thickness", [](const PipeConditionValues& v) { return v.t > 0; }},
    {"sizey", [](const PipeConditionValues& v) { return v.y > 0; }},
    {"sizex", [](const PipeConditionValues& v) { return v.x > 0; }},
    {"sizeycorner", [](const PipeConditionValues& v) { return v.y > 2 * (v.r + v.t); }},
    {"sizexcorner", [](const PipeConditionValues& v) { return v.x > 2 * (v.r + v.t); }},
}};
inline constexpr std::array<PipeCheck, 7> kOblongChecks{{
    {"length", [](const PipeConditionValues& v) { return v.L > 0; }},
    {"thickness", [](const PipeConditionValues& v) { return v.t > 0; }},
    {"sizex", [](const PipeConditionValues& v) { return v.x > 0; }},
    {"sizey", [](const PipeConditionValues& v) { return v.y > 0; }},
    {"sizexwall", [](const PipeConditionValues& v) { return v.x > 2 * v.t; }},
    {"sizeywall", [](const PipeConditionValues& v) { return v.y > 2 * v.t; }},
    {"longer", [](const PipeConditionValues& v) { return v.x > v.y; }},
}};
// The inclined ends: both inclinations within +-90 degrees, then, when
// everything else holds, the ends must not cross.
inline constexpr std::array<PipeCheck, 4> kInclineChecks{{
    {"incline2above", [](const PipeConditionValues& v) { return v.b2 > -90; }},
    {"incline2below", [](const PipeConditionValues& v) { return v.b2 < 90; }},
    {"incline1above", [](const PipeConditionValues& v) { return v.b1 > -90; }},
    {"incline1below", [](const PipeConditionValues& v) { return v.b1 < 90; }},
}};
inline constexpr std::array<PipeCheck, 1> kClosedApart{{
    {.name = "endsapart", .holds = &EndsApartClosed, .afterAll = true},
}};
inline constexpr std::array<PipeCheck, 1> kContourApart{{
    {.name = "endscontour", .holds = &EndsApartContour, .afterAll = true},
}};

inline constexpr auto kRoundInclined = Join(Join(kRoundChecks, kInclineChecks), kClosedApart);
inline constexpr auto kRoundTurned = Join(Join(kRoundChecks, kInclineChecks), kContourApart);
inline constexpr auto kEllipticInclined = Join(Join(kEllipticChecks, kInclineChecks), kClosedApart);
inline constexpr auto kEllipticTurned = Join(Join(kEllipticChecks, kInclineChecks), kContourApart);
inline constexpr auto kFoldedInclined = Join(Join(kFoldedChecks, kInclineChecks), kClosedApart);
inline constexpr auto kFoldedTurned = Join(Join(kFoldedChecks, kInclineChecks), kContourApart);
inline constexpr auto kRadiusInclined = Join(Join(kRadiusChecks, kInclineChecks), kClosedApart);
inline constexpr auto kRadiusTurned = Join(Join(kRadiusChecks, kInclineChecks), kContourApart);
inline constexpr auto kOblongInclined = Join(Join(kOblongChecks, kInclineChecks), kClosedApart);
inline constexpr auto kOblongTurned = Join(Join(kOblongChecks, kInclineChecks), kContourApart);

// ---- the twenty figures ------------------------------------------------------
// Technology variants by section: the rectangular duct with inner corner
// radius (the reference pass), the folded corners, round and elliptic, oblong.
//                                                                                    L  X  Y  t  r  fib ex ey b2 b1 g2 g1
inline constexpr PipeFigure k001000{"001000", Section::kRound, Ends::kSquare, false, {0, 1, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1}, kRoundChecks, tech::kRoundPass};
inline constexpr PipeFigure k001100{"001100", Section::kRound, Ends::kOffset, true, {0, 1, 1, 2, -1, -1, 3, -1, -1, -1, -1, -1}, kRoundChecks, tech::kRoundPass};
inline constexpr PipeFigure k001200{"001200", Section::kRound, Ends::kInclined, true, {0, 1, 1, 2, -1, -1, -1, -1, 3, 4, -1, -1}, kRoundInclined, tech::kRoundPass};
inline constexpr PipeFigure k001210{"001210", Section::kRound, Ends::kTurned, true, {0, 1, 1, 2, -1, -1, -1, -1, 3, 4, 5, 6}, kRoundTurned, tech::kRoundPass};
inline constexpr PipeFigure k002000{"002000", Section::kRectFolded, Ends::kSquare, false, {0, 2, 1, 3, -1, 5, -1, -1, -1, -1, -1, -1}, kFoldedChecks, tech::kRectangleFoldedPass};
inline constexpr PipeFigure k002100{"002100", Section::kRectFolded, Ends::kOffset, false, {0, 2, 1, 5, -1, 7, 4, 3, -1, -1, -1, -1}, kFoldedChecks, tech::kRectangleFoldedPass};
inline constexpr PipeFigure k002200{"002200", Section::kRectFolded, Ends::kInclined, false, {0, 2, 1, 3, -1, 7, -1, -1, 4, 5, -1, -1}, kFoldedInclined, tech::kRectangleFoldedPass};
inline constexpr PipeFigure k002210{"002210", Section::kRectFolded, Ends::kTurned, false, {0, 2, 1, 3, -1, 9, -1, -1, 4, 5, 6, 7}, kFoldedTurned, tech::kRectangleFoldedPass};
inline constexpr PipeFigure k003000{"003000", Section::kRectRadius, Ends::kSquare, false, {0, 2, 1, 3, 4, -1, -1, -1, -1, -1, -1, -1}, kRadiusChecks, tech::kRectangleCornerPass};
inline constexpr PipeFigure k003100{"003100", Section::kRectRadius, Ends::kOffset, false, {0, 2, 1, 5, 6, -1, 4, 3, -1, -1, -1, -1}, kRadiusChecks, tech::kRectangleCornerPass};
inline constexpr PipeFigure k003200{"003200", Section::kRectRadius, Ends::kInclined, false, {0, 2, 1, 3, 4, -1, -1, -1, 5, 6, -1, -1}, kRadiusInclined, tech::kRectangleCornerPass};
inline constexpr PipeFigure k003210{"003210", Section::kRectRadius, Ends::kTurned, false, {0, 2, 1, 3, 4, -1, -1, -1, 5, 6, 7, 8}, kRadiusTurned, tech::kRectangleCornerPass};
inline constexpr PipeFigure k004000{"004000", Section::kElliptic, Ends::kSquare, true, {0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1}, kEllipticChecks, tech::kRoundPass};
inline constexpr PipeFigure k004100{"004100", Section::kElliptic, Ends::kOffset, true, {0, 1, 2, 5, -1, -1, 3, 4, -1, -1, -1, -1}, kEllipticChecks, tech::kRoundPass};
inline constexpr PipeFigure k004200{"004200", Section::kElliptic, Ends::kInclined, true, {0, 1, 2, 3, -1, -1, -1, -1, 4, 5, -1, -1}, kEllipticInclined, tech::kRoundPass};
inline constexpr PipeFigure k004210{"004210", Section::kElliptic, Ends::kTurned, true, {0, 1, 2, 3, -1, -1, -1, -1, 4, 5, 6, 7}, kEllipticTurned, tech::kRoundPass};
inline constexpr PipeFigure k005000{"005000", Section::kOblong, Ends::kSquare, false, {0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1}, kOblongChecks, tech::kOblongPass};
inline constexpr PipeFigure k005100{"005100", Section::kOblong, Ends::kOffset, false, {0, 1, 2, 5, -1, -1, 3, 4, -1, -1, -1, -1}, kOblongChecks, tech::kOblongPass};
inline constexpr PipeFigure k005200{"005200", Section::kOblong, Ends::kInclined, false, {0, 1, 2, 3, -1, -1, -1, -1, 4, 5, -1, -1}, kOblongInclined, tech::kOblongPass};
inline constexpr PipeFigure k005210{"005210", Section::kOblong, Ends::kTurned, false, {0, 1, 2, 3, -1, -1, -1, -1, 4, 5, 6, 7}, kOblongTurned, tech::kOblongPass};

// The six exports of a pipe plug-in, bound to its row.
struct Strip {
    static void Build(const PipeFigure& f, const fw::CalcInput* input, int side, fw::Point3* first,
                      fw::Point3* second, int b) {
        BuildPipeContours(f, input, side, first, second, b);
    }
    static int Check(const PipeFigure& f, fw::CalcInput* input) { return CheckPipeConditions(f, input); }
    static constexpr OutlineForm Form(const PipeFigure& f) { return FormOf(f.section); }
    static constexpr BendLineForm BendForm(const PipeFigure& f) { return BendFormOf(f.section); }
};
template <const PipeFigure& F>
using Plugin = StripPlugin<Strip, F>;

// The family's figures: every row of its table, each plug-in's binding
// asserts that its row is here, and the tests walk this declaration.
inline constexpr std::array kFigures{
    &k001000, &k001100, &k001200, &k001210, &k002000, &k002100, &k002200, &k002210, &k003000,
    &k003100, &k003200, &k003210, &k004000, &k004100, &k004200, &k004210, &k005000, &k005100,
    &k005200, &k005210,
};

}  // namespace fig::pipes

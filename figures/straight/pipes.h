// The straight pipes: round, elliptic, rectangular (folded corners or given
// inner corner radius) and oblong, each with square, offset, inclined or
// inclined and turned ends.  A pipe figure is its table below; the builder,
// the condition check and the exports are shared.
#pragma once

#include <cstdint>

#include "calc_input.h"
#include "records.h"
#include "straight.h"
#include "straight_variants.h"

namespace fig {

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
};

struct PipeFigure {
    const char* code;
    Section section;
    Ends ends;
    bool seamAngle;  // the round and elliptic outlines turned by option 19
    PipePositions at;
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

// Number of conditions the check of the figure writes.
int PipeConditionCount(const PipeFigure& figure);
// Highest parameter position the figure reads, plus one.
int PipeParameterCount(const PipeFigure& figure);

void BuildPipeContours(const PipeFigure& figure, const fw::CalcInput* input, int side,
                       fw::Point3* first, fw::Point3* second, int b);
int CheckPipeConditions(const PipeFigure& figure, fw::CalcInput* input);

// ---- the twenty figures ------------------------------------------------------
//                                                          L  X  Y  t  r  fib ex ey b2 b1 g2 g1
using S = Section;
using E = Ends;
inline constexpr PipeFigure kPipe001000{"001000", S::kRound, E::kSquare, false, {0, 1, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1}};
inline constexpr PipeFigure kPipe001100{"001100", S::kRound, E::kOffset, true, {0, 1, 1, 2, -1, -1, 3, -1, -1, -1, -1, -1}};
inline constexpr PipeFigure kPipe001200{"001200", S::kRound, E::kInclined, true, {0, 1, 1, 2, -1, -1, -1, -1, 3, 4, -1, -1}};
inline constexpr PipeFigure kPipe001210{"001210", S::kRound, E::kTurned, true, {0, 1, 1, 2, -1, -1, -1, -1, 3, 4, 5, 6}};
inline constexpr PipeFigure kPipe002000{"002000", S::kRectFolded, E::kSquare, false, {0, 2, 1, 3, -1, 5, -1, -1, -1, -1, -1, -1}};
inline constexpr PipeFigure kPipe002100{"002100", S::kRectFolded, E::kOffset, false, {0, 2, 1, 5, -1, 7, 4, 3, -1, -1, -1, -1}};
inline constexpr PipeFigure kPipe002200{"002200", S::kRectFolded, E::kInclined, false, {0, 2, 1, 3, -1, 7, -1, -1, 4, 5, -1, -1}};
inline constexpr PipeFigure kPipe002210{"002210", S::kRectFolded, E::kTurned, false, {0, 2, 1, 3, -1, 9, -1, -1, 4, 5, 6, 7}};
inline constexpr PipeFigure kPipe003000{"003000", S::kRectRadius, E::kSquare, false, {0, 2, 1, 3, 4, -1, -1, -1, -1, -1, -1, -1}};
inline constexpr PipeFigure kPipe003100{"003100", S::kRectRadius, E::kOffset, false, {0, 2, 1, 5, 6, -1, 4, 3, -1, -1, -1, -1}};
inline constexpr PipeFigure kPipe003200{"003200", S::kRectRadius, E::kInclined, false, {0, 2, 1, 3, 4, -1, -1, -1, 5, 6, -1, -1}};
inline constexpr PipeFigure kPipe003210{"003210", S::kRectRadius, E::kTurned, false, {0, 2, 1, 3, 4, -1, -1, -1, 5, 6, 7, 8}};
inline constexpr PipeFigure kPipe004000{"004000", S::kElliptic, E::kSquare, true, {0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1}};
inline constexpr PipeFigure kPipe004100{"004100", S::kElliptic, E::kOffset, true, {0, 1, 2, 5, -1, -1, 3, 4, -1, -1, -1, -1}};
inline constexpr PipeFigure kPipe004200{"004200", S::kElliptic, E::kInclined, true, {0, 1, 2, 3, -1, -1, -1, -1, 4, 5, -1, -1}};
inline constexpr PipeFigure kPipe004210{"004210", S::kElliptic, E::kTurned, true, {0, 1, 2, 3, -1, -1, -1, -1, 4, 5, 6, 7}};
inline constexpr PipeFigure kPipe005000{"005000", S::kOblong, E::kSquare, false, {0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1}};
inline constexpr PipeFigure kPipe005100{"005100", S::kOblong, E::kOffset, false, {0, 1, 2, 5, -1, -1, 3, 4, -1, -1, -1, -1}};
inline constexpr PipeFigure kPipe005200{"005200", S::kOblong, E::kInclined, false, {0, 1, 2, 3, -1, -1, -1, -1, 4, 5, -1, -1}};
inline constexpr PipeFigure kPipe005210{"005210", S::kOblong, E::kTurned, false, {0, 1, 2, 3, -1, -1, -1, -1, 4, 5, 6, 7}};

inline constexpr const PipeFigure* kAllPipes[] = {
    &kPipe001000, &kPipe001100, &kPipe001200, &kPipe001210, &kPipe002000, &kPipe002100,
    &kPipe002200, &kPipe002210, &kPipe003000, &kPipe003100, &kPipe003200, &kPipe003210,
    &kPipe004000, &kPipe004100, &kPipe004200, &kPipe004210, &kPipe005000, &kPipe005100,
    &kPipe005200, &kPipe005210,
};

// The technology pass variant of a section: the rectangular duct with inner
// corner radius, the folded corners, round and elliptic, oblong.
constexpr const tech::TechnologyVariant& TechnologyVariantOf(Section s) {
    return s == Section::kRound || s == Section::kElliptic ? tech::kPipeRound
           : s == Section::kOblong                         ? tech::kPipeOblong
           : s == Section::kRectFolded                     ? tech::kPipeRectFolded
                                                           : tech::kPipeRectCorner;
}

// The six exports of a pipe plug-in, bound to its table.
template <const PipeFigure& F>
struct PipePlugin {
    static void Build(const fw::CalcInput* input, int side, fw::Point3* first,
                      fw::Point3* second, int b) {
        BuildPipeContours(F, input, side, first, second, b);
    }
    static int Check(fw::CalcInput* input) { return CheckPipeConditions(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) {
        return DevelopFigure(input, plane, FormOf(F.section), &Build);
    }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) {
        return MeshFigure(input, space, FormOf(F.section), &Build);
    }
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first,
                                 fw::Point3** second, int k) {
        BuildBendLineContours(BendFormOf(F.section), &Build, input, first, second, k);
    }
    // The section's pass, reaching the figure through its own callback.
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        static constexpr tech::TechnologyVariant kVariant =
            tech::WithCallback(TechnologyVariantOf(F.section), &BendLineContours);
        return tech::RunPlaneTechnology(kVariant, input, plane, result);
    }
};

}  // namespace fig

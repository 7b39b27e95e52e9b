// The binding's exports deliver a result holding a number that is not finite
// as the empty result, wherever in the tree the number sits, and leave every
// finite result as the binding made it; for an input with a value out of
// range they deliver the empty result without calculating.
#include <gtest/gtest.h>

#include <limits>

#include "binding.h"
#include "lists.h"
#include "results.h"

namespace {

// Each value but kNowhere names one spot in Fake's results: two in the plane, three in the
// technology, one in the space result. A new one needs its At call in Fake and an entry in places;
// the first test counts it as technology unless inPlane or inSpace names it.
enum class Where { kNowhere, kPlaneOutline, kPlaneGroupSegment, kTechVertexAux, kTechLineValue, kTechPartPoint, kSpaceTriangle };
// Fake's functions are static and take only the binding's arguments, so a test passes its choice
// through these globals and sets them before it constructs Results.
Where gWhere = Where::kNowhere;
double gValue = 0;
int gCalls = 0;  // calls of the binding's geometry and technology

// At most one spot differs from its sound number in a calculation, so an emptied result can be
// traced to that spot.
double At(Where w, double sound) { return gWhere == w ? gValue : sound; }

// A binding whose results carry gValue at gWhere.
struct Fake {
    static constexpr const char* kCode = "999999";
    static int Check(fw::CalcInput*) { return 1; }
    static int Plane(fw::CalcInput*, fw::PlaneResult* plane) {
        ++gCalls;
        // The sheet is appended whatever the numbers are, so a count of 0 after a calculation
        // means that the binding emptied the result.
        fw::PlaneSheet* sheet = fw::AppendPlaneSheet(plane);
        fw::AppendPoint2XY(sheet->outline, 0, 0);
        fw::AppendPoint2XY(sheet->outline, At(Where::kPlaneOutline, 10), 5);
        fw::SegmentList* list = fw::AppendGroupSegmentList(fw::AppendPlaneGroup(sheet));
        fw::Segment* s = fw::AppendSegment(list);
        s->x2 = 1;
        s->y2 = At(Where::kPlaneGroupSegment, 2);
        return 0;
    }
    // The plane argument is ignored, so a plane result emptied before this call does not change
    // the technology result.
    static int Technology(fw::CalcInput*, fw::PlaneResult*, fw::TechResult* tech) {
        ++gCalls;
        fw::TechSheet* sheet = fw::AppendTechSheet(tech);
        fw::AppendVertexXY(fw::AppendContour(sheet)->vertices, 3, 4)->aux2 = At(Where::kTechVertexAux, 1);
        fw::LineRecord* line = fw::AppendBlankLineRecord(fw::AppendAnnotationGroup(sheet));
        line->value = At(Where::kTechLineValue, 90);
        fw::AppendPoint2XY(fw::AppendPart(sheet)->points, At(Where::kTechPartPoint, 7), 8);
        return 0;
    }
    static int Space(fw::CalcInput*, fw::SpaceResult* space) {
        ++gCalls;
        fw::Triangle* t = fw::detail::AppendOne(fw::AppendSpaceSurface(fw::AppendSpaceBody(space))->triangles,
                                        static_cast<const fw::Triangle*>(nullptr));
        t->b.x = 1;
        t->c.z = At(Where::kSpaceTriangle, 1);
        return 0;
    }
};
using Exports = fig::Exports<Fake>;

// The three results of one calculation through the exports, freed at the end.
struct Results {
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    fw::SpaceResult space{};
    // The plane comes first because Technology is handed that same plane result, by then already
    // emptied if its number was not finite.
    explicit Results(fw::CalcInput* input) {
        Exports::Plane(input, &plane);
        Exports::Technology(input, &plane, &tech);
        Exports::Space(input, &space);
    }
    ~Results() {
        fw::FreePlaneResult(&plane);
        fw::FreeTechResult(&tech);
        fw::FreeSpaceResult(&space);
    }
};

TEST(Binding, AResultWithANumberThatIsNotFiniteIsDeliveredEmpty) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Where places[] = {Where::kNowhere,       Where::kPlaneOutline,  Where::kPlaneGroupSegment,
                            Where::kTechVertexAux, Where::kTechLineValue, Where::kTechPartPoint,
                            Where::kSpaceTriangle};
    // 1e300 is the control among the values: huge, yet finite, so it must stay in a result
    // although an input value of that size is refused.
    for (double value : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e300}) {
        for (Where w : places) {
            SCOPED_TRACE(std::to_string(int(w)) + " " + std::to_string(value));
            gWhere = w;
            gValue = value;
            const bool finite = value == 1e300 || w == Where::kNowhere;
            // With no parameters or options nothing in the input is out of range, so only the
            // results' numbers decide the outcome.
            fw::CalcInput input{};
            Results r(&input);
            fw::PlaneResult& plane = r.plane;
            fw::TechResult& tech = r.tech;
            fw::SpaceResult& space = r.space;
            const bool inPlane = w == Where::kPlaneOutline || w == Where::kPlaneGroupSegment;
            const bool inSpace = w == Where::kSpaceTriangle;
            const bool inTech = !inPlane && !inSpace && w != Where::kNowhere;
            // Only the result that holds the bad number is emptied. Infinity at kTechLineValue
            // gives inTech, so the counts are plane 1, technology 0 and space 1.
            EXPECT_EQ(plane.sheets.count, finite || !inPlane ? 1 : 0);
            EXPECT_EQ(tech.sheets.count, finite || !inTech ? 1 : 0);
            EXPECT_EQ(space.bodies.count, finite || !inSpace ? 1 : 0);
            if (!finite) {
                // Emptied is the all-zero root, nothing left allocated.
                EXPECT_EQ(inPlane ? plane.sheets.items == nullptr
                          : inTech ? tech.sheets.items == nullptr
                                   : space.bodies.items == nullptr,
                          true);
            }
        }
    }
}

TEST(Binding, AnInputWithAValueOutOfRangeIsNotCalculated) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The bound is 1e9 in size and belongs to the range: 1e9 and -1e9 are calculated, -1.000001e9
    // is not.
    const struct {
        bool option;
        double value;
        bool calculated;
    } cases[] = {{false, 1e41, false}, {true, 1e41, false},       {false, -1.000001e9, false},
                 {true, -inf, false},  {false, std::numeric_limits<double>::quiet_NaN(), false},
                 {false, 1e9, true},   {true, -1e9, true}};
    // The first test leaves gWhere at its last place, so it is set back to keep these results
    // sound.
    gWhere = Where::kNowhere;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " " + std::to_string(c.value));
        // The value under test goes into the second record and the first stays 0, so a range test
        // that read only the first record would miss it.
        fw::ParameterRecord parameters[2]{};
        fw::OptionRecord options[2]{};
        (c.option ? options[1].value : parameters[1].value) = c.value;
        fw::CalcInput input{};
        input.parameters = parameters;
        input.parameterCount = 2;
        input.options = options;
        input.optionCount = 2;
        // The count runs on through cases and tests, so it starts again here; a calculated case
        // then adds one each for plane, technology and space.
        gCalls = 0;
        const Results r(&input);
        EXPECT_EQ(gCalls, c.calculated ? 3 : 0);
        const int count = c.calculated ? 1 : 0;
        EXPECT_EQ(r.plane.sheets.count, count);
        EXPECT_EQ(r.tech.sheets.count, count);
        EXPECT_EQ(r.space.bodies.count, count);
    }
}

}  // namespace

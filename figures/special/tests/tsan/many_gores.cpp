// A head of many gores under ThreadSanitizer: the gores' technology steps,
// their bodies and the copies, conversions and frees of the results run in
// ranges on several threads; any access to shared data that is not read-only
// stops the run.
#include <gtest/gtest.h>

#include "parallel.h"
#include "results.h"
#include "special_fixture.h"
#include "special_variants.h"

namespace {

using Head = fig::special::Plugin<fig::special::k090000>;

TEST(ManyGoresUnderThreadSanitizer, EveryStepOnEveryThreadTouchesOnlyItsOwnRecords) {
    fw::SetMostThreads(8);
    fig::test::HeadValues v;
    v.n = 600;
    fig::test::Input input = fig::test::MakeHeadInput(v);
    // Bend lines, and the allowances dashed: every step of the pass runs.
    auto at = [&](tech::Slot s) -> fw::OptionRecord& {
        return input.options[size_t(fig::special::kDishedHeadPass.options.index[s])];
    };
    at(tech::kTolerance).value = 0.01;
    at(tech::kBendLineSwitch).choiceIndex = 1;
    at(tech::kBendLineCount).intValue = 3;
    at(tech::kKnuckleBendLineCount).intValue = 2;
    at(tech::kEdgeAllowanceSwitch).choiceIndex = 1;
    at(tech::kEdgeAllowanceLineKind).choiceIndex = 2;
    at(tech::kEdgeAllowanceA).value = 10;
    at(tech::kBridgeDashLength).value = 30;
    at(tech::kBridgeLength).value = 3;
    fw::PlaneResult plane{};
    fw::TechResult tech{}, copy{};
    fw::SpaceResult space{};
    fw::SpaceDrawing drawing{};
    Head::Plane(&input.in, &plane);
    Head::Technology(&input.in, &plane, &tech);
    Head::Space(&input.in, &space);
    EXPECT_EQ(tech.sheets.count, v.n);
    EXPECT_EQ(space.bodies.count, v.n);
    EXPECT_EQ(fw::CopyTechResult(&copy, &tech), 1);
    EXPECT_EQ(fw::SpaceResultToDrawing(&drawing, &space), 1);
    fw::FreeSpaceDrawing(&drawing);
    fw::FreeSpaceResult(&space);
    fw::FreeTechResult(&copy);
    fw::FreeTechResult(&tech);
    fw::FreePlaneResult(&plane);
    fw::SetMostThreads(0);
}

}  // namespace

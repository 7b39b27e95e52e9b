/*
 * Checks the steps between the plug-in calls on plain data, without loading a plug-in. Spike
 * removal is tested first on bare point lists, then through the sheets and groups of a plane
 * result, where the stored counts must follow. Copying linked options is tested on an option list
 * with two links and some independent entries. The functions work in place, so the tests look at
 * the data they passed in.
 */
#include "calc_steps.h"

#include <gtest/gtest.h>

#include <vector>

#include "sample_results.h"

namespace host {
namespace {

struct SpikeCase {
    const char* why;
    std::vector<fw::Point2> points;
    int removed;
    std::vector<fw::Point2> expected;  // the first count points afterwards
};

TEST(RemoveSpike, TableOfCases) {
    // In the second case the directions are about 0, 3.13 and -0.02. The turns are then 3.13 and,
    // the short way round, 3.13 again, together 6.26 and close to a full circle. The first segment
    // (10) is shorter than the third (10.002), so the third point goes. In the third case the
    // third segment is only about 5 long, and the second point takes the third one's place
    // instead.
    const std::vector<SpikeCase> cases = {
        {"first segment lies below the third in y: nothing removed",
         {{0, 0}, {10, 0}, {10, 1}, {0, 1}}, 0, {{0, 0}, {10, 0}, {10, 1}, {0, 1}}},
        {"turns of about a full circle, first segment shorter: the third point goes",
         {{0, 0}, {10, 0}, {0, 0.1}, {10, -0.1}}, 1, {{0, 0}, {10, 0}, {10, -0.1}}},
        {"first segment longer: its end moves onto the third point, which then goes",
         {{0, 0}, {10, 0}, {0, 0.1}, {5, -0.1}}, 1, {{0, 0}, {0, 0.1}, {5, -0.1}}},
        {"three points are never changed", {{0, 0}, {10, 0}, {0, 0.1}}, 0,
         {{0, 0}, {10, 0}, {0, 0.1}}},
        {"a spike further on is found and the tail moves down",
         {{-5, 50}, {0, 0}, {10, 0}, {0, 0.1}, {10, -0.1}, {20, 20}}, 1,
         {{-5, 50}, {0, 0}, {10, 0}, {10, -0.1}, {20, 20}}},
        // A slight bend across the negative x axis (directions just below +pi
        // and just above -pi) followed by one sharp turn is no spike: the
        // turns add up to about 3.3, not 6.3 + 3.1.
        {"turns are measured the short way round",
         {{10, 0}, {0, 1}, {-10, 0}, {5, 0.5}}, 0, {{10, 0}, {0, 1}, {-10, 0}, {5, 0.5}}},
    };
    for (const SpikeCase& c : cases) {
        // A copy, because the points are moved in place. The vector keeps its size: with 4 points
        // and 1 removed, the first 3 count and the last is left over.
        std::vector<fw::Point2> p = c.points;
        const int removed = RemoveSpike(int(p.size()), p.data());
        EXPECT_EQ(removed, c.removed) << c.why;
        // Stops the test on a mismatch, since the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(p.size() - size_t(removed), c.expected.size()) << c.why;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_DOUBLE_EQ(p[i].x, c.expected[i].x) << c.why << " point " << i;
            EXPECT_DOUBLE_EQ(p[i].y, c.expected[i].y) << c.why << " point " << i;
        }
    }
    // With a count of 0 the pointer must not be touched.
    EXPECT_EQ(RemoveSpike(0, nullptr), 0);
}

TEST(RemoveSpike, OnePointPerGroupAndTheCountFollows) {
    testing::ResultBuilder b;
    fw::PlaneGroup spiky{}, clean{};
    spiky.points = b.ListOf<fw::Point2>({{0, 0}, {10, 0}, {0, 0.1}, {10, -0.1}, {0, 0.2}, {10, -0.2}});
    clean.points = b.ListOf<fw::Point2>({{0, 0}, {10, 0}, {10, 1}, {0, 1}});
    fw::PlaneSheet sheet{};
    sheet.groups = b.ListOf<fw::PlaneGroup>({spiky, clean});
    fw::PlaneResult plane{};
    // The second sheet has no groups, so the walk also has to get past an empty list.
    plane.sheets = b.ListOf<fw::PlaneSheet>({sheet, fw::PlaneSheet{}});
    EXPECT_EQ(RemoveSpikesFromGroups(plane), 1);
    // Read through the result, not through `spiky`: the braced lists copied the group, and the
    // local still says 6.
    EXPECT_EQ(plane.sheets.items[0].groups.items[0].points.count, 5);  // only one per call
    EXPECT_EQ(plane.sheets.items[0].groups.items[1].points.count, 4);
}

// The position in the list decides, not which option was changed: option 3 passes its three values
// to option 7, and option 1 overwrites the 9 in option 8 with its 7. The id 0 links nothing, so
// options 2 and 5 keep different values.
TEST(CopyLinkedOptions, LaterOptionsWithTheSameIdTakeTheFirstOnesValues) {
    std::vector<fw::OptionRecord> options(9);
    options[3].id = 0x12;
    options[3].value = 0.0;  // cleared by a technology pass
    options[3].intValue = 4;
    options[3].choiceIndex = 1;
    options[7].id = 0x12;
    options[7].value = 25.0;
    options[2].value = 1;  // id 0: independent
    options[5].value = 2;  // id 0: independent
    options[1].id = 0x30;
    options[1].value = 7;
    options[8].id = 0x30;
    options[8].value = 9;  // changed on its own: the first of the link wins
    fw::CalcInput in{};
    in.optionCount = int(options.size());
    in.options = options.data();
    CopyLinkedOptions(in);
    EXPECT_EQ(options[7].value, 0.0);
    EXPECT_EQ(options[7].intValue, 4);
    EXPECT_EQ(options[7].choiceIndex, 1);
    EXPECT_EQ(options[7].id, 0x12);
    EXPECT_EQ(options[2].value, 1);
    EXPECT_EQ(options[5].value, 2);
    EXPECT_EQ(options[8].value, 7);
}

}  // namespace
}  // namespace host

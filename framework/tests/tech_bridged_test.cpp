/*
 * Tests BuildBridgedCuts, which places dashes along a vertex chain with gaps (bridges) between
 * them and adds each dash to a part as a contour. The tests build a chain, run the call on a
 * zero-initialised part and compare the resulting contours with positions worked out by hand. A
 * return of 1 covers both a finished pattern and lengths that give no dashes, so those cases also
 * check the contour count; -1 means the input was refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "results.h"
#include "tech_test_util.h"
#include "technology.h"

namespace fw {
namespace {

using testing::Chain;
using testing::PointsOf;
using testing::SamePoints;
using testing::XY;

// Frees the part in the destructor, so contours are released even when a failed ASSERT leaves the
// test early.
struct Part {
    ~Part() { FreePart(&part); }
    TechPart part{};
};

// The dashes along the x axis as [from, to] intervals.
std::vector<std::pair<double, double>> Dashes(const TechPart& part) {
    std::vector<std::pair<double, double>> out;
    for (int32_t i = 0; i < part.contours.count; ++i) {
        // Reads the first and last vertex unchecked, so each contour must hold at least one point.
        // Only x is kept, which suits chains lying on the x axis.
        const auto& v = part.contours.items[i].vertices;
        out.push_back({v.items[0].x, v.items[v.count - 1].x});
    }
    return out;
}

TEST(BridgedCuts, PatternsAreSymmetricWithOneDashOnTheMiddle) {
    struct Case {
        const char* why;
        // a is the dash length and b the bridge between dashes. With length 100, a 10 and b 5 the
        // middle dash is 45 to 55 and the others repeat every 15. The outermost would start at 0,
        // but half a bridge stays free at each end, so it is trimmed to 2.5.
        double length, a, b;
        std::vector<std::pair<double, double>> dashes;
    } cases[] = {
        {"end dashes shorter than a full dash",
         100, 10, 5,
         {{2.5, 10}, {15, 25}, {30, 40}, {45, 55}, {60, 70}, {75, 85}, {90, 97.5}}},
        {"end gaps take what is left beyond a full end dash",
         100, 10, 20,
         {{15, 25}, {45, 55}, {75, 85}}},
        {"a chain shorter than one dash: the walk ends inside the only dash",
         6, 20, 5,
         {{2.5, 3.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Chain chain{{0, 0}, {c.length, 0}};
        Part p;
        ASSERT_EQ(BuildBridgedCuts(chain.items, chain.count, 0, &p.part, c.a, c.b, 0, 0), 1);
        const auto dashes = Dashes(p.part);
        // Must stop the test on a mismatch, because the loop below indexes the expected list by
        // the actual count.
        ASSERT_EQ(dashes.size(), c.dashes.size());
        for (size_t i = 0; i < dashes.size(); ++i) {
            EXPECT_NEAR(dashes[i].first, c.dashes[i].first, 1e-9) << "dash " << i;
            EXPECT_NEAR(dashes[i].second, c.dashes[i].second, 1e-9) << "dash " << i;
        }
        // Without leads a dash is exactly its points on the line, flagged at
        // both ends; the new contours carry no kind yet.
        for (int32_t i = 0; i < p.part.contours.count; ++i) {
            const Contour& contour = p.part.contours.items[i];
            ASSERT_EQ(contour.vertices.count, 2);
            EXPECT_EQ(contour.vertices.items[0].flags, kVertexLeadIn);
            EXPECT_EQ(contour.vertices.items[1].flags, kVertexLeadOut);
            for (int32_t k = 0; k < 2; ++k) {
                const ContourVertex& v = contour.vertices.items[k];
                EXPECT_EQ(v.aux1 + v.aux2 + v.aux3 + v.aux4, 0);
            }
            EXPECT_EQ(contour.kind, 0);
            EXPECT_EQ(contour.elementClass, 0);
            EXPECT_EQ(contour.goodSide, 0);
        }
    }
}

TEST(BridgedCuts, LeadsLieToTheRightOfTheLine) {
    Chain chain{{0, 0}, {100, 0}};
    Part p;
    // The last two arguments are the lead-in and lead-out lengths, 1.5 and 2 here. The chain runs
    // towards +x, so its right side is negative y.
    ASSERT_EQ(BuildBridgedCuts(chain.items, chain.count, 0, &p.part, 10, 5, 1.5, 2), 1);
    ASSERT_EQ(p.part.contours.count, 7);
    const auto& first = p.part.contours.items[0].vertices;
    EXPECT_TRUE(SamePoints(PointsOf(first.items, first.count),
                           {{2.5, -1.5}, {2.5, 0}, {10, 0}, {10, -2}}));
    // The flags sit on the points where the leads meet the line, not on the outer lead ends.
    const int32_t expectedFlags[] = {0, kVertexLeadIn, kVertexLeadOut, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(first.items[i].flags, expectedFlags[i]);
    // The last dash ends where the walk stops, lead-out included.
    const auto& last = p.part.contours.items[6].vertices;
    EXPECT_TRUE(SamePoints(PointsOf(last.items, last.count),
                           {{90, -1.5}, {90, 0}, {97.5, 0}, {97.5, -2}}));
}

TEST(BridgedCuts, ACornerInsideADashBecomesAnInnerPoint) {
    Chain chain{{0, 0}, {50, 0}, {50, 50}};
    Part p;
    ASSERT_EQ(BuildBridgedCuts(chain.items, chain.count, 0, &p.part, 10, 5, 0, 0), 1);
    ASSERT_EQ(p.part.contours.count, 7);
    // The chain is 100 long, so the fourth dash covers 45 to 55 along it. The corner at 50 splits
    // it into 5 along x and 5 up y.
    const auto& middle = p.part.contours.items[3].vertices;
    EXPECT_TRUE(SamePoints(PointsOf(middle.items, middle.count), {{45, 0}, {50, 0}, {50, 5}}));
    EXPECT_EQ(middle.items[1].flags, 0);
}

TEST(BridgedCuts, ReverseFlagWalksFromTheEndAndRestoresTheChain) {
    Chain chain{{0, 0}, {6, 0}};
    Part p;
    ASSERT_EQ(BuildBridgedCuts(chain.items, chain.count, 1, &p.part, 20, 5, 0, 0), 1);
    ASSERT_EQ(p.part.contours.count, 1);
    const auto& dash = p.part.contours.items[0].vertices;
    // The same dash as in the forward case of length 6, with its end points swapped because the
    // walk starts at x = 6.
    EXPECT_TRUE(SamePoints(PointsOf(dash.items, dash.count), {{3.5, 0}, {2.5, 0}}));
    EXPECT_TRUE(SamePoints(chain.Points(), {{0, 0}, {6, 0}}));
}

TEST(BridgedCuts, NoDashesForDegenerateLengths) {
    struct Case {
        const char* why;
        double a, b;
    } cases[] = {
        {"bridge not shorter than the chain", 10, 100},
        {"zero dash", 0, 5},
        {"zero bridge", 10, 0},
        {"negative dash", -10, 5},
        {"negative bridge", 10, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Chain chain{{0, 0}, {100, 0}};
        Part p;
        // The reverse flag is set so that the chain's order is also checked when no dash is made.
        EXPECT_EQ(BuildBridgedCuts(chain.items, chain.count, 1, &p.part, c.a, c.b, 1, 1), 1);
        EXPECT_EQ(p.part.contours.count, 0);
        EXPECT_TRUE(SamePoints(chain.Points(), {{0, 0}, {100, 0}}));
    }
}

TEST(BridgedCuts, Failures) {
    Chain chain{{0, 0}, {100, 0}};
    Part p;
    EXPECT_EQ(BuildBridgedCuts(nullptr, 2, 0, &p.part, 10, 5, 0, 0), -1);
    EXPECT_EQ(BuildBridgedCuts(chain.items, 0, 0, &p.part, 10, 5, 0, 0), -1);
    EXPECT_EQ(BuildBridgedCuts(chain.items, chain.count, 0, nullptr, 10, 5, 0, 0), -1);

    // Lengths that would keep the walk going without end.
    Chain broken{{0, 0}, {std::nan(""), 0}};
    EXPECT_EQ(BuildBridgedCuts(broken.items, broken.count, 0, &p.part, 10, 5, 0, 0), -1);
    // A NaN dash length counts as no dashes and returns 1, unlike the NaN coordinate above.
    EXPECT_EQ(BuildBridgedCuts(chain.items, chain.count, 0, &p.part, std::nan(""), 5, 0, 0), 1);
    Chain huge{{0, 0}, {1e9, 0}};
    // A pattern step of 0.002 over 1e9 would need about 5e11 dashes.
    EXPECT_EQ(BuildBridgedCuts(huge.items, huge.count, 0, &p.part, 1e-3, 1e-3, 0, 0), -1);
    // The calls above share one part, so this shows that none of them left a contour behind.
    EXPECT_EQ(p.part.contours.count, 0);

    // A dash that would hold more than 1000 points.
    std::vector<XY> dense;
    // 2001 points 0.001 apart make a chain 2 long. With a bridge of 0.5 the single dash runs from
    // 0.25 to 1.75 and would take in about 1500 of them.
    for (int i = 0; i <= 2000; ++i) dense.push_back({i * 0.001, 0});
    Chain many(dense);
    EXPECT_EQ(BuildBridgedCuts(many.items, many.count, 0, &p.part, 10, 0.5, 0, 0), -1);
    EXPECT_EQ(p.part.contours.count, 0);
}

}  // namespace
}  // namespace fw

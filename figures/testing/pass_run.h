// A figure's plane and technology exports, and one run of both on an input
// whose results go with it: what the technology tests of the transitions
// compare.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "calc_input.h"
#include "extents.h"
#include "records.h"
#include "results.h"

namespace fig::test {

struct PlaneTechExports {
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*tech)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*);
};
template <typename Plugin>
PlaneTechExports PlaneTechOf() {
    return {&Plugin::Plane, &Plugin::Technology};
}

// The development, then the technology pass on it.
struct PassRun {
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    PassRun(const PlaneTechExports& ex, fw::CalcInput& input) {
        ex.plane(&input, &plane);
        ex.tech(&input, &plane, &tech);
    }
    // A test fixture's input, which holds its records as `in`.
    template <typename Input>
        requires requires(Input& i) { i.in; }
    PassRun(const PlaneTechExports& ex, Input& input) : PassRun(ex, input.in) {}
    PassRun(const PassRun&) = delete;
    ~PassRun() {
        fw::FreeTechResult(&tech);
        fw::FreePlaneResult(&plane);
    }
};

// One sheet per piece, a group per piece of the multi-piece layouts (laid
// out from left to right, each resting on y = 0), and `lines` bend lines on
// each piece (no group without), each a value above `above` and at most
// `atMost` degrees.
inline void ExpectLinesOnEveryPiece(const fw::TechResult& tech, int pieces, int lines, double above, double atMost) {
    ASSERT_EQ(tech.sheets.count, pieces);
    double lastMaxX = -1;
    for (int s = 0; s < pieces; ++s) {
        const fw::TechSheet& sheet = tech.sheets.items[s];
        EXPECT_EQ(sheet.group, pieces == 1 ? 1 : s + 1);
        ASSERT_EQ(sheet.annotationGroups.count, lines ? 1 : 0);
        if (lines) {
            const fw::AnnotationGroup& g = sheet.annotationGroups.items[0];
            ASSERT_EQ(g.lines.count, lines);
            for (int i = 0; i < g.lines.count; ++i) {
                EXPECT_GT(g.lines.items[i].value, above) << i;
                EXPECT_LE(g.lines.items[i].value, atMost) << i;
            }
        }
        if (pieces > 1) {
            EXPECT_NEAR(fw::GetTechSheetMinY(&sheet), 0.0, 1e-9);
            EXPECT_GT(fw::GetTechSheetMinX(&sheet), lastMaxX - 1e-9);
            lastMaxX = fw::GetTechSheetMaxX(&sheet);
        }
    }
}
// Below 180 degrees: no line folds a flat face.
inline const double kBelowFlat = std::nextafter(180.0, 0.0);

}  // namespace fig::test

// A calculation input built in code for the sharp-cornered
// rectangle-to-rectangle transitions, and the outlines of one builder call.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc_input_builder.h"
#include "pass_run.h"
#include "rectrect.h"
#include "results.h"

namespace fig::rectrect::test {

using fig::test::Input;
using recttrans::SeamLayout;

// Parameter values by meaning; MakeInput puts them at the figure's
// positions.  The defaults are those of the worked examples.
struct Values {
    double A1 = 400, B1 = 300, A2 = 200, B2 = 150, H = 500, xc = 10, yc = -20, t = 2;
    double tilt = 30, beta = 20;
    int seam = 2, faceDiagonal = 0, fibreFirst = 1, fibreSecond = 1;
    int divisions = 2;
    int bendForm = 0;  // option 49
};

inline Input MakeInput(const RectRectFigure& f, const Values& v = {}) {
    Input input(17, 102, 15);
    const RectRectPositions& at = f.at;
    input.Param(at.A1, v.A1).Param(at.B1, v.B1).Param(at.A2, v.A2).Param(at.B2, v.B2).Param(at.H, v.H);
    input.Param(at.xc, v.xc).Param(at.yc, v.yc).Param(at.t, v.t).Param(at.tilt, v.tilt).Param(at.beta, v.beta);
    input.Choice(at.seam, v.seam).Choice(at.faceDiagonal, v.faceDiagonal);
    input.Choice(at.fibreFirst, v.fibreFirst).Choice(at.fibreSecond, v.fibreSecond);
    input.Divisions(v.divisions);
    input.options[recttrans::kOptionBendForm].choiceIndex = v.bendForm;
    return input;
}

inline double Distance(const fw::Point3& a, const fw::Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Both outlines of one builder call, cut to the piece's points.
struct Outlines {
    std::vector<fw::Point3> first, second;
};

// The figure's own builder of the layout: by value for the straight
// figures, in the tilted frame for the others.
inline Outlines BuildPiece(const RectRectFigure& f, const Input& input, SeamLayout layout, int piece,
                           int side, int d) {
    const RectRectParams p = ReadParams(f, &input.in);
    recttrans::OutlineBlocks blocks(recttrans::RingCount(d));
    const int count = TiltedFrame(f)
                          ? BuildTiltedContours(f, p, layout, piece, side, &blocks.first, &blocks.second, d)
                          : BuildContours(f, p, layout, piece, side, blocks.first, blocks.second, d);
    return {{blocks.first, blocks.first + count}, {blocks.second, blocks.second + count}};
}

// Every generator of the piece developed into `sheet` (2k + 1 outline
// points, the first end's k, the second end's k backwards) is as long as in
// space.
inline void ExpectDevelopedAsIn3D(const fw::PlaneSheet& sheet, const Outlines& o) {
    const int k = int(o.first.size());
    ASSERT_EQ(sheet.outline.count, 2 * k + 1);
    for (int i = 0; i < k; ++i) {
        const fw::Point2 &a = sheet.outline.items[i], &b = sheet.outline.items[2 * k - 1 - i];
        EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), Distance(o.first[size_t(i)], o.second[size_t(i)]), 1e-9) << i;
    }
}

// A plug-in's plane and technology exports run on one input, the results
// freed at the end.
using fig::test::PassRun;

// Both results carry one bend-line group per sheet with the same values.
inline void ExpectSameBendValues(const fw::TechResult& a, const fw::TechResult& b) {
    ASSERT_EQ(a.sheets.count, b.sheets.count);
    for (int s = 0; s < a.sheets.count; ++s) {
        ASSERT_EQ(a.sheets.items[s].annotationGroups.count, 1);
        ASSERT_EQ(b.sheets.items[s].annotationGroups.count, 1);
        const fw::AnnotationGroup &ga = a.sheets.items[s].annotationGroups.items[0],
                                  &gb = b.sheets.items[s].annotationGroups.items[0];
        ASSERT_EQ(ga.lines.count, gb.lines.count);
        for (int i = 0; i < ga.lines.count; ++i)
            EXPECT_NEAR(ga.lines.items[i].value, gb.lines.items[i].value, 1e-9) << s << " " << i;
    }
}

// Edge A, the first k vertices of the counter-clockwise developed outline,
// is the second end: as long as the second end's polyline in space; edge B,
// the next k, as long as the first end's.
inline void ExpectEdgeAIsTheSecondEnd(const fw::PlaneSheet& sheet, const Outlines& o) {
    std::vector<fw::Point2> outline(sheet.outline.items, sheet.outline.items + sheet.outline.count);
    double area = 0;
    for (size_t i = 0; i + 1 < outline.size(); ++i)
        area += outline[i].x * outline[i + 1].y - outline[i + 1].x * outline[i].y;
    if (area < 0) {
        std::reverse(outline.begin(), outline.end() - 1);
        outline.back() = outline.front();
    }
    const int k = int(o.first.size());
    ASSERT_EQ(int(outline.size()), 2 * k + 1);
    auto planeLength = [&](int from) {
        double l = 0;
        for (int i = from; i + 1 < from + k; ++i)
            l += std::hypot(outline[size_t(i + 1)].x - outline[size_t(i)].x, outline[size_t(i + 1)].y - outline[size_t(i)].y);
        return l;
    };
    auto spaceLength = [](const std::vector<fw::Point3>& p) {
        double l = 0;
        for (size_t i = 0; i + 1 < p.size(); ++i) l += Distance(p[i], p[i + 1]);
        return l;
    };
    EXPECT_NEAR(planeLength(0), spaceLength(o.second), 1e-6);
    EXPECT_NEAR(planeLength(k), spaceLength(o.first), 1e-6);
}

// The point lies at (x, y, z) to four decimals.
inline testing::AssertionResult At(const fw::Point3& p, double x, double y, double z) {
    if (std::fabs(p.x - x) < 5e-5 && std::fabs(p.y - y) < 5e-5 && std::fabs(p.z - z) < 5e-5)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not ("
                                       << x << ", " << y << ", " << z << ")";
}

}  // namespace fig::rectrect::test

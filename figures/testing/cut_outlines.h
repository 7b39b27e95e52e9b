// The cut outlines of a technology result: by the result's own contours and
// as the host's DXF writer writes them, read back by our own parser and by a
// real DXF reader.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "dxf_drawing.h"
#include "dxf_writer.h"
#include "extents.h"
#include "figure_files.h"
#include "result_owners.h"

namespace fig::test {

// The cut lines (layer "0") of a DXF text: every end point is met an even
// number of times when the outlines are closed.
struct CutLines {
    int lines = 0;
    int openEnds = 0;
    Box box;
};
inline CutLines ReadCutLines(const std::string& dxf) {
    CutLines out;
    std::map<std::pair<long long, long long>, int> ends;
    for (const DxfLine& l : DxfDrawing(dxf).Cuts()) {
        ++out.lines;
        for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
            ++ends[{std::llround(x * 1000), std::llround(y * 1000)}];
            out.box.Add(x, y);
        }
    }
    for (const auto& [at, n] : ends) out.openEnds += n % 2;
    return out;
}

// The cut contours of a technology sheet (its own and its parts').
inline Box CutBox(const fw::TechSheet& sheet) {
    Box box;
    auto add = [&](const fw::List<fw::Contour>& contours) {
        for (int i = 0; i < contours.count; ++i)
            if (contours.items[i].kind == fw::kKindCut)
                for (int j = 0; j < contours.items[i].vertices.count; ++j)
                    box.Add(contours.items[i].vertices.items[j].x, contours.items[i].vertices.items[j].y);
    };
    add(sheet.contours);
    for (int p = 0; p < sheet.parts.count; ++p) add(sheet.parts.items[p].contours);
    if (sheet.kind == fw::kKindCut)
        for (int j = 0; j < sheet.outline.count; ++j) box.Add(sheet.outline.items[j].x, sheet.outline.items[j].y);
    return box;
}

// A technology result of one plane sheet per technology sheet, written
// through the host's DXF writer, has closed cut outlines; at the defaults
// (no allowance, flange or blank) each sheet's cut outline spans its
// development, wherever the pass laid it out.  Sheets still as converted
// from the plane result (no pass has marked them) count their outline as
// the cut.  `name` names the file handed to the real reader.
inline void ExpectClosedCutsOfTheDevelopment(DefaultsRun& c, const fw::CalcInput& input, const std::string& name) {
    for (int i = 0; i < c.tech.sheets.count; ++i)
        if (c.tech.sheets.items[i].kind == -1) c.tech.sheets.items[i].kind = fw::kKindCut;
    ASSERT_EQ(c.tech.sheets.count, c.plane.sheets.count);
    Box all;
    for (int i = 0; i < c.tech.sheets.count; ++i) {
        const fw::PlaneSheet& developed = c.plane.sheets.items[i];
        const Box cut = CutBox(c.tech.sheets.items[i]);
        EXPECT_NEAR(cut.maxX - cut.minX, fw::GetPlaneSheetMaxX(&developed) - fw::GetPlaneSheetMinX(&developed), 1e-6) << i;
        EXPECT_NEAR(cut.maxY - cut.minY, fw::GetPlaneSheetMaxY(&developed) - fw::GetPlaneSheetMinY(&developed), 1e-6) << i;
        all.Add(cut);
    }
    const std::string dxf = host::TechnologyDxf(c.tech, host::DxfSettings{}, &input);
    const CutLines cut = ReadCutLines(dxf);
    EXPECT_GT(cut.lines, 0);
    EXPECT_EQ(cut.openEnds, 0);
    EXPECT_NEAR(cut.box.minX, all.minX, 1e-5);
    EXPECT_NEAR(cut.box.maxX, all.maxX, 1e-5);
    EXPECT_NEAR(cut.box.minY, all.minY, 1e-5);
    EXPECT_NEAR(cut.box.maxY, all.maxY, 1e-5);

    // The same file through a real DXF reader (Debian's python3-ezdxf).
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no DXF reader";
    const std::string path = name + ".dxf";
    {
        std::ofstream file(path, std::ios::binary);
        file << dxf;
    }
    char command[1024];
    std::snprintf(command, sizeof command, "/usr/bin/python3 '%s' '%s' closed join=0.001 box=%.6f,%.6f,%.6f,%.6f",
                  PLENIX_CHECK_DXF, path.c_str(), all.minX, all.minY, all.maxX, all.maxY);
    EXPECT_EQ(std::system(command), 0) << command;
    std::remove(path.c_str());
}

}  // namespace fig::test

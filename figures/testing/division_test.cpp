// Dividing a development into pieces loses nothing: every plug-in that
// offers division, divided into rows and pieces at a table of contour
// tolerances, at its defaults and at inputs that reach the box piece form,
// gives pieces whose outlines (a piece's own, or its parts' where its cut
// falls apart into several closed outlines) together cover the undivided
// sheets' area within the tolerance times the cut length, and every piece
// whose cell overlaps a development has an outline.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "contract_rows.h"
#include "figure_files.h"
#include "lists.h"
#include "orient.h"
#include "plane.h"
#include "technology.h"

namespace fig::test {
namespace {

// A division setting: rows, pieces of an even row, the gap and the joint
// marks (switch, type, length; off when the switch is negative).
struct Division {
    int rows;
    int pieces;
    double gap;
    int joints = -1;
    int jointType = 0;
    double jointLength = 0;
};

// One input of a plug-in: parameters set by position, a division setting.
struct DivisionCase {
    std::vector<std::pair<int, double>> params;
    Division division;
};

constexpr double kTolerances[] = {0, 1e-4, 1e-3, 0.1};

// The divisions every input takes: one row of two pieces, and two rows of
// three and four with joint marks.
const Division kDivisions[] = {{1, 2, 20.0}, {2, 3, 10.0}, {2, 3, 10.0, 1, 1, 7.0}};

// Inputs beside the defaults (parameters by position) and the plug-ins
// they apply to: they reach the box piece form (or, for 012210, a sector
// cell that meets the development twice), some with cells that meet it in
// two places or at a corner only, or with a cut outline just across a cell's
// side.
struct PluginInput {
    const char* codes;
    std::vector<std::pair<int, double>> params;
};
const PluginInput kInputs[] = {
    {"017200 018200", {{0, 720}}},
    {"013100 013200 013210 013211 013212", {{0, 60}}},
    {"012210", {{8, 80}}},
    {"013100 013200 013210 013211 013212 014210 014211 014212 016211 016212 017200 017210 017211 017212 018200 "
     "018210 018211 018212",
     {{0, 1200}}},
    {"012200 012210 012211 012212", {{1, 1200}}},
    {"011210 011212 014200 016200", {{0, 2000}}},
};

double Area(const fw::List<fw::ContourVertex>& l) {
    return l.count > 2 && l.items ? std::fabs(fw::SignedArea(l.items, l.count, 0)) : 0;
}
double Length(const fw::List<fw::ContourVertex>& l) {
    double s = 0;
    for (int i = 0; i + 1 < l.count; ++i) s += std::hypot(l.items[i + 1].x - l.items[i].x, l.items[i + 1].y - l.items[i].y);
    return s;
}

// The area and cut length of a result's outlines: a sheet's own, or, where
// its cut falls apart into several closed outlines, its parts'.
struct Cover {
    double area = 0, length = 0;
};
Cover CoverOf(const fw::TechResult& r) {
    Cover c;
    for (int s = 0; s < r.sheets.count; ++s) {
        const fw::TechSheet& sheet = r.sheets.items[s];
        c.area += Area(sheet.outline);
        c.length += Length(sheet.outline);
        for (int i = 0; i < sheet.parts.count; ++i) {
            c.area += Area(sheet.parts.items[i].outline);
            c.length += Length(sheet.parts.items[i].outline);
        }
    }
    return c;
}

// Whether a sheet has a closed outline of its own or in a part.
bool HasOutline(const fw::TechSheet& sheet) {
    if (sheet.outline.count > 0) return true;
    for (int i = 0; i < sheet.parts.count; ++i)
        if (sheet.parts.items[i].outline.count > 0) return true;
    return false;
}

// The cells of a development's division as the pass builds them: the plane
// sheet's outline turned counter-clockwise and split into its two edges,
// the second reversed.  Empty when the outline has no two edges.
// A plane sheet's outline as contour vertices.
std::vector<fw::ContourVertex> Vertices(const fw::PlaneSheet& sheet) {
    std::vector<fw::ContourVertex> out;
    for (int i = 0; i < sheet.outline.count; ++i) {
        fw::ContourVertex v{};
        v.x = sheet.outline.items[i].x;
        v.y = sheet.outline.items[i].y;
        out.push_back(v);
    }
    return out;
}
struct Cells {
    int form = -1;
    std::vector<std::vector<fw::ContourVertex>> polygons;  // row by row
};
Cells CellsOf(const fw::PlaneSheet& sheet, const Division& d) {
    Cells out;
    std::vector<fw::ContourVertex> o = Vertices(sheet);
    if (o.size() < 5) return out;
    if (fw::SignedArea(o.data(), int(o.size()), 0) < 0) {
        fw::ReverseVertices(o.data(), int(o.size()) - 1);
        o.back() = o.front();
    }
    const int k = int(o.size()) / 2;
    std::vector<fw::ContourVertex> a(o.begin(), o.begin() + k), b(o.begin() + k, o.begin() + 2 * k);
    out.form = fw::BlankPieceForm(a.data(), k, 0, b.data(), k, 1);
    std::vector<fw::ContourVertex> rb(b.rbegin(), b.rend());
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < d.pieces + r % 2; ++c) {
            fw::ContourVertex *e1 = nullptr, *e2 = nullptr;
            int32_t n1 = 0, n2 = 0;
            std::vector<fw::ContourVertex> poly;
            if (fw::BuildBlankPieceEdgesInForm(out.form, a.data(), k, 0, rb.data(), k, 0, &e1, &n1, &e2, &n2, r,
                                               d.rows, c, d.pieces + r % 2) == 1) {
                poly.assign(e1, e1 + n1);
                poly.insert(poly.end(), e2, e2 + n2);
                poly.push_back(poly.front());
            }
            fw::ReleaseArray(e1);
            fw::ReleaseArray(e2);
            out.polygons.push_back(std::move(poly));
        }
    return out;
}

// Whether a cell and a development share a point well inside both (a grid
// of samples over the cell's extent).
bool Overlap(const std::vector<fw::ContourVertex>& cell, const std::vector<fw::ContourVertex>& outline) {
    if (cell.size() < 4) return false;
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const auto& v : cell) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    constexpr int kSamples = 40;
    for (int i = 0; i < kSamples; ++i)
        for (int j = 0; j < kSamples; ++j) {
            fw::ContourVertex p{};
            p.x = x0 + (x1 - x0) * (i + 0.5) / kSamples;
            p.y = y0 + (y1 - y0) * (j + 0.5) / kSamples;
            if (fw::IsPointInChainPolygon(&p, cell.data(), int(cell.size()), 0) == 1 &&
                fw::IsPointInChainPolygon(&p, outline.data(), int(outline.size()), 0) == 1)
                return true;
        }
    return false;
}

std::string Where(const char* code, const DivisionCase& c, double t) {
    std::string s = std::string(code) + " rows " + std::to_string(c.division.rows) + " pieces " +
                    std::to_string(c.division.pieces) + (c.division.joints > 0 ? " joints" : "") + " t " +
                    std::to_string(t);
    for (const auto& [at, v] : c.params) s += " p" + std::to_string(at) + "=" + std::to_string(v);
    return s;
}

// Divides `code` as `c` says at every tolerance of the table.
void ExpectWholePieces(const ContractRow& row, const DivisionCase& c) {
    const tech::OptionMap& map = row.variant->options;
    for (double t : kTolerances) {
        SCOPED_TRACE(Where(row.code, c, t));
        auto run = [&](bool divide, DefaultsRun& out) {
            fw::CalcInput input{};
            platform::RecordingPrompts prompts;
            platform::ScopedBackend<platform::Prompts> usePrompts{prompts};
            ReadDescription(input, prompts, DescriptionPath(row.code));
            for (const auto& [at, v] : c.params) input.parameters[at].value = v;
            input.options[map.index[tech::kTolerance]].value = t;
            input.options[map.index[tech::kDivisionSwitch]].choiceIndex = divide ? 1 : 0;
            input.options[map.index[tech::kDivisionRows]].intValue = c.division.rows;
            input.options[map.index[tech::kDivisionPieces]].intValue = c.division.pieces;
            input.options[map.index[tech::kDivisionGap]].value = c.division.gap;
            if (c.division.joints >= 0 && map.index[tech::kJointMarkSwitch] >= 0) {
                input.options[map.index[tech::kJointMarkSwitch]].choiceIndex = c.division.joints;
                input.options[map.index[tech::kJointMarkType]].choiceIndex = c.division.jointType;
                input.options[map.index[tech::kJointMarkLength]].value = c.division.jointLength;
            }
            CalculateDefaults(input, row.code, out);
            host::FreeCalcInput(input);
        };
        DefaultsRun whole, pieces;
        ASSERT_NO_FATAL_FAILURE(run(false, whole));
        ASSERT_NO_FATAL_FAILURE(run(true, pieces));
        const Cover before = CoverOf(whole.tech), after = CoverOf(pieces.tech);
        // Rings of the sector form overlap their neighbours by a narrow band.
        const double slack = (t + 1e-6) * std::max(before.length, after.length);
        const double band = (c.division.rows - 1) * before.length;
        EXPECT_GE(after.area, before.area - slack) << "area lost";
        EXPECT_LE(after.area, before.area + slack + band) << "area doubled";

        // The pieces follow the sheets that stay, one development's after
        // another's, row by row.
        int perSheet = 0;
        for (int r = 0; r < c.division.rows; ++r) perSheet += c.division.pieces + r % 2;
        const int planeSheets = whole.plane.sheets.count;
        const int divided = (pieces.tech.sheets.count - whole.tech.sheets.count) / (perSheet - 1);
        if (divided != planeSheets || pieces.tech.sheets.count != whole.tech.sheets.count + divided * (perSheet - 1))
            continue;  // side sheets that stay whole: no cell to match
        const int first = pieces.tech.sheets.count - divided * perSheet;
        for (int s = 0; s < planeSheets; ++s) {
            const Cells cells = CellsOf(whole.plane.sheets.items[s], c.division);
            if (int(cells.polygons.size()) != perSheet) continue;
            for (int i = 0; i < perSheet; ++i) {
                const fw::TechSheet& piece = pieces.tech.sheets.items[first + s * perSheet + i];
                if (HasOutline(piece)) continue;
                EXPECT_FALSE(Overlap(cells.polygons[size_t(i)], Vertices(whole.plane.sheets.items[s])))
                    << "sheet " << s << " piece " << i << " (form " << cells.form << ") has no outline";
            }
        }
    }
}

// The figures whose variant offers division.
std::vector<ContractRow> DividingRows() {
    std::vector<ContractRow> out;
    for (const ContractRow& r : AllRows()) {
        const tech::OptionMap& m = r.variant->options;
        if (m.index[tech::kDivisionSwitch] >= 0 && m.index[tech::kDivisionRows] >= 0 &&
            m.index[tech::kDivisionPieces] >= 0 && m.index[tech::kTolerance] >= 0)
            out.push_back(r);
    }
    return out;
}

class Pieces : public ::testing::TestWithParam<ContractRow> {};

TEST_P(Pieces, CoverTheDevelopment) {
    const ContractRow& row = GetParam();
    for (const Division& d : kDivisions) ExpectWholePieces(row, {{}, d});
    for (const PluginInput& input : kInputs) {
        if ((std::string(" ") + input.codes + " ").find(std::string(" ") + row.code + " ") == std::string::npos)
            continue;
        for (const Division& d : kDivisions) ExpectWholePieces(row, {input.params, d});
    }
}

std::string Name(const ::testing::TestParamInfo<ContractRow>& info) { return std::string("calc") + info.param.code; }
INSTANTIATE_TEST_SUITE_P(EveryDividingFigure, Pieces, ::testing::ValuesIn(DividingRows()), Name);

}  // namespace
}  // namespace fig::test

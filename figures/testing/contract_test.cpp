// The contracts every figure keeps, run over every family's table:
//  - the description file's records match what the plug-in's row reads, name
//    by name (the generator's facts file of the data table against the row:
//    parameter positions, conditions in order, the options of the variant's
//    map), and the counts agree;
//  - the defaults pass the plug-in's check and every export succeeds;
//  - a parameter out of range fails the check, the frame's last condition
//    and every condition that a negative value of it fails;
//  - the bend-line callback leaves the generators the pass reads;
//  - the other face (option 7) leaves the 3D model unchanged;
//  - the scheme shows the figure and carries the drawn parameters' labels;
//  - the German translation covers every name and condition text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <fstream>
#include <tuple>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "contract_rows.h"
#include "figure_facts.h"
#include "figure_files.h"
#include "lists.h"
#include "option_maps.h"
#include "result_owners.h"
#include "results.h"

namespace fig::test {
namespace {

// Every disagreement between a row and its data table, one line each.
std::vector<std::string> Mismatches(const ContractRow& row, const Facts& facts) {
    std::vector<std::string> out;
    std::map<int, std::vector<std::string>> named;
    for (const NamedPosition& p : row.parameters) {
        named[p.at].push_back(p.name);
        const auto it = facts.params.find(p.at);
        if (it == facts.params.end() || it->second.first != p.name)
            out.push_back("parameter " + std::to_string(p.at) + ": the row reads " + p.name + ", the table has " +
                          (it == facts.params.end() ? "none" : it->second.first));
    }
    for (const auto& [at, record] : facts.params)
        if (record.second != "filler" && !named.count(at))
            out.push_back("parameter " + std::to_string(at) + " (" + record.first + "): not read by the row");
    const size_t n = std::max(row.conditions.size(), facts.conditions.size());
    for (size_t k = 0; k < n; ++k) {
        const std::string a = k < row.conditions.size() ? row.conditions[k] : "none";
        const std::string b = k < facts.conditions.size() ? facts.conditions[k] : "none";
        if (a != b) out.push_back("condition " + std::to_string(k) + ": the check has " + a + ", the table " + b);
    }
    for (int s = 0; s < tech::kSlotCount; ++s) {
        const int at = row.variant->options.index[s];
        if (at < 0) continue;
        const auto it = facts.options.find(at);
        // A slot whose option the file leaves out reads as 0.
        if (it == facts.options.end() || it->second.second == "filler") continue;
        if (!tech::SlotKeyMatches(tech::Slot(s), it->second.first))
            out.push_back("option " + std::to_string(at) + ": the pass reads " + tech::kSlotKeys[s] +
                          ", the table has " + it->second.first);
    }
    return out;
}

class Contract : public FigureFileTest<ContractRow> {};

TEST_P(Contract, RecordsMatchWhatTheRowReadsByName) {
    const ContractRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, row.parameterCount);
    EXPECT_EQ(input.conditionCount, int(row.conditions.size()));
    Facts facts;
    ASSERT_TRUE(ReadFacts(row.code, facts));
    for (const std::string& m : Mismatches(row, facts)) ADD_FAILURE() << m;
    // The facts describe the records the host read.
    ASSERT_EQ(int(facts.params.size()), input.parameterCount);
    for (const auto& [at, record] : facts.params)
        EXPECT_EQ(input.parameters[at].fieldType == fw::NOFIELD, record.second == "filler") << at;
    ASSERT_EQ(int(facts.options.size()), input.optionCount);
}

TEST_P(Contract, DefaultsPassAndEveryExportSucceeds) {
    ASSERT_NO_FATAL_FAILURE(Read());
    DefaultsRun run;
    ASSERT_NO_FATAL_FAILURE(CalculateDefaults(input, GetParam().code, run));
    EXPECT_GT(run.plane.sheets.count, 0);
    EXPECT_GT(run.tech.sheets.count, 0);
    EXPECT_GT(run.space.bodies.count, 0);
}

// A size at +inf or 1e300 once passed "must be greater than 0" and every
// check held with NaN or infinite results.
TEST_P(Contract, AParameterOutOfRangeFailsTheCheck) {
    const ContractRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    auto flags = [&] {
        std::string out;
        for (int k = 0; k < input.conditionCount; ++k) out += input.conditions[k].ok ? '1' : '0';
        return out;
    };
    for (const NamedPosition& p : row.parameters) {
        double& value = input.parameters[p.at].value;
        if (input.parameters[p.at].fieldType != fw::DECIMAL && input.parameters[p.at].fieldType != fw::PRCDECM)
            continue;
        const double sound = value;
        value = -1;
        row.check(&input);
        const std::string negative = flags();
        for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 1e300, -1.5e9}) {
            SCOPED_TRACE(std::string(p.name) + " = " + std::to_string(bad));
            value = bad;
            EXPECT_EQ(row.check(&input), 0);
            const std::string out = flags();
            EXPECT_EQ(out.back(), '0');
            for (size_t k = 0; k + 1 < out.size(); ++k)
                if (negative[k] == '0') {
                    EXPECT_EQ(out[k], '0') << row.conditions[k] << " fails at -1";
                }
        }
        value = sound;
        EXPECT_EQ(row.check(&input), 1);
    }
}

// The pass allocates the callback's arrays and reads the generators its
// variant says the callback leaves: each is there (finite, and no two
// neighbours the same; a gore's apex generator may have no length).
TEST_P(Contract, BendLineCallbackLeavesTheGeneratorsThePassReads) {
    const ContractRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    if (!row.bendLines && !row.bendLinesTwo) GTEST_SKIP() << "bend values by formula";
    const tech::TechnologyVariant& v = *row.variant;
    // (No bend lines leave only the two seam generators of a round end.)
    for (int m : {1, 3, 8}) {
        for (int face : {0, 1}) {
            SCOPED_TRACE("m " + std::to_string(m) + " face " + std::to_string(face));
            if (input.optionCount > kOptionOuterSurface) input.options[kOptionOuterSurface].choiceIndex = face;
            const int64_t allocated = v.callbackAllocated.At(m, m), left = v.callbackLeft.At(m, m);
            ASSERT_GE(left, 2);
            for (int sheet = 0; sheet < row.sheets; ++sheet) {
                auto* first = static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
                auto* second = static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
                if (row.bendLines)
                    row.bendLines(&input, &first, &second, int(v.callbackCount.At(m, m)));
                else if (row.sheetBendLines)
                    row.sheetBendLines(sheet, &input, &first, &second, int(v.callbackCount.At(m, m)));
                else
                    row.bendLinesTwo(&input, &first, &second, m, m);
                auto apart = [](const fw::Point3& a, const fw::Point3& b) {
                    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
                };
                for (int64_t i = 0; i < left; ++i) {
                    const fw::Point3 &p = first[i], &q = second[i];
                    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
                    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << i;
                    if (i > 0) {
                        EXPECT_GT(apart(p, first[i - 1]) + apart(q, second[i - 1]), 1e-9) << i;
                    }
                }
                fw::ReleaseArray(first);
                fw::ReleaseArray(second);
            }
        }
    }
}

TEST_P(Contract, OtherFaceLeavesThe3DModelUnchanged) {
    ASSERT_NO_FATAL_FAILURE(Read());
    ASSERT_GT(input.optionCount, kOptionOuterSurface);
    Space faces[2];
    for (int face : {0, 1}) {
        input.options[kOptionOuterSurface].choiceIndex = face;
        EXPECT_EQ(GetParam().space(&input, &faces[face].result), 0);
    }
    const fw::SpaceResult &a = faces[0].result, &b = faces[1].result;
    ASSERT_GT(a.bodies.count, 0);
    ASSERT_EQ(a.bodies.count, b.bodies.count);
    for (int i = 0; i < a.bodies.count; ++i) {
        const fw::SpaceBody &x = a.bodies.items[i], &y = b.bodies.items[i];
        ASSERT_EQ(x.surfaces.count, y.surfaces.count);
        for (int s = 0; s < x.surfaces.count; ++s) {
            const auto &tx = x.surfaces.items[s].triangles, &ty = y.surfaces.items[s].triangles;
            ASSERT_EQ(tx.count, ty.count);
            EXPECT_EQ(std::memcmp(tx.items, ty.items, sizeof(fw::Triangle) * size_t(tx.count)), 0) << i << " " << s;
        }
    }
}

// The row of the figure with this code, or null.
const ContractRow* FindRow(const char* code) {
    for (const ContractRow& r : AllRows())
        if (std::strcmp(r.code, code) == 0) return &r;
    return nullptr;
}

// The least share of a scheme drawn in metal, by figure code where a
// figure's departs from the others' 5%: the bend branch is drawn in
// outline.
const std::map<std::string, double> kMetalShares = {{"110000", 0.01}};

// The file names the figure's own scheme, an 8-bit bitmap with its colour
// table that shows the figure in shaded metal and its dimension lines;
// every drawn parameter (a length, an angle, the thickness or a count) has
// its label inside it, and no other has one.
TEST_P(Contract, SchemeShowsTheFigureAndCarriesTheLabels) {
    ASSERT_NO_FATAL_FAILURE(Read());
    ExpectBitmapPath(input, GetParam().code);
    SchemeBitmap bmp;
    ASSERT_NO_FATAL_FAILURE(ReadScheme(input, bmp));
    EXPECT_EQ(bmp.U32(14), 40u);  // the info header, 8 bits a pixel, the full colour table
    EXPECT_EQ(bmp.header[28], 8);
    EXPECT_EQ(bmp.U32(46), 256u);
    const auto share = kMetalShares.find(GetParam().code);
    ExpectFigureAndDimensionLines(bmp, share == kMetalShares.end() ? 0.05 : share->second);
    ExpectLabelsInside(input, bmp);
}

TEST(ContractRows, MetalSharesAreOfFigures) {
    for (const auto& [code, share] : kMetalShares) EXPECT_NE(FindRow(code.c_str()), nullptr) << code;
}

// The German translation translates every parameter and option name and
// every condition text of the file.
TEST_P(Contract, GermanTranslationCoversEveryText) {
    ASSERT_NO_FATAL_FAILURE(Read());
    ExpectEveryTextTranslated(input);
}

std::string Name(const ::testing::TestParamInfo<ContractRow>& info) { return std::string("calc") + info.param.code; }
INSTANTIATE_TEST_SUITE_P(EveryFamily, Contract, ::testing::ValuesIn(AllRows()), Name);

// A figure divides into at most its bound of rows of pieces, said where its
// pass or row is declared: any count above it divides the sheets as the
// bound does, one below it into fewer pieces.  One figure of each road the
// bound takes to the pass: the transitions' plug-in template, a bend's row
// (pieces and one-sheet layout alike), a Y-piece's variant, a saddle's
// branch and body sheets.
TEST(RowsBound, RowsAboveTheBoundDivideAsTheBound) {
    const struct {
        const char* code;
        int bound;
    } cases[] = {{"014000", 2000}, {"074000", 1500}, {"061000", 2500}, {"052000", 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const ContractRow* row = FindRow(c.code);
        ASSERT_NE(row, nullptr);
        const tech::OptionMap& map = row->variant->options;
        // The technology sheets' count and every outline's vertices.
        auto divide = [&](int rows) {
            fw::CalcInput input{};
            platform::RecordingPrompts prompts;
            platform::ScopedBackend<platform::Prompts> usePrompts{prompts};
            ReadDescription(input, prompts, DescriptionPath(c.code));
            input.options[map.index[tech::kDivisionSwitch]].choiceIndex = 1;
            input.options[map.index[tech::kDivisionRows]].intValue = rows;
            input.options[map.index[tech::kDivisionPieces]].intValue = 1;  // rows of 1 and 2
            DefaultsRun run;
            CalculateDefaults(input, c.code, run);
            std::vector<double> out{double(run.tech.sheets.count)};
            for (int s = 0; s < run.tech.sheets.count; ++s) {
                const fw::List<fw::ContourVertex>& l = run.tech.sheets.items[s].outline;
                for (int i = 0; i < l.count; ++i) out.insert(out.end(), {l.items[i].x, l.items[i].y});
            }
            run.Release();
            host::FreeCalcInput(input);
            return out;
        };
        const std::vector<double> atBound = divide(c.bound);
        EXPECT_EQ(divide(std::numeric_limits<int32_t>::max()), atBound);
        EXPECT_LT(divide(c.bound - 1).front(), atBound.front());
    }
}

// A figure calculates at most its bound of divisions (or gores), said in its
// row or plug-in template: the exports read any count above it as the
// bound, so that the check, the plane and space geometry and the technology
// result at INT32_MAX are those at the bound to the byte, and one below it
// gives another result.  One figure of each road the bound takes: the
// transitions' plug-in template, a Y-piece's, a bend's and the three-part
// form's row, and a parameter (the dished head's gores).
TEST(CountBound, CountsAboveTheBoundCalculateAsTheBound) {
    const struct {
        const char* code;
        int bound;
    } cases[] = {{"014000", 50000}, {"064000", 25000}, {"074000", 20000}, {"091000", 40000}, {"090000", 50000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const ContractRow* row = FindRow(c.code);
        ASSERT_NE(row, nullptr);
        ASSERT_FALSE(row->countBounds.empty());
        const CountBound& b = row->countBounds.front();
        ASSERT_EQ(b.bound, c.bound);
        // The condition flags and every vertex and triangle of the results.
        auto calculate = [&](int count) {
            fw::CalcInput input{};
            platform::RecordingPrompts prompts;
            platform::ScopedBackend<platform::Prompts> usePrompts{prompts};
            ReadDescription(input, prompts, DescriptionPath(c.code));
            (b.option ? input.options[b.at].intValue : input.parameters[b.at].intValue) = count;
            DefaultsRun run;
            CalculateDefaults(input, c.code, run);
            std::string out;
            auto add = [&out](const auto* items, int n) {
                out.append(reinterpret_cast<const char*>(items), sizeof(*items) * size_t(n));
            };
            for (int k = 0; k < input.conditionCount; ++k) add(&input.conditions[k].ok, 1);
            for (int s = 0; s < run.plane.sheets.count; ++s)
                add(run.plane.sheets.items[s].outline.items, run.plane.sheets.items[s].outline.count);
            for (int s = 0; s < run.tech.sheets.count; ++s) {
                const fw::TechSheet& sheet = run.tech.sheets.items[s];
                add(sheet.outline.items, sheet.outline.count);
                for (int i = 0; i < sheet.contours.count; ++i)
                    add(sheet.contours.items[i].vertices.items, sheet.contours.items[i].vertices.count);
            }
            for (int i = 0; i < run.space.bodies.count; ++i)
                for (int s = 0; s < run.space.bodies.items[i].surfaces.count; ++s) {
                    const fw::List<fw::Triangle>& t = run.space.bodies.items[i].surfaces.items[s].triangles;
                    add(t.items, t.count);
                }
            run.Release();
            host::FreeCalcInput(input);
            return out;
        };
        const std::string atBound = calculate(c.bound);
        EXPECT_TRUE(calculate(std::numeric_limits<int32_t>::max()) == atBound);
        EXPECT_FALSE(calculate(c.bound - 1) == atBound);
    }
}

// Every generated figure has a row, and every row a generated figure.
TEST(ContractRows, OneRowPerFigure) {
    std::set<std::string> rows, files;
    for (const ContractRow& r : AllRows()) EXPECT_TRUE(rows.insert(r.code).second) << r.code;
    for (const auto& e : std::filesystem::directory_iterator(kOutputDir + "/Figures"))
        if (e.path().extension() == ".txt") files.insert(e.path().stem().string());
    EXPECT_EQ(rows, files);
}

// The figures of each family's data table, by family.
std::map<std::string, std::set<std::string>> TableFamilies() {
    std::map<std::string, std::set<std::string>> out;
    for (const auto& e : std::filesystem::directory_iterator(kOutputDir + "/Figures")) {
        if (e.path().extension() != ".txt") continue;
        Facts facts;
        const std::string code = e.path().stem().string();
        if (ReadFacts(code, facts)) out[facts.family].insert(code);
    }
    return out;
}

// Each family's declaration holds exactly the figures of its data table: a
// data row whose C++ row is left out of the declaration is missing here.
TEST(ContractRows, EachFamilyDeclaresTheFiguresOfItsTable) {
    std::map<std::string, std::set<std::string>> declared;
    for (const ContractRow& r : AllRows()) declared[r.family].insert(r.code);
    const auto tables = TableFamilies();
    EXPECT_EQ(tables.size(), 11u);
    EXPECT_EQ(declared, tables);
}

// The declaration check the plug-in bindings assert.
TEST(ContractRows, ADeclarationHoldsItsRowsOnly) {
    static_assert(Declares(pipes::kFigures, &pipes::k003100));
    static_assert(!Declares(pipes::kFigures, &roundends::k010000));
    static_assert(Declares(special::kFigures, &special::k091100));
    static constexpr std::tuple kWithout{&special::k090000, &special::k092100};
    static_assert(!Declares(kWithout, &special::k091100));
    EXPECT_EQ(FiguresOf<special::ThreePartFigure>(special::kFigures).size(), 2u);
}

// The comparison sees a swapped pair, which equal counts do not.
TEST(ContractRows, ASwappedPairIsAMismatch) {
    for (const ContractRow& row : AllRows()) {
        if (std::string(row.code) != "003210") continue;
        Facts facts;
        ASSERT_TRUE(ReadFacts(row.code, facts));
        ASSERT_TRUE(Mismatches(row, facts).empty());
        ContractRow conditions = row;
        std::swap(conditions.conditions[1], conditions.conditions[2]);
        EXPECT_EQ(Mismatches(conditions, facts).size(), 2u);
        ContractRow positions = row;
        std::swap(positions.parameters[1].at, positions.parameters[2].at);  // X and Y
        EXPECT_EQ(Mismatches(positions, facts).size(), 2u);
        ContractRow options = row;
        tech::TechnologyVariant swapped = *row.variant;
        std::swap(swapped.options.index[tech::kBlankMarginA], swapped.options.index[tech::kBlankMarginB]);
        options.variant = &swapped;
        EXPECT_EQ(Mismatches(options, facts).size(), 2u);
        return;
    }
    FAIL() << "no row 003210";
}

}  // namespace
}  // namespace fig::test

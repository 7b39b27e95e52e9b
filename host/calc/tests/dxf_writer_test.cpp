/*
 * Checks the DXF writer at two levels: the exact bytes of single entities, and the list of
 * entities that DxfEntities reads back from a whole text. Most cases build a result with
 * ResultBuilder, have a DxfWriter write it between header and end, and compare one string per
 * entity. For TechnologyDxf and SpaceDxf the reference is a single DxfWriter called in file order,
 * and its text must come out the same with 1, 3 and 8 threads. The thread setting outlives a call,
 * so those tests set it to 0 when they are done. The golden files pin a whole sample text in both
 * units.
 */
#include "dxf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

#include "dxf_test_util.h"
#include "parallel.h"
#include "sample_results.h"

namespace host {
namespace {

// The suite takes its locale from the environment; the German run must
// really have a decimal comma, or it would show nothing.
TEST(Locale, TheGermanRunReallyUsesADecimalComma) {
    // rfind with start 0 can match at the beginning alone, so "de_DE.UTF-8" goes on and
    // "en_US.UTF-8" is skipped, as is a run without LC_ALL.
    const char* all = std::getenv("LC_ALL");
    if (!all || std::string(all).rfind("de_DE", 0) != 0) GTEST_SKIP() << "not the German run";
    char buf[16];
    // A C program starts in the "C" locale whatever its environment says. The comma therefore
    // shows that the locale was really set from LC_ALL, not just that the variable is there.
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1,5");
}

using testing::DxfEntities;
using testing::ResultBuilder;
using testing::V;

// Entities only, without the fixed header and end.
std::vector<std::string> Entities(const std::function<void(DxfWriter&)>& write,
                                  DxfSettings settings = {}) {
    // The header is needed even though it is dropped again: DxfEntities skips all pairs up to "2 /
    // ENTITIES", which is the header's last pair. Without it the returned list would be empty
    // whatever the callback wrote.
    DxfWriter w(settings);
    w.WriteDxfHeader();
    write(w);
    w.WriteDxfEnd();
    return DxfEntities(w.Text());
}

// The coordinates come in as text, so the expected string also fixes the number format, six
// decimals and a point. The order of the codes, 8, 10, 20, 11, 21, is part of the comparison too.
std::string Line(const char* layer, const char* x1, const char* y1, const char* x2,
                 const char* y2) {
    return std::string("LINE 8=") + layer + " 10=" + x1 + " 20=" + y1 + " 11=" + x2 + " 21=" + y2;
}
std::string Marker(const char* layer, const char* x, const char* y) {
    return std::string("POINT 8=") + layer + " 10=" + x + " 20=" + y;
}
// A stop point lies on layer 0 whatever the layer of the line it follows; the marking line case in
// the contour test has one between two lines on layer 2.
std::string Stop(const char* x, const char* y) {
    return std::string("POINT 8=0 62=1 10=") + x + " 20=" + y + " 39=0";
}

// The header is compared by size, line count and a few excerpts instead of as a whole, so a change
// that keeps the size may show up in the golden files first.
TEST(DxfHeader, HasTheFixedSizeAndEndsInTheEntitySection) {
    DxfWriter w({});
    w.WriteDxfHeader();
    const std::string& h = w.Text();
    // The 178 lines are 89 pairs of code and value. As many '\r' as '\n' fits a header that ends
    // its lines with both, unlike the markers and texts, which have some bare '\n'.
    EXPECT_EQ(h.size(), 1268u);
    EXPECT_EQ(std::count(h.begin(), h.end(), '\n'), 178);
    EXPECT_EQ(std::count(h.begin(), h.end(), '\r'), 178);
    EXPECT_EQ(h.substr(0, 22), "  0\r\nSECTION\r\n  2\r\nHEA");
    // The APPID table as R12 has it: no handle, no subclass marker.
    EXPECT_NE(h.find("  0\r\nTABLE\r\n  2\r\nAPPID\r\n 70\r\n     3\r\n"
                     "  0\r\nAPPID\r\n  2\r\nBLECHKONSTRUKTION\r\n 70\r\n     0\r\n  0\r\nENDTAB\r\n"),
              std::string::npos);
    // This goes through the whole header, not just the APPID table. DxfPairs has already stripped
    // the leading blanks, so a code written as "  5" is caught by the comparison with "5".
    for (const auto& [code, value] : testing::DxfPairs(h)) {
        EXPECT_NE(code, "100") << value;
        EXPECT_NE(code, "5") << value;
    }
    // The value of code 1 is an empty line here and has to be written all the same. A reader takes
    // the lines two by two, so dropping it would turn each later value into a code.
    EXPECT_NE(h.find("  3\r\n*D1\r\n  1\r\n\r\n  0\r\nENDBLK\r\n"), std::string::npos);
    EXPECT_EQ(h.substr(h.size() - 24), "SECTION\r\n  2\r\nENTITIES\r\n");
}

// Compares the raw text, because DxfEntities drops the very things at stake: the padding of the
// codes and the line ends. These differ between entities: a line starts with "LINE\r\n", a marker
// with "POINT\n", and the texts mix both kinds within one entity.
TEST(DxfEntityBytes, AreExactlyTheLayoutOfEachEntity) {
    DxfSettings settings;
    // kLayerPunch is not written as it stands: with punch method 4 the line below comes out on
    // layer "4".
    settings.punchMethod = 4;
    DxfWriter w(settings);
    fw::ContourVertex a{}, b{};
    a.x = 1.5;
    a.y = -2;
    b.x = 100;
    // Too small for six decimals, so it must come out as 0.000000 and not in exponent form.
    b.y = 1e-7;
    w.WriteDxfLine(a, b, kLayerPunch);
    EXPECT_EQ(w.Text(),
              "  0\r\nLINE\r\n 8\r\n4\r\n 10\r\n1.500000\r\n 20\r\n-2.000000\r\n"
              " 11\r\n100.000000\r\n 21\r\n0.000000\r\n");

    DxfWriter m(settings);
    m.WriteDxfMarker(a, kLayerStart);
    EXPECT_EQ(m.Text(), "  0\nPOINT\n 8\r\n10\r\n 10\r\n1.500000\r\n 20\r\n-2.000000\r\n");

    DxfWriter s(settings);
    s.WriteDxfStopPoint(a);
    EXPECT_EQ(s.Text(),
              "  0\r\nPOINT\r\n  8\r\n0\r\n 62\r\n1\r\n 10\r\n1.500000\r\n 20\r\n-2.000000\r\n"
              " 39\r\n0\r\n");

    DxfWriter t(settings);
    // The arguments land in the codes as follows: the point in 10 and 20, the string in 1, the
    // height 2 in 40 and the rotation 90 in 50. Code 41 is 1.000000 without being passed in.
    t.WriteDxfText({0, 5}, "90.0", 2, 90, kLayerEnd);
    EXPECT_EQ(t.Text(),
              "  0\nTEXT\n 8\r\n11\r\n 10\r\n0.000000\r\n 20\r\n5.000000\r\n 1\n90.0\n"
              " 40\n2.000000\n 41\n1.000000\n 50\n90.000000\n");

    DxfWriter f(settings);
    // A 3DFACE has four corners, so the third one, (0, 4, -1), is written twice, as codes 12, 22,
    // 32 and again as 13, 23, 33.
    fw::DrawingTriangle tri{};
    tri.a = {0, 0, 0};
    tri.b = {2, 0, 0};
    tri.c = {0, 4, -1};
    f.WriteDxf3DFace(tri);
    EXPECT_EQ(f.Text(),
              "  0\r\n3DFACE\r\n  8\r\n0\r\n"
              " 10\r\n0.000000\r\n 20\r\n0.000000\r\n 30\r\n0.000000\r\n"
              " 11\r\n2.000000\r\n 21\r\n0.000000\r\n 31\r\n0.000000\r\n"
              " 12\r\n0.000000\r\n 22\r\n4.000000\r\n 32\r\n-1.000000\r\n"
              " 13\r\n0.000000\r\n 23\r\n4.000000\r\n 33\r\n-1.000000\r\n"
              " 70\r\n8\r\n");

    DxfWriter e(settings);
    e.WriteDxfEnd();
    EXPECT_EQ(e.Text(), "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

TEST(DxfSheet, OutlineLinesWithStopPointsAfterEachFlaggedEnd) {
    ResultBuilder b;
    fw::TechSheet sheet{};
    sheet.kind = fw::kKindCut;
    // Vertex 0 is never checked for stop flags; vertex 2 carries both.
    sheet.outline = b.Vertices({{0, 0, 0x30}, {100, 0}, {100, 50, 0x30}});
    // The second argument picks the kind to write: entities of other kinds are passed over, which
    // is how a caller gets a file sorted by kind from repeated calls.
    const auto entities = Entities([&](DxfWriter& w) { w.WriteDxfSheet(sheet, 1); });
    EXPECT_EQ(entities, (std::vector<std::string>{
                            Line("0", "0.000000", "0.000000", "100.000000", "0.000000"),
                            Line("0", "100.000000", "0.000000", "100.000000", "50.000000"),
                            Stop("100.000000", "50.000000"), Stop("100.000000", "50.000000")}));
    // The outline belongs to kind 1 only.
    EXPECT_TRUE(Entities([&](DxfWriter& w) { w.WriteDxfSheet(sheet, 3); }).empty());

    DxfSettings inch;
    inch.inch = true;
    // Lengths are divided by 25.4: 100 becomes 3.937008 and 50 becomes 1.968504. Stop points are
    // converted like the lines they belong to, while their codes 62 and 39 stay as they are.
    const auto inInch = Entities([&](DxfWriter& w) { w.WriteDxfSheet(sheet, 1); }, inch);
    ASSERT_EQ(inInch.size(), 4u);
    EXPECT_EQ(inInch[0], Line("0", "0.000000", "0.000000", "3.937008", "0.000000"));
    EXPECT_EQ(inInch[2], Stop("3.937008", "1.968504"));
}

TEST(DxfContour, CutContoursGetStartAndEndByGoodSide) {
    struct Case {
        const char* why;
        int kind;
        int goodSide;
        std::vector<V> vertices;
        std::vector<std::string> expected;
    };
    const char* z = "0.000000";
    const char* one = "1.000000";
    const char* two = "2.000000";
    const char* three = "3.000000";
    const char* four = "4.000000";
    // A contour of n vertices gives n - 1 lines. With a good side, a marker stands before the
    // first and after the last line, and layers 10 and 11 change places with the side. Without
    // one, the lines themselves move to these layers: of five vertices the first and last line do,
    // of three just the first, and of two none, so that a cut is left in each case.
    const std::vector<Case> cases = {
        {"good side right: start marker first, end marker last", 1, 2,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         {Marker("10", z, z), Line("0", z, z, one, z), Line("0", one, z, two, z),
          Line("0", two, z, three, z), Marker("11", three, z)}},
        {"good side left: the markers change places", 1, 1,
         {{0, 0}, {1, 0}, {2, 0}},
         {Marker("11", z, z), Line("0", z, z, one, z), Line("0", one, z, two, z),
          Marker("10", two, z)}},
        {"good side not defined: lead-in and lead-out lines, no markers", 1, 3,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
         {Line("10", z, z, one, z), Line("0", one, z, two, z), Line("0", two, z, three, z),
          Line("11", three, z, four, z)}},
        {"free good side counts as not defined; three vertices have no lead-out", 1, -1,
         {{0, 0}, {1, 0}, {2, 0}},
         {Line("10", z, z, one, z), Line("0", one, z, two, z)}},
        {"two vertices without a good side: one plain cut", 1, 0,
         {{0, 0}, {1, 0}},
         {Line("0", z, z, one, z)}},
        {"marking lines get no markers and no leads", 2, 2,
         {{0, 0}, {1, 0, 0x10}, {2, 0}},
         {Line("2", z, z, one, z), Stop(one, z), Line("2", one, z, two, z)}},
    };
    for (const Case& c : cases) {
        ResultBuilder b;
        // The kind is both stored in the contour and passed as the filter below, so a contour is
        // not dropped for being of another kind.
        const fw::Contour contour = b.Contour(c.kind, c.goodSide, c.vertices);
        EXPECT_EQ(Entities([&](DxfWriter& w) { w.WriteDxfContour(contour, c.kind); }), c.expected)
            << c.why;
    }
}

TEST(DxfAnnotationGroup, BendAnglesAreWrittenAtTheMiddleOfTheirLines) {
    ResultBuilder b;
    // The text sits at the middle of its line: (0, 0) to (0, 10) gives (0, 5), and (10, 10) to
    // (20, 4.06) gives (15, 7.03). The value -45.25 is exact in binary and so a true tie at one
    // decimal; it goes to the even digit, -45.2.
    const fw::AnnotationGroup group = b.Group(
        fw::kKindPunch, {{{0, 0}, {0, 10}, 90.0},
                         {{0, 0}, {10, 0}, 0.05},            // too small for a text
                         {{10, 10}, {20, 4.06}, -45.25}});   // -30.7 degrees: rotation -30
    DxfSettings shown;
    shown.lineDetailMode = 3;
    const auto entities =
        Entities([&](DxfWriter& w) { w.WriteDxfAnnotationGroup(group, 3); }, shown);
    // Three lines and two texts, each text right after its line. The 0.05 of the second line
    // leaves no text, so entity 3 is already the third line and entity 4 its text.
    ASSERT_EQ(entities.size(), 5u);
    EXPECT_EQ(entities[0], Line("1", "0.000000", "0.000000", "0.000000", "10.000000"));
    EXPECT_EQ(entities[1], "TEXT 8=1 10=0.000000 20=5.000000 1=90.0 40=2.000000 41=1.000000 "
                           "50=90.000000");
    EXPECT_EQ(entities[2], Line("1", "0.000000", "0.000000", "10.000000", "0.000000"));
    EXPECT_EQ(entities[4], "TEXT 8=1 10=15.000000 20=7.030000 1=-45.2 40=2.000000 41=1.000000 "
                           "50=-30.000000");

    // In inches the position and the height are converted, 5 to 0.196850 and 2 to 0.078740. The
    // angle in the text, the width factor 41 and the rotation 50 are not lengths and stay the
    // same.
    DxfSettings inch = shown;
    inch.inch = true;
    const auto inInch = Entities([&](DxfWriter& w) { w.WriteDxfAnnotationGroup(group, 3); }, inch);
    EXPECT_EQ(inInch[1], "TEXT 8=1 10=0.000000 20=0.196850 1=90.0 40=0.078740 41=1.000000 "
                         "50=90.000000");

    // The line detail mode switches the texts alone: with mode 1 the three lines are still there.
    // The group is a punch group, so asking for kind 2 gives nothing at all.
    DxfSettings hidden;
    hidden.lineDetailMode = 1;
    const auto noTexts =
        Entities([&](DxfWriter& w) { w.WriteDxfAnnotationGroup(group, 3); }, hidden);
    EXPECT_EQ(noTexts.size(), 3u);
    EXPECT_TRUE(Entities([&](DxfWriter& w) { w.WriteDxfAnnotationGroup(group, 2); }).empty());
}

// A large result is written in ranges of its elements' entities on several
// threads, each counted first and then written into its place: the text is
// the one of a single writer going through the sheets, kind by kind, also
// where long groups, outlines and contours are split into ranges (at their
// lead-in, lead-out and end markers too) and where elements of one kind lie
// between those of others.
TEST(TechnologyDxf, LongElementsWrittenSideBySideGiveTheTextOfOneWriter) {
    ResultBuilder b;
    // Every flagEvery-th vertex, starting with vertex 0, carries a bend stop; with 1 all of them
    // do. The x values run from -7 upwards in steps of 0.001, so the minus sign disappears on the
    // way and the entities differ in length: the size of a range can't be had by multiplying.
    auto vertices = [&](int n, double y, int flagEvery) {
        std::vector<V> vs;
        for (int i = 0; i < n; ++i) vs.push_back({0.001 * i - 7, y + 0.1 * (i % 11), i % flagEvery ? 0 : fw::kVertexBendStop});
        return vs;
    };
    std::vector<fw::LineRecord> lines(40001);
    for (int i = 0; i < int(lines.size()); ++i) {
        fw::LineRecord& l = lines[size_t(i)];
        l.start.x = 0.001 * i, l.start.y = 1;
        l.end.x = 0.001 * i + (i % 7) - 3, l.end.y = 50 + 0.1 * (i % 11);
        l.value = i % 3 ? 90.0 - 0.001 * i : 0;  // every third line without a text
    }
    std::vector<fw::TechSheet> sheets;
    // Each sheet has its long elements in other places: sheet 0 in the powder group and the first
    // contour, sheet 1 in its outline and the second contour, sheet 2 in its part's outline and
    // the fourth contour. The short ones around them keep the ranges from starting at element
    // borders only.
    for (int s = 0; s < 3; ++s) {
        fw::TechSheet sheet{};
        sheet.kind = fw::kKindCut;
        sheet.outline = b.Vertices(vertices(s == 1 ? 9000 : 5, s, 5));
        fw::AnnotationGroup& group = b.Group(fw::kKindPowder, {{{0, 0}, {1, 1}, 45}});
        // The list is a count and a bare pointer into lines, so that vector must stay alive and
        // unchanged until the last text is written.
        if (s == 0) group.lines = {int32_t(lines.size()), lines.data()};
        fw::TechPart part{};
        part.kind = fw::kKindPunch;
        part.outline = b.Vertices(vertices(s == 2 ? 12000 : 3, 10 + s, 7));
        part.annotationGroups = {1, &b.Group(fw::kKindPunch, {{{2, 2}, {3, 1}, 30}})};
        sheet.parts = b.ListOf<fw::TechPart>({part});
        sheet.annotationGroups = {1, &group};
        sheet.contours = b.ListOf<fw::Contour>({
            b.Contour(fw::kKindCut, fw::kGoodSideUndefined, vertices(s == 0 ? 10001 : 4, 20, 3)),
            b.Contour(fw::kKindCut, fw::kGoodSideRight, vertices(s == 1 ? 8193 : 2, 30, 4)),
            b.Contour(fw::kKindCut, fw::kGoodSideLeft, vertices(1, 40, 1)),
            b.Contour(fw::kKindMark5, 0, vertices(s == 2 ? 4097 : 2, 50, 9)),
            b.Contour(fw::kKindBridged, 0, vertices(100, 60, 2)),  // never written
        });
        sheets.push_back(sheet);
    }
    fw::TechResult tech{};
    tech.sheets = {int32_t(sheets.size()), sheets.data()};
    // ThicknessInput is found without its namespace because its argument b is of a type from
    // host::testing.
    const fw::CalcInput thickness = ThicknessInput(b, 1.25);
    for (const bool inch : {false, true}) {
        DxfSettings settings;
        settings.inch = inch;
        settings.lineDetailMode = 3;
        DxfWriter one(settings);
        one.WriteDxfHeader();
        // The kind is the outer loop: all sheets' entities of kind 5 come first, then those of 4,
        // 2, 3 and 1. Swapping the loops would give the same entities in another order and a
        // different file. The thickness text follows the last kind, before the end.
        for (int kind : {5, 4, 2, 3, 1})
            for (const fw::TechSheet& s : sheets) one.WriteDxfSheet(s, kind);
        one.WriteDxfThickness(thickness);
        one.WriteDxfEnd();
        for (int threads : {1, 3, 8}) {
            fw::SetMostThreads(threads);
            // Compared inside EXPECT_TRUE, so a mismatch reports the thread count and the unit
            // instead of printing two texts of tens of thousands of entities.
            EXPECT_TRUE(TechnologyDxf(tech, settings, &thickness) == one.Text())
                << threads << " threads, inch " << inch;
        }
        fw::SetMostThreads(0);
        // Each line once, two in three with their angle texts.
        const auto entities = DxfEntities(one.Text());
        // Of the 40001 lines, those with i divisible by 3 have the value 0, which are 13334, and
        // 26667 remain with a text. Their smallest angle is about 50, far above the limit for a
        // text. The other 2 are the single lines of 45 degrees in the powder groups of sheets 1
        // and 2.
        EXPECT_EQ(std::count_if(entities.begin(), entities.end(),
                                [](const std::string& e) { return e.rfind("TEXT 8=2 ", 0) == 0; }),
                  26667 + 2);
    }
}

TEST(DxfLayers, MarkingMethodsNameTheLayersOfMarkedLines) {
    struct Case {
        int kind;
        int punch;
        int powder;
        const char* layer;
    };
    // Punch lines (kind 3) take the punch method as their layer and powder lines (kind 2) the
    // powder method, but the values 0, 7 and 9 tried here fall back to layer 1. Kinds 4 and 5 have
    // the fixed layers 7 and 3. Cuts stay on layer 0 even with both methods at 5.
    const Case cases[] = {
        {3, 4, 2, "4"}, {3, 9, 2, "1"}, {3, 0, 2, "1"}, {2, 1, 6, "6"}, {2, 1, 7, "1"},
        {4, 1, 2, "7"}, {5, 1, 2, "3"}, {1, 5, 5, "0"},
    };
    for (const Case& c : cases) {
        ResultBuilder b;
        const fw::Contour contour = b.Contour(c.kind, 0, {{0, 0}, {1, 0}});
        DxfSettings s;
        s.punchMethod = c.punch;
        s.powderMethod = c.powder;
        const auto entities =
            Entities([&](DxfWriter& w) { w.WriteDxfContour(contour, c.kind); }, s);
        ASSERT_EQ(entities.size(), 1u);
        EXPECT_EQ(entities[0].substr(0, 7 + std::string(c.layer).size()),
                  std::string("LINE 8=") + c.layer)
            << "kind " << c.kind << " punch " << c.punch << " powder " << c.powder;
    }
}

TEST(TechnologyDxf, WritesTheKindsInTheirOrderAndSkipsDashedCuts) {
    ResultBuilder b;
    // This sheet comes first in the result, yet its cut outline has to be the last entity of the
    // file, since cuts are written after the marking kinds.
    fw::TechSheet s1{};
    s1.kind = fw::kKindCut;
    s1.outline = b.Vertices({{0, 0}, {1, 1}});
    fw::TechSheet s2{};
    fw::TechPart part{};
    part.kind = fw::kKindMark5;
    part.outline = b.Vertices({{5, 5}, {6, 6}});
    part.contours = b.ListOf<fw::Contour>({b.Contour(fw::kKindPowder, 0, {{2, 2}, {3, 3}})});
    s2.parts = b.ListOf<fw::TechPart>({part});
    s2.contours = b.ListOf<fw::Contour>({b.Contour(fw::kKindBridged, 0, {{8, 8}, {9, 9}}),
                                         b.Contour(fw::kKindPunch, 0, {{3, 3}, {4, 4}}),
                                         b.Contour(fw::kKindMark4, 0, {{4, 4}, {5, 5}})});
    fw::TechResult tech{};
    tech.sheets = b.ListOf<fw::TechSheet>({s1, s2});
    std::vector<std::string> layers;
    for (const std::string& e : DxfEntities(TechnologyDxf(tech, {}, nullptr)))
        layers.push_back(e.substr(0, e.find(' ', 7)));
    // Five entities from six outlines and contours: the bridged contour leaves none. The part's
    // outline and its contour end up apart, on layers 3 and 2, with the sheet's own kind 4 contour
    // between them.
    EXPECT_EQ(layers, (std::vector<std::string>{"LINE 8=3", "LINE 8=7", "LINE 8=2", "LINE 8=1",
                                                "LINE 8=0"}));
}

// The text of a result laid out in ranges, on one thread and on several, is
// that of one writer writing its sheets kind by kind.
void ExpectTextOfOneWriter(const fw::TechResult& tech, const DxfSettings& settings, const fw::CalcInput& thickness) {
    DxfWriter one(settings);
    one.WriteDxfHeader();
    for (int kind : {5, 4, 2, 3, 1})
        for (int32_t i = 0; i < tech.sheets.count; ++i) one.WriteDxfSheet(tech.sheets.items[i], kind);
    one.WriteDxfThickness(thickness);
    one.WriteDxfEnd();
    // One thread is tried as well, since TechnologyDxf could differ from the plain writer even
    // without any work in parallel.
    for (int threads : {1, 3, 8}) {
        fw::SetMostThreads(threads);
        EXPECT_TRUE(TechnologyDxf(tech, settings, &thickness) == one.Text()) << threads << " threads";
    }
    fw::SetMostThreads(0);
}

// A result of many sheets is written in ranges of sheets on several threads;
// the file is still every sheet's entities of one kind after the other,
// kind by kind, as one writer going through the sheets writes it.
TEST(TechnologyDxf, ManySheetsWrittenSideBySideKeepTheKindOrder) {
    ResultBuilder b;
    std::vector<fw::TechSheet> sheets;
    for (int i = 0; i < 1000; ++i) {
        fw::TechSheet s{};
        const double x = i;
        s.kind = fw::kKindCut;
        s.outline = b.Vertices({{x, 0}, {x, 1}});
        // The marking kind changes from sheet to sheet, so each of these kinds occurs in 250
        // sheets, spread over the whole list, while all 1000 have a cut outline. A range of sheets
        // thus contributes to five separate places in the file.
        const int32_t kinds[] = {fw::kKindPowder, fw::kKindPunch, fw::kKindMark4, fw::kKindMark5};
        s.contours = b.ListOf<fw::Contour>({b.Contour(kinds[i % 4], 0, {{x, 2}, {x, 3}})});
        sheets.push_back(s);
    }
    fw::TechResult tech{};
    // The pointer is taken after the loop, because push_back may move the sheets to new storage
    // and would leave an earlier pointer dangling.
    tech.sheets = {int32_t(sheets.size()), sheets.data()};
    DxfSettings settings;
    settings.inch = true;
    const fw::CalcInput thickness = ThicknessInput(b, 2.5);

    ExpectTextOfOneWriter(tech, settings, thickness);
}

// Thousands of small sheets, laid out in several ranges and written as runs
// of whole sheets, between sheets without entities, sheets with a long
// element and sheets with thousands of short ones: the text of one writer.
TEST(TechnologyDxf, RunsOfSmallSheetsBesideLongOnesGiveTheTextOfOneWriter) {
    ResultBuilder b;
    // Sheets point into the inner vectors while the outer one still grows. That works because
    // growing moves the inner vectors, and a moved vector keeps its elements where they are.
    std::vector<std::vector<fw::Contour>> contourLists;
    std::vector<fw::TechSheet> sheets;
    const int32_t kinds[] = {fw::kKindCut, fw::kKindPowder, fw::kKindPunch, fw::kKindMark4, fw::kKindMark5,
                             fw::kKindBridged};
    for (int i = 0; i < 6000; ++i) {
        fw::TechSheet s{};
        // Added before the check below, so that a skipped sheet still takes its place in the list
        // as an empty one.
        sheets.push_back(s);
        if (i % 13 == 0) continue;  // nothing to write
        const double x = 0.5 * i;
        std::vector<fw::Contour>& contours = contourLists.emplace_back();
        // Sheets 1 and 701, for instance, get a contour of 5000 vertices ahead of their small
        // ones, so a long element stands in the middle of a run of small sheets.
        if (i % 700 == 1) {
            std::vector<V> long_;
            for (int k = 0; k < 5000; ++k) long_.push_back({x + 0.001 * k, 0.1 * (k % 7), k % 9 ? 0 : fw::kVertexBendStop});
            contours.push_back(b.Contour(fw::kKindCut, fw::kGoodSideUndefined, long_));
        }
        // Sheet 2, for instance, gets 2500 contours of three vertices, while an ordinary sheet
        // gets one to three. Kind and good side follow from i + k, so neighbouring contours belong
        // to different kinds.
        for (int k = 0; k < (i % 1100 == 2 ? 2500 : 1 + i % 3); ++k)
            contours.push_back(b.Contour(kinds[(i + k) % 6], (i + k) % 3, {{x, 2.0 + k}, {x + 1, 3.0 + k}, {x, 4.0 + k}}));
        fw::TechSheet& sheet = sheets.back();
        // Every fifth sheet has its outline in kind 4 instead of 1, so outlines too are spread
        // over more than one pass.
        sheet.kind = i % 5 ? fw::kKindCut : fw::kKindMark4;
        sheet.outline = b.Vertices({{x, 0, fw::kVertexAssemblyStop}, {x, 1}, {x + 1, 1, fw::kVertexBendStop}});
        sheet.contours = {int32_t(contours.size()), contours.data()};
        if (i % 7 == 0) sheet.annotationGroups = {1, &b.Group(fw::kKindPunch, {{{x, 0}, {x, 5}, 90.0 - i % 50}})};
        if (i % 11 == 0) {
            fw::TechPart part{};
            part.kind = fw::kKindPowder;
            part.outline = b.Vertices({{x, 6}, {x + 1, 7}});
            part.annotationGroups = {1, &b.Group(fw::kKindMark5, {{{x, 8}, {x + 2, 9}, 0}})};
            sheet.parts = b.ListOf<fw::TechPart>({part});
        }
    }
    fw::TechResult tech{};
    tech.sheets = {int32_t(sheets.size()), sheets.data()};
    DxfSettings settings;
    settings.lineDetailMode = 0;
    const fw::CalcInput thickness = ThicknessInput(b, 1.5);
    ExpectTextOfOneWriter(tech, settings, thickness);
}

TEST(TechnologyDxf, EmptyResultsGiveHeaderAndEndOnly) {
    DxfWriter w({});
    w.WriteDxfHeader();
    w.WriteDxfEnd();
    // Without an input there is no thickness text, so nothing may stand between header and end.
    EXPECT_EQ(TechnologyDxf(fw::TechResult{}, {}, nullptr), w.Text());
    EXPECT_EQ(SpaceDxf(fw::SpaceDrawing{}), w.Text());
}

TEST(TechnologyDxf, ThicknessTextOnLayerNine) {
    struct Case {
        bool inch;
        double thickness;
        bool withParameter;
        const char* expected;
    };
    // The text gives millimetres with one decimal and inches with three: 1.5 / 25.4 = 0.059. The
    // height 1 is converted as well, to 0.039370. An input without the parameter still gets its
    // text, with 0.0; leaving the text out takes a null pointer.
    const Case cases[] = {
        {false, 1.5, true, "TEXT 8=9 10=0.000000 20=0.000000 1=Thickness 1.5 40=1.000000"},
        {true, 1.5, true, "TEXT 8=9 10=0.000000 20=0.000000 1=Thickness 0.059 40=0.039370"},
        {false, 0, false, "TEXT 8=9 10=0.000000 20=0.000000 1=Thickness 0.0 40=1.000000"},
    };
    for (const Case& c : cases) {
        ResultBuilder b;
        fw::CalcInput in = c.withParameter ? testing::ThicknessInput(b, c.thickness) : fw::CalcInput{};
        DxfSettings s;
        s.inch = c.inch;
        const auto entities = DxfEntities(TechnologyDxf(fw::TechResult{}, s, &in));
        ASSERT_EQ(entities.size(), 1u);
        EXPECT_EQ(entities[0], std::string(c.expected) + " 41=1.000000 50=0.000000");
    }
}

TEST(SpaceDxf, OneFacePerTriangleInMillimetres) {
    ResultBuilder b;
    // Corners not set here are zero, so each triangle has one telling corner: t1 shows in code 12,
    // t2 in 10, 20 and 30. The 25.4 must stay 25.400000 and not become 1.000000. The empty face
    // between the two leaves no entity and doesn't end the body.
    fw::DrawingTriangle t1{}, t2{};
    t1.c = {25.4, 0, 0};
    t2.a = {1, 2, 3};
    fw::DrawingFace f1{}, empty{}, f2{};
    f1.triangles = b.ListOf<fw::DrawingTriangle>({t1});
    f2.triangles = b.ListOf<fw::DrawingTriangle>({t2});
    fw::DrawingBody body{};
    body.faces = b.ListOf<fw::DrawingFace>({f1, empty, f2});
    fw::SpaceDrawing drawing{};
    drawing.bodies = b.ListOf<fw::DrawingBody>({body});
    const auto entities = DxfEntities(SpaceDxf(drawing));
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_NE(entities[0].find("12=25.400000"), std::string::npos);
    EXPECT_NE(entities[1].find("10=1.000000 20=2.000000 30=3.000000"), std::string::npos);
}

// A drawing of many triangles is written in ranges of faces' triangles on
// several threads, counted first and then written in place: the text is the
// one of a single writer going through the bodies and faces.
TEST(SpaceDxf, ManyTrianglesWrittenSideBySideGiveTheTextOfOneWriter) {
    std::vector<std::vector<fw::DrawingTriangle>> blocks;
    // The second face has no triangles, so it adds nothing to the count and the next face starts
    // where it does.
    for (const int n : {30000, 0, 5, 9000, 4097}) {
        std::vector<fw::DrawingTriangle>& block = blocks.emplace_back(size_t(n));
        for (int i = 0; i < n; ++i) {
            fw::DrawingTriangle& t = block[size_t(i)];
            t.a = {0.001 * i, -2.5 * (i % 13), 1e-7 * i};
            t.b = {1e5 + i, 0.1 * (i % 17), -3};
            t.c = {-0.0005 * i, 7, 0.25 * (i % 5)};
        }
    }
    std::vector<fw::DrawingFace> faces(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        faces[i].triangles = {int32_t(blocks[i].size()), blocks[i].empty() ? nullptr : blocks[i].data()};
    std::vector<fw::DrawingBody> bodies(2);
    // The five faces are shared out in order: 30000, 0 and 5 triangles to the first body, 9000 and
    // 4097 to the second. The reference can therefore go straight through the blocks.
    bodies[0].faces = {3, faces.data()};
    bodies[1].faces = {2, faces.data() + 3};
    fw::SpaceDrawing drawing{};
    drawing.bodies = {2, bodies.data()};
    DxfWriter one({});
    one.WriteDxfHeader();
    for (const auto& block : blocks)
        for (const fw::DrawingTriangle& t : block) one.WriteDxf3DFace(t);
    one.WriteDxfEnd();
    for (int threads : {1, 3, 8}) {
        fw::SetMostThreads(threads);
        EXPECT_TRUE(SpaceDxf(drawing) == one.Text()) << threads << " threads";
    }
    fw::SetMostThreads(0);
    // Equal texts alone would not show that the reference is complete; this counts its 43102
    // faces.
    EXPECT_EQ(DxfEntities(one.Text()).size(), size_t(30000 + 5 + 9000 + 4097));
}

// ---- golden files ------------------------------------------------------------

std::string ReadFile(const std::string& path) {
    // Binary mode leaves the '\r' in place for the byte comparison. A file that can't be opened
    // reads as empty, so a missing golden file fails the test instead of passing unnoticed.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The leading :: is needed, as plain testing means host::testing in here. The parameter is the
// unit, true for inches.
class GoldenDxf : public ::testing::TestWithParam<bool> {};

TEST_P(GoldenDxf, HandOverFileOfTheSampleSheetIsByteExact) {
    const bool inch = GetParam();
    ResultBuilder b;
    fw::TechResult tech{};
    tech.sheets = b.ListOf<fw::TechSheet>({testing::SampleSheet(b)});
    const fw::CalcInput in = testing::ThicknessInput(b, 1.5);
    DxfSettings s;
    s.inch = inch;
    s.lineDetailMode = 3;
    const std::string golden = std::string(PLENIX_GOLDEN_DIR) + (inch ? "/sample_inch.dxf" : "/sample_mm.dxf");
    const std::string written = TechnologyDxf(tech, s, &in);
    // Setting the variable, even to an empty value, replaces the golden file by the text just
    // written. The stream is a temporary and closes at the end of its statement, so the comparison
    // then reads the new file back and says nothing about the change.
    if (std::getenv("PLENIX_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << written;
    }
    EXPECT_EQ(written, ReadFile(golden)) << golden;
}

// The lambda names the two runs Millimetre and Inch, which would otherwise just be numbered.
INSTANTIATE_TEST_SUITE_P(Units, GoldenDxf, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Inch" : "Millimetre"; });

}  // namespace
}  // namespace host

// Printing drawings and tables: the page and table grid, which pages a
// result gives, the fit of the drawing on the page, and a real PDF read back
// with poppler's tools.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <regex>
#include <string>

#include "printing.h"
#include "prompts.h"
#include "scratch_folder.h"
#include "host/worksheet/tests/support.h"
#include "worksheet_strings.h"

namespace worksheet {
namespace {

using testing::AddVertices;
using testing::FillGroup;
using testing::OwnedResult;

class Printing : public ::testing::Test {
protected:
    void SetUp() override { testing::App(); }
};

// A sheet with an outline of `outline` vertices on a 200 x 100 rectangle's
// edge and one group of `lines` lines (bend values when `bends`).
void AddSheet(fw::TechResult& r, int outline, int lines, bool bends) {
    fw::TechSheet* s = fw::AppendTechSheet(&r);
    s->group = 1;
    s->kind = fw::kKindCut;
    for (int i = 0; i < outline; ++i) fw::AppendVertexXY(s->outline, 200.0 * i / std::max(1, outline - 1), 0);
    if (outline > 0) AddVertices(s->outline, {{200, 100}, {0, 100}});
    if (lines > 0) {
        fw::AnnotationGroup* g = FillGroup(fw::AppendAnnotationGroup(s), fw::kKindPunch, {});
        for (int i = 0; i < lines; ++i) {
            fw::LineRecord* l = fw::AppendBlankLineRecord(g);
            l->start.x = 1 + i;
            l->end.x = 1 + i;
            l->end.y = 100;
            l->value = bends ? 90 + i * 0.01 : 0;
        }
    }
}

views::DevelopmentDrawing ScreenFor(const fw::TechResult& r) {
    views::DevelopmentDrawing d;
    d.TakeExtents(r);
    return d;
}

TEST_F(Printing, PageAndTableGrid) {
    const views::LogicalRect a4 = PrintPageRect({210, 297});
    EXPECT_EQ(a4.left, 150);
    EXPECT_EQ(a4.top, -150);
    EXPECT_EQ(a4.right, 20850);
    EXPECT_EQ(a4.bottom, -29550);
    const TableGrid grid = TableGridFor(a4);
    EXPECT_EQ(grid.columnUnit, 2587);
    EXPECT_EQ(grid.rowHeight, 431);
    EXPECT_EQ(grid.fontHeight, -323);
    EXPECT_EQ(grid.BendLinesPerPage(), 63);
    // A page too narrow for a table row has a row height of 0 and no rows.
    EXPECT_EQ(TableGridFor(PrintPageRect({3, 297})).Rows(), 0);
}

TEST_F(Printing, PagesOfDrawingsAndTables) {
    struct SheetSpec {
        int outline, lines;
        bool bends;
    };
    struct Case {
        const char* what;
        std::vector<SheetSpec> sheets;
        int pages;
    } cases[] = {
        {"15 vertices fill blocks of 7, 7 and 1 on one page", {{13, 0, false}}, 2},
        {"64 bend lines need two pages", {{0, 64, true}}, 3},
        {"63 bend lines fit one page", {{0, 63, true}}, 2},
        {"a group without bend values prints no table", {{13, 5, false}}, 2},
        {"113 vertices need a second page (16 blocks a page)", {{111, 0, false}}, 3},
        {"two sheets, each with its tables", {{13, 1, true}, {3, 0, false}}, 5},
    };
    for (const Case& c : cases) {
        OwnedResult res;
        for (const SheetSpec& s : c.sheets) AddSheet(res.r, s.outline, s.lines, s.bends);
        platform::ImagePrintTarget target(210, 297, 1);
        EXPECT_TRUE(PrintDrawingsAndTables(target, res.r, ScreenFor(res.r))) << c.what;
        EXPECT_EQ(int(target.pages.size()), c.pages) << c.what;
        ASSERT_EQ(target.documents.size(), 1u);
        EXPECT_EQ(target.documents[0], u"ZephPlenix");
        EXPECT_EQ(target.finishedDocuments, 1);
    }
}

TEST_F(Printing, PartGroupsGetTablesToo) {
    OwnedResult res;
    AddSheet(res.r, 0, 0, false);
    fw::TechPart* part = fw::AppendPart(&res.r.sheets.items[0]);
    FillGroup(fw::AppendPartAnnotationGroup(part), fw::kKindPunch, {{{0, 0}, {0, 10}, 45}});
    FillGroup(fw::AppendPartAnnotationGroup(part), fw::kKindPunch, {{{5, 0}, {5, 10}, 0}});
    AddVertices(part->outline, {{0, 0}, {10, 0}, {10, 10}});
    platform::ImagePrintTarget target(210, 297, 1);
    PrintDrawingsAndTables(target, res.r, ScreenFor(res.r));
    EXPECT_EQ(target.pages.size(), 2u);  // the sheet and the one bend table
}

TEST_F(Printing, LargePagesCancelAndFailedStarts) {
    OwnedResult res;
    AddSheet(res.r, 5, 3, true);
    AddSheet(res.r, 5, 0, false);
    AddSheet(res.r, 5, 0, false);
    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> scoped(prompts);

    // A3 (420 mm high): no tables, the message instead; the drawings print.
    platform::ImagePrintTarget a3(297, 420, 1);
    EXPECT_FALSE(PrintDrawingsAndTables(a3, res.r, ScreenFor(res.r)));
    EXPECT_TRUE(a3.documents.empty());
    EXPECT_EQ(prompts.TextIds(), std::vector<int>{kIdPrintPageTooLarge});
    EXPECT_TRUE(PrintDrawings(a3, res.r, ScreenFor(res.r)));
    EXPECT_EQ(a3.pages.size(), 1u);  // all three sheets on one page

    platform::ImagePrintTarget cancelled(210, 297, 1);
    cancelled.confirm = false;
    EXPECT_FALSE(PrintDrawings(cancelled, res.r, ScreenFor(res.r)));
    EXPECT_FALSE(PrintDrawingsAndTables(cancelled, res.r, ScreenFor(res.r)));
    EXPECT_EQ(cancelled.dialogs, 2);
    EXPECT_TRUE(cancelled.pages.empty());

    platform::ImagePrintTarget failing(210, 297, 1);
    failing.canStart = false;
    EXPECT_FALSE(PrintDrawingsAndTables(failing, res.r, ScreenFor(res.r)));
    EXPECT_TRUE(failing.pages.empty());
    EXPECT_EQ(prompts.messages.size(), 1u);
}

bool DarkNear(const QImage& image, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (qGray(image.pixel(x + dx, y + dy)) < 128) return true;
    return false;
}

TEST_F(Printing, TheDrawingFillsThePage) {
    OwnedResult res;
    fw::TechSheet* s = fw::AppendTechSheet(&res.r);
    s->kind = fw::kKindCut;
    AddVertices(s->outline, {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}});
    views::DevelopmentDrawing screen = ScreenFor(res.r);
    screen.drawingRect = {0, 0, 100, -100};  // the window's fit is not the page's
    // 10 dots per mm: 254 dpi, so a logical unit is exactly 0.1 pixel.
    platform::ImagePrintTarget target(210, 297, 10);
    ASSERT_TRUE(PrintDrawings(target, res.r, screen));
    ASSERT_EQ(target.pages.size(), 1u);
    const QImage& page = target.pages[0];
    // The page rectangle is the page less 1.5 mm: the sheet's 200 mm fill
    // its 207 mm width (scale 1.035), centred on the page: x from 1.5 mm to
    // 208.5 mm, y from 96.75 mm to 200.25 mm below the top.
    EXPECT_TRUE(DarkNear(page, 15, 1500));     // left edge
    EXPECT_TRUE(DarkNear(page, 2085, 1500));   // right edge
    EXPECT_TRUE(DarkNear(page, 1050, 968));    // top edge
    EXPECT_TRUE(DarkNear(page, 1050, 2002));   // bottom edge
    EXPECT_FALSE(DarkNear(page, 1050, 1500));  // inside
    EXPECT_FALSE(DarkNear(page, 1050, 955));   // above
    EXPECT_FALSE(DarkNear(page, 2095, 1500));  // right of it
    // The view's own fit is untouched.
    EXPECT_EQ(screen.drawingRect.right, 100);
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

TEST_F(Printing, PdfOfDrawingsAndTables) {
    platform::testing::ScratchFolder folder;
    const std::string pdf = folder.Path() + "tables.pdf";
    OwnedResult res;
    AddSheet(res.r, 13, 64, true);  // 15 vertices; 64 bend lines
    res.r.sheets.items[0].outline.items[3].x = 123.4567;
    {
        std::unique_ptr<platform::PrintTarget> target = platform::CreatePdfPrintTarget(pdf, 210, 297);
        ASSERT_TRUE(PrintDrawingsAndTables(*target, res.r, ScreenFor(res.r)));
    }
    const std::string info = Output("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +4\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))
        << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Title: +ZephPlenix\n"))) << info;

    const std::string page2 = Output("pdftotext -f 2 -l 2 -layout '" + pdf + "' -");
    for (const char* text : {"Koordinaten der äußeren Kontur", "P.1", "P.15", "123.457", "200.000", "100.000"})
        EXPECT_NE(page2.find(text), std::string::npos) << text << "\n" << page2;
    const std::string page3 = Output("pdftotext -f 3 -l 3 -layout '" + pdf + "' -");
    for (const char* text : {"Knicklinienkoordinaten und Knickwinkel", "[X,Y] der Anfangspunkte",
                             "[X,Y] der Endpunkte", "Knickwinkel", "90.0", "90.6", "63.000"})
        EXPECT_NE(page3.find(text), std::string::npos) << text << "\n" << page3;
    // Line 64 (value 90.63) is the only one on the last page.
    const std::string page4 = Output("pdftotext -f 4 -l 4 -layout '" + pdf + "' -");
    EXPECT_NE(page4.find("64.000"), std::string::npos) << page4;
    EXPECT_EQ(page4.find("63.000"), std::string::npos) << page4;
}

}  // namespace
}  // namespace worksheet

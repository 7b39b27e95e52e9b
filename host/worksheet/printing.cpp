/*
 * Lays out drawings and tables on printer pages. A command chooses the printer, starts the
 * document, fits a copy of the screen's drawing into the page rectangle and ends the document; a
 * page runs from StartPage to EndPage. TableGridFor derives a grid from the same rectangle, and
 * the table functions place cells in it by row and column number through TablePage. The grid works
 * in whole logical units, so its divisions round down and a tiny page can get a row height of
 * zero.
 */
#include "printing.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "extents.h"
#include "numbers.h"
#include "prompts.h"
#include "string_table.h"
#include "worksheet_strings.h"

namespace worksheet {
namespace {

constexpr int kIdInfoCaption = 10161;
constexpr int kBlockColumns = 7;

enum class Align { Centre, Right };

// One table page: the painter set up for the table cells.
class TablePage {
public:
    // Keeps references to the painter and the grid, so it may live no longer than the page being
    // drawn.
    TablePage(QPainter& painter, const TableGrid& grid) : p_(painter), grid_(grid) {
        const QPaintDevice& device = *painter.device();
        // The cells are placed with y negated (logical y grows upwards), so
        // that the texts are not mirrored.
        painter.setWorldTransform(QTransform::fromScale(1.0 / views::LogicalPerPixelX(device),
                                                        1.0 / views::LogicalPerPixelY(device)));
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::white);
        painter.setBackground(Qt::white);
        QFont font(QStringLiteral("Arial"));
        // The font size is in logical units, since the painter's scale applies to text as well. Qt
        // takes no pixel size below 1, hence the lower limit.
        font.setPixelSize(std::max(1, std::abs(grid.fontHeight)));
        font.setWeight(QFont::Normal);
        painter.setFont(font);
    }

    // The cell of row `row` over columns first .. last.
    void Cell(int row, int first, int last, const QString& text, Align align, bool framed) {
        // Rows count downwards from 0 at the page top. With top -150 and row height 431, row 1
        // runs from -581 to -1012, and the painter gets the negated values 581 and 1012.
        const int top = grid_.page.top - row * grid_.rowHeight;
        const int bottom = top - grid_.rowHeight;
        const int left = first * grid_.columnUnit;
        const int right = last * grid_.columnUnit;
        const QRectF cell(QPointF(left, -top), QPointF(right, -bottom));
        if (framed) p_.drawRect(cell);
        // The test follows the frame so that an empty cell still has its box.
        if (text.isEmpty()) return;
        const QRectF textRect(QPointF(left + 50, -top), QPointF(right - 100, -bottom));
        const int flags = Qt::TextSingleLine | Qt::AlignVCenter |
                          (align == Align::Centre ? Qt::AlignHCenter : Qt::AlignRight);
        p_.drawText(textRect, flags, text);
    }

private:
    QPainter& p_;
    const TableGrid& grid_;
};

QString Text(int id) { return QString::fromStdU16String(platform::StringText(id)); }
QString Fixed(const char* format, double v) { return QString::fromStdString(platform::FormatC(format, v)); }

// One page with `sheets` drawn by `paper`.
void DrawingPage(platform::PrintJob& job, views::DevelopmentDrawing& paper, const fw::TechSheet* sheets,
                 int count) {
    QPainter* painter = job.StartPage();
    if (!painter) return;
    views::SetMetricMapping(*painter);
    paper.Begin(*painter);
    for (int s = 0; s < count; ++s) paper.DrawTechSheet(*painter, sheets[s], false);
    job.EndPage();
}

// Takes negative angles as well as positive ones; values within 1e-6 of zero count as no bend.
bool HasBendValues(const fw::LineRecord* lines, int count) {
    for (int i = 0; i < count; ++i)
        if (std::fabs(lines[i].value) > 1e-6) return true;
    return false;
}

void PrintGroupTables(platform::PrintJob& job, const TableGrid& grid,
                      const fw::List<fw::AnnotationGroup>& groups) {
    // The item pointer is tested along with the count, so a list with a count but no items is
    // passed over.
    for (int g = 0; g < groups.count && groups.items; ++g) {
        const fw::AnnotationGroup& group = groups.items[g];
        if (group.lines.count > 0 && group.lines.items)
            PrintBendLineTable(job, grid, group.lines.items, group.lines.count);
    }
}

}  // namespace

views::LogicalRect PrintPageRect(const platform::PrintableArea& area) {
    // For 210 x 297 mm this gives left 150, top -150, right 20850 and bottom -29550; the bottom is
    // the smaller number because y grows upwards.
    return {150, -150, area.widthMm * 100 - 150, 150 - area.heightMm * 100};
}

TableGrid TableGridFor(const views::LogicalRect& page) {
    TableGrid grid;
    grid.page = page;
    // On a page 20700 units wide the column unit is 20700 / 8 = 2587, the row height 431 and the
    // font height -1293 / 4 = -323. A width under 48 units leaves a row height of 0.
    grid.columnUnit = (page.right - page.left) / 8;
    grid.rowHeight = grid.columnUnit / 6;
    grid.fontHeight = (-3 * grid.rowHeight) / 4;
    return grid;
}

int TableGrid::Rows() const {
    return rowHeight > 0 ? std::abs(page.bottom - page.top) / rowHeight : 0;
}

// Rows 0 to 3 hold the title, the heading and blank rows, and one row stays free at the bottom: 68
// rows leave 63 lines. On a very low page the result is zero or negative, so a caller must limit
// it before dividing.
int TableGrid::BendLinesPerPage() const { return Rows() - 5; }

// ---- the two commands ----------------------------------------------------------------

bool PrintDrawings(platform::PrintTarget& target, const fw::TechResult& result,
                   const views::DevelopmentDrawing& screen) {
    if (!target.ChoosePrinter()) return false;
    std::unique_ptr<platform::PrintJob> job = target.StartDocument(kPrintDocumentName);
    if (!job) return false;
    // All sheets on one page, fitted together by the view's extents of the
    // whole result.
    views::DevelopmentDrawing paper = screen;
    paper.drawingRect = PrintPageRect(target.Area());
    // A result without sheets still takes one page, with no sheet drawn on it.
    DrawingPage(*job, paper, result.sheets.items, result.sheets.items ? result.sheets.count : 0);
    return job->EndDocument();
}

bool PrintDrawingsAndTables(platform::PrintTarget& target, const fw::TechResult& result,
                            const views::DevelopmentDrawing& screen) {
    if (!target.ChoosePrinter()) return false;
    const platform::PrintableArea area = target.Area();
    // Checked before StartDocument, so that a refusal leaves no started document behind.
    if (std::max(area.widthMm, area.heightMm) > kLargestTablePage) {
        platform::Current<platform::Prompts>().Show(kIdInfoCaption, kIdPrintPageTooLarge);
        return false;
    }
    std::unique_ptr<platform::PrintJob> job = target.StartDocument(kPrintDocumentName);
    if (!job) return false;
    views::DevelopmentDrawing paper = screen;
    paper.drawingRect = PrintPageRect(area);
    const TableGrid grid = TableGridFor(paper.drawingRect);
    // The pages of a sheet come in the order drawing, outline table, tables of its own groups,
    // tables of its parts' groups. The one copy in paper is reused, so all four extents must be
    // replaced before each drawing.
    for (int s = 0; s < result.sheets.count && result.sheets.items; ++s) {
        const fw::TechSheet& sheet = result.sheets.items[s];
        // Each sheet fills its own page.
        paper.minX = fw::GetTechSheetMinX(&sheet);
        paper.maxX = fw::GetTechSheetMaxX(&sheet);
        paper.minY = fw::GetTechSheetMinY(&sheet);
        paper.maxY = fw::GetTechSheetMaxY(&sheet);
        DrawingPage(*job, paper, &sheet, 1);
        // A page too small for one table row gets no tables (the row height
        // would divide by zero).
        if (grid.rowHeight <= 0) continue;
        if (sheet.outline.count > 0 && sheet.outline.items)
            PrintOutlineTable(*job, grid, sheet.outline.items, sheet.outline.count);
        PrintGroupTables(*job, grid, sheet.annotationGroups);
        for (int p = 0; p < sheet.parts.count && sheet.parts.items; ++p)
            PrintGroupTables(*job, grid, sheet.parts.items[p].annotationGroups);
    }
    return job->EndDocument();
}

// ---- the tables -------------------------------------------------------------------------

void PrintOutlineTable(platform::PrintJob& job, const TableGrid& grid,
                       const fw::ContourVertex* vertices, int count) {
    if (!vertices || count <= 0 || grid.rowHeight <= 0) return;
    const int rows = grid.Rows();
    int next = 0;
    while (next < count) {
        QPainter* painter = job.StartPage();
        if (!painter) return;
        TablePage page(*painter, grid);
        page.Cell(1, 1, 9, Text(kIdPrintOutlineTitle), Align::Centre, false);
        // The first block of a page is drawn even when the page has fewer
        // rows, so every page makes progress.
        for (int r = 3; next < count; r += 4) {
            // A block is up to seven vertices side by side in three rows (number, x, y), followed
            // by a blank row. next runs on across blocks and pages, so the numbering does too.
            for (int j = 0; j < kBlockColumns && next < count; ++j, ++next) {
                const fw::ContourVertex& v = vertices[next];
                page.Cell(r, j + 1, j + 2, QString::fromStdString(platform::FormatC("P.%d", next + 1)),
                          Align::Right, true);
                page.Cell(r + 1, j + 1, j + 2, Fixed("%.3f", v.x), Align::Right, true);
                page.Cell(r + 2, j + 1, j + 2, Fixed("%.3f", v.y), Align::Right, true);
            }
            // The next block would take rows r + 4 to r + 6 and must end before the last row. With
            // 68 rows the blocks start at 3, 7 and so on up to 63, which makes 16 blocks or 112
            // vertices a page.
            if (!(r + 4 + 3 < rows)) break;
        }
        job.EndPage();
    }
}

void PrintBendLineTable(platform::PrintJob& job, const TableGrid& grid, const fw::LineRecord* lines,
                        int count) {
    if (!lines || count <= 0 || grid.rowHeight <= 0) return;
    // One bent line is enough to print the whole group, straight lines included; those get an
    // empty angle cell.
    if (!HasBendValues(lines, count)) return;
    // A page too low for one line would otherwise never finish the table.
    const int perPage = std::max(1, grid.BendLinesPerPage());
    // Rounds up: at 63 lines a page, 63 lines take 62 / 63 + 1 = 1 page and 64 lines take 2.
    const int pages = (count - 1) / perPage + 1;
    for (int p = 0; p < pages; ++p) {
        QPainter* painter = job.StartPage();
        if (!painter) return;
        TablePage page(*painter, grid);
        page.Cell(1, 1, 7, Text(kIdPrintBendTitle), Align::Centre, false);
        page.Cell(3, 1, 3, Text(kIdPrintStartPoints), Align::Centre, true);
        page.Cell(3, 3, 5, Text(kIdPrintEndPoints), Align::Centre, true);
        page.Cell(3, 5, 6, Text(kIdPrintBendAngle), Align::Right, true);
        const int last = std::min((p + 1) * perPage, count);
        for (int i = p * perPage; i < last; ++i) {
            const fw::LineRecord& line = lines[i];
            const int row = 4 + i - p * perPage;
            page.Cell(row, 1, 2, Fixed("%.3f", line.start.x), Align::Right, true);
            page.Cell(row, 2, 3, Fixed("%.3f", line.start.y), Align::Right, true);
            page.Cell(row, 3, 4, Fixed("%.3f", line.end.x), Align::Right, true);
            page.Cell(row, 4, 5, Fixed("%.3f", line.end.y), Align::Right, true);
            page.Cell(row, 5, 6, std::fabs(line.value) > 1e-6 ? Fixed("%.1f", line.value) : QString(),
                      Align::Right, true);
        }
        job.EndPage();
    }
}

}  // namespace worksheet

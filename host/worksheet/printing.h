// Printing the active 2D drawing: all developments on one page (command
// 2019), or each sheet on a page of its own followed by the workshop tables
// of its outer contour and of its bend lines (command 2020).
//
// Pages are drawn in the development view's mapping: one logical unit is
// 0.01 mm and y grows upwards, with the origin at the top-left corner of
// the printable area, so the printed page shows pens, markers and labels at
// the physical size they have in the view's logical space.
#pragma once

#include <QTransform>

#include "print_target.h"
#include "records.h"

class QPainter;

namespace worksheet {

// A rectangle in logical units (y upwards: top > bottom).
struct PageRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct DrawingExtents {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// What printing needs of the development view.
class DevelopmentDrawing {
public:
    virtual ~DevelopmentDrawing() = default;
    // The extents the view fitted at its last calculation (the whole result).
    virtual DrawingExtents ResultExtents() = 0;
    // Draws `sheet` unmarked, fitted from `extents` into `rect`.  The painter
    // maps logical units (0.01 mm, y upwards) onto the page.
    virtual void DrawTechSheet(QPainter& painter, const PageRect& rect, const DrawingExtents& extents,
                               const fw::TechSheet& sheet) = 0;
    // Printing has ended: fit the screen drawing again, without recalculating,
    // so that the worksheet's edits stay.
    virtual void RefitAfterPrint() = 0;
};

inline constexpr const char16_t* kPrintDocumentName = u"ZephPlenix";
// Pages larger than this (mm) in either direction get no tables.
inline constexpr int kLargestTablePage = 350;

// The page rectangle of a printable area: the page less 1.5 mm on every side.
PageRect PrintPageRect(const platform::PrintableArea& area);

// The table grid of a page: column width, row height and the font height
// (negative: character height) of the table texts.
struct TableGrid {
    PageRect page;
    int columnUnit = 0;
    int rowHeight = 0;
    int fontHeight = 0;
    int Rows() const;           // whole rows on the page
    int BendLinesPerPage() const;
};
TableGrid TableGridFor(const PageRect& page);

// The transform from logical units onto a page device of the given
// resolution (dots per inch).
QTransform PageTransform(double dpiX, double dpiY);

// Command 2019.  False when nothing was printed (cancelled, or the document
// could not be started).
bool PrintDrawings(platform::PrintTarget& target, const fw::TechResult& result,
                   DevelopmentDrawing& view);
// Command 2020.
bool PrintDrawingsAndTables(platform::PrintTarget& target, const fw::TechResult& result,
                            DevelopmentDrawing& view);

// The table of an outer contour and the table of one annotation group's
// lines, each starting on a page of its own.
void PrintOutlineTable(platform::PrintJob& job, const TableGrid& grid,
                       const fw::ContourVertex* vertices, int count);
void PrintBendLineTable(platform::PrintJob& job, const TableGrid& grid, const fw::LineRecord* lines,
                        int count);

}  // namespace worksheet

// Printing the active 2D drawing: all developments on one page (command
// 2019), or each sheet on a page of its own followed by the workshop tables
// of its outer contour and of its bend lines (command 2020).
//
// Pages are drawn in the development view's mapping: one logical unit is
// 0.01 mm and y grows upwards, with the origin at the top-left corner of
// the printable area, so the printed page shows pens, markers and labels at
// the physical size they have in the view's logical space.
#pragma once

#include "development_drawing.h"
#include "print_target.h"
#include "records.h"

namespace worksheet {

inline constexpr const char16_t* kPrintDocumentName = u"ZephPlenix";
// Pages larger than this (mm) in either direction get no tables.
inline constexpr int kLargestTablePage = 350;

// The page rectangle of a printable area: the page less 1.5 mm on every side.
views::LogicalRect PrintPageRect(const platform::PrintableArea& area);

// The table grid of a page: column width, row height and the font height
// (negative: character height) of the table texts.
struct TableGrid {
    views::LogicalRect page;
    int columnUnit = 0;
    int rowHeight = 0;
    int fontHeight = 0;
    int Rows() const;           // whole rows on the page
    int BendLinesPerPage() const;
};
TableGrid TableGridFor(const views::LogicalRect& page);

// The two commands draw with a copy of the development view's drawing (its
// pens, modes and, for command 2019, its extents), fitted into the page; the
// view itself is left as it was, so nothing needs recalculating afterwards
// and the worksheet's edits stay.  False when nothing was printed
// (cancelled, too large a page for the tables, or the document could not be
// started).
bool PrintDrawings(platform::PrintTarget& target, const fw::TechResult& result,
                   const views::DevelopmentDrawing& screen);
bool PrintDrawingsAndTables(platform::PrintTarget& target, const fw::TechResult& result,
                            const views::DevelopmentDrawing& screen);

// The table of an outer contour and the table of one annotation group's
// lines, each starting on a page of its own.
void PrintOutlineTable(platform::PrintJob& job, const TableGrid& grid,
                       const fw::ContourVertex* vertices, int count);
void PrintBendLineTable(platform::PrintJob& job, const TableGrid& grid, const fw::LineRecord* lines,
                        int count);

}  // namespace worksheet

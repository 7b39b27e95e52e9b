// The selection of the figure parts to store in the calling program's
// database: which dialog, its rows, and what OK does with the choice.  The
// dialog itself belongs to the views.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc_input.h"
#include "records.h"

namespace host {

inline constexpr int kDialogOuterSurface = 3009;  // with the two marking check boxes
inline constexpr int kDialogInnerSurface = 3010;
inline constexpr int kIdColumnName = 10211;
inline constexpr int kIdColumnStatus = 10212;
inline constexpr int kIdSaved = 10213;
inline constexpr int kIdNotSaved = 10214;

struct DatabaseRow {
    std::u16string name;  // "Figur A-1", "Figur : DRAWING A-1" or "Figur : <sheet name>"
    int statusId;         // kIdSaved or kIdNotSaved
    bool checked;         // sheets not yet saved start checked
};

struct DatabaseChoice {
    int dialogId;         // kDialogOuterSurface or kDialogInnerSurface
    bool markingBoxes;    // the dialog has check boxes 5182 and 5183 (they start checked)
    std::vector<DatabaseRow> rows;  // one per sheet, in order
};

// The dialog to show, or nothing when the figure lacks one of the options
// the database needs (roles 1 and 2 with a choices text, roles 4, 5 and 6).
std::optional<DatabaseChoice> PrepareDatabaseChoice(const fw::CalcInput& input,
                                                    const fw::TechResult& tech);

// OK: every checked row marks its sheet as saved (-1); unchecked rows keep
// their flags.  Rows beyond the sheets are ignored.
void ApplyDatabaseChoice(fw::TechResult& tech, const std::vector<bool>& checked);

// The sheet's label, its group letter and piece number: "A-1" for group 1,
// piece 0.
std::u16string SheetLabel(const fw::TechSheet& sheet);

// The sheet's name in the lists: "Figur : <sheet name>" for a named sheet,
// else "Figur : <drawing name> A-1" when the drawing has a name, else
// "Figur A-1".
std::u16string SheetDisplayName(const fw::TechResult& tech, const fw::TechSheet& sheet);

}  // namespace host

/*
 * Turns the calculated sheets into rows for a selection dialog and writes the user's choice back
 * as saved flags. PrepareDatabaseChoice checks the options first and then builds the rows in sheet
 * order. ApplyDatabaseChoice matches its vector to the sheets by index alone, so the sheet list
 * must not be reordered between the two calls.
 */
#include "database_output.h"

#include <cstdlib>

#include "numbers.h"
#include "string_table.h"
#include "text.h"

namespace host {
namespace {

constexpr int kIdFigure = 10185;

// Compares magnitudes, so a role code of -4 also matches role 4; the first match in option order
// wins.
const fw::OptionRecord* FirstWithRole(const fw::CalcInput& input, int magnitude) {
    for (int i = 0; i < input.optionCount && input.options; ++i)
        if (std::abs(input.options[i].roleCode) == magnitude) return &input.options[i];
    return nullptr;
}

bool HasChoices(const fw::OptionRecord* option) {
    return option && !platform::TextView(option->choices).empty();
}

}  // namespace

std::u16string SheetLabel(const fw::TechSheet& sheet) {
    // A group outside the alphabet gets "?" rather than an arbitrary byte.
    const char letter = sheet.group >= 1 && sheet.group <= 26 ? char('A' + sheet.group - 1) : '?';
    // The stored number counts from zero: group 3 with number 4 gives "C-5".
    return platform::FormatC16("%c-%d", letter, sheet.number + 1);
}

std::u16string SheetDisplayName(const fw::TechResult& tech, const fw::TechSheet& sheet) {
    const std::u16string figure = platform::StringText(kIdFigure);
    const std::u16string_view own = platform::TextView(sheet.name);
    if (!own.empty()) return figure + u" : " + std::u16string(own);
    const std::u16string_view drawing = platform::TextView(tech.name);
    if (!drawing.empty()) return figure + u" : " + std::u16string(drawing) + u" " + SheetLabel(sheet);
    return figure + u" " + SheetLabel(sheet);
}

std::optional<DatabaseChoice> PrepareDatabaseChoice(const fw::CalcInput& input,
                                                    const fw::TechResult& tech) {
    // For roles 1 and 2 an option with an empty choices text counts as absent; roles 4, 5 and 6
    // only have to exist.
    if (!HasChoices(FirstWithRole(input, 1)) || !HasChoices(FirstWithRole(input, 2)))
        return std::nullopt;
    for (int role : {4, 5, 6})
        if (!FirstWithRole(input, role)) return std::nullopt;

    DatabaseChoice choice;
    choice.dialogId = tech.surface ? kDialogOuterSurface : kDialogInnerSurface;
    choice.markingBoxes = choice.dialogId == kDialogOuterSurface;
    // A result without sheets still yields a choice, just with no rows.
    for (int i = 0; i < tech.sheets.count && tech.sheets.items; ++i) {
        const fw::TechSheet& sheet = tech.sheets.items[i];
        DatabaseRow row;
        row.name = SheetDisplayName(tech, sheet);
        row.statusId = sheet.saved != 0 ? kIdSaved : kIdNotSaved;
        row.checked = sheet.saved == 0;
        choice.rows.push_back(std::move(row));
    }
    return choice;
}

void ApplyDatabaseChoice(fw::TechResult& tech, const std::vector<bool>& checked) {
    // A shorter vector leaves the remaining sheets alone: with 3 sheets and 2 entries the third
    // keeps its flag.
    for (int i = 0; i < tech.sheets.count && tech.sheets.items && size_t(i) < checked.size(); ++i)
        if (checked[size_t(i)]) tech.sheets.items[i].saved = -1;
}

}  // namespace host

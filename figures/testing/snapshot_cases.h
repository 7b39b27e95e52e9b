// The option cases of the figure snapshot: each names options and parameters
// by their English names, so one list serves every family; a case whose
// names a figure lacks is left out for it.  The snapshot and the tests that
// walk every plug-in through the same cases (cut crossings, DXF readers)
// share this list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc_input.h"
#include "text.h"

namespace fig::test {

// A null text becomes an empty string, which equals none of the setting names in Cases, so a
// record without a name is never matched. The names are compared as UTF-8 bytes, exactly and with
// case.
inline std::string NameOf(const char16_t* text) { return text ? platform::ToUtf8(platform::TextView(text)) : ""; }

// One double serves every kind of record: the field it lands in is picked by Assign from the type
// of the record found, not by the setting. The name must match the record's English name to the
// letter, or the setting is passed over without a message.
struct Setting {
    const char* name;  // English name of an option or parameter
    double value;      // the choice index, the int value or the value, by field type
};
// An empty settings list stands for the figure as its file describes it, and CaseApplies and Apply
// both accept it for every figure.
struct Case {
    const char* name;
    std::vector<Setting> settings;
};

inline const std::vector<Case>& Cases() {
    // One matching name is enough for a case to run, and the names a figure lacks are skipped.
    // "bend-lines" therefore lists three line counts, and a figure takes those it has. Likewise
    // "flange-dashed" still runs on a figure that has only "Lead-in and lead-out", which then
    // changes nothing else.
    static const std::vector<Case> cases = {
        {"defaults", {}},
        {"bend-lines", {{"Bend lines", 1}, {"Number of bend lines", 3},
                        {"Number of bend lines in the crown", 2}, {"Number of bend lines in the knuckle", 2}}},
        {"bend-powder-short", {{"Bend lines", 1}, {"Output of the bend lines", 1}, {"Style of the bend lines", 1}}},
        {"bend-points", {{"Bend lines", 1}, {"Output of the bend lines", 2}, {"Number of bend lines", 2}}},
        {"bend-notches", {{"Bend lines", 1}, {"Output of the bend lines", 3}}},
        {"bend-none", {{"Bend lines", 1}, {"Number of bend lines", 0}, {"Number of bend lines in the crown", 0}}},
        {"blank", {{"Rectangular blank", 1}, {"Lines of the development in the blank", 1}}},
        {"blank-leads", {{"Rectangular blank", 1}, {"Lines of the development in the blank", 2},
                         {"Lead-in and lead-out", 1}}},
        {"flanges", {{"Seam flanges", 1}, {"Seam flange at the rim", 1}, {"Style of the seam lines", 1},
                     {"Width of the flange on seam 1", 15}}},
        {"flange-notch", {{"Seam flanges", 1}, {"Seam line of the flanges", 3}}},
        {"flange-dashed", {{"Seam flanges", 1}, {"Seam line of the flanges", 2}, {"Lead-in and lead-out", 1}}},
        {"allowance-shaped", {{"Edge allowances", 1}, {"Form of the edge allowances", 0},
                              {"Edges with allowance", 2}, {"Bend lines", 1}}},
        {"allowance-offset-a", {{"Edge allowances", 1}, {"Form of the edge allowances", 1},
                                {"Edges with allowance", 0}, {"Lines of the edges in the allowance", 1},
                                {"Allowance at the top edge", 25}}},
        {"allowance-offset-b", {{"Edge allowances", 1}, {"Form of the edge allowances", 1},
                                {"Edges with allowance", 1}, {"Bend lines", 1}}},
        {"division", {{"Division into pieces", 1}, {"Rows of pieces", 2}, {"Pieces in the first row", 3}}},
        {"division-joints", {{"Division into pieces", 1}, {"Rows of pieces", 1}, {"Pieces in the first row", 2},
                             {"Joint marks", 1}, {"Kind of the joint marks", 3}, {"Bend lines", 1}}},
        {"division-marks", {{"Division into pieces", 1}, {"Joint marks", 1}, {"Kind of the joint marks", 0}}},
        {"divisions-3", {{"Divisions per quarter circle", 3}, {"Steps along each arc, divided by four", 3},
                         {"Divisions of the crown arc", 3}, {"Divisions of the knuckle arc", 3}}},
        {"divisions-720", {{"Divisions per quarter circle", 720}, {"Steps along each arc, divided by four", 720},
                           {"Divisions of the crown arc", 720}, {"Divisions of the knuckle arc", 720}}},
        {"divisions-720-bend", {{"Divisions per quarter circle", 720}, {"Steps along each arc, divided by four", 720},
                                {"Bend lines", 1}, {"Number of bend lines", 20}}},
        {"outer-face", {{"Face of the development", 1}}},
        {"outer-face-bend", {{"Face of the development", 1}, {"Bend lines", 1}, {"Edge allowances", 1}}},
        {"seam-angle", {{"Seam angle", 30}}},
        {"seam-angle-bend", {{"Seam angle", -45}, {"Bend lines", 1}, {"Face of the development", 1}}},
        {"fibre-inner", {{"Developed fibre", 0}, {"Developed fibre of the rectangle end", 0},
                         {"Developed fibre of the oblong end", 0}}},
        {"fibre-outer", {{"Developed fibre", 2}, {"Developed fibre of the rectangle end", 2},
                         {"Developed fibre of the oblong end", 2}, {"Bend lines", 1}}},
        {"side-flange", {{"Flange along the top edge of the side pieces", 1},
                         {"Line of the top edge in the flange", 1}, {"Bend lines", 1}}},
    };
    return cases;
}

// Writes just the one field that the record's type reads. The number is not checked against the
// record's choices or limits, so a case must hold values that fit every figure having the name.
template <typename Record>
void Assign(Record& r, double v) {
    switch (r.fieldType) {
        // The cast drops any fraction, so listing and integer settings should be whole numbers.
        case fw::LISTING: r.choiceIndex = int32_t(v); break;
        case fw::INTEGER:
        case fw::PRCINTG: r.intValue = int32_t(v); break;
        default: r.value = v; break;
    }
}

// Whether the figure of `in` has any of the case's names (the defaults
// apply to every figure).
inline bool CaseApplies(const fw::CalcInput& in, const Case& c) {
    // This and the matching below must stay in step with Apply: the result here is what Apply
    // would return for the same input, but nothing is written.
    if (c.settings.empty()) return true;
    for (const Setting& s : c.settings) {
        // A NOFIELD record is a filler, so its name alone does not make the case apply.
        for (int k = 0; k < in.optionCount; ++k)
            if (NameOf(in.options[k].name) == s.name && in.options[k].fieldType != fw::NOFIELD) return true;
        for (int k = 0; k < in.parameterCount; ++k)
            if (NameOf(in.parameters[k].name) == s.name && in.parameters[k].fieldType != fw::NOFIELD) return true;
    }
    return false;
}

// Applies the case's settings the figure has; false when it has none of them.
inline bool Apply(fw::CalcInput& in, const Case& c) {
    // Starts true for the defaults case, which writes nothing and still counts as applied.
    bool any = c.settings.empty();
    // Earlier values are not put back, so each case needs a fresh input. After "outer-face",
    // applying "seam-angle" to the same input would keep "Face of the development" at 1.
    for (const Setting& s : c.settings) {
        // The search goes on after a match: every option of that name is set, and then every
        // parameter of that name too.
        for (int k = 0; k < in.optionCount; ++k)
            if (NameOf(in.options[k].name) == s.name && in.options[k].fieldType != fw::NOFIELD) {
                Assign(in.options[k], s.value);
                any = true;
            }
        for (int k = 0; k < in.parameterCount; ++k)
            if (NameOf(in.parameters[k].name) == s.name && in.parameters[k].fieldType != fw::NOFIELD) {
                Assign(in.parameters[k], s.value);
                any = true;
            }
    }
    // False also means that the input is unchanged.
    return any;
}

}  // namespace fig::test

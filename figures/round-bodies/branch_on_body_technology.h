// The technology export of the branch-on-body figures: the body pass on the
// first plane sheet (the body with its hole), the branch pass on the second,
// each into a result of its own (and for figures with a hole-offset sheet a
// third pass on the body sheet), merged body first, their dashed elements
// turned into bridged cuts, and the sheet groups laid out side by side.
#pragma once

#include "calc_input.h"
#include "records.h"
#include "technology_pass.h"

namespace fig::roundbodies {

// Option positions the export reads itself.
inline constexpr int kOptionHoleKind = 14;          // choice: 0 cut, 1 punch, 2 powder, 3 bridged
inline constexpr int kOptionTolerance = 19;         // contour tolerance
inline constexpr int kOptionDashLength = 23;        // cut between bridges
inline constexpr int kOptionBridgeLength = 30;
inline constexpr int kOptionLeadSwitch = 37;        // choice: leads on
inline constexpr int kOptionLeadOut = 44;
inline constexpr int kOptionLeadIn = 51;
inline constexpr int kOptionNotchWidth = 65;
inline constexpr int kOptionNotchDepth = 70;
inline constexpr int kOptionJointMarks = 182;       // choice: marks at the hole's quarter points
inline constexpr int kOptionJointMarkType = 183;    // choice: 0 punch, 1 powder, 3 notches
inline constexpr int kOptionJointMarkLength = 184;

// The hole-offset sheet of the figures that have one (group 3): the hole of
// the body sheet and a second contour offset outwards from it by `offset`.
// 1 when the offset contour was made (the body sheet holds exactly one part,
// the hole), else 0 with the sheet as converted.
int RunHoleOffsetTechnology(fw::CalcInput* input, const fw::PlaneSheet* bodySheet, double offset,
                            fw::TechResult* result);

// The passes of one figure: body and branch variants with their bend-line
// callbacks bound, the parameter holding the hole offset (-1: no
// hole-offset sheet), and for a figure with a second branch sheet (the
// third plane sheet) that sheet's pass.
struct BranchOnBodyPasses {
    const tech::TechnologyVariant& body;
    const tech::TechnologyVariant& branch;
    int holeOffsetParameter = -1;
    const tech::TechnologyVariant* secondBranch = nullptr;
};

// Fills `tech` (cleared first) from the plane result's body and branch
// sheets, merged body, branch, second branch, hole-offset sheet.  TechResult.surface is option 7's choice.  Returns 0.
int RunBranchOnBodyTechnology(const BranchOnBodyPasses& passes, fw::CalcInput* input,
                              const fw::PlaneResult* plane, fw::TechResult* tech);

// Converts a merged sheet's dashed elements: the parts' contours become
// sheet contours (a part left without an outline goes); parts and sheet
// contours of the kinds 8, 9, 108 and 109 become parts of bridged cuts
// (leads on 8 and 108), of kind 101 for 8 and 9 (chained apart from the
// plain cuts) and 1 for 108 and 109; the sheet is chained and its
// directions normalised, and kind 101 then becomes 1 (in parts and their
// contours; a sheet contour of kind 101 becomes a cut part).
void ConvertMergedSheet(fw::CalcInput* input, fw::TechSheet* sheet);

}  // namespace fig::roundbodies

// The bend-line contours of the ruled-strip figures: the figure's outlines
// rebuilt so that the generators after the first lie on the bend lines.
#pragma once

#include "calc_input.h"
#include "pieces.h"
#include "records.h"

namespace fig {

// The bend-line callback the technology pass calls with two arrays it
// allocated for the form (round k + 2, rectangle 4k + 13, oblong 2k + 7
// points) and a bend-line count k.  The arrays are passed by reference: the
// rectangle and oblong forms remove points (the arrays are replaced by
// exactly sized blocks) and leave k + 2, 4k + 10 or 2k + 6 points; the
// folded-corner form leaves 4k + 2.
using BendLineContoursFn = void (*)(const fw::CalcInput* input, fw::Point3** first,
                                    fw::Point3** second, int k);

enum class BendLineForm { kRound, kRectangle, kFoldedCorners, kOblong };

// Points left per array by a bend-line callback of the form.
constexpr int BendLinePointCount(BendLineForm form, int k) {
    return form == BendLineForm::kRound           ? k + 2
           : form == BendLineForm::kRectangle     ? 4 * k + 10
           : form == BendLineForm::kFoldedCorners ? 4 * k + 2
                                                  : 2 * k + 6;
}

void BuildBendLineContours(BendLineForm form, ContourBuilder build, const fw::CalcInput* input,
                           fw::Point3** first, fw::Point3** second, int k);

}  // namespace fig

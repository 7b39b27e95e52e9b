/*
 * Reads the clamped division count and turns a pair of outlines round for the other face.
 */
#include "figure_input.h"

#include "orient.h"

namespace fig {

int DivisionValue(const fw::CalcInput* input) {
    return fw::ClampLoopCount(fw::OptionInt(input, kOptionDivisions));
}

void ApplyDevelopmentFace(const fw::CalcInput* input, int side, fw::Point3* first, fw::Point3* second,
                          int count) {
    // Reversing both outlines keeps points of equal index paired.
    if (side == kDevelopmentSurface && fw::OptionChoice(input, kOptionOuterSurface) == 1) {
        fw::ReversePoints(first, count);
        fw::ReversePoints(second, count);
    }
}

}  // namespace fig

/*
 * Runs the plug-in sequences on demand. Each recalculation returns at once when its dirty flags
 * are clear, and clears them only after its sequence succeeds, so a failed one is tried again on
 * the next call.
 */
#include "calc_calls.h"

#include <cmath>

#include "calc_steps.h"
#include "results.h"
#include "space_drawing.h"

namespace host {

ConditionCheck CheckConditions(fw::CalcInput& input) { return RunConditionCheck(input); }

bool RecalculateSpace(fw::CalcInput& input, fw::SpaceDrawing& drawing, int& spaceDirty, double& scale,
                      WaitDialog* wait) {
    if (!spaceDirty) return false;
    WaitDialogScope busy(wait);
    if (!CalculateSpace(input, drawing)) return false;
    spaceDirty = 0;
    busy.Close();

    CenterSpaceDrawingOnX(&drawing, 0);
    CenterSpaceDrawingOnY(&drawing, 0);
    CenterSpaceDrawingOnZ(&drawing, 0);
    const double extent = SpaceDrawingExtent(&drawing);
    // Extents below 1e-6 would make the reciprocal blow up or divide by zero; an extent of 250
    // gives a scale of 0.004.
    scale = std::abs(extent) < 1e-6 ? 1.0 : 1.0 / extent;
    return true;
}

bool RecalculateDevelopment(fw::CalcInput& input, fw::TechResult& result, int& geometryDirty,
                            int& technologyDirty, WaitDialog* wait) {
    if (!geometryDirty && !technologyDirty) return false;
    WaitDialogScope busy(wait);
    if (!CalculateDevelopment(input, geometryDirty != 0, result)) return false;
    geometryDirty = 0;
    technologyDirty = 0;
    busy.Close();
    CopyLinkedOptions(input);
    return true;
}

}  // namespace host

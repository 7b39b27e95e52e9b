#include "calc_calls.h"

#include <cmath>

#include "calc_steps.h"
#include "results.h"
#include "space_drawing.h"

namespace host {

fw::TechResult activeTechResult{};
fw::SpaceDrawing activeSpaceDrawing{};

void FreeActiveResults() {
    fw::FreeTechResult(&activeTechResult);
    fw::FreeSpaceDrawing(&activeSpaceDrawing);
}

ConditionCheck CheckConditions(fw::CalcInput& input) { return RunConditionCheck(input); }

bool RecalculateSpace(fw::CalcInput& input, int& spaceDirty, double& scale, WaitDialog* wait) {
    if (!spaceDirty) return false;
    WaitDialogScope busy(wait);
    if (!CalculateSpace(input, activeSpaceDrawing)) return false;
    spaceDirty = 0;
    busy.Close();

    CenterSpaceDrawingOnX(&activeSpaceDrawing, 0);
    CenterSpaceDrawingOnY(&activeSpaceDrawing, 0);
    CenterSpaceDrawingOnZ(&activeSpaceDrawing, 0);
    const double extent = SpaceDrawingExtent(&activeSpaceDrawing);
    scale = std::abs(extent) < 1e-6 ? 1.0 : 1.0 / extent;
    return true;
}

bool RecalculateDevelopment(fw::CalcInput& input, int& geometryDirty, int& technologyDirty,
                            WaitDialog* wait) {
    if (!geometryDirty && !technologyDirty) return false;
    WaitDialogScope busy(wait);
    if (!CalculateDevelopment(input, geometryDirty != 0, activeTechResult)) return false;
    geometryDirty = 0;
    technologyDirty = 0;
    busy.Close();
    CopyLinkedOptions(input);
    return true;
}

}  // namespace host

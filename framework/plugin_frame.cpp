#include "plugin.h"
#include "results.h"

namespace fw {

int FreeAllocationForCalculation(SpaceResult* space, SpaceDrawing* drawing, PlaneResult* plane,
                                 TechResult* tech) {
    // The Free operations accept null and leave each root zeroed, so the
    // host may pass any combination and free the same roots twice.
    FreeSpaceResult(space);
    FreeSpaceDrawing(drawing);
    FreePlaneResult(plane);
    FreeTechResult(tech);
    return kExportDone;
}

}  // namespace fw

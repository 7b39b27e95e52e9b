// The cut of a drawing face by another face.
#include "meshcut_internal.h"
#include "result_codes.h"
#include "technology.h"

namespace fw {

int InsertDrawingTriangleAtFront(const Point3* a, const Point3* b, const Point3* c,
                                 DrawingTriangle* triangles, int32_t count) {
    if (!a || !b || !c || !triangles || count < 0) return kBadArgument;
    for (int32_t i = count; i > 0; --i) triangles[i] = triangles[i - 1];
    triangles[0].a = *a;
    triangles[0].b = *b;
    triangles[0].c = *c;
    return kDone;
}

// The cut reports 1 once the face holds its new triangles: no caller relies
// on a failure code after a completed cut.
int CutDrawingFaceByFace(DrawingFace* face, const DrawingFace* cutter) {
    if (!face || !cutter) return kBadArgument;
    return detail::CutTriangleList(&face->triangles, &cutter->triangles, 1e-6);
}

}  // namespace fw

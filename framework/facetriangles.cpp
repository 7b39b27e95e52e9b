// Triangles of the ruled strip between two space polylines, as drawing
// triangles of one face.

#include "result_codes.h"
#include "results.h"
#include "space.h"
#include "tech_internal.h"
#include "technology.h"

namespace fw {

int BuildFaceTriangles(const Point3* p, int32_t countP, int32_t, const Point3* q, int32_t countQ,
                       int32_t, DrawingFace* face) {
    if (!face) return kBadArgument;
    // The face is refilled: what it held is released rather than dropped, so
    // that a face passed in twice does not leak its old triangles.
    FreeDrawingFace(face);
    if (!p || !q) return kBadArgument;
    const int32_t n = countP < countQ ? countP : countQ;
    if (n < 2) return kBadArgument;

    // Generator j joins P[j] and Q[j]; each quadrilateral is split along the
    // diagonal P[j+1]-Q[j], and a side of zero length drops its triangle.
    tech::WorkArray<DrawingTriangle> work(2 * int64_t(n - 1));
    if (!work) return kFailed;
    int32_t made = 0;
    for (int32_t j = 0; j + 1 < n; ++j) {
        if (PointDistance3D(p[j], p[j + 1]) >= tech::kZero) work[made++] = {0.0, p[j], p[j + 1], q[j]};
        if (PointDistance3D(q[j], q[j + 1]) >= tech::kZero)
            work[made++] = {0.0, q[j + 1], q[j], p[j + 1]};
    }
    if (made == 0) return kFailed;
    face->triangles.items = tech::CopyBlock(work.get(), made);
    if (!face->triangles.items) return kFailed;
    face->triangles.count = made;
    return kDone;
}

}  // namespace fw

// The cut of a drawing face by another face.
#include <new>
#include <vector>

#include "mesh.h"
#include "space.h"
#include "tech_internal.h"
#include "technology.h"

namespace fw {

int InsertDrawingTriangleAtFront(const Point3* a, const Point3* b, const Point3* c,
                                 DrawingTriangle* triangles, int32_t count) {
    if (!a || !b || !c || !triangles || count < 0) return -1;
    for (int32_t i = count; i > 0; --i) triangles[i] = triangles[i - 1];
    triangles[0].a = *a;
    triangles[0].b = *b;
    triangles[0].c = *c;
    return 1;
}

namespace {

// Splits piece (corners v[0], v[1], v[2]; edge i runs from v[i] to v[i+1])
// where a crossing runs from point pi on edge i to point pn on edge i + 1:
// the corner v[i+1] with the two points, and the remaining quadrilateral cut
// along its shorter diagonal.  The three keep the piece's winding.
void SplitAtCorner(const Point3 v[3], int i, const Point3& pi, const Point3& pn,
                   DrawingTriangle out[3]) {
    const Point3& prev = v[i];
    const Point3& corner = v[(i + 1) % 3];
    const Point3& next = v[(i + 2) % 3];
    out[0] = {0.0, pi, corner, pn};
    // Quadrilateral prev, pi, pn, next.
    if (Distance3D(&prev, &pn) <= Distance3D(&pi, &next)) {
        out[1] = {0.0, prev, pi, pn};
        out[2] = {0.0, prev, pn, next};
    } else {
        out[1] = {0.0, prev, pi, next};
        out[2] = {0.0, pi, pn, next};
    }
}

// Cuts every piece that the crossing segment runs through from edge to edge.
void CutPieces(std::vector<DrawingTriangle>& pieces, const Segment3& crossing) {
    // The edge pairs in the order they are tried: (edge of E1, edge of E2).
    static constexpr int kPairs[6][2] = {{0, 1}, {1, 0}, {0, 2}, {2, 0}, {1, 2}, {2, 1}};
    for (size_t p = 0; p < pieces.size(); ++p) {
        const DrawingTriangle piece = pieces[p];
        Segment3 clipped{};
        if (ClipLineToDrawingTriangle(&crossing, &piece, &clipped) < 0) continue;
        const Point3 v[3] = {piece.a, piece.b, piece.c};
        const Point3* ends[2] = {&clipped.start, &clipped.end};
        bool on[2][3];
        for (int e = 0; e < 2; ++e) {
            for (int k = 0; k < 3; ++k) {
                const Segment3 edge{v[k], v[(k + 1) % 3]};
                on[e][k] = DistanceToSegment3D(ends[e], &edge) < tech::kZero;
            }
        }
        for (const auto& pair : kPairs) {
            if (!on[0][pair[0]] || !on[1][pair[1]]) continue;
            // Edge i is the one whose end corner is shared with the other.
            const bool firstLeads = (pair[0] + 1) % 3 == pair[1];
            const int i = firstLeads ? pair[0] : pair[1];
            const Point3& pi = firstLeads ? *ends[0] : *ends[1];
            const Point3& pn = firstLeads ? *ends[1] : *ends[0];
            DrawingTriangle split[3];
            SplitAtCorner(v, i, pi, pn, split);
            pieces[p] = split[0];
            // Room for the two new pieces right after this one.
            const size_t rest = pieces.size() - (p + 1);
            pieces.resize(pieces.size() + 2);
            InsertDrawingTriangleAtFront(&split[2].a, &split[2].b, &split[2].c,
                                         pieces.data() + p + 1, int32_t(rest));
            InsertDrawingTriangleAtFront(&split[1].a, &split[1].b, &split[1].c,
                                         pieces.data() + p + 1, int32_t(rest + 1));
            pieces[p + 1].reserved = 0.0;
            pieces[p + 2].reserved = 0.0;
            // The new pieces are not cut again by this crossing.
            p += 2;
            break;
        }
    }
}

}  // namespace

// The cut reports 1 once the face holds its new triangles: no caller relies
// on a failure code after a completed cut.
int CutDrawingFaceByFace(DrawingFace* face, const DrawingFace* cutter) {
    if (!face || !cutter) return -1;
    try {
        // Work storage grows as needed instead of overrunning a fixed size.
        std::vector<DrawingTriangle> kept;
        std::vector<DrawingTriangle> pieces;
        for (int32_t t = 0; t < face->triangles.count; ++t) {
            const DrawingTriangle& tri = face->triangles.items[t];
            pieces.assign(1, tri);
            const double a0 = DrawingTriangleArea(&tri);
            for (int32_t u = 0; u < cutter->triangles.count; ++u) {
                Segment3 crossing{};
                if (IntersectDrawingTriangles(&tri, &cutter->triangles.items[u], &crossing) != 1)
                    continue;
                CutPieces(pieces, crossing);
            }
            for (const DrawingTriangle& piece : pieces)
                if (DrawingTriangleArea(&piece) > a0 * 1e-6) kept.push_back(piece);
        }
        DrawingTriangle* block = nullptr;
        if (!kept.empty()) {
            block = tech::CopyBlock(kept.data(), int32_t(kept.size()));
            if (!block) return -1;
        }
        ReleaseArray(face->triangles.items);
        face->triangles.items = block;
        face->triangles.count = int32_t(kept.size());
        return 1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

}  // namespace fw

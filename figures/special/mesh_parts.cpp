/*
 * Appends strips and end triangles to a body, and looks up sheets by index.
 */
#include "mesh_parts.h"

#include "lists.h"
#include "develop.h"
#include "space.h"

namespace fig::special {

void MeshStrips(fw::SpaceBody* body, std::initializer_list<std::pair<const Points*, const Points*>> strips,
                int m) {
    // Each polyline must hold points 0 to m. A failed append ends the loop and leaves the surfaces
    // already added.
    for (const auto& [a, b] : strips) {
        fw::SpaceSurface* surface = fw::AppendSpaceSurface(body);
        if (!surface) return;
        fw::BuildStripMesh(a->data(), m, 0, b->data(), m, 0, surface);
    }
}

void CloseEnds(fw::SpaceBody* body, std::initializer_list<fw::Triangle> triangles) {
    fw::SpaceSurface* surface = fw::AppendSpaceSurface(body);
    if (!surface) return;
    // A triangle that cannot be appended is skipped, and the next one is still tried.
    for (const fw::Triangle& t : triangles)
        if (fw::Triangle* added = fw::AppendTriangle(surface)) *added = t;
}

fw::PlaneSheet* SheetAt(fw::PlaneResult* plane, int index) {
    return index >= 0 && index < plane->sheets.count ? &plane->sheets.items[index] : nullptr;
}

}  // namespace fig::special

// The hit test of a ring's generators against a mesh, on several threads.

#include "meshcut_internal.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

#include "mesh.h"
#include "meshcut_internal.h"
#include "parallel.h"
#include "space.h"
#include "tech_internal.h"
#include "technology.h"

namespace fw {

namespace {

// Generators of a hit test per thread at the least.
constexpr int64_t kGeneratorsPerRange = 64;

}  // namespace


int32_t IntersectGeneratorsWithMesh(const SpaceSurface* mesh, const Point3* ringA,
                                    const Point3* ringB, int32_t count, Point3* curve) {
    if (!ringA || !ringB || !curve || count < 0) return 0;
    const Triangle* triangles = mesh && mesh->triangles.items ? mesh->triangles.items : nullptr;
    const int32_t n = triangles ? mesh->triangles.count : 0;
    // Without memory for the search tree every triangle is tested.
    std::optional<detail::BoxTree> tree;
    try {
        std::vector<detail::Box3> boxes;
        boxes.reserve(size_t(std::max(n, 0)));
        for (int32_t k = 0; k < n; ++k) boxes.push_back(detail::TriangleReach(triangles[k]));
        tree.emplace(std::move(boxes));
    } catch (const std::bad_alloc&) {
        tree.reset();
    }
    // The generators of a range of the rings, each on its own; the number
    // that met the mesh.
    auto range = [&](int64_t begin, int64_t end) {
        int32_t met = 0;
        std::vector<int32_t> stack;
        for (auto i = int32_t(begin); i < int32_t(end); ++i) {
            const Segment3 generator{ringA[i], ringB[i]};
            Point3 hit = ringA[i];
            Point3 touch{};
            bool touched = false;
            // True at the first proper hit.  With the tree, a crossing of the
            // plane outside the triangle's reach box is one the on-triangle test
            // turns away, and that test is left out.
            auto test = [&](int32_t k) {
                Point3 p;
                int r;
                if (tree) {
                    r = IntersectSegmentWithPlane(&generator, &triangles[k], &p);
                    if (r != -1 && !(detail::Holds(tree->BoxAt(k), p) &&
                                     IsPointOnTriangle3D(&p, &triangles[k]) == 1))
                        r = -1;
                } else {
                    r = IntersectSegmentWithTriangle(&generator, &triangles[k], &p);
                }
                if (r == 1) hit = p;
                if (r == 0) {
                    touch = p;
                    touched = true;
                }
                return r == 1;
            };
            bool proper = false;
            bool searched = false;
            if (tree) {
                // The triangles whose boxes meet the generator's, in list order,
                // up to the first proper hit.
                try {
                    const detail::Box3 reach = detail::SegmentReach(generator.start, generator.end);
                    proper = tree->Walk([&](const detail::Box3& box) { return detail::Meet(box, reach); },
                                        test, stack);
                    searched = true;
                } catch (const std::bad_alloc&) {
                }
            }
            if (!searched) {
                touched = false;
                for (int32_t k = 0; k < n; ++k)
                    if ((proper = test(k))) break;
            }
            curve[i] = proper ? hit : (touched ? touch : ringA[i]);
            if (proper || touched) ++met;
        }
        return met;
    };
    // Long rings are taken in ranges side by side.
    int32_t met = 0;
    try {
        for (const int32_t part : PartsInOrder(int64_t(count) + 1, kGeneratorsPerRange, 0, range)) met += part;
    } catch (const std::bad_alloc&) {
        met = range(0, int64_t(count) + 1);
    }
    return met;
}

}  // namespace fw

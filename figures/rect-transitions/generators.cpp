/*
 * Labels each point of a cut piece by its position on the ring, then thins two paired blocks by
 * those labels. Both role builders reduce an index to a position between neighbouring side middles
 * and classify that. The role list must match the piece point for point, because RemoveGenerators
 * uses its indices directly in both blocks.
 */
#include "generators.h"

#include <algorithm>

#include "remove.h"

namespace recttrans {

std::vector<GeneratorRole> PieceRoles(SeamLayout layout, int d, bool split) {
    if (d < 1) return {};
    const int count = PiecePoints(layout, d), period = RingPeriod(d);
    // The layout's own first seam; the roles do not depend on the seam value,
    // since every value turns the ring by whole sides and arcs.
    const int start = SeamStart(SeamTable::kAllSeams, layout, -1, d);
    std::vector<GeneratorRole> roles;
    for (int i = 0; i < count; ++i) {
        // Position 0 is a side middle, 1 to d + 1 the arc; the seam test goes first, so piece ends
        // on side middles stay kSeam.
        const int j = (start + i) % period % (d + 2);
        roles.push_back(i == 0 || i == count - 1 ? GeneratorRole::kSeam
                        : j == 0                 ? GeneratorRole::kSideMiddle
                        : j == 1 || j == d + 1   ? GeneratorRole::kArcEnd
                                                 : GeneratorRole::kArcInner);
    }
    if (split) {
        // Beside the seams at side middles, else beside the piece's first
        // side middle.
        int lo = 0, hi = count - 1;
        if (start % (d + 2) != 0) {
            lo = int(std::find(roles.begin(), roles.end(), GeneratorRole::kSideMiddle) - roles.begin()) - 1;
            hi = lo + 2;
        }
        // Inserting at hi first keeps lo valid. With d = 2 and five points starting at position 2,
        // the side middle is index 2, so lo = 1, hi = 3 and the splits enclose it.
        roles.insert(roles.begin() + hi, GeneratorRole::kSplit);
        roles.insert(roles.begin() + lo + 1, GeneratorRole::kSplit);
    }
    return roles;
}

std::vector<GeneratorRole> ChamferedPieceRoles(SeamLayout layout, int b) {
    if (b < 1) return {};
    const int count = ChamferedPiecePoints(layout, b), quarter = ChamferedQuarter(b);
    std::vector<GeneratorRole> roles;
    for (int i = 0; i < count; ++i) {
        const int j = i % quarter;
        // With b = 3, positions 1, 3, 4 and 6 end arcs; 2 and 5 lie inside.
        roles.push_back(i == 0 || i == count - 1              ? GeneratorRole::kSeam
                        : j == 0                              ? GeneratorRole::kSideMiddle
                        : j == 1 || j == b || j == b + 1 || j == 2 * b ? GeneratorRole::kArcEnd
                                                              : GeneratorRole::kArcInner);
    }
    return roles;
}

int RemoveGenerators(const std::vector<GeneratorRole>& roles,
                     const std::vector<GeneratorRole>& drop, fw::Point3** first,
                     fw::Point3** second, int count) {
    int32_t countFirst = count, countSecond = count;
    int left = int(roles.size());
    // Going downwards, a removal shifts only points already visited, so roles[i] still describes
    // point i.
    for (int i = int(roles.size()) - 1; i >= 0; --i) {
        if (std::find(drop.begin(), drop.end(), roles[size_t(i)]) == drop.end()) continue;
        fw::RemovePoint3(first, &countFirst, i);
        fw::RemovePoint3(second, &countSecond, i);
        --left;
    }
    return left;
}

}  // namespace recttrans

/*
 * Edits point lists and option records in place, without allocating. RemoveSpike closes the gap in
 * the array but cannot change the count, so RemoveSpikesFromGroups lowers it after each removal.
 */
#include "calc_steps.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace host {
namespace {

// The two segments do not overlap on this axis.
bool Apart(double a, double b, double e, double f) {
    // Touching counts as apart: 0 to 5 and 5 to 9 give true, and so do four equal values.
    return (a >= e && a >= f && b >= e && b >= f) || (a <= e && a <= f && b <= e && b <= f);
}

// A turn between two directions, brought into (-pi, pi]: without this a
// slight turn across the negative x axis would count as almost a full turn.
double Turn(double from, double to) { return std::remainder(to - from, 2 * std::numbers::pi); }

}  // namespace

int RemoveSpike(int count, fw::Point2* p) {
    if (!p) return 0;
    for (int i = 0; i < count - 3; ++i) {
        fw::Point2& a = p[i];
        fw::Point2& b = p[i + 1];
        const fw::Point2& e = p[i + 2];
        const fw::Point2& f = p[i + 3];
        if (Apart(a.x, b.x, e.x, f.x) || Apart(a.y, b.y, e.y, f.y)) continue;
        const double a1 = std::atan2(b.y - a.y, b.x - a.x);
        const double a2 = std::atan2(e.y - b.y, e.x - b.x);
        const double a3 = std::atan2(f.y - e.y, f.x - e.x);
        // The limit is 270 degrees in radians: two full reversals add up to 360 and go on, while
        // two right-angled corners add up to 180 and are kept.
        if (std::fabs(Turn(a1, a2)) + std::fabs(Turn(a2, a3)) < 4.71238898038469) continue;
        // Must come before the move below, which overwrites the slot `e` refers to. The path
        // becomes A, E, F here, otherwise A, B, F.
        if (std::hypot(b.x - a.x, b.y - a.y) >= std::hypot(f.x - e.x, f.y - e.y)) b = e;
        // With 6 points and i = 1, the two points from index 4 on move down to index 3.
        std::memmove(static_cast<void*>(p + i + 2), p + i + 3, sizeof(fw::Point2) * size_t(count - i - 3));
        return 1;
    }
    return 0;
}

int RemoveSpikesFromGroups(fw::PlaneResult& plane) {
    int removed = 0;
    for (int s = 0; s < plane.sheets.count && plane.sheets.items; ++s) {
        fw::PlaneSheet& sheet = plane.sheets.items[s];
        for (int g = 0; g < sheet.groups.count && sheet.groups.items; ++g) {
            fw::List<fw::Point2>& points = sheet.groups.items[g].points;
            if (RemoveSpike(points.count, points.items) == 1) {
                --points.count;
                ++removed;
            }
        }
    }
    return removed;
}

void CopyLinkedOptions(fw::CalcInput& input) {
    if (!input.options) return;
    for (int k = 0; k < input.optionCount; ++k) {
        const fw::OptionRecord& source = input.options[k];
        // Id 0 means not linked; without this skip, all such options would take the values of the
        // first one.
        if (source.id == 0) continue;
        for (int j = k + 1; j < input.optionCount; ++j) {
            fw::OptionRecord& linked = input.options[j];
            if (linked.id != source.id) continue;
            linked.intValue = source.intValue;
            linked.value = source.value;
            linked.choiceIndex = source.choiceIndex;
        }
    }
}

}  // namespace host

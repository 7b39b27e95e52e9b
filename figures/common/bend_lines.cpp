#include "bend_lines.h"

#include <cstdint>
#include <vector>

#include "remove.h"

namespace fig {

void BuildBendLineContours(BendLineForm form, ContourBuilder build, const fw::CalcInput* input,
                           fw::Point3** first, fw::Point3** second, int k) {
    if (!first || !second || !*first || !*second) return;
    // One more division than bend lines, on the development surface, so
    // that the outline's reversal applies as in the development.
    build(input, kDevelopmentSurface, *first, *second, k + 1);
    // Points removed from both arrays, highest index first; each set is
    // symmetric under the reversal of the outline.
    std::vector<int> remove;
    switch (form) {
        case BendLineForm::kRound:
            break;
        case BendLineForm::kRectangle:  // the middles of the top, right and bottom sides
            remove = {3 * (k + 3), 2 * (k + 3), k + 3};
            break;
        case BendLineForm::kFoldedCorners:  // every arc's end points and those side middles
            remove = {4 * k + 11, 3 * k + 10, 3 * k + 9, 3 * k + 8, 2 * k + 7, 2 * k + 6,
                      2 * k + 5,  k + 4,      k + 3,      k + 2,      1};
            break;
        case BendLineForm::kOblong:  // the middle of the top side
            remove = {k + 3};
            break;
    }
    const int built = form == BendLineForm::kRound ? k + 2 : form == BendLineForm::kOblong ? 2 * k + 7
                                                                                            : 4 * k + 13;
    int32_t countFirst = built, countSecond = built;
    for (int at : remove) {
        fw::RemovePoint3(first, &countFirst, at);
        fw::RemovePoint3(second, &countSecond, at);
    }
}

}  // namespace fig

// Fixtures of the technology pass tests: option lists, hand-made developed
// sheets and small readers of the technology result.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc_input.h"
#include "lists.h"
#include "records.h"
#include "result_owners.h"
#include "results.h"
#include "option_maps.h"
#include "technology_pass.h"

namespace tech::test {

// An option list long enough for every map, set slot by slot.
struct Options {
    std::vector<fw::OptionRecord> records = std::vector<fw::OptionRecord>(200);
    fw::CalcInput in{};
    const OptionMap& map;

    explicit Options(const OptionMap& m = kOptionMapA) : map(m) { Sync(); }
    Options(const Options&) = delete;
    void Sync() {
        in.optionCount = int32_t(records.size());
        in.options = records.data();
    }
    fw::OptionRecord& At(Slot s) { return records[size_t(map.index[s])]; }
    Options& Choice(Slot s, int c) {
        At(s).choiceIndex = c;
        return *this;
    }
    Options& Int(Slot s, int v) {
        At(s).intValue = v;
        return *this;
    }
    Options& Value(Slot s, double v) {
        At(s).value = v;
        return *this;
    }
};

// A developed sheet of k generators laid out as the plane geometry lays it
// out: edge A along y = 0 from x = 0 to x = (k - 1) * step, edge B back along
// y = height, the first point repeated (2k + 1 points).  Clockwise when
// `clockwise` (edge A then runs along the top).
inline void AddRectangleSheet(fw::PlaneResult& plane, int k, double step, double height,
                              bool clockwise = false, double x0 = 0) {
    fw::PlaneSheet* sheet = fw::AppendPlaneSheet(&plane);
    const double yA = clockwise ? height : 0, yB = clockwise ? 0 : height;
    for (int i = 0; i < k; ++i) fw::AppendPoint2XY(sheet->outline, x0 + i * step, yA);
    for (int i = k - 1; i >= 0; --i) fw::AppendPoint2XY(sheet->outline, x0 + i * step, yB);
    fw::AppendPoint2XY(sheet->outline, x0, yA);
}

using fig::test::Results;

using fig::test::Box;
using fig::test::BoxOf;

inline int CountFlagged(const fw::List<fw::ContourVertex>& l, int32_t mask) {
    int c = 0;
    for (int i = 0; i < l.count; ++i) c += (l.items[i].flags & mask) != 0;
    return c;
}
inline bool Closed(const fw::List<fw::ContourVertex>& l) {
    return l.count >= 2 && std::hypot(l.items[0].x - l.items[l.count - 1].x,
                                      l.items[0].y - l.items[l.count - 1].y) < 1e-6;
}
template <typename E>
int CountKind(const fw::List<E>& l, int32_t kind) {
    int c = 0;
    for (int i = 0; i < l.count; ++i) c += l.items[i].kind == kind;
    return c;
}
inline double Length(const fw::List<fw::ContourVertex>& l) {
    double s = 0;
    for (int i = 1; i < l.count; ++i)
        s += std::hypot(l.items[i].x - l.items[i - 1].x, l.items[i].y - l.items[i - 1].y);
    return s;
}

}  // namespace tech::test

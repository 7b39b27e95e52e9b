// Small builders for record trees in tests.  The arrays live in the Store, so
// a test that only reads or transforms in place needs no freeing; operations
// that replace a list block must not be used on Store-made lists.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "records.h"

namespace fw::testing {

class Store {
public:
    template <typename T>
    List<T> Make(std::initializer_list<T> items) {
        return Keep(std::make_shared<std::vector<T>>(items));
    }
    template <typename T>
    List<T> Make(const std::vector<T>& items) {
        return Keep(std::make_shared<std::vector<T>>(items));
    }
    // An empty list whose array is present (count 0, non-null pointer).
    template <typename T>
    List<T> EmptyWithArray() {
        auto holder = std::make_shared<std::vector<T>>(1);
        keep_.push_back(holder);
        return {0, holder->data()};
    }

private:
    template <typename T>
    List<T> Keep(std::shared_ptr<std::vector<T>> holder) {
        if (holder->empty()) return {0, nullptr};
        keep_.push_back(holder);
        return {int32_t(holder->size()), holder->data()};
    }
    std::vector<std::shared_ptr<void>> keep_;
};

inline Point2 P(double x, double y) { return {x, y}; }

inline ContourVertex V(double x, double y, int flags = 0) {
    ContourVertex v{};
    v.flags = flags;
    v.x = x;
    v.y = y;
    return v;
}

inline LineRecord L(double x1, double y1, double x2, double y2, double value = 0) {
    LineRecord l{};
    l.value = value;
    l.start = V(x1, y1);
    l.end = V(x2, y2);
    return l;
}

// Every coordinate pair of a tree, for comparing a transform of a whole level
// with the same transform applied pair by pair.
using PairVisitor = std::function<void(double& x, double& y)>;

inline void ForPairs(List<Point2>& l, const PairVisitor& f) {
    for (int i = 0; i < l.count; ++i) f(l.items[i].x, l.items[i].y);
}
inline void ForPairs(List<ContourVertex>& l, const PairVisitor& f) {
    for (int i = 0; i < l.count; ++i) f(l.items[i].x, l.items[i].y);
}

}  // namespace fw::testing

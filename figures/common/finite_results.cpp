#include "finite_results.h"

#include <cmath>

#include "record_tree.h"

namespace fig {
namespace {

bool Finite(double v) { return std::isfinite(v); }
bool Finite(const fw::Point2& p) { return Finite(p.x) && Finite(p.y); }
bool Finite(const fw::Segment& s) { return Finite(s.x1) && Finite(s.y1) && Finite(s.x2) && Finite(s.y2); }
bool Finite(const fw::ContourVertex& v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.aux1) && Finite(v.aux2) && Finite(v.aux3) && Finite(v.aux4);
}
bool Finite(const fw::LineRecord& l) {
    return Finite(l.value) && Finite(l.reserved) && Finite(l.start) && Finite(l.end);
}

template <typename T>
bool Finite(const fw::List<T>& list) {
    for (int i = 0; list.items && i < list.count; ++i)
        if (!Finite(list.items[i])) return false;
    return true;
}

// v - v is 0 for every finite v and NaN for an infinity or NaN, so a sum of
// such differences is 0 exactly when every value is finite: a long list of
// triangles is tested without a branch per value.
template <>
bool Finite(const fw::List<fw::Triangle>& list) {
    double sum = 0;
    for (int i = 0; list.items && i < list.count; ++i) {
        const fw::Triangle& t = list.items[i];
        sum += (t.a.x - t.a.x) + (t.a.y - t.a.y) + (t.a.z - t.a.z) + (t.b.x - t.b.x) + (t.b.y - t.b.y) +
               (t.b.z - t.b.z) + (t.c.x - t.c.x) + (t.c.y - t.c.y) + (t.c.z - t.c.z);
    }
    return sum == 0;
}

// Every list of flat records of a result, walked over the record tree.
struct FiniteLists {
    template <typename T>
    bool operator()(const fw::List<T>& list) const {
        return Finite(list);
    }
};
template <typename R>
bool AllListsFinite(const R& result) {
    FiniteLists finite;
    return fw::AllLeafLists(result, finite);
}

}  // namespace

bool AllFinite(const fw::PlaneResult& plane) { return AllListsFinite(plane); }
bool AllFinite(const fw::TechResult& tech) { return AllListsFinite(tech); }
bool AllFinite(const fw::SpaceResult& space) { return AllListsFinite(space); }

}  // namespace fig

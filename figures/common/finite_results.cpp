#include "finite_results.h"

#include <atomic>
#include <cmath>

#include "parallel.h"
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
// triangles is tested without a branch per value, in one sum per coordinate
// so that the additions do not wait on each other.
template <>
bool Finite(const fw::List<fw::Triangle>& list) {
    double s[9] = {};
    for (int i = 0; list.items && i < list.count; ++i) {
        const fw::Triangle& t = list.items[i];
        const fw::Point3* corners[3] = {&t.a, &t.b, &t.c};
        for (int k = 0; k < 3; ++k) {
            s[3 * k] += corners[k]->x - corners[k]->x;
            s[3 * k + 1] += corners[k]->y - corners[k]->y;
            s[3 * k + 2] += corners[k]->z - corners[k]->z;
        }
    }
    double sum = 0;
    for (double v : s) sum += v;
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

// Every result is one list of records (sheets or bodies); a long list, or
// a few long bodies, is tested in ranges side by side.
template <typename T>
bool AllRecordsFinite(const fw::List<T>& records) {
    std::atomic<bool> finite{true};
    fw::ForRanges(records.count, fw::RecordsPerRange(records.items, records.count), [&](int64_t begin, int64_t end) {
        for (int64_t i = begin; records.items && i < end && finite; ++i)
            if (!AllListsFinite(records.items[i])) finite = false;
    });
    return finite;
}

}  // namespace

bool AllFinite(const fw::PlaneResult& plane) { return AllRecordsFinite(plane.sheets); }
bool AllFinite(const fw::TechResult& tech) { return AllRecordsFinite(tech.sheets); }
bool AllFinite(const fw::SpaceResult& space) { return AllRecordsFinite(space.bodies); }

}  // namespace fig

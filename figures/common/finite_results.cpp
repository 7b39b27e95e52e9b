#include "finite_results.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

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

// Records [begin, end) of a block of flat records.
template <typename T>
bool FiniteRun(const T* items, int32_t begin, int32_t end) {
    for (int32_t i = begin; i < end; ++i)
        if (!Finite(items[i])) return false;
    return true;
}

// v - v is 0 for every finite v and NaN for an infinity or NaN, so a sum of
// such differences is 0 exactly when every value is finite: a long list of
// triangles is tested without a branch per value, in one sum per coordinate
// so that the additions do not wait on each other.
template <>
bool FiniteRun(const fw::Triangle* items, int32_t begin, int32_t end) {
    double s[9] = {};
    for (int32_t i = begin; i < end; ++i) {
        const fw::Triangle& t = items[i];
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

template <typename T>
bool Finite(const fw::List<T>& list) {
    return !list.items || list.count <= 0 || FiniteRun(list.items, 0, list.count);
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

// A part of a flat list, tested on its own.
struct Part {
    const void* items;
    int32_t begin, end;
    bool (*finite)(const void* items, int32_t begin, int32_t end);
};
// Bytes of flat records in a part.
constexpr int64_t kPartBytes = int64_t(1) << 16;

template <typename T>
bool FinitePart(const void* items, int32_t begin, int32_t end) {
    return FiniteRun(static_cast<const T*>(items), begin, end);
}

// Whether the flat lists below the records are finite, tested in parts
// side by side: the lists of a few records (the walls of one body) are
// tested on several threads, as one record in a range would test them on
// one.  May throw std::bad_alloc.
template <typename T>
bool AllPartsFinite(const fw::List<T>& records) {
    std::vector<Part> parts;
    auto collect = [&](const auto& list) {
        using L = std::remove_cvref_t<decltype(*list.items)>;
        constexpr auto step = int32_t(std::max<int64_t>(1, kPartBytes / int64_t(sizeof(L))));
        for (int32_t b = 0; list.items && b < list.count; b += step)
            parts.push_back({list.items, b, std::min(list.count, b + step), &FinitePart<L>});
        return true;
    };
    for (int32_t i = 0; i < records.count; ++i) fw::AllLeafLists(records.items[i], collect);
    std::atomic<bool> finite{true};
    fw::ForRanges(int64_t(parts.size()), fw::kLeafBytesPerThread / kPartBytes, [&](int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end && finite; ++i) {
            const Part& p = parts[size_t(i)];
            if (!p.finite(p.items, p.begin, p.end)) finite = false;
        }
    });
    return finite;
}

// Every result is one list of records (sheets or bodies): a long list is
// tested in ranges of records side by side, a short one over long lists in
// parts of its lists.
template <typename T>
bool AllRecordsFinite(const fw::List<T>& records) {
    if (!records.items || records.count <= 0) return true;
    if (records.count < 2 * fw::kRecordsPerThread &&
        fw::LeafBytes(records.items, records.count) >= 2 * fw::kLeafBytesPerThread) {
        try {
            return AllPartsFinite(records);
        } catch (const std::bad_alloc&) {
            // tested record by record below
        }
    }
    std::atomic<bool> finite{true};
    fw::ForRanges(records.count, fw::RecordsPerRange(records.items, records.count), [&](int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end && finite; ++i)
            if (!AllListsFinite(records.items[i])) finite = false;
    });
    return finite;
}

}  // namespace

bool AllFinite(const fw::PlaneResult& plane) { return AllRecordsFinite(plane.sheets); }
bool AllFinite(const fw::TechResult& tech) { return AllRecordsFinite(tech.sheets); }
bool AllFinite(const fw::SpaceResult& space) { return AllRecordsFinite(space.bodies); }

}  // namespace fig

// The values of a result as bytes, to compare two runs to the bit: the
// points of every sheet, the triangles of every body.
#pragma once

#include <string>

#include "records.h"

namespace fig::test {

namespace detail {
template <typename T>
void AppendBytes(std::string& bytes, const fw::List<T>& list) {
    if (list.items) bytes.append(reinterpret_cast<const char*>(list.items), sizeof(T) * size_t(list.count));
    bytes += '|';
}
}  // namespace detail

// The outline and polylines of every sheet.
inline std::string Bytes(const fw::PlaneResult& plane) {
    std::string bytes;
    for (int i = 0; i < plane.sheets.count; ++i) {
        const fw::PlaneSheet& s = plane.sheets.items[i];
        detail::AppendBytes(bytes, s.outline);
        for (int j = 0; j < s.polylines.count; ++j) detail::AppendBytes(bytes, s.polylines.items[j].points);
        bytes += '#';
    }
    return bytes;
}

// The outline, points, contours and annotation lines of every sheet.
inline std::string Bytes(const fw::TechResult& tech) {
    std::string bytes;
    for (int i = 0; i < tech.sheets.count; ++i) {
        const fw::TechSheet& s = tech.sheets.items[i];
        detail::AppendBytes(bytes, s.outline);
        detail::AppendBytes(bytes, s.points);
        for (int j = 0; j < s.contours.count; ++j) detail::AppendBytes(bytes, s.contours.items[j].vertices);
        for (int j = 0; j < s.annotationGroups.count; ++j) detail::AppendBytes(bytes, s.annotationGroups.items[j].lines);
        bytes += '#';
    }
    return bytes;
}

// The triangles of every surface of every body.
inline std::string Bytes(const fw::SpaceResult& space) {
    std::string bytes;
    for (int i = 0; i < space.bodies.count; ++i) {
        const fw::SpaceBody& body = space.bodies.items[i];
        for (int j = 0; j < body.surfaces.count; ++j) detail::AppendBytes(bytes, body.surfaces.items[j].triangles);
        bytes += '#';
    }
    return bytes;
}

}  // namespace fig::test

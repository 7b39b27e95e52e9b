#include "finite_results.h"

#include <cmath>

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

// The records made of lists, declared before the list test that meets them.
bool Finite(const fw::Polyline& p);
bool Finite(const fw::SegmentList& s);
bool Finite(const fw::PlaneGroup& g);
bool Finite(const fw::PlaneSheet& s);
bool Finite(const fw::Contour& c);
bool Finite(const fw::AnnotationGroup& g);
bool Finite(const fw::TechPart& p);
bool Finite(const fw::TechSheet& s);
bool Finite(const fw::SpaceSurface& s);
bool Finite(const fw::SpaceBody& b);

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

bool Finite(const fw::Polyline& p) { return Finite(p.points); }
bool Finite(const fw::SegmentList& s) { return Finite(s.segments); }
bool Finite(const fw::PlaneGroup& g) { return Finite(g.segmentLists) && Finite(g.polylines) && Finite(g.points); }
bool Finite(const fw::PlaneSheet& s) {
    return Finite(s.groups) && Finite(s.polylines) && Finite(s.segmentLists) && Finite(s.outline);
}
bool Finite(const fw::Contour& c) { return Finite(c.vertices) && Finite(c.points); }
bool Finite(const fw::AnnotationGroup& g) { return Finite(g.lines) && Finite(g.points); }
bool Finite(const fw::TechPart& p) {
    return Finite(p.contours) && Finite(p.annotationGroups) && Finite(p.outline) && Finite(p.points);
}
bool Finite(const fw::TechSheet& s) {
    return Finite(s.parts) && Finite(s.contours) && Finite(s.annotationGroups) && Finite(s.outline) &&
           Finite(s.points);
}
bool Finite(const fw::SpaceSurface& s) { return Finite(s.triangles); }
bool Finite(const fw::SpaceBody& b) { return Finite(b.surfaces); }

}  // namespace

bool AllFinite(const fw::PlaneResult& plane) { return Finite(plane.sheets); }
bool AllFinite(const fw::TechResult& tech) { return Finite(tech.sheets); }
bool AllFinite(const fw::SpaceResult& space) { return Finite(space.bodies); }

}  // namespace fig

// Small result trees built in code, and helpers that print a tree and list
// the blocks it owns, for the tests of the result model.
#pragma once

#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "lists.h"
#include "records.h"
#include "results.h"

namespace fw::testing {

// A name block as the host makes one.
inline char16_t* NewName(std::u16string_view text) {
    // The loop below writes only the characters, so the extra element is the terminator Utf8 stops
    // at, and it must come zeroed from AllocArray.
    auto* block = static_cast<char16_t*>(AllocArray(int64_t(text.size()) + 1, sizeof(char16_t)));
    for (size_t i = 0; i < text.size(); ++i) block[i] = text[i];
    return block;
}

// Point i is (x0 + i, 2i): three points from 100 are (100,0), (101,2) and (102,4), so a lost,
// doubled or reordered point changes the printed text.
inline void AddPoints(List<Point2>& list, int n, double x0) {
    for (int i = 0; i < n; ++i) AppendPoint2XY(list, x0 + i, 2.0 * i);
}

// Here y falls as x grows, which tells a vertex list from a point list built with the same x0.
// Three vertices from 100 are (100,0), (101,-1) and (102,-2), with aux1 at 0, 0.5 and 1; aux2 and
// aux3 stay as AppendVertexXY left them.
inline void AddVertices(List<ContourVertex>& list, int n, double x0) {
    for (int i = 0; i < n; ++i) {
        ContourVertex* v = AppendVertexXY(list, x0 + i, -i);
        v->flags = kVertexBendStop;
        v->aux1 = 0.5 * i;
        v->aux4 = 7;
    }
}

// Line i gets value 90 + i, start.x = i and end.y = i + 1. The other coordinates keep what the
// blank record holds, so two lines differ in three fields.
inline void AddLines(AnnotationGroup& g, int n) {
    for (int i = 0; i < n; ++i) {
        LineRecord* l = AppendBlankLineRecord(&g);
        l->value = 90 + i;
        l->start.x = i;
        l->end.y = i + 1;
        l->start.flags = kVertexBendStop;
    }
}

// A technology result with every kind of list and name filled.
inline void BuildSampleTech(TechResult& r) {
    r.name = NewName(u"drawing");
    r.jobName = NewName(u"job");
    // These five numbers are all different and none is 0, so a field that is dropped or swapped
    // with another shows in the printed tree.
    r.treeState = 3;
    r.surface = 1;
    r.reserved1 = 4;
    r.reserved2 = 5;
    r.reserved3 = 6;
    TechSheet* s = AppendTechSheet(&r);
    s->name = NewName(u"sheet A");
    s->treeState = 1;
    s->elementClass = kClassOuterCut;
    s->kind = kKindCut;
    s->goodSide = kGoodSideRight;
    s->group = 1;
    s->number = 2;
    s->saved = 1;
    TechPart* p = AppendPart(s);
    p->name = NewName(u"part");
    p->kind = kKindPunch;
    Contour* pc = AppendPartContour(p);
    // Each place in the tree has its own range of x: 100 for the part's contour, 50 for its group,
    // 10 for its outline, 200 for the sheet's contour, 0 for the sheet's outline. A list that
    // lands in the wrong place can be recognised by its numbers.
    AddVertices(pc->vertices, 3, 100);
    AddPoints(pc->points, 3, 100);
    AnnotationGroup* pg = AppendPartAnnotationGroup(p);
    AddLines(*pg, 2);
    AddPoints(pg->points, 1, 50);
    AddVertices(p->outline, 4, 10);
    AddPoints(p->points, 4, 10);
    Contour* c = AppendContour(s);
    c->name = NewName(u"contour");
    c->goodSide = kGoodSideFree;
    AddVertices(c->vertices, 2, 200);
    AddPoints(c->points, 2, 200);
    AnnotationGroup* g = AppendAnnotationGroup(s);
    g->name = NewName(u"bends");
    g->elementClass = kClassBendLines;
    AddLines(*g, 3);
    AddVertices(s->outline, 5, 0);
    AddPoints(s->points, 5, 0);
    // The second sheet comes after the last use of s, because growing r.sheets may move its
    // records and leave s pointing at the old place. The parts, contours and groups appended above
    // grow lists inside the sheet, not the list that holds it.
    TechSheet* s2 = AppendTechSheet(&r);
    s2->name = NewName(u"sheet B");
    AddVertices(s2->outline, 1, 9);
}

// A plane result: one sheet with a group, a polyline, a segment list and an
// outline of 5 points, one sheet with an outline only.
inline void BuildSamplePlane(PlaneResult& r) {
    PlaneSheet* s = AppendPlaneSheet(&r);
    PlaneGroup* g = AppendPlaneGroup(s);
    SegmentList* gs = AppendGroupSegmentList(g);
    *AppendSegment(gs) = {0, 0, 10, 0};
    *AppendSegment(gs) = {10, 0, 10, 5};
    // As in the technology sample, x tells the lists apart: 30 for the group's polyline, 40 for
    // the group's points, 60 for the sheet's polyline, 0 and 70 for the two outlines.
    AddPoints(AppendGroupPolyline(g)->points, 3, 30);
    AddPoints(g->points, 2, 40);
    AddPoints(AppendPolyline(s)->points, 4, 60);
    *AppendSegment(AppendSegmentList(s)) = {1, 2, 3, 4};
    AddPoints(s->outline, 5, 0);
    AddPoints(AppendPlaneSheet(&r)->outline, 3, 70);
}

// A space result: one body of four surfaces of 2 triangles, one body with a
// single triangle.
inline void BuildSampleSpace(SpaceResult& r) {
    SpaceBody* b = AppendSpaceBody(&r);
    for (int k = 0; k < 4; ++k) {
        SpaceSurface* f = AppendSpaceSurface(b);
        for (int t = 0; t < 2; ++t) {
            // The surface index k sets a.x and b.z, and the triangle index t sets a.y and c.y, so
            // the eight triangles all differ. For k = 2, t = 1 the triangle is (2,2,3), (4,5,12),
            // (7,8,9).
            Triangle tri{{1.0 * k, 2.0 * t, 3}, {4, 5, 6.0 * k}, {7, 8.0 * t, 9}};
            detail::AppendOne(f->triangles, &tri);
        }
    }
    Triangle one{{-1, -2, -3}, {-4, -5, -6}, {-7, -8, -9}};
    detail::AppendOne(AppendSpaceSurface(AppendSpaceBody(&r))->triangles, &one);
}

// Long lists, as a large result has them: the sample trees with `n` sheets or
// bodies, each a copy of the first moved by its index, so that no two are
// the same.
template <class Rec, class Move>
void RepeatFirst(List<Rec>& list, int n, int (*copy)(Rec*, const Rec*), Move move) {
    // An empty list has no first record to copy and stays empty, and a list that already has n
    // records or more is left alone: the technology sample with n = 1 keeps its two sheets.
    while (list.count > 0 && list.count < n) {
        Rec* r = detail::AppendOne<Rec>(list, nullptr);
        // When no record can be appended the list stays shorter than n, so a caller that needs
        // exactly n records has to look at the count.
        if (!r) return;
        // The source is looked up again through list.items after the append, since the append may
        // have moved the records; a pointer to the first record taken before the loop could go
        // stale.
        copy(r, &list.items[0]);
        // The count already includes the new record, so move gets its index plus one. Starting
        // from two sheets, the first copy is at index 2 and is moved by 3.
        move(*r, list.count);
    }
}
inline void BuildLongTech(TechResult& r, int n) {
    BuildSampleTech(r);
    RepeatFirst(r.sheets, n, CopyTechSheet, [](TechSheet& s, int i) {
        s.number = i;
        // Only the outline and the number change; the parts, contours and groups of each copy
        // repeat those of the first sheet. The first copy, moved by 3, has outline y values 3, 2,
        // 1, 0, -1 instead of 0 to -4.
        for (int k = 0; k < s.outline.count; ++k) s.outline.items[k].y += i;
    });
}
// Few records over long blocks, as a fine mesh has them: `n` sheets of
// `points` outline vertices, and `n` bodies of two surfaces of `triangles`
// triangles each, no two values the same.
inline void BuildHeavyTech(TechResult& r, int n, int points) {
    BuildLongTech(r, n);
    // The new vertices follow those the sheet already has, so with n of 2 or more the second sheet
    // ends with 1 + points vertices and the others with 5 + points. Sheet i starts them at x =
    // 1000 i, which keeps the ranges of two sheets apart up to 1000 points.
    for (int i = 0; i < n; ++i) AddVertices(r.sheets.items[i].outline, points, 1000.0 * i);
}
// No sample tree is built first, so a result that starts empty ends with exactly n bodies of equal
// size.
inline void BuildHeavySpace(SpaceResult& r, int n, int triangles) {
    for (int i = 0; i < n; ++i) {
        SpaceBody* b = AppendSpaceBody(&r);
        for (int k = 0; k < 2; ++k) {
            SpaceSurface* f = AppendSpaceSurface(b);
            for (int t = 0; t < triangles; ++t) {
                // 2i + k numbers the surfaces through all bodies and gives each a span of 100,000
                // values: body 1, surface 1 starts at 300,000. Above 100,000 triangles per surface
                // the spans would overlap and u would repeat.
                const double u = t + 1e5 * (2 * i + k);
                Triangle tri{{u, 1, 2}, {3, u, 4}, {5, 6, u}};
                detail::AppendOne(f->triangles, &tri);
            }
        }
    }
}
inline void BuildLongPlane(PlaneResult& r, int n) {
    BuildSamplePlane(r);
    RepeatFirst(r.sheets, n, CopyPlaneSheet, [](PlaneSheet& s, int i) {
        for (int k = 0; k < s.outline.count; ++k) s.outline.items[k].y += i;
    });
}
inline void BuildLongSpace(SpaceResult& r, int n) {
    BuildSampleSpace(r);
    // One coordinate is enough to make each copied body unique: the first triangle's a.z is 3 in
    // the sample, so the first copy, moved by 3, has 6 there. The move relies on the first body
    // having a surface with a triangle.
    RepeatFirst(r.bodies, n, CopySpaceBody,
                [](SpaceBody& b, int i) { b.surfaces.items[0].triangles.items[0].a.z += i; });
}

// ---- printing a tree -------------------------------------------------------

inline std::string Utf8(const char16_t* s) {
    // A missing name prints without quotes and an empty one as a pair of quotes, so the two stay
    // distinct in a comparison of texts.
    if (!s) return "<null>";
    std::string out;
    // Code units from 128 up all become a question mark, so names that differ only in such
    // characters print alike.
    for (; *s; ++s) out += char(*s < 128 ? *s : '?');
    return "\"" + out + "\"";
}

inline void Print(std::ostream& o, const Point2& p) { o << "(" << p.x << "," << p.y << ")"; }
inline void Print(std::ostream& o, const Point3& p) {
    o << "(" << p.x << "," << p.y << "," << p.z << ")";
}
inline void Print(std::ostream& o, const Segment& s) {
    o << "[" << s.x1 << "," << s.y1 << "," << s.x2 << "," << s.y2 << "]";
}
inline void Print(std::ostream& o, const Triangle& t) {
    o << "<";
    // The comma operator runs its operands from left to right, which fixes the order of the
    // corners in the text.
    Print(o, t.a), Print(o, t.b), Print(o, t.c);
    o << ">";
}
inline void Print(std::ostream& o, const DrawingTriangle& t) {
    o << "<" << t.reserved;
    Print(o, t.a), Print(o, t.b), Print(o, t.c);
    o << ">";
}
inline void Print(std::ostream& o, const ContourVertex& v) {
    o << "{" << v.flags << " " << v.aux1 << " " << v.aux2 << " " << v.aux3 << " " << v.aux4 << " "
      << v.x << " " << v.y << "}";
}
inline void Print(std::ostream& o, const LineRecord& l) {
    o << "line " << l.value << " " << l.reserved;
    Print(o, l.start), Print(o, l.end);
}

// Declared ahead because the record overloads below print their lists through it, while its body
// must come after them to see them.
template <class T> void Print(std::ostream& o, const List<T>& l);

// The five fields that contours, annotation groups, parts and sheets have in common are printed in
// one fixed order, ahead of what each type adds.
inline void PrintHeader(std::ostream& o, const char16_t* name, int treeState, int cls, int kind,
                        int side) {
    o << Utf8(name) << " " << treeState << " " << cls << " " << kind << " " << side << " ";
}
inline void Print(std::ostream& o, const Polyline& r) { Print(o, r.points); }
inline void Print(std::ostream& o, const SegmentList& r) { Print(o, r.segments); }
inline void Print(std::ostream& o, const PlaneGroup& r) {
    Print(o, r.segmentLists), Print(o, r.polylines), Print(o, r.points);
}
inline void Print(std::ostream& o, const PlaneSheet& r) {
    Print(o, r.groups), Print(o, r.polylines), Print(o, r.segmentLists), Print(o, r.outline);
}
inline void Print(std::ostream& o, const PlaneResult& r) { Print(o, r.sheets); }
inline void Print(std::ostream& o, const Contour& r) {
    PrintHeader(o, r.name, r.treeState, r.elementClass, r.kind, r.goodSide);
    Print(o, r.vertices), Print(o, r.points);
}
inline void Print(std::ostream& o, const AnnotationGroup& r) {
    PrintHeader(o, r.name, r.treeState, r.elementClass, r.kind, r.goodSide);
    Print(o, r.lines), Print(o, r.points);
}
inline void Print(std::ostream& o, const TechPart& r) {
    PrintHeader(o, r.name, r.treeState, r.elementClass, r.kind, r.goodSide);
    Print(o, r.contours), Print(o, r.annotationGroups), Print(o, r.outline), Print(o, r.points);
}
inline void Print(std::ostream& o, const TechSheet& r) {
    PrintHeader(o, r.name, r.treeState, r.elementClass, r.kind, r.goodSide);
    o << r.group << " " << r.number << " " << r.saved << " ";
    Print(o, r.parts), Print(o, r.contours), Print(o, r.annotationGroups), Print(o, r.outline),
        Print(o, r.points);
}
inline void Print(std::ostream& o, const TechResult& r) {
    o << Utf8(r.name) << " " << Utf8(r.jobName) << " " << r.treeState << " " << r.surface << " "
      << r.reserved1 << " " << r.reserved2 << " " << r.reserved3 << " ";
    Print(o, r.sheets);
}
inline void Print(std::ostream& o, const SpaceSurface& r) { Print(o, r.triangles); }
inline void Print(std::ostream& o, const SpaceBody& r) { Print(o, r.surfaces); }
inline void Print(std::ostream& o, const SpaceResult& r) { Print(o, r.bodies); }
inline void Print(std::ostream& o, const DrawingFace& r) {
    o << Utf8(r.name) << " " << r.treeState << " ";
    Print(o, r.triangles);
}
inline void Print(std::ostream& o, const DrawingBody& r) {
    o << Utf8(r.name) << " " << r.treeState << " ";
    Print(o, r.faces);
}
inline void Print(std::ostream& o, const SpaceDrawing& r) {
    o << Utf8(r.name) << " " << r.treeState << " ";
    Print(o, r.bodies);
}

// A Print for a new record type belongs above this definition, because the call in the loop finds
// by ordinary lookup only the overloads declared before it.
template <class T> void Print(std::ostream& o, const List<T>& l) {
    // A null block is marked apart from an allocated one without records: the first prints as
    // #0null[] and the second as #0[]. With a null block the count is still printed, but no record
    // is read.
    o << "#" << l.count << (l.items ? "" : "null") << "[";
    for (int32_t i = 0; l.items && i < l.count; ++i) {
        Print(o, l.items[i]);
        o << ";";
    }
    o << "]";
}

// The stream's default of six significant digits applies, so 1234567 and 1234568 held as doubles
// both print as 1.23457e+06. ExactText tells such values apart.
template <class T> std::string Text(const T& r) {
    std::ostringstream o;
    Print(o, r);
    return o.str();
}
// The text with every number to the last bit.
template <class T> std::string ExactText(const T& r) {
    std::ostringstream o;
    // Seventeen significant digits are enough to give any two different finite doubles different
    // texts; 0.1 prints as 0.10000000000000001.
    o.precision(17);
    Print(o, r);
    return o.str();
}

// ---- the blocks a tree owns ------------------------------------------------

using Blocks = std::set<const void*>;

template <class T> void Collect(Blocks& b, const List<T>& l);
inline void Collect(Blocks& b, const char16_t* name) {
    if (name) b.insert(name);
}
// For lists whose records own no blocks themselves: only the array is noted and its records are
// not visited. A record type that gains a name or a list must go through Collect instead, or its
// blocks are missed.
template <class T> void CollectFlat(Blocks& b, const List<T>& l) {
    if (l.items) b.insert(l.items);
}
inline void Collect(Blocks& b, const Polyline& r) { CollectFlat(b, r.points); }
inline void Collect(Blocks& b, const SegmentList& r) { CollectFlat(b, r.segments); }
inline void Collect(Blocks& b, const PlaneGroup& r) {
    Collect(b, r.segmentLists), Collect(b, r.polylines), CollectFlat(b, r.points);
}
inline void Collect(Blocks& b, const PlaneSheet& r) {
    Collect(b, r.groups), Collect(b, r.polylines), Collect(b, r.segmentLists),
        CollectFlat(b, r.outline);
}
inline void Collect(Blocks& b, const PlaneResult& r) { Collect(b, r.sheets); }
inline void Collect(Blocks& b, const Contour& r) {
    Collect(b, r.name), CollectFlat(b, r.vertices), CollectFlat(b, r.points);
}
inline void Collect(Blocks& b, const AnnotationGroup& r) {
    Collect(b, r.name), CollectFlat(b, r.lines), CollectFlat(b, r.points);
}
inline void Collect(Blocks& b, const TechPart& r) {
    Collect(b, r.name), Collect(b, r.contours), Collect(b, r.annotationGroups),
        CollectFlat(b, r.outline), CollectFlat(b, r.points);
}
inline void Collect(Blocks& b, const TechSheet& r) {
    Collect(b, r.name), Collect(b, r.parts), Collect(b, r.contours),
        Collect(b, r.annotationGroups), CollectFlat(b, r.outline), CollectFlat(b, r.points);
}
inline void Collect(Blocks& b, const TechResult& r) {
    Collect(b, r.name), Collect(b, r.jobName), Collect(b, r.sheets);
}
inline void Collect(Blocks& b, const SpaceSurface& r) { CollectFlat(b, r.triangles); }
inline void Collect(Blocks& b, const SpaceBody& r) { Collect(b, r.surfaces); }
inline void Collect(Blocks& b, const SpaceResult& r) { Collect(b, r.bodies); }
inline void Collect(Blocks& b, const DrawingFace& r) {
    Collect(b, r.name), CollectFlat(b, r.triangles);
}
inline void Collect(Blocks& b, const DrawingBody& r) { Collect(b, r.name), Collect(b, r.faces); }
inline void Collect(Blocks& b, const SpaceDrawing& r) { Collect(b, r.name), Collect(b, r.bodies); }
// The array is noted even when its count is 0, since an empty list can still own a block. As with
// Print, overloads for new record types belong above this definition.
template <class T> void Collect(Blocks& b, const List<T>& l) {
    if (!l.items) return;
    b.insert(l.items);
    for (int32_t i = 0; i < l.count; ++i) Collect(b, l.items[i]);
}

// The root record is not in the set, only what it points to. A block reached by two paths enters
// the set once, so sharing inside one tree shows as fewer blocks than expected.
template <class T> Blocks BlocksOf(const T& r) {
    Blocks b;
    Collect(b, r);
    return b;
}

// Compares the start addresses of blocks, not their contents, so equal trees in separate memory
// are disjoint. An empty set is disjoint from every other.
inline bool Disjoint(const Blocks& a, const Blocks& b) {
    for (const void* p : a)
        if (b.count(p)) return false;
    return true;
}

template <class T> bool IsZero(const T& r) {
    // Every byte of the record counts, padding included, and a double of -0.0 fails because its
    // sign bit is set. Pointers are tested as bytes and not followed.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
    for (size_t i = 0; i < sizeof r; ++i)
        if (bytes[i]) return false;
    return true;
}

}  // namespace fw::testing

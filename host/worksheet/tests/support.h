// Shared pieces of the worksheet tests: the application object the widgets
// need, and technology results and 3D drawings built with the framework's
// own list operations, so that removals free them as in the program.
#pragma once

#include <QApplication>
#include <QString>

#include <initializer_list>
#include <string>

#include "lists.h"
#include "records.h"
#include "results.h"
#include "worksheet_items.h"

namespace worksheet::testing {

// The application of the widget tests, without a display.
inline QApplication& App() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "worksheet_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                   ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

struct Xy {
    double x, y;
    int flags = 0;
};

inline void AddVertices(fw::List<fw::ContourVertex>& list, std::initializer_list<Xy> points) {
    for (const Xy& p : points) fw::AppendVertexXY(list, p.x, p.y)->flags = p.flags;
}

struct LineSpec {
    Xy start, end;
    double value;
};

// Gives a new group (from AppendAnnotationGroup or AppendPartAnnotationGroup)
// its kind and lines.
inline fw::AnnotationGroup* FillGroup(fw::AnnotationGroup* g, int kind,
                                      std::initializer_list<LineSpec> lines) {
    g->kind = kind;
    for (const LineSpec& l : lines) {
        fw::LineRecord* r = fw::AppendBlankLineRecord(g);
        r->value = l.value;
        r->start.x = l.start.x;
        r->start.y = l.start.y;
        r->start.flags = l.start.flags;
        r->end.x = l.end.x;
        r->end.y = l.end.y;
        r->end.flags = l.end.flags;
    }
    return g;
}

// A TechResult freed with the framework when the test ends.
struct OwnedResult {
    fw::TechResult r{};
    ~OwnedResult() { fw::FreeTechResult(&r); }
};

struct OwnedDrawing {
    fw::SpaceDrawing d{};
    ~OwnedDrawing() { fw::FreeSpaceDrawing(&d); }
};

}  // namespace worksheet::testing

namespace worksheet::testing {

// The sample drawing of the tree tests:
//   sheet 0 (group 2, piece 0, cut, good side right), outline 200 x 100 with
//     a bend stop at (200, 0);
//     part 0 (punch-marked): outline of 3 vertices, group 0 of two marks,
//       group 1 of one bend line (91.26), contour 0 of 4 vertices;
//     group 0 (punch-marked): four lines, the fourth a bend of 91.26 whose
//       end carries a bend stop;
//     contour 0 (cut, good side left): 5 vertices, the second an assembly stop;
//   sheet 1 (group 1, piece 2): named "BLECH", outline 50 x 20.
inline void BuildSample(fw::TechResult& r) {
    fw::TechSheet* s = fw::AppendTechSheet(&r);
    s->group = 2;
    s->number = 0;
    s->kind = fw::kKindCut;
    s->goodSide = fw::kGoodSideRight;
    AddVertices(s->outline, {{0, 0}, {200, 0, fw::kVertexBendStop}, {200, 100}, {0, 100}, {0, 0}});
    fw::TechPart* p = fw::AppendPart(s);
    p->kind = fw::kKindPunch;
    AddVertices(p->outline, {{10, 10}, {20, 10}, {20, 20}});
    FillGroup(fw::AppendPartAnnotationGroup(p), fw::kKindPunch,
              {{{1, 1}, {2, 2}, 0}, {{3, 3}, {4, 4}, 0}});
    FillGroup(fw::AppendPartAnnotationGroup(p), fw::kKindPunch, {{{5, 5}, {5, 50}, 91.26}});
    fw::Contour* pc = fw::AppendPartContour(p);
    pc->kind = fw::kKindCut;
    AddVertices(pc->vertices, {{30, 30}, {40, 30}, {40, 40}, {30, 30}});
    FillGroup(fw::AppendAnnotationGroup(s), fw::kKindPunch,
              {{{0, 10}, {200, 10}, 0},
               {{0, 20}, {200, 20}, 0},
               {{0, 30}, {200, 30}, 0},
               {{50, 0}, {50, 100, fw::kVertexBendStop}, 91.26}});
    fw::Contour* c = fw::AppendContour(s);
    c->kind = fw::kKindCut;
    c->goodSide = fw::kGoodSideLeft;
    AddVertices(c->vertices, {{60, 60}, {70, 60, fw::kVertexAssemblyStop}, {70, 70}, {60, 70}, {60, 60}});

    fw::TechSheet* t = fw::AppendTechSheet(&r);
    t->group = 1;
    t->number = 2;
    t->kind = fw::kKindCut;
    SetRecordName(t->name, u"BLECH");
    AddVertices(t->outline, {{0, 0}, {50, 0}, {50, 20}, {0, 20}, {0, 0}});
}

// A 3D drawing of one body with three faces: two triangles, one triangle,
// none.
inline void BuildSampleDrawing(fw::SpaceDrawing& d) {
    fw::DrawingBody* b = fw::AppendDrawingBody(&d);
    for (int f = 0; f < 3; ++f) {
        fw::DrawingFace* face = fw::AppendDrawingFace(b);
        const int n = f == 0 ? 2 : f == 1 ? 1 : 0;
        for (int t = 0; t < n; ++t) {
            fw::DrawingTriangle tri{};
            tri.a = {0, 0, double(t)};
            tri.b = {2, 0, 0};
            tri.c = {0, 4, -1.5};
            fw::List<fw::DrawingTriangle>& list = face->triangles;
            fw::detail::AppendOne(list, &tri);
        }
    }
}

// The entry of the first item with this kind and path prefix, or null.
inline const ItemEntry* Find(const std::vector<ItemEntry>& items, int kind, int sheet = -1,
                             int part = -1, int contour = -1, int group = -1, int line = -1,
                             int vertex = -1) {
    for (const ItemEntry& e : items) {
        const WorksheetItem& w = e.item;
        if (w.kind == kind && w.sheetIndex == sheet && w.partIndex == part &&
            w.contourIndex == contour && w.groupIndex == group && w.lineIndex == line &&
            w.vertexIndex == vertex)
            return &e;
    }
    return nullptr;
}

inline std::string Utf8(const std::u16string& s) { return QString::fromStdU16String(s).toStdString(); }

}  // namespace worksheet::testing

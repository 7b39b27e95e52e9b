// Technology results built in the test's own memory, for the readers of
// results (the DXF writer, the hand-over).  Nothing here is allocated by the
// framework, so nothing is freed through it either.
#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

#include "calc_input.h"
#include "records.h"

namespace host::testing {

struct V {
    double x, y;
    int flags = 0;
};

// Owns every array the built records point into.
class ResultBuilder {
public:
    fw::List<fw::ContourVertex> Vertices(const std::vector<V>& vs) {
        auto& block = vertices_.emplace_back();
        for (const V& v : vs) {
            fw::ContourVertex cv{};
            cv.flags = v.flags;
            cv.x = v.x;
            cv.y = v.y;
            block.push_back(cv);
        }
        return {int32_t(block.size()), block.empty() ? nullptr : block.data()};
    }
    fw::Contour& Contour(int kind, int goodSide, const std::vector<V>& vs) {
        fw::Contour& c = contours_.emplace_back();
        c = fw::Contour{};
        c.kind = kind;
        c.goodSide = goodSide;
        c.vertices = Vertices(vs);
        return c;
    }
    struct Line {
        V start, end;
        double value;
    };
    fw::AnnotationGroup& Group(int kind, std::initializer_list<Line> ls) {
        auto& block = lines_.emplace_back();
        for (const Line& l : ls) {
            fw::LineRecord r{};
            r.value = l.value;
            r.start.x = l.start.x;
            r.start.y = l.start.y;
            r.start.flags = l.start.flags;
            r.end.x = l.end.x;
            r.end.y = l.end.y;
            r.end.flags = l.end.flags;
            block.push_back(r);
        }
        fw::AnnotationGroup& g = groups_.emplace_back();
        g = fw::AnnotationGroup{};
        g.kind = kind;
        g.lines = {int32_t(block.size()), block.data()};
        return g;
    }
    template <typename T>
    fw::List<T> ListOf(std::initializer_list<T> items) {
        auto block = std::make_shared<std::vector<T>>(items);
        keep_.push_back(block);
        return {int32_t(block->size()), block->empty() ? nullptr : block->data()};
    }

private:
    std::deque<std::vector<fw::ContourVertex>> vertices_;
    std::deque<std::vector<fw::LineRecord>> lines_;
    std::deque<fw::Contour> contours_;
    std::deque<fw::AnnotationGroup> groups_;
    std::deque<std::shared_ptr<void>> keep_;
};

// The sample sheet of the golden files: a 200 x 100 cut outline with a bend
// stop at (100, 0), a bend line across it (punch-marked, 90 degrees), and a
// round-ish cut hole with good side right.
inline fw::TechSheet SampleSheet(ResultBuilder& b) {
    fw::TechSheet sheet{};
    sheet.elementClass = fw::kClassOuterCut;
    sheet.kind = fw::kKindCut;
    sheet.goodSide = fw::kGoodSideRight;
    sheet.group = 1;
    sheet.outline = b.Vertices({{0, 0},
                                {100, 0, fw::kVertexBendStop},
                                {200, 0},
                                {200, 100},
                                {100, 100, fw::kVertexBendStop},
                                {0, 100},
                                {0, 0}});
    fw::AnnotationGroup bends = b.Group(fw::kKindPunch, {{{100, 0}, {100, 100}, 90.0}});
    bends.elementClass = fw::kClassBendLines;
    sheet.annotationGroups = b.ListOf<fw::AnnotationGroup>({bends});
    fw::Contour hole = b.Contour(fw::kKindCut, fw::kGoodSideRight,
                                 {{40, 40}, {60, 40}, {60, 60}, {40, 60}, {40, 40}});
    sheet.contours = b.ListOf<fw::Contour>({hole});
    return sheet;
}

// A calculation input whose second parameter is the sheet thickness.
inline fw::CalcInput ThicknessInput(ResultBuilder& b, double thickness) {
    fw::ParameterRecord length{};
    length.value = 500;
    fw::ParameterRecord t{};
    t.fieldType = fw::PRCDECM;
    t.roleCode = -fw::kRoleThickness;
    t.value = thickness;
    fw::List<fw::ParameterRecord> params = b.ListOf<fw::ParameterRecord>({length, t});
    fw::CalcInput in{};
    in.parameterCount = params.count;
    in.parameters = params.items;
    return in;
}

}  // namespace host::testing

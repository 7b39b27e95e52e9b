// A small technology result made in a test; the fixture owns every array.
#pragma once

#include <deque>
#include <vector>

#include "records.h"

namespace views::testing {

// Builds a fw::TechResult whose lists are bare counts and pointers into vectors held by the
// fixture. Sheets come first, since parts, contours and annotation groups are attached through the
// reference AddSheet returns. Growing a contour or group list copies it into a new vector and
// repoints its owner, while the old vector stays alive until the fixture goes.
class TechFixture {
public:
    // The returned references hold for up to 16 sheets; a 17th would reallocate the vector and
    // leave them dangling.
    TechFixture() { sheets_.reserve(16); }  // sheets keep their addresses
    fw::TechResult result{};

    fw::TechSheet& AddSheet(int kind, std::vector<fw::ContourVertex> outline) {
        sheets_.push_back(fw::TechSheet{});
        fw::TechSheet& s = sheets_.back();
        s.kind = kind;
        s.outline = Own(std::move(outline));
        result.sheets = {int32_t(sheets_.size()), sheets_.data()};
        return s;
    }
    // A second call for the same sheet replaces its list, so the sheet then shows just the newer
    // part.
    fw::TechPart& AddPart(fw::TechSheet& sheet, int kind, std::vector<fw::ContourVertex> outline) {
        // One part per sheet is enough for the tests.
        auto& list = parts_.emplace_back(1);
        list[0].kind = kind;
        list[0].outline = Own(std::move(outline));
        sheet.parts = {1, list.data()};
        return list[0];
    }
    template <typename Owner>
    void AddContour(Owner& owner, int kind, std::vector<fw::ContourVertex> vertices) {
        // The copy is shallow: earlier contours keep pointing at the same vertices. With one
        // contour present, the new list starts with that one and ends with two.
        auto& list = contours_.emplace_back(std::vector<fw::Contour>(
            owner.contours.items, owner.contours.items + owner.contours.count));
        fw::Contour c{};
        c.kind = kind;
        c.vertices = Own(std::move(vertices));
        list.push_back(c);
        // Taken after push_back, which may have moved the vector's storage.
        owner.contours = {int32_t(list.size()), list.data()};
    }
    void AddGroup(fw::TechSheet& sheet, int kind, std::vector<fw::LineRecord> lines) {
        auto& list = groups_.emplace_back(std::vector<fw::AnnotationGroup>(
            sheet.annotationGroups.items, sheet.annotationGroups.items + sheet.annotationGroups.count));
        fw::AnnotationGroup g{};
        g.kind = kind;
        auto& owned = lines_.emplace_back(std::move(lines));
        g.lines = {int32_t(owned.size()), owned.data()};
        list.push_back(g);
        sheet.annotationGroups = {int32_t(list.size()), list.data()};
    }

    static fw::ContourVertex V(double x, double y, int flags = 0) {
        fw::ContourVertex v{};
        v.x = x;
        v.y = y;
        v.flags = flags;
        return v;
    }
    static fw::LineRecord Line(double x1, double y1, double x2, double y2, double value) {
        fw::LineRecord l{};
        l.value = value;
        l.start = V(x1, y1);
        l.end = V(x2, y2);
        return l;
    }

private:
    fw::List<fw::ContourVertex> Own(std::vector<fw::ContourVertex> v) {
        auto& owned = vertices_.emplace_back(std::move(v));
        // An empty outline becomes count 0 with a null pointer.
        return {int32_t(owned.size()), owned.empty() ? nullptr : owned.data()};
    }
    std::vector<fw::TechSheet> sheets_;
    // A deque leaves its elements in place when it grows at the end, so pointers into the vectors
    // stay valid.
    std::deque<std::vector<fw::ContourVertex>> vertices_;
    std::deque<std::vector<fw::Contour>> contours_;
    std::deque<std::vector<fw::TechPart>> parts_;
    std::deque<std::vector<fw::AnnotationGroup>> groups_;
    std::deque<std::vector<fw::LineRecord>> lines_;
};

}  // namespace views::testing

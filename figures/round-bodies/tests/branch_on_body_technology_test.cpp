// The conversion of a merged sheet: part contours become sheet contours (a
// part left without an outline goes), dashed parts and contours become
// bridged cuts (leads only on the kinds with leads), and no dashed or
// intermediate kind is left.
#include <gtest/gtest.h>

#include <vector>

#include "branch_on_body_technology.h"
#include "lists.h"
#include "results.h"

namespace fig::roundbodies {
namespace {

struct Options {
    Options() : records(185) {
        records[kOptionDashLength].value = 40;
        records[kOptionBridgeLength].value = 5;
        records[kOptionLeadIn].value = 3;
        records[kOptionLeadOut].value = 3;
        records[kOptionTolerance].value = 0.01;
        in.optionCount = int32_t(records.size());
        in.options = records.data();
    }
    std::vector<fw::OptionRecord> records;
    fw::CalcInput in{};
};

// A closed square of side s at (x, y).
std::vector<fw::ContourVertex> Square(double x, double y, double s) {
    std::vector<fw::ContourVertex> v;
    for (const auto& [px, py] : {std::pair{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}}) {
        fw::ContourVertex c{};
        c.x = px, c.y = py;
        v.push_back(c);
    }
    return v;
}

template <typename E>
void Fill(E* e, int32_t kind, fw::List<fw::ContourVertex>& list, const std::vector<fw::ContourVertex>& v) {
    e->kind = kind;
    e->elementClass = 2;
    e->goodSide = 1;
    fw::AppendVertices(&list.items, &list.count, v.data(), int32_t(v.size()));
}

int CountKind(const fw::TechSheet& s, int32_t kind) {
    int n = 0;
    for (int32_t c = 0; c < s.contours.count; ++c) n += s.contours.items[c].kind == kind;
    for (int32_t p = 0; p < s.parts.count; ++p) {
        n += s.parts.items[p].kind == kind;
        for (int32_t c = 0; c < s.parts.items[p].contours.count; ++c) n += s.parts.items[p].contours.items[c].kind == kind;
    }
    return n;
}

int VertexCount(const fw::TechSheet& s) {
    int n = 0;
    for (int32_t c = 0; c < s.contours.count; ++c) n += s.contours.items[c].vertices.count;
    for (int32_t p = 0; p < s.parts.count; ++p) {
        n += s.parts.items[p].outline.count;
        for (int32_t c = 0; c < s.parts.items[p].contours.count; ++c) n += s.parts.items[p].contours.items[c].vertices.count;
    }
    return n;
}

TEST(ConvertMergedSheet, DissolvesPartsAndBridgesEveryDashedKind) {
    for (const int32_t kind : {8, 9, 108, 109}) {
        Options o;
        fw::TechResult r{};
        fw::TechSheet* sheet = fw::AppendTechSheet(&r);
        // A part of contours only, and a dashed square as a part and as a
        // sheet contour.
        fw::TechPart* holder = fw::AppendPart(sheet);
        fw::Contour* inner = fw::AppendPartContour(holder);
        Fill(inner, kind, inner->vertices, Square(0, 0, 100));
        fw::TechPart* dashed = fw::AppendPart(sheet);
        Fill(dashed, kind, dashed->outline, Square(200, 0, 100));
        ConvertMergedSheet(&o.in, sheet);
        const fw::TechSheet& s = r.sheets.items[0];
        SCOPED_TRACE(kind);
        for (int32_t k : {8, 9, 101, 108, 109}) EXPECT_EQ(CountKind(s, k), 0) << k;
        // Two squares of 400 each in dashes of 40 with bridges of 5: eight
        // or nine dashes a square, every part with an outline or contours.
        int dashes = 0;
        for (int32_t p = 0; p < s.parts.count; ++p) {
            EXPECT_TRUE(s.parts.items[p].outline.count > 0 || s.parts.items[p].contours.count > 0);
            dashes += s.parts.items[p].contours.count;
        }
        EXPECT_GE(dashes, 16);
        EXPECT_LE(dashes, 18);
        // Leads add a vertex before and after each dash.
        const bool leads = kind == 8 || kind == 108;
        const int first = VertexCount(s);
        fw::FreeTechResult(&r);
        Options plain;
        plain.records[kOptionLeadIn].value = plain.records[kOptionLeadOut].value = 0;
        fw::TechSheet* again = fw::AppendTechSheet(&r);
        fw::TechPart* d2 = fw::AppendPart(again);
        Fill(d2, kind, d2->outline, Square(200, 0, 100));
        fw::TechPart* d1 = fw::AppendPart(again);
        fw::Contour* c1 = fw::AppendPartContour(d1);
        Fill(c1, kind, c1->vertices, Square(0, 0, 100));
        ConvertMergedSheet(&plain.in, again);
        EXPECT_EQ(first - VertexCount(r.sheets.items[0]), leads ? 2 * dashes : 0);
        fw::FreeTechResult(&r);
    }
}

}  // namespace
}  // namespace fig::roundbodies

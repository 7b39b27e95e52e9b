// The worksheet items: labels, images, the display modes and the edits the
// tree's commands make, checked on drawings built with the framework.
#include <gtest/gtest.h>

#include <string>

#include "dxf_writer.h"
#include "host/worksheet/tests/support.h"
#include "worksheet_items.h"

namespace worksheet {
namespace {

using testing::BuildSample;
using testing::BuildSampleDrawing;
using testing::Find;
using testing::OwnedDrawing;
using testing::OwnedResult;
using testing::Utf8;

// The numbers after the kind run sheet, part, contour, group, line, vertex, and -1 marks a level
// the path does not use. So 0, -1, -1, 0, 3, 1 is the end point of the fourth line in the first
// group that lies directly on the first sheet.
TEST(WorksheetLabels, PlaneItems) {
    OwnedResult res;
    BuildSample(res.r);
    SetRecordName(res.r.name, u"X");
    const auto items = BuildPlaneItems(res.r, kPlaneComplete);
    // Image 13 marks a vertex with non-zero flags, 12 one without. The fourth line stores 91.26
    // and shows 91.3 because the label keeps one decimal; the first line shows no angle because
    // its value counts as zero.
    struct Case {
        const ItemEntry* entry;
        const char* label;
        int image;
    } cases[] = {
        {Find(items, kItemPlaneRoot), "aktive zweidimensionale Zeichnung: X", 0},
        {Find(items, kItemSheet, 0), "Figur : X B-1, Tafelgröße: [200.00 x 100.00]", 0},
        // A named sheet shows its own name instead of drawing name and code.
        {Find(items, kItemSheet, 1), "Figur : BLECH, Tafelgröße: [50.00 x 20.00]", 0},
        {Find(items, kItemPart, 0, 0), "Kontur : 1; inkl. 2 Gruppe(n), 1 Polygonzug(e), 3 Punkt(e)", 0},
        {Find(items, kItemContour, 0, -1, 0), "Polygonzug : 1; inkl. 5 Punkt(e)", 5},
        {Find(items, kItemGroup, 0, -1, -1, 0), "Gruppe : 1; inkl. 4 Linie(n)", 8},
        {Find(items, kItemLine, 0, -1, -1, 0, 0), "Linie : 1", 11},
        {Find(items, kItemLine, 0, -1, -1, 0, 3), "Linie : 4, Knickwinkel = 91.3", 11},
        {Find(items, kItemVertex, 0, -1, -1, 0, 3, 0), "Anfangspunkt der Linie ( 50.0000, 0.0000 )", 12},
        {Find(items, kItemVertex, 0, -1, -1, 0, 3, 1), "Endpunkt der Linie ( 50.0000, 100.0000 )", 13},
        {Find(items, kItemVertex, 0, -1, -1, -1, -1, 1), "Punkt ( 200.0000, 0.0000 )", 13},
        {Find(items, kItemVertex, 0, -1, -1, -1, -1, 0), "Punkt ( 0.0000, 0.0000 )", 12},
    };
    for (const Case& c : cases) {
        // Stops before a missing entry is dereferenced below.
        ASSERT_NE(c.entry, nullptr) << c.label;
        EXPECT_EQ(Utf8(c.entry->label), c.label);
        EXPECT_EQ(c.entry->image, c.image) << c.label;
    }
}

// Without a name the root label has no colon and the sheet label starts directly with the sheet's
// code.
TEST(WorksheetLabels, UnnamedResultAndEmptyElements) {
    OwnedResult res;
    BuildSample(res.r);
    // Appended at the end, the new contour has index 1 and is shown as number 2, since labels
    // count from 1. It must be appended before the build, which takes its labels from the records
    // as they are then.
    fw::AppendContour(&res.r.sheets.items[0]);
    fw::AppendPart(&res.r.sheets.items[0]);
    const auto items = BuildPlaneItems(res.r, kPlaneStandard);
    EXPECT_EQ(Utf8(Find(items, kItemPlaneRoot)->label), "aktive zweidimensionale Zeichnung");
    EXPECT_EQ(Utf8(Find(items, kItemSheet, 0)->label), "Figur B-1, Tafelgröße: [200.00 x 100.00]");
    EXPECT_EQ(Utf8(Find(items, kItemContour, 0, -1, 1)->label), "Polygonzug : 2 - leer");
    EXPECT_EQ(Utf8(Find(items, kItemPart, 0, 1)->label), "Kontur : 2 - leer");
}

// Both trees speak the window's language: no label of either, fully listed,
// holds a word of another.
TEST(WorksheetLabels, OneLanguageInBothTrees) {
    OwnedResult res;
    BuildSample(res.r);
    fw::AppendContour(&res.r.sheets.items[0]);
    OwnedDrawing dr;
    BuildSampleDrawing(dr.d);
    std::vector<ItemEntry> items = BuildPlaneItems(res.r, kPlaneComplete);
    // Only the labels are read from the joined list: the parent indexes of the second half still
    // refer to positions in their own list.
    for (ItemEntry& e : BuildSpaceItems(dr.d, kSpaceComplete)) items.push_back(std::move(e));
    // The search is case-sensitive and also finds a word inside another, which the German labels
    // pass: "Linie" does not hold "Line", nor "Punkt" the word "Point".
    const char* english[] = {"Figure", "Area", "Point", "empty", "Triangle", "Line", "Group", "incl."};
    for (const ItemEntry& e : items)
        for (const char* word : english) EXPECT_EQ(Utf8(e.label).find(word), std::string::npos) << Utf8(e.label);
}

TEST(WorksheetLabels, SpaceItems) {
    OwnedDrawing dr;
    BuildSampleDrawing(dr.d);
    auto items = BuildSpaceItems(dr.d, kSpaceComplete);
    ASSERT_EQ(int(items.size()), CountSpaceItems(dr.d));
    // Root, one body, three faces, and three triangles that take four entries each with their
    // corners: 17. The faces hold two, one and no triangles.
    ASSERT_EQ(items.size(), size_t(1 + 1 + 3 + 4 * 3));
    EXPECT_EQ(Utf8(items[0].label), "aktive dreidimensionale Zeichnung");
    EXPECT_EQ(Utf8(items[1].label), "Figur : 1; inkl. 3 Fläche(n)");
    EXPECT_EQ(Utf8(items[2].label), "Fläche : 1; inkl. 2 Dreieck(e)");
    // The list is depth-first, so entry 3 is the first triangle, 4 to 6 are its corners and 6 is
    // the third of them. The empty third face therefore comes last.
    EXPECT_EQ(Utf8(items[3].label), "Dreieck : 1");
    EXPECT_EQ(items[3].image, 3);
    EXPECT_EQ(Utf8(items[6].label), "Punkt ( 0.0000, 4.0000, -1.5000 )");
    EXPECT_EQ(items[6].image, 4);
    EXPECT_EQ(Utf8(items.back().label), "Fläche : 3 - leer");

    // Standard mode lists no triangles or corners, but they keep their ordinals.
    SetRecordName(dr.d.name, u"Rohr");
    // Labels are made during the build, so the new name shows only in a list built after it was
    // set.
    items = BuildSpaceItems(dr.d, kSpaceStandard);
    ASSERT_EQ(int(items.size()), CountSpaceItems(dr.d));
    EXPECT_EQ(Utf8(items[0].label), "aktive dreidimensionale Zeichnung: Rohr");
    for (const ItemEntry& e : items)
        EXPECT_EQ(e.listed, e.item.kind != kItemTriangle && e.item.kind != kItemCorner);
}

TEST(WorksheetModes, OrdinalsDoNotDependOnTheMode) {
    OwnedResult res;
    BuildSample(res.r);
    const auto complete = BuildPlaneItems(res.r, kPlaneComplete);
    // The complete list is the reference for the other modes, so its own length is checked against
    // the independent count first.
    ASSERT_EQ(int(complete.size()), CountPlaneItems(res.r));
    for (int mode : {kPlaneStandard, kPlaneExtended}) {
        const auto items = BuildPlaneItems(res.r, mode);
        // The loop indexes both lists with one counter and needs equal lengths.
        ASSERT_EQ(items.size(), complete.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].item.kind, complete[i].item.kind);
            EXPECT_EQ(items[i].item.vertexIndex, complete[i].item.vertexIndex);
            EXPECT_EQ(items[i].parent, complete[i].parent);
        }
    }
    // Children of a sheet: its parts first, then its groups, its contours and
    // its outline vertices.
    std::vector<int> sheetChildren;
    // Entry 0 is the root and entry 1 the first sheet, so parent 1 selects the sheet's direct
    // children and skips what lies inside its part or group.
    for (const ItemEntry& e : complete)
        if (e.parent == 1) sheetChildren.push_back(e.item.kind);
    const std::vector<int> expected = {kItemPart, kItemGroup, kItemContour, kItemVertex, kItemVertex,
                                       kItemVertex, kItemVertex, kItemVertex};
    EXPECT_EQ(sheetChildren, expected);
}

TEST(WorksheetModes, WhatEachModeLists) {
    OwnedResult res;
    BuildSample(res.r);
    for (int mode : {kPlaneStandard, kPlaneExtended, kPlaneComplete}) {
        for (const ItemEntry& e : BuildPlaneItems(res.r, mode)) {
            // Root, sheets, parts, contours and groups are listed in each mode; only lines and
            // vertices depend on it.
            bool expected = true;
            if (e.item.kind == kItemLine) expected = mode == kPlaneComplete;
            if (e.item.kind == kItemVertex) {
                const bool flagged = e.image == 13;
                const bool underLine = e.item.lineIndex >= 0;
                // Extended mode adds flagged vertices of outlines and contours. A flagged end of a
                // line stays out, because its line is not listed there and an entry needs a listed
                // parent.
                expected = mode == kPlaneComplete ||
                           (mode == kPlaneExtended && flagged && !underLine);
            }
            EXPECT_EQ(e.listed, expected) << "mode " << mode << ": " << Utf8(e.label);
        }
    }
}

TEST(WorksheetEdits, KindAndGoodSideChangeOnlyTheElement) {
    OwnedResult res;
    BuildSample(res.r);
    WorksheetItem part;
    part.kind = kItemPart;
    part.sheetIndex = 0;
    part.partIndex = 0;
    ASSERT_TRUE(SetElementKind(res.r, part, fw::kKindCut));
    // A reference into the result, so the later edits are visible through it without a new lookup.
    const fw::TechPart& p = res.r.sheets.items[0].parts.items[0];
    EXPECT_EQ(p.kind, fw::kKindCut);
    EXPECT_EQ(p.contours.items[0].kind, fw::kKindCut);
    EXPECT_EQ(p.annotationGroups.items[0].kind, fw::kKindPunch);

    // The copy keeps part index 0, so group index 1 means the second group of that part and not a
    // group of the sheet.
    WorksheetItem group = part;
    group.kind = kItemGroup;
    group.groupIndex = 1;
    ASSERT_TRUE(SetElementGoodSide(res.r, group, fw::kGoodSideLeft));
    EXPECT_EQ(p.annotationGroups.items[1].goodSide, fw::kGoodSideLeft);
    EXPECT_EQ(p.goodSide, 0);

    // Lines carry no element header, so there is no kind to set and the edit is refused.
    WorksheetItem line = group;
    line.kind = kItemLine;
    line.lineIndex = 0;
    EXPECT_FALSE(SetElementKind(res.r, line, fw::kKindCut));
    WorksheetItem missing = part;
    missing.partIndex = 5;
    EXPECT_FALSE(SetElementKind(res.r, missing, fw::kKindCut));
}

// The expected return value also decides whether the item count has to shrink or stay the same.
struct RemoveCase {
    const char* what;
    WorksheetItem item;
    bool removed;
};

// Builds a path with the indexes in the order Find takes them. A part index of -1 makes a contour,
// group or vertex belong to the sheet itself.
WorksheetItem Path(int kind, int sheet, int part = -1, int contour = -1, int group = -1, int line = -1,
                   int vertex = -1) {
    WorksheetItem w;
    w.kind = kind;
    w.sheetIndex = sheet;
    w.partIndex = part;
    w.contourIndex = contour;
    w.groupIndex = group;
    w.lineIndex = line;
    w.vertexIndex = vertex;
    return w;
}

// Contours, groups and outline vertices are tried both on the sheet and inside a part, since the
// two go through different calls. The last three paths name nothing removable: a line always keeps
// both ends, a contour index of -1 matches no contour, and the root has no owner to be removed
// from.
TEST(WorksheetEdits, Removal) {
    const RemoveCase cases[] = {
        {"sheet", Path(kItemSheet, 1), true},
        {"part", Path(kItemPart, 0, 0), true},
        {"sheet contour", Path(kItemContour, 0, -1, 0), true},
        {"part contour", Path(kItemContour, 0, 0, 0), true},
        {"sheet group", Path(kItemGroup, 0, -1, -1, 0), true},
        {"part group", Path(kItemGroup, 0, 0, -1, 1), true},
        {"contour vertex", Path(kItemVertex, 0, -1, 0, -1, -1, 2), true},
        {"part outline vertex", Path(kItemVertex, 0, 0, -1, -1, -1, 0), true},
        {"sheet outline vertex", Path(kItemVertex, 0, -1, -1, -1, -1, 4), true},
        {"end of a line", Path(kItemVertex, 0, -1, -1, 0, 3, 1), false},
        {"missing index", Path(kItemContour, 0, -1, -1), false},
        {"root", Path(kItemPlaneRoot, -1), false},
    };
    for (const RemoveCase& c : cases) {
        // Each case gets a fresh sample, because a removal moves later elements down by one index
        // and the next path would mean something else.
        OwnedResult res;
        BuildSample(res.r);
        // The count includes everything below an element, so the drop varies: one for a vertex, 13
        // for a group of four lines with their ends. Hence the test asks for less, not for one
        // less.
        const int before = CountPlaneItems(res.r);
        EXPECT_EQ(RemovePlaneElement(res.r, c.item), c.removed) << c.what;
        if (!c.removed) EXPECT_EQ(CountPlaneItems(res.r), before) << c.what;
        else EXPECT_LT(CountPlaneItems(res.r), before) << c.what;
    }
    OwnedResult res;
    BuildSample(res.r);
    // With the first of two groups gone, the second has to be found at index 0; its line value of
    // 91.26 identifies it.
    ASSERT_TRUE(RemovePlaneElement(res.r, Path(kItemGroup, 0, 0, -1, 0)));
    const fw::TechPart& p = res.r.sheets.items[0].parts.items[0];
    ASSERT_EQ(p.annotationGroups.count, 1);
    EXPECT_DOUBLE_EQ(p.annotationGroups.items[0].lines.items[0].value, 91.26);
}

TEST(WorksheetEdits, RemovingALine) {
    OwnedResult res;
    BuildSample(res.r);
    // The line with 91.26 was the fourth, at index 3, and has to move to index 2 when the first
    // one goes.
    ASSERT_TRUE(RemovePlaneElement(res.r, Path(kItemLine, 0, -1, -1, 0, 0)));
    const fw::AnnotationGroup& g = res.r.sheets.items[0].annotationGroups.items[0];
    ASSERT_EQ(g.lines.count, 3);
    EXPECT_DOUBLE_EQ(g.lines.items[2].value, 91.26);
}

TEST(WorksheetEdits, SpaceRemovalAndCorners) {
    OwnedDrawing dr;
    BuildSampleDrawing(dr.d);
    WorksheetItem face;
    face.kind = kItemFace;
    face.bodyIndex = 0;
    face.faceIndex = 0;
    // The first face had two triangles and the second has one, so a triangle count of 1 at index 0
    // shows that the second face moved up.
    ASSERT_TRUE(RemoveSpaceElement(dr.d, face));
    ASSERT_EQ(dr.d.bodies.items[0].faces.count, 2);
    EXPECT_EQ(dr.d.bodies.items[0].faces.items[0].triangles.count, 1);
    // The copied path still says face 0, which now leads to the face that moved up. Corner indexes
    // run from 0 to 2, so 3 gives null.
    WorksheetItem corner = face;
    corner.kind = kItemCorner;
    corner.triangleIndex = 0;
    corner.cornerIndex = 2;
    ASSERT_NE(CornerAt(dr.d, corner), nullptr);
    EXPECT_DOUBLE_EQ(CornerAt(dr.d, corner)->z, -1.5);
    corner.cornerIndex = 3;
    EXPECT_EQ(CornerAt(dr.d, corner), nullptr);
    WorksheetItem body;
    body.kind = kItemBody;
    body.bodyIndex = 0;
    ASSERT_TRUE(RemoveSpaceElement(dr.d, body));
    EXPECT_EQ(dr.d.bodies.count, 0);
    // The same path no longer resolves once the body list is empty.
    EXPECT_FALSE(RemoveSpaceElement(dr.d, body));
}

// Lines of one layer in a DXF text.
int LinesOnLayer(const std::string& dxf, const std::string& layer) {
    // In DXF, group code 8 carries the layer name. The line end after the name makes it match as a
    // whole, so layer "0" does not also count a layer whose name merely starts with 0.
    const std::string key = "LINE\r\n 8\r\n" + layer + "\r\n";
    int n = 0;
    for (size_t at = dxf.find(key); at != std::string::npos; at = dxf.find(key, at + 1)) ++n;
    return n;
}

TEST(WorksheetEdits, TheNextDxfExportFollowsTheEdits) {
    OwnedResult res;
    BuildSample(res.r);
    host::DxfSettings settings;
    // The counts are compared with this baseline, so other lines the sample already has on the
    // layer do not matter.
    const int cutBefore = LinesOnLayer(host::TechnologyDxf(res.r, settings, nullptr), "0");
    // The sheet's four punch-marked lines become cut lines.
    ASSERT_TRUE(SetElementKind(res.r, Path(kItemGroup, 0, -1, -1, 0), fw::kKindCut));
    EXPECT_EQ(LinesOnLayer(host::TechnologyDxf(res.r, settings, nullptr), "0"), cutBefore + 4);
    // Removing the sheet's hole drops its four edges.
    ASSERT_TRUE(RemovePlaneElement(res.r, Path(kItemContour, 0, -1, 0)));
    // The hole's five points make four edges, which cancel the four lines gained above and bring
    // the count back to the baseline.
    EXPECT_EQ(LinesOnLayer(host::TechnologyDxf(res.r, settings, nullptr), "0"), cutBefore);
}

TEST(WorksheetEdits, Names) {
    OwnedResult res;
    BuildSample(res.r);
    // The slot is the address of the name pointer inside the record, so a name set through it is
    // the record's name at once.
    char16_t** slot = PlaneNameSlot(res.r, Path(kItemContour, 0, -1, 0));
    ASSERT_NE(slot, nullptr);
    SetRecordName(*slot, u"Loch");
    EXPECT_EQ(std::u16string(res.r.sheets.items[0].contours.items[0].name), u"Loch");
    // An empty text leaves a null pointer, not an empty string.
    SetRecordName(*slot, u"");
    EXPECT_EQ(res.r.sheets.items[0].contours.items[0].name, nullptr);
    EXPECT_EQ(PlaneNameSlot(res.r, Path(kItemPlaneRoot, -1)), &res.r.name);
    EXPECT_EQ(PlaneNameSlot(res.r, Path(kItemLine, 0, -1, -1, 0, 0)), nullptr);
}

}  // namespace
}  // namespace worksheet

// Loads the test plug-in the way the host does for every calculation:
// open, look the exports up by name, call, copy what is kept into records of
// our own, hand the plug-in's results to its free export and close it again.
// The copies must outlive the library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin.h"
#include "results.h"

namespace fw {
namespace {

struct Exports {
    IdentifyFn identify = nullptr;
    ErrorCheckingFn check = nullptr;
    SpaceGeometryFn space = nullptr;
    PlaneGeometryFn plane = nullptr;
    PlaneTechnologyFn tech = nullptr;
    FreeAllocationFn free = nullptr;
};

template <class Fn> Fn Lookup(void* library, const char* name) {
    return reinterpret_cast<Fn>(dlsym(library, name));
}

Exports Resolve(void* library) {
    return {Lookup<IdentifyFn>(library, kExportIdentify),
            Lookup<ErrorCheckingFn>(library, kExportErrorChecking),
            Lookup<SpaceGeometryFn>(library, kExportSpaceGeometry),
            Lookup<PlaneGeometryFn>(library, kExportPlaneGeometry),
            Lookup<PlaneTechnologyFn>(library, kExportPlaneTechnology),
            Lookup<FreeAllocationFn>(library, kExportFreeAllocation)};
}

// The figure's input: length, width, height; eight options (option 7 chooses
// the surface); three conditions.
struct Input {
    ParameterRecord parameters[3]{};
    OptionRecord options[8]{};
    ConditionRecord conditions[3]{};
    CalcInput in{};

    Input(double length, double width, double height, int surface) {
        parameters[0].value = length;
        parameters[1].value = width;
        parameters[2].value = height;
        options[7].choiceIndex = surface;
        for (ConditionRecord& c : conditions) c.ok = 1;  // left over from an earlier check
        in.parameterCount = 3;
        in.parameters = parameters;
        in.optionCount = 8;
        in.options = options;
        in.conditionCount = 3;
        in.conditions = conditions;
    }
};

template <class T> bool IsZero(const T& r) {
    T zero;
    std::memset(static_cast<void*>(&zero), 0, sizeof zero);
    return std::memcmp(&zero, &r, sizeof r) == 0;
}

// What one calculation leaves in the host's hands.
struct Kept {
    int checked = -1;
    TechResult tech{};
    SpaceDrawing drawing{};
};

// One round of the host's call sequence; the library is closed on return.
Kept Calculate(Input& input) {
    Kept kept;
    void* library = dlopen(TEST_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << dlerror();
    if (!library) return kept;
    const Exports e = Resolve(library);
    EXPECT_TRUE(e.identify && e.check && e.space && e.plane && e.tech && e.free);
    if (e.identify && e.check && e.space && e.plane && e.tech && e.free) {
        EXPECT_EQ(std::string(e.identify()), "999999");
        kept.checked = e.check(&input.in);

        SpaceResult space{};
        EXPECT_EQ(e.space(&input.in, &space), 0);
        PlaneResult plane{};
        EXPECT_EQ(e.plane(&input.in, &plane), 0);
        TechResult tech{};
        EXPECT_EQ(e.tech(&input.in, &plane, &tech), 0);

        EXPECT_EQ(CopyTechResult(&kept.tech, &tech), 1);
        EXPECT_EQ(SpaceResultToDrawing(&kept.drawing, &space), 1);

        EXPECT_EQ(e.free(&space, nullptr, &plane, &tech), 0);
        EXPECT_TRUE(IsZero(space) && IsZero(plane) && IsZero(tech)) << "roots left zeroed";
        EXPECT_EQ(e.free(&space, nullptr, &plane, &tech), 0) << "freeing twice is harmless";
        EXPECT_EQ(e.free(nullptr, nullptr, nullptr, nullptr), 0);
    }
    EXPECT_EQ(dlclose(library), 0);
    return kept;
}

void ExpectBoxSheet(const TechResult& tech, double l, double w, int surface) {
    ASSERT_EQ(tech.sheets.count, 1);
    EXPECT_EQ(tech.surface, surface);
    const TechSheet& s = tech.sheets.items[0];
    EXPECT_EQ(s.elementClass, kClassOuterCut);
    EXPECT_EQ(s.kind, kKindCut);
    EXPECT_EQ(s.goodSide, kGoodSideRight);
    EXPECT_EQ(s.group, 1);
    ASSERT_EQ(s.outline.count, 5);
    EXPECT_EQ(s.outline.items[2].x, l);
    EXPECT_EQ(s.outline.items[2].y, w);
    EXPECT_EQ(s.points.count, 5);
    ASSERT_EQ(s.contours.count, 1);
    EXPECT_EQ(s.contours.items[0].vertices.count, 4);
    ASSERT_EQ(s.annotationGroups.count, 1);
    EXPECT_EQ(s.annotationGroups.items[0].lines.items[0].end.x, l);
    ASSERT_EQ(s.parts.count, 1);
    const TechPart& part = s.parts.items[0];
    EXPECT_EQ(part.outline.count, 2);
    ASSERT_EQ(part.annotationGroups.count, 1);
    const AnnotationGroup& bends = part.annotationGroups.items[0];
    EXPECT_EQ(bends.elementClass, kClassBendLines);
    ASSERT_EQ(bends.lines.count, 1);
    EXPECT_EQ(bends.lines.items[0].value, 90);
    EXPECT_EQ(bends.lines.items[0].start.x, l / 2);
    EXPECT_EQ(bends.lines.items[0].end.y, w);
}

void ExpectBoxDrawing(const SpaceDrawing& drawing, double l, double w, double h) {
    ASSERT_EQ(drawing.bodies.count, 1);
    const DrawingBody& body = drawing.bodies.items[0];
    ASSERT_EQ(body.faces.count, 4);
    for (int f = 0; f < 4; ++f) {
        const DrawingFace& face = body.faces.items[f];
        ASSERT_EQ(face.triangles.count, 2);
        for (const DrawingTriangle* t = face.triangles.items; t < face.triangles.items + 2; ++t) {
            EXPECT_EQ(t->reserved, 0);
            EXPECT_EQ(t->a.z, 0);
            EXPECT_EQ(t->c.z, h);
        }
    }
    EXPECT_EQ(body.faces.items[1].triangles.items[0].b.x, l);
    EXPECT_EQ(body.faces.items[1].triangles.items[0].b.y, w);
}

TEST(PluginLoader, HostCallSequenceHundredTimes) {
    for (int round = 0; round < 100; ++round) {
        const bool usable = round % 5 != 4;
        const double l = 100 + round, w = usable ? 40 : -1, h = 25;
        const int surface = round % 3;
        Input input(l, w, h, surface);
        Kept kept = Calculate(input);
        // The library is closed: everything below reads the copies.
        if (usable) {
            EXPECT_EQ(kept.checked, 1);
            EXPECT_EQ(input.conditions[0].ok + input.conditions[1].ok + input.conditions[2].ok, 3);
            ExpectBoxSheet(kept.tech, l, w, surface);
            ExpectBoxDrawing(kept.drawing, l, w, h);
        } else {
            // A failed condition shows as failed although it held before,
            // and the calculations deliver empty results.
            EXPECT_EQ(kept.checked, 0);
            EXPECT_EQ(input.conditions[0].ok, 1);
            EXPECT_EQ(input.conditions[1].ok, 0);
            EXPECT_EQ(input.conditions[2].ok, 1) << "a hint";
            EXPECT_EQ(kept.tech.sheets.count, 0);
            EXPECT_EQ(kept.drawing.bodies.count, 0);
        }
        EXPECT_EQ(FreeTechResult(&kept.tech), 1);
        EXPECT_EQ(FreeSpaceDrawing(&kept.drawing), 1);
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(PluginLoader, ConditionChecksStayInsideShortTables) {
    void* library = dlopen(TEST_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const Exports e = Resolve(library);
    ASSERT_NE(e.check, nullptr);
    // One parameter and one condition only: the rest read as 0 and no flag
    // is written past the table.
    ParameterRecord parameter{};
    parameter.value = 10;
    ConditionRecord conditions[2]{};
    conditions[1].ok = 7;  // outside the table the plug-in is given
    CalcInput in{};
    in.parameterCount = 1;
    in.parameters = &parameter;
    in.conditionCount = 1;
    in.conditions = conditions;
    EXPECT_EQ(e.check(&in), 0);
    EXPECT_EQ(conditions[0].ok, 1);
    EXPECT_EQ(conditions[1].ok, 7);
    EXPECT_EQ(e.check(nullptr), 0);
    dlclose(library);
}

}  // namespace
}  // namespace fw

// A pipe plug-in as the host uses it: its generated description file read
// with the host's reader, the plug-in loaded from the output folder, and the
// development calculated with the host's de-spiking in between.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calc_globals.h"
#include "calc_steps.h"
#include "description_file.h"
#include "pipes.h"
#include "plugin.h"
#include "prompts.h"
#include "records.h"
#include "text.h"

namespace fig::test {

inline const std::string kOutputDir = PLENIX_OUTPUT_DIR;

// Option positions of the technology pass (its option map A).
enum TechOption : int {
    kOuterSurface = 7,
    kDivisions = 17,
    kTolerance = 18,
    kBendSwitch = 48,
    kBendOutput = 49,
    kBendStyle = 53,
    kBendCount = 55,
    kBlankSwitch = 63,
    kBlankSide = 65,
    kBlankMarginA = 66,
    kBlankMarginB = 67,
    kFlangeSwitch = 69,
    kFlangeWidth1 = 74,
    kFlangeWidth2 = 75,
    kAllowanceSwitch = 83,
    kAllowanceType = 84,
    kAllowanceA = 88,
    kAllowanceB = 90,
    kDivisionSwitch = 93,
    kDivisionRows = 95,
    kDivisionPieces = 96,
};

// The technology variant a pipe's section belongs to.
enum class PipeVariant { kRectCorner, kRectFolded, kRound, kOblong };

inline PipeVariant VariantOf(const PipeFigure& f) {
    switch (f.section) {
    case Section::kRectRadius: return PipeVariant::kRectCorner;
    case Section::kRectFolded: return PipeVariant::kRectFolded;
    case Section::kOblong: return PipeVariant::kOblong;
    default: return PipeVariant::kRound;
    }
}

// Bend lines of the variant for m interior lines per fan.
inline int BendLineTotal(PipeVariant v, int m) {
    switch (v) {
    case PipeVariant::kRectCorner: return 4 * m + 8;
    case PipeVariant::kRectFolded: return 4;
    case PipeVariant::kRound: return m;
    case PipeVariant::kOblong: return 2 * m + 4;
    }
    return 0;
}

struct Box {
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    void Add(double x, double y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
};

class PipeCalculation {
public:
    explicit PipeCalculation(const PipeFigure& figure) : figure_(figure) {}
    ~PipeCalculation() {
        Release();
        if (handle_) dlclose(handle_);
        host::FreeCalcInput(input);
    }
    PipeCalculation(const PipeCalculation&) = delete;
    PipeCalculation& operator=(const PipeCalculation&) = delete;

    // Reads the description file and loads the plug-in it names.
    void Load() {
        const std::string path = kOutputDir + "/Figures/" + figure_.code + ".txt";
        host::CFileCaseInformation file(input);
        ASSERT_EQ(file.OpenDescriptionFile(platform::FromUtf8(path)), 1) << path;
        ASSERT_EQ(file.ReadDescriptionFile(), 1) << path;
        ASSERT_TRUE(prompts_.messages.empty());
        const std::string plugin =
            kOutputDir + "/" + platform::ToUtf8(platform::TextView(input.pluginPath));
        handle_ = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        check_ = Get<fw::ErrorCheckingFn>(fw::kExportErrorChecking);
        plane_ = Get<fw::PlaneGeometryFn>(fw::kExportPlaneGeometry);
        technology_ = Get<fw::PlaneTechnologyFn>(fw::kExportPlaneTechnology);
        release_ = Get<fw::FreeAllocationFn>(fw::kExportFreeAllocation);
        ASSERT_TRUE(check_ && plane_ && technology_ && release_);
    }

    fw::OptionRecord& Option(int k) { return input.options[k]; }

    // Condition check, plane geometry, de-spiking and technology pass.
    void Calculate() {
        Release();
        ASSERT_EQ(check_(&input), 1);
        EXPECT_EQ(plane_(&input, &plane), 0);
        host::RemoveSpikesFromGroups(plane);
        EXPECT_EQ(technology_(&input, &plane, &tech), 0);
    }

    // Extents of the developed outline of plane sheet 0.
    Box DevelopedBox() const {
        Box box;
        if (plane.sheets.count < 1) return box;
        const fw::PlaneSheet& s = plane.sheets.items[0];
        for (int i = 0; i < s.outline.count; ++i) box.Add(s.outline.items[i].x, s.outline.items[i].y);
        return box;
    }

    fw::CalcInput input{};
    fw::PlaneResult plane{};
    fw::TechResult tech{};

private:
    template <typename Fn>
    Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle_, name));
    }
    void Release() {
        if (release_) release_(nullptr, nullptr, &plane, &tech);
    }

    const PipeFigure& figure_;
    platform::RecordingPrompts prompts_;
    platform::ScopedPrompts usePrompts_{prompts_};
    void* handle_ = nullptr;
    fw::ErrorCheckingFn check_ = nullptr;
    fw::PlaneGeometryFn plane_ = nullptr;
    fw::PlaneTechnologyFn technology_ = nullptr;
    fw::FreeAllocationFn release_ = nullptr;
};

inline std::string PipeName(const ::testing::TestParamInfo<const PipeFigure*>& info) {
    return std::string("calc") + info.param->code;
}

}  // namespace fig::test

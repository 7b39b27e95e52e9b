// A pipe plug-in as the host uses it: its generated description file read
// with the host's reader, the plug-in loaded from the output folder, and the
// development calculated with the host's de-spiking in between.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calc_steps.h"
#include "figure_files.h"
#include "option_maps.h"
#include "pipes.h"
#include "result_owners.h"

namespace fig::test {

using namespace fig::pipes;

// Option positions of the technology pass: its option map A.
constexpr int MapA(tech::Slot slot) { return tech::kOptionMapA.index[slot]; }
enum TechOption : int {
    kOuterSurface = MapA(tech::kOuterSurface),
    kDivisions = MapA(tech::kDivisions),
    kTolerance = MapA(tech::kTolerance),
    kBendSwitch = MapA(tech::kBendLineSwitch),
    kBendOutput = MapA(tech::kBendLineOutput),
    kBendStyle = MapA(tech::kBendLineStyle),
    kBendCount = MapA(tech::kBendLineCount),
    kBlankSwitch = MapA(tech::kBlankSwitch),
    kBlankSide = MapA(tech::kBlankSideMargin),
    kBlankMarginA = MapA(tech::kBlankMarginA),
    kBlankMarginB = MapA(tech::kBlankMarginB),
    kFlangeSwitch = MapA(tech::kSeamFlangeSwitch),
    kFlangeWidth1 = MapA(tech::kSeamFlangeWidth1),
    kFlangeWidth2 = MapA(tech::kSeamFlangeWidth2),
    kAllowanceSwitch = MapA(tech::kEdgeAllowanceSwitch),
    kAllowanceType = MapA(tech::kEdgeAllowanceType),
    kAllowanceA = MapA(tech::kEdgeAllowanceA),
    kAllowanceB = MapA(tech::kEdgeAllowanceB),
    kDivisionSwitch = MapA(tech::kDivisionSwitch),
    kDivisionRows = MapA(tech::kDivisionRows),
    kDivisionPieces = MapA(tech::kDivisionPieces),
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

class PipeCalculation {
public:
    explicit PipeCalculation(const PipeFigure& figure) : figure_(figure) {}
    ~PipeCalculation() {
        Release();
        host::FreeCalcInput(input);
    }
    PipeCalculation(const PipeCalculation&) = delete;
    PipeCalculation& operator=(const PipeCalculation&) = delete;

    // Reads the description file and loads the plug-in it names.
    void Load() {
        ASSERT_NO_FATAL_FAILURE(ReadDescription(input, prompts_, DescriptionPath(figure_.code)));
        ASSERT_NO_FATAL_FAILURE(LoadPlugin(input, plugin_, ex_));
    }

    fw::OptionRecord& Option(int k) { return input.options[k]; }

    // Condition check, plane geometry, de-spiking and technology pass.
    void Calculate() {
        Release();
        ASSERT_EQ(ex_.check(&input), 1);
        EXPECT_EQ(ex_.plane(&input, &plane), 0);
        host::RemoveSpikesFromGroups(plane);
        EXPECT_EQ(ex_.tech(&input, &plane, &tech), 0);
    }

    // Extents of the developed outline of plane sheet 0.
    Box DevelopedBox() const { return plane.sheets.count < 1 ? Box{} : BoxOf(plane.sheets.items[0].outline); }

    fw::CalcInput input{};
    fw::PlaneResult plane{};
    fw::TechResult tech{};

private:
    void Release() {
        if (ex_.release) ex_.release(nullptr, nullptr, &plane, &tech);
    }

    const PipeFigure& figure_;
    platform::RecordingPrompts prompts_;
    platform::ScopedBackend<platform::Prompts> usePrompts_{prompts_};
    std::unique_ptr<Plugin> plugin_;
    PluginExports ex_;
};

inline std::string PipeName(const ::testing::TestParamInfo<const PipeFigure*>& info) {
    return std::string("calc") + info.param->code;
}

}  // namespace fig::test

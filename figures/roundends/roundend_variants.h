// The technology pass of the round-end transitions: each plug-in runs the
// round or oblong variant that ends its bend lines on the developed edges,
// except the concentric cones, whose lines reach an edge allowance (010000,
// 011000: any allowance; 120000: one shaped like a blank), each with the
// plug-in's own bend-line callback.
#pragma once

#include <string_view>

#include "roundends.h"
#include "straight_variants.h"
#include "technology_pass.h"

namespace tech {

constexpr const TechnologyVariant& RoundEndVariant(const fig::RoundEndFigure& f) {
    if (f.shape == fig::EndShape::kOblong) return kOblongPlainFans;
    const std::string_view code = f.code;
    if (code == "010000" || code == "011000") return kRoundAllowanceFans;
    if (code == "120000") return kRoundShapedAllowanceFans;
    return kRoundPlainFans;
}

// The technology export of the transition F.
template <const fig::RoundEndFigure& F>
struct RoundEndTechnology {
    static constexpr TechnologyVariant kVariant =
        WithCallback(RoundEndVariant(F), &fig::RoundEndPlugin<F>::BendLineContours);
    static int Run(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        return RunPlaneTechnology(kVariant, input, plane, result);
    }
};

}  // namespace tech

// The technology pass of the rectangle-to-oblong transitions: four corner
// fans whose lines end on the developed edges, with the plug-in's own
// bend-line callback; family 018 marks the bend points of each fan on both
// edges, family 017 (sharp inner corners) fans them from one apex on the
// rectangle end.
#pragma once

#include "rectoblong.h"
#include "straight_variants.h"
#include "technology_pass.h"

namespace tech {

constexpr const TechnologyVariant& RectOblongVariant(const fig::RectOblongFigure& f) {
    return f.corners == fig::RectCorners::kFolded ? kRectOblong017 : kRectOblong018;
}

// The technology export of the transition F.
template <const fig::RectOblongFigure& F>
struct RectOblongTechnology {
    static constexpr TechnologyVariant kVariant =
        WithCallback(RectOblongVariant(F), &fig::RectOblongPlugin<F>::BendLineContours);
    static int Run(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        return RunPlaneTechnology(kVariant, input, plane, result);
    }
};

}  // namespace tech

#include "horizontal_saddle.h"

#include "branch_on_body.h"
#include "oblong_ring.h"
#include "plugin_input.h"

namespace fig::saddles {

namespace {

double At(const fw::CalcInput* input, int position) { return position >= 0 ? fw::ParamValue(input, position) : 0.0; }

}  // namespace

void BuildSaddleRings(const HorizontalSaddleFigure& f, const fw::CalcInput* input, int side, fw::Point3* foot,
                      fw::Point3* top, int divisions) {
    if (!foot || !top) return;
    const SaddlePositions& p = f.at;
    const double k = 1.0 - side;  // walls off the outer sizes
    const double s = At(input, p.wall);
    const double Rk = (At(input, p.pipeDiameter) - k * At(input, p.pipeWall)) / 2;
    const double H = At(input, p.height);
    const double a = At(input, p.top) - k * s;
    const double b = f.top == SaddleTop::kOblong ? At(input, p.topLength) - k * s : a;
    const double l = At(input, p.footLength) - k * s;
    const double w = At(input, p.footWidth) - k * s;
    // The section grows linearly from the top down; extended to x = 0.
    const double g = H / (H - Rk);
    const double w0 = a + (w - a) * g;
    const double l0 = b + (l - b) * g;
    double yT = 0, zT = 0, y0 = 0, z0 = 0;
    if (f.placement == SaddlePlacement::kOffset) {
        yT = y0 = At(input, p.offset);
    } else if (f.placement == SaddlePlacement::kShifted) {
        const double v = At(input, p.shift);
        zT = v;
        z0 = -v * Rk / (H - Rk);
    }
    FillOblongRing({H, a / 2, (b - a) / 2, yT, zT}, divisions, top);
    FillOblongRing({0.0, w0 / 2, (l0 - w0) / 2, y0, z0}, divisions, foot);
    roundbodies::ApplyOuterSurfaceRule(input, side, foot, top, OblongRingPoints(divisions) - 1);
}

}  // namespace fig::saddles

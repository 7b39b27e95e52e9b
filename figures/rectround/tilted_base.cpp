#include "tilted_base.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "placement.h"

namespace fig::rectround {
namespace {

constexpr double kPi = std::numbers::pi;
double Radians(double degrees) { return degrees * kPi / 180; }

// The 014 view of the row, which reads the same roles.
RectRoundFigure Ends(const TiltedBaseFigure& f) { return {f.code, Placement::kTilted, f.at}; }

bool Lateral(const TiltedBaseFigure& f) { return f.at.yc >= 0; }

// The unit vector at polar angle phi; exactly (-1, 0) at +-pi, so that the
// high side's points of contact lie on the x axis.
std::pair<double, double> Direction(double phi) {
    if (phi == kPi || phi == -kPi) return {-1.0, 0.0};
    return {std::cos(phi), std::sin(phi)};
}

}  // namespace

RectRoundParams ReadParams(const TiltedBaseFigure& f, const fw::CalcInput* input) {
    return ReadParams(Ends(f), input);
}

std::vector<NamedPosition> ParameterNames(const TiltedBaseFigure& f) {
    return ParameterNames(Ends(f));
}

Contacts ContactsOf(const RectRoundParams& p, double W, double R) {
    const double E = p.H / std::tan(Radians(p.alpha)) + p.xc;
    // Angle between the base point's direction and its point of contact.
    auto spread = [&](double across) {
        return std::acos(std::clamp(R / std::sqrt(across * across + E * E), -1.0, 1.0));
    };
    const double up = W + p.yc, down = p.yc - W;
    return {E, std::atan(up / E) + spread(up), spread(down) - std::atan(down / E)};
}

void BuildTiltedBaseRing(const RectRoundParams& p, int side, fw::Point3* rect, fw::Point3* round, int n) {
    if (!rect || !round || n < 1) return;
    const EndSizes s = SizesFor(p, side);
    const double L = s.a / 2, W = s.b / 2, r = s.r, R = s.R;
    const Contacts c = ContactsOf(p, W, R);
    const EndPose pose = MakeEndPose(p.xc, p.yc, p.H, Radians(p.alpha), 0.0);
    auto put = [&](int i, double sx, double v, double phi) {
        const auto [dx, dy] = Direction(phi);
        rect[i] = PlaceEnd(Placement::kTilted, pose, sx, v);
        round[i] = {R * dx, R * dy, 0.0};
    };
    // Side middles M0 .. M3 (high, +y, low, -y) with the polar angle of their
    // point of contact; corner k from Mk to Mk+1, its fan running over the
    // polar angles from the one contact to the next, clockwise.
    const double middle[4][2] = {{-L, 0.0}, {0.0, W}, {L, 0.0}, {0.0, -W}};
    const double contact[5] = {kPi, c.thetaPlus, 0.0, -c.thetaMinus, -kPi};
    const double centre[4][2] = {{-(L - r), W - r}, {L - r, W - r}, {L - r, -(W - r)}, {-(L - r), -(W - r)}};
    int i = 0;
    for (int k = 0; k < 4; ++k) {
        put(i++, middle[k][0], middle[k][1], contact[k]);
        const double from = contact[k], to = contact[k + 1];
        for (int j = 0; j <= n; ++j) {
            // The last point takes the next contact's angle itself, so that it
            // meets the side middle's round point exactly.
            const double phi = j == n ? to : from + j * (to - from) / n;
            const auto [dx, dy] = Direction(phi);
            put(i++, centre[k][0] + r * dx, centre[k][1] + r * dy, phi);
        }
    }
    rect[i] = rect[0];
    round[i] = round[0];
}

int BuildTiltedBaseContours(const RectRoundParams& p, recttrans::SeamLayout layout, int piece, int side,
                            fw::Point3* rect, fw::Point3* round, int n) {
    if (n < 1) return 0;
    BuildTiltedBaseRing(p, side, rect, round, n);
    return recttrans::CutPieceAtSeams(recttrans::SeamTable::kSideMiddleSeams, layout, p.seam, piece, rect, round,
                                      n, side == recttrans::kDevelopmentSurface && p.reverse);
}

namespace {

using V = TiltedBaseValues;

// Whether the rectangle is tilted at all, and the distance E of the base
// points in front of the round end's centre then.
bool TiltedAtAll(const V& v) { return std::sin(Radians(v.p.alpha)) != 0; }
double BaseFront(const V& v) { return TiltedAtAll(v) ? v.p.H / std::tan(Radians(v.p.alpha)) + v.p.xc : 0.0; }
// The lines of the sides along x meet the base plane outside the round end
// and in front of it (E > 0), which the points of contact need; tested
// whenever the rectangle is tilted at all, since a tiny tilt puts the base
// points far out but not necessarily outside.
bool Outside(const V& v, double across) {
    const double e = BaseFront(v);
    return TiltedAtAll(v) && std::sqrt(4 * e * e + across * across) > v.p.D;
}

constexpr auto kSizes = SizeChecks<V>();
constexpr std::array<Check<V>, 3> kTilt{{
    {"alphabelow", [](const V& v) { return v.p.alpha < 90; }},
    {"alphapositive", [](const V& v) { return v.p.alpha > 0; }},
    // The low side above the base plane.
    {"lowside", [](const V& v) { return v.p.H > std::fabs(std::sin(Radians(v.p.alpha))) * v.p.A / 2; }},
}};
constexpr std::array<Check<V>, 1> kSideLines{{
    {"sidelines", [](const V& v) { return Outside(v, v.p.B); }},
}};
constexpr std::array<Check<V>, 2> kLateralSideLines{{
    {"sideminus", [](const V& v) { return Outside(v, v.p.B - 2 * v.p.yc); }},
    {"sideplus", [](const V& v) { return Outside(v, v.p.B + 2 * v.p.yc); }},
}};
constexpr std::array<Check<V>, 1> kBaseFront{{
    {"basefront", [](const V& v) { return TiltedAtAll(v) && BaseFront(v) > 0; }},
}};

constexpr auto kCentredChecks = Join(Join(Join(kSizes, kTilt), kSideLines), kBaseFront);
constexpr auto kLateralChecks = Join(Join(Join(kSizes, kTilt), kLateralSideLines), kBaseFront);

}  // namespace

Checks<TiltedBaseValues> Conditions(const TiltedBaseFigure& f) {
    if (Lateral(f)) return kLateralChecks;
    return kCentredChecks;
}

int CheckConditions(const TiltedBaseFigure& f, fw::CalcInput* input) {
    return RunChecks(input, TiltedBaseValues{&f, ReadParams(f, input)}, Conditions(f));
}

}  // namespace fig::rectround

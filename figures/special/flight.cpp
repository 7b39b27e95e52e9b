/*
 * Builds the solid of one helical turn from the input's parameters. Each contour call yields an
 * inner and an outer helix on one face; the mesh takes an upper and a lower pair, t apart along z,
 * and joins them with strips and end triangles. Both pairs use the same m, so equal indices lie at
 * the same angle.
 */
#include "flight.h"

#include <cmath>
#include <numbers>

#include "figure_input.h"
#include "lists.h"
#include "mesh_parts.h"
#include "pieces.h"
#include "plugin_input.h"
#include "result_codes.h"

namespace fig::special {

using std::numbers::pi;

void BuildFlightContours(const FlightFigure& fig, const fw::CalcInput* in, int side,
                         fw::Point3* inner, fw::Point3* outer, int m) {
    if (!inner || !outer || m < 1) return;
    const FlightPositions& at = fig.at;
    const double P = fw::ParamValue(in, at.pitch);
    const double ri1 = fw::ParamValue(in, at.innerEnd) / 2, ri0 = fw::ParamValue(in, at.innerStart) / 2;
    const double ra = fw::ParamValue(in, at.outer) / 2, t = fw::ParamValue(in, at.thickness);
    // Any other side gives the middle surface. With t = 4 the outer side lies 2 above it and the
    // inner side 2 below.
    const double shift = side == kOuterSurface ? t / 2 : side == kInnerSurface ? -t / 2 : 0.0;
    for (int i = 0; i <= m; ++i) {
        const double phi = 2 * pi * i / m - pi;
        const double z = i * P / m - P / 2 + shift;
        // Where both inner positions are the same, the difference is zero and the radius stays
        // constant. Radii 10 to 20 with m = 4 give 12.5 at i = 1, where phi is -pi/2.
        const double ri = ri0 + (ri1 - ri0) * i / m;
        inner[i] = {ri * std::cos(phi), ri * std::sin(phi), z};
        outer[i] = {ra * std::cos(phi), ra * std::sin(phi), z};
    }
}

int CheckFlight(const FlightFigure& fig, fw::CalcInput* in) {
    const FlightPositions& at = fig.at;
    // Filled by position, so the order must follow the fields P, da, di0, di1, t.
    const FlightConditionValues v{fw::ParamValue(in, at.pitch), fw::ParamValue(in, at.outer), fw::ParamValue(in, at.innerStart),
                         fw::ParamValue(in, at.innerEnd), fw::ParamValue(in, at.thickness)};
    return RunChecks(in, v, fig.conditions);
}

std::vector<NamedPosition> ParameterNames(const FlightFigure& f) {
    const FlightPositions& at = f.at;
    if (!f.taperedInner) return {{"P", at.pitch}, {"Da", at.outer}, {"Di", at.innerStart}, {"t", at.thickness}};
    return {{"P", at.pitch}, {"Da", at.outer}, {"Di0", at.innerStart}, {"Di1", at.innerEnd}, {"t", at.thickness}};
}

int MeshFlight(const FlightFigure& fig, fw::CalcInput* in, fw::SpaceResult* space) {
    const int m = 4 * DivisionValue(in);
    Points ip(size_t(m) + 1), op(ip.size()), im(ip.size()), om(ip.size());
    BuildFlightContours(fig, in, kOuterSurface, ip.data(), op.data(), m);
    BuildFlightContours(fig, in, kInnerSurface, im.data(), om.data(), m);
    fw::SpaceBody* body = fw::AppendSpaceBody(space);
    if (!body) return fw::kExportDone;
    // Lower face, upper face, outer rim, inner rim; both ends of the turn closed.
    MeshStrips(body, {{&im, &om}, {&op, &ip}, {&om, &op}, {&ip, &im}}, m);
    const size_t z = 0, e = size_t(m);
    // The far end lists its corners in reverse, since the two end faces look opposite ways along
    // the turn.
    CloseEnds(body, {{im[z], ip[z], op[z]}, {op[z], om[z], im[z]},
                     {op[e], ip[e], im[e]}, {im[e], om[e], op[e]}});
    return fw::kExportDone;
}

}  // namespace fig::special

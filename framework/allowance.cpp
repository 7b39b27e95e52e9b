// Edge allowances and seam flanges: the outline of material added outside an
// edge or a seam, always on the right-hand side of the direction of travel.
#include <numbers>

#include "chain.h"
#include "lists.h"
#include "plane.h"
#include "remove.h"
#include "result_codes.h"
#include "tech_internal.h"
#include "technology.h"

namespace fw {

using tech::Vec;

namespace {

// Hands a finished chain to the output and cuts the loops that tight concave
// turns make.  When that runs out of memory the output is left empty and the
// result is -1, as for any other failed allocation of the allowance.
int FinishOffsetChain(ContourVertex* chain, int32_t n, ContourVertex** out, int32_t* outCount) {
    *out = chain;
    *outCount = n;
    if (RemoveSelfIntersections(out, outCount, 0, tech::kZero) != kDone) {
        tech::ClearOutput(out, outCount);
        return kFailed;
    }
    return kDone;
}

}  // namespace

int BuildEdgeAllowance(ContourVertex* edge, int32_t count, int32_t reverse, ContourVertex** out,
                       int32_t* outCount, double w) {
    if (!edge || count <= 0 || !out || !outCount) return kBadArgument;
    tech::ClearOutput(out, outCount);
    if (w < tech::kZero) return kBadArgument;
    tech::ReverseGuard guard(edge, count, reverse);

    // Drop every vertex within 0.01 of the previously kept one.
    tech::WorkArray<ContourVertex> kept(count);
    if (!kept) return kFailed;
    int32_t k = 0;
    kept[k++] = edge[0];
    for (int32_t i = 1; i < count; ++i)
        if (VertexDistance(&kept[k - 1], &edge[i]) > 0.01) kept[k++] = edge[i];
    if (k < 2) return kBadArgument;

    tech::WorkArray<ContourVertex> res(int64_t(k) + 2);
    if (!res) return kFailed;
    // Moves a copy of kept vertex j by the offset vector.
    auto moved = [&](int32_t j, Vec offset) {
        ContourVertex v = kept[j];
        v.x += offset.x;
        v.y += offset.y;
        return v;
    };
    // Offset of an end vertex along the right-hand normal of its segment.
    auto endOffset = [&](int32_t from, int32_t to) {
        const Vec d = tech::At(kept[to]) - tech::At(kept[from]);
        const double l = tech::Length(d);
        return l > tech::kZero ? (w / l) * tech::RightOf(d) : Vec{0, 0};
    };
    res[0] = kept[0];
    res[1] = moved(0, endOffset(0, 1));
    for (int32_t j = 1; j + 1 < k; ++j) {
        // Mitred join: along the right-hand normal of the bisector, w / cos of
        // half the turn.
        const Vec dIn = tech::UnitOrSelf(tech::At(kept[j]) - tech::At(kept[j - 1]));
        const Vec dOut = tech::UnitOrSelf(tech::At(kept[j + 1]) - tech::At(kept[j]));
        const Vec s = dIn + dOut;
        const double ls = tech::Length(s);
        Vec offset{0, 0};
        if (ls > tech::kZero) {
            const double phi = NormaliseAngleInRange(
                std::atan2(dOut.y, dOut.x) - std::atan2(dIn.y, dIn.x), -std::numbers::pi, std::numbers::pi);
            offset = (w / std::cos(phi / 2) / ls) * tech::RightOf(s);
        }
        res[j + 1] = moved(j, offset);
    }
    res[k] = moved(k - 1, endOffset(k - 2, k - 1));
    res[k + 1] = kept[k - 1];

    int32_t n = k + 2;
    ContourVertex* chain = res.Release();
    if (VertexDistance(&edge[0], &edge[count - 1]) < tech::kZero) {
        // A closed edge gives a closed ring: without the two points on the
        // edge, closing on the mean of the two end offsets.
        if (RemoveVertex(&chain, &n, n - 1) != kDone || RemoveVertex(&chain, &n, 0) != kDone) {
            ReleaseArray(chain);
            return kFailed;
        }
        chain[0].x = (chain[0].x + chain[n - 1].x) / 2;
        chain[0].y = (chain[0].y + chain[n - 1].y) / 2;
        chain[n - 1] = chain[0];
    }
    return FinishOffsetChain(chain, n, out, outCount);
}

namespace {

// The flange corners of seam A-B: the points of `shape` in the frame of the
// seam (u along A to B, n its right-hand normal), each given as a base point
// (0 for A, 1 for B) plus multiples of u and n.
struct FlangePoint {
    int base;
    double alongU;
    double alongN;
};

int BuildFlange(const ContourVertex* a, const ContourVertex* b, ContourVertex** out,
                int32_t* outCount, double w, const FlangePoint* shape, int32_t n) {
    if (!a || !b || !out || !outCount) return kBadArgument;
    tech::ClearOutput(out, outCount);
    if (w < tech::kZero || VertexDistance(a, b) < tech::kZero) return kBadArgument;
    const Vec d = tech::At(*b) - tech::At(*a);
    const Vec u = (1.0 / tech::Length(d)) * d;
    const Vec normal = tech::RightOf(u);
    ContourVertex* chain = static_cast<ContourVertex*>(AllocArray(n, sizeof(ContourVertex)));
    if (!chain) return kFailed;
    for (int32_t i = 0; i < n; ++i) {
        const Vec base = shape[i].base == 0 ? tech::At(*a) : tech::At(*b);
        chain[i] = tech::VertexXY(base + shape[i].alongU * u + shape[i].alongN * normal);
    }
    *out = chain;
    *outCount = n;
    return kDone;
}

}  // namespace

int BuildSeamFlange(const ContourVertex* a, const ContourVertex* b, ContourVertex** out,
                    int32_t* outCount, double w) {
    const FlangePoint shape[] = {{0, 0, 0}, {0, 0, w}, {1, 0, w}, {1, 0, 0}};
    return BuildFlange(a, b, out, outCount, w, shape, 4);
}

int BuildNotchedSeamFlange(const ContourVertex* a, const ContourVertex* b, ContourVertex** out,
                           int32_t* outCount, double w, double notchLength, double notchDepth) {
    const double nb = notchLength;
    const double nc = notchDepth;
    const FlangePoint shape[] = {{0, 0, 0},   {0, nb, 0}, {0, 0, nc},  {0, 0, w},
                                 {1, 0, w},   {1, 0, nc}, {1, -nb, 0}, {1, 0, 0}};
    return BuildFlange(a, b, out, outCount, w, shape, 8);
}

int BuildLineFlange(const LineRecord* line, ContourVertex** out, int32_t* outCount, double w) {
    if (!line) return kBadArgument;
    return BuildSeamFlange(&line->start, &line->end, out, outCount, w);
}

int BuildNotchedLineFlange(const LineRecord* line, ContourVertex** out, int32_t* outCount,
                           double w, double notchLength, double notchDepth) {
    if (!line) return kBadArgument;
    return BuildNotchedSeamFlange(&line->start, &line->end, out, outCount, w, notchLength,
                                  notchDepth);
}

int BuildOpposedEdgeAllowance(ContourVertex* edge1, int32_t count1, int32_t reverse1,
                              ContourVertex* edge2, int32_t count2, int32_t reverse2,
                              ContourVertex** out, int32_t* outCount, double w) {
    if (!edge1 || !edge2 || !out || !outCount) return kBadArgument;
    tech::ClearOutput(out, outCount);
    if (w < tech::kZero || count1 < 2 || count2 < 1) return kBadArgument;
    if (ChainLength(edge1, count1, 0) < tech::kZero && ChainLength(edge2, count2, 0) < tech::kZero)
        return kBadArgument;
    tech::ReverseGuard guard1(edge1, count1, reverse1);
    tech::ReverseGuard guard2(edge2, count2, reverse2);

    tech::WorkArray<ContourVertex> res(int64_t(count1) + 2);
    if (!res) return kFailed;
    res[0] = tech::VertexXY(tech::At(edge1[0]));
    res[count1 + 1] = tech::VertexXY(tech::At(edge1[count1 - 1]));
    for (int32_t i = 0; i < count1; ++i) {
        const double t = double(i) * (count2 - 1) / (count1 - 1);
        const Vec q = tech::PointAtIndex(edge2, count2, t);
        const Vec p = tech::At(edge1[i]);
        const Vec away = p - q;
        const double l = tech::Length(away);
        res[i + 1] = tech::VertexXY(l > tech::kZero ? p + (w / l) * away : p);
    }
    return FinishOffsetChain(res.Release(), count1 + 2, out, outCount);
}

}  // namespace fw

// Notches and marks at flagged vertices: bend points and joint points left
// on a contour become V notches cut into it or short marking lines beside it.
#include "lists.h"
#include "plane.h"
#include "remove.h"
#include "result_codes.h"
#include "results.h"
#include "tech_internal.h"
#include "technology.h"

namespace fw {

using tech::Vec;

namespace {

// The fallback direction at vertex i: the sum of the unit directions of the
// segments into and out of it (a closed chain's vertex 0 takes vertex
// count - 2 as its predecessor).
Vec NeighbourSum(const ContourVertex* chain, int32_t count, int32_t i) {
    const int32_t prev = i > 0 ? i - 1 : (count >= 3 ? count - 2 : 0);
    const int32_t next = i < count - 1 ? i + 1 : (count > 2 ? 1 : i);
    const Vec in = tech::UnitOrSelf(tech::At(chain[i]) - tech::At(chain[prev]));
    const Vec out = tech::UnitOrSelf(tech::At(chain[next]) - tech::At(chain[i]));
    return in + out;
}

// The unit direction at a flagged vertex: its stored bend-line direction, or
// a unit normal of the neighbour sum (right-hand for notches, left-hand for
// marks).  False when both are degenerate.
bool VertexDirection(const ContourVertex* chain, int32_t count, int32_t i, bool rightHand,
                     Vec* dir) {
    const Vec stored{chain[i].aux1, chain[i].aux2};
    const double ls = tech::Length(stored);
    if (ls >= tech::kZero) {
        *dir = (1.0 / ls) * stored;
        return true;
    }
    const Vec s = NeighbourSum(chain, count, i);
    const double l = tech::Length(s);
    if (l < tech::kZero) return false;
    const Vec right = (1.0 / l) * tech::RightOf(s);
    *dir = rightHand ? right : Vec{-right.x, -right.y};
    return true;
}

// Walks from vertex f along the chain (step -1 or +1) to the point at path
// length h; returns the number of segments entered, or -1 at a segment
// shorter than 1e-6.
int32_t WalkAlong(const ContourVertex* chain, int32_t count, int32_t f, int32_t step, double h,
                  Vec* point) {
    double left = h;
    int32_t entered = 0;
    for (int32_t j = f; j + step >= 0 && j + step < count; j += step) {
        const Vec from = tech::At(chain[j]);
        const Vec to = tech::At(chain[j + step]);
        const double l = tech::Length(to - from);
        ++entered;
        if (l < tech::kZero) return -1;
        if (left <= l) {
            *point = from + (left / l) * (to - from);
            return entered;
        }
        left -= l;
    }
    // Rounding left the path just short of h: the notch ends at the end vertex.
    *point = tech::At(chain[f + step * entered]);
    return entered;
}

int CutNotches(ContourVertex** chain, int32_t* count, int32_t mask, double depth, double width) {
    const double h = std::fabs(width) / 2;
    for (;;) {
        ContourVertex* v = *chain;
        const int32_t n = *count;
        int32_t f = -1;
        for (int32_t i = 0; i < n && f < 0; ++i) {
            if ((v[i].flags & mask) == 0) continue;
            if (VertexDistance(&v[i], &v[0]) >= h && VertexDistance(&v[i], &v[n - 1]) >= h) f = i;
        }
        if (f < 0) return kDone;
        const int32_t flags = v[f].flags;
        v[f].flags = 0;
        Vec dir;
        if (!VertexDirection(v, n, f, true, &dir)) continue;
        const Vec apex = tech::At(v[f]) + depth * dir;
        Vec q1{}, q2{};
        const int32_t k1 = WalkAlong(v, n, f, -1, h, &q1);
        const int32_t k2 = WalkAlong(v, n, f, +1, h, &q2);
        if (k1 < 0 || k2 < 0) return kBadArgument;
        // Vertices f - k1 + 1 .. f + k2 - 1 give way to Q1, the apex and Q2.
        // The notched chain is built in one block, so that a failed
        // allocation leaves the chain whole instead of cut half-way.
        const int32_t first = f - k1 + 1;
        const int32_t last = f + k2 - 1;
        const int32_t m = n - (last - first + 1) + 3;
        auto* block = static_cast<ContourVertex*>(AllocArray(m, sizeof(ContourVertex)));
        if (!block) {
            v[f].flags = flags;
            return kFailed;
        }
        std::memcpy(static_cast<void*>(block), v, sizeof(ContourVertex) * size_t(first));
        block[first] = tech::VertexXY(q1);
        block[first + 1] = tech::VertexXY(apex);
        block[first + 2] = tech::VertexXY(q2);
        std::memcpy(static_cast<void*>(block + first + 3), v + last + 1,
                    sizeof(ContourVertex) * size_t(n - last - 1));
        ReleaseArray(v);
        *chain = block;
        *count = m;
    }
}

}  // namespace

int CutVertexNotches(ContourVertex** chain, int32_t* count, int32_t mask, double depth,
                     double width) {
    if (!chain || !count || !*chain || *count <= 0) return kBadArgument;
    if (std::fabs(depth) < tech::kZero || std::fabs(width) < tech::kZero) return kDone;
    // The chain is replaced while notches are cut, so it is reversed back by
    // hand on its final array.
    const bool reversed = (mask & 1) != 0;
    if (reversed) ReverseVertices(*chain, *count);
    const int result = CutNotches(chain, count, mask, depth, width);
    if (reversed && *chain && *count > 0) ReverseVertices(*chain, *count);
    return result;
}

int BuildMarksAtFlaggedVertices(ContourVertex* chain, int32_t count, int32_t mask,
                                LineRecord** lines, int32_t* lineCount, double from, double to) {
    if (!chain || !lines || !lineCount) return kBadArgument;
    if ((std::fabs(from) < tech::kZero && std::fabs(to) < tech::kZero) || count < 0) return kDone;
    const int32_t held = *lines && *lineCount > 0 ? *lineCount : 0;
    tech::WorkArray<LineRecord> work(int64_t(count) + held);
    if (!work && count + held > 0) return kFailed;
    for (int32_t i = 0; i < held; ++i) work[i] = (*lines)[i];
    int32_t made = held;
    {
        tech::ReverseGuard guard(chain, count, mask);
        for (int32_t i = 0; i < count; ++i) {
            if ((chain[i].flags & mask) == 0) continue;
            if (i == count - 1) break;  // the last vertex gets no mark
            Vec dir;
            if (!VertexDirection(chain, count, i, false, &dir)) continue;
            const Vec p = tech::At(chain[i]);
            LineRecord& line = work[made++];
            line.start = tech::VertexXY(p + from * dir);
            line.end = tech::VertexXY(p + to * dir);
        }
    }
    if (made > held) {
        LineRecord* block = tech::CopyBlock(work.get(), made);
        if (!block) return kFailed;
        // The list's old array is replaced, so it is released here.
        ReleaseArray(*lines);
        *lines = block;
        *lineCount = made;
    }
    // The selected vertices lose their flags only once their marks are held,
    // so that a failed allocation leaves the flags for another attempt.
    for (int32_t i = 0; i < count; ++i)
        if (chain[i].flags & mask) chain[i].flags = 0;
    return kDone;
}

int CutPointNotches(Point2** points, int32_t* count, const int32_t* flags, int32_t mask,
                    double depth, double width) {
    if (!points || !count || !*points || *count <= 0) return kBadArgument;
    if (!flags || std::fabs(depth) < tech::kZero || std::fabs(width) < tech::kZero) return kDone;
    ContourVertex* vertices = Points2ToVertices(*points, *count);
    if (!vertices) return kFailed;
    int32_t n = *count;
    for (int32_t i = 0; i < n; ++i) vertices[i].flags = flags[i];
    const int result = CutVertexNotches(&vertices, &n, mask, depth, width);
    Point2* back = VerticesToPoints2(vertices, n);
    ReleaseArray(vertices);
    if (!back) return kFailed;
    ReleaseArray(*points);
    *points = back;
    *count = n;
    return result;
}

}  // namespace fw

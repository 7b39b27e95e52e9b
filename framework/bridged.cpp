// Bridged cuts: a line cut in dashes with uncut bridges between them.
#include <algorithm>
#include <vector>

#include "lists.h"
#include "plane.h"
#include "result_codes.h"
#include "tech_internal.h"
#include "technology.h"

namespace fw {

using tech::Vec;

namespace {

constexpr int32_t kMaxDashPoints = 1000;
constexpr double kMaxDashes = 1e6;

// The points of the dash being walked; one place beyond the limit is kept
// for the lead-out point.
class DashBuffer {
public:
    DashBuffer() { points_.reserve(kMaxDashPoints + 1); }
    void Clear() { points_.clear(); }
    bool Add(Vec p, int32_t flags) {
        if (int32_t(points_.size()) >= kMaxDashPoints) return false;
        AddLeadOut(p);
        points_.back().flags = flags;
        return true;
    }
    void AddLeadOut(Vec p) { points_.push_back(tech::VertexXY(p)); }
    const ContourVertex& Last() const { return points_.back(); }
    // Appends the dash to the part as a new contour.
    bool EmitTo(TechPart* part) const {
        const auto n = int32_t(points_.size());
        ContourVertex* block = tech::CopyBlock(points_.data(), n);
        if (!block) return false;
        Contour* contour = AppendPartContour(part);
        if (!contour) {
            ReleaseArray(block);
            return false;
        }
        contour->vertices.items = block;
        contour->vertices.count = n;
        return true;
    }

private:
    std::vector<ContourVertex> points_;
};

// Right-hand unit normal of the direction from p to q (zero when they meet).
Vec UnitRightNormal(Vec p, Vec q) {
    const Vec d = q - p;
    const double l = tech::Length(d);
    return l > 0 ? (1.0 / l) * tech::RightOf(d) : Vec{0, 0};
}

}  // namespace

int BuildBridgedCuts(ContourVertex* chain, int32_t count, int32_t reverse, TechPart* part,
                     double a, double b, double c, double d) {
    if (!chain || count <= 0 || !part) return kBadArgument;
    // A dash or bridge shorter than 1e-6, or at or below zero, makes no
    // dashes; the caller keeps the element as a plain cut.
    if (!(a >= tech::kZero) || !(b >= tech::kZero)) return kDone;
    tech::ReverseGuard guard(chain, count, reverse);
    const double length = ChainLength(chain, count, 0);
    // Lengths that are not finite would keep the walk from ever ending, and a
    // pattern of more dashes than any sheet can hold would exhaust memory.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(length)) return kBadArgument;
    if (b >= length) return kDone;
    if (length / (a + b) > kMaxDashes) return kBadArgument;

    // The pattern: start gap g0, first dash d0, then bridge b and dash a in
    // turn, with the last dash again d0 and the end gap g0; the dash over the
    // middle ends at length/2 + a/2.
    const double turns = std::trunc((length / 2 - b / 2 - a / 2) / (a + b));
    double v = length / 2 + a / 2 - (turns + 1) * (a + b) - b / 2;
    if (v <= 0) v = length / 2 + a / 2 - turns * (a + b) - b / 2;
    double g0 = b / 2;
    double d0 = v;
    if (v > a) {
        g0 = b / 2 + v - a;
        d0 = a;
    }
    // First and last dash and gap take d0 and g0.
    auto atAnEnd = [&](double q) {
        return q < g0 + d0 - tech::kZero || length - q < g0 + d0 + tech::kZero;
    };

    DashBuffer buffer;
    bool inDash = false;
    bool stopped = false;
    double remaining = g0;
    double q = 0;
    Vec current = tech::At(chain[0]);
    Vec target = current;
    Vec end{0, 0};
    for (int32_t i = 1; i < count && !stopped; ++i) {
        target = tech::At(chain[i]);
        for (;;) {
            const double y = tech::Length(target - current);
            const double before = remaining;
            q += std::min(remaining, y);
            remaining -= y;
            if (length - q < g0 - tech::kZero) {
                // The end gap is reached: the pattern ends b/2 before this
                // vertex.
                end = y > 0 ? target + (b / (2 * y)) * (current - target) : target;
                stopped = true;
                break;
            }
            if (remaining >= 0) {
                if (inDash && !buffer.Add(target, 0)) return kFailed;
                current = target;
                break;
            }
            // The gap or dash ends on this segment, `before` from here.
            const Vec normal = UnitRightNormal(current, target);
            const Vec at = current + (before / y) * (target - current);
            if (!inDash) {
                buffer.Clear();
                if (std::fabs(c) > tech::kZero && !buffer.Add(at + c * normal, 0)) return kFailed;
                if (!buffer.Add(at, kVertexLeadIn)) return kFailed;
                remaining = atAnEnd(q) ? d0 : a;
            } else {
                if (!buffer.Add(at, kVertexLeadOut)) return kFailed;
                if (std::fabs(d) > tech::kZero) buffer.AddLeadOut(at + d * normal);
                if (!buffer.EmitTo(part)) return kFailed;
                remaining = atAnEnd(q) ? g0 : b;
            }
            inDash = !inDash;
            current = at;
        }
    }
    // A walk that stopped inside a dash closes it at the end point, unless
    // the dash already reaches it; any other open dash is dropped.
    if (stopped && inDash &&
        tech::Length(tech::At(buffer.Last()) - target) > b / 2 + tech::kZero) {
        if (!buffer.Add(end, kVertexLeadOut)) return kFailed;
        if (std::fabs(d) > tech::kZero)
            buffer.AddLeadOut(end + d * UnitRightNormal(current, target));
        if (!buffer.EmitTo(part)) return kFailed;
    }
    return kDone;
}

}  // namespace fw

/*
 * Computes closed outlines in the plane z = 0 into arrays the caller has sized. The ellipse reads
 * its cosines and sines from a small cache shared by all threads, while the rounded rectangle
 * computes its own for each corner. Both copy the first point to the last, so the ring closes
 * without a rounding gap.
 */
#include "rings.h"

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace fig {

// Filled by one thread before it is put in the cache and read-only from then on, so readers need
// no lock.
struct RingTable {
    RingAngleForm angle = nullptr;
    int m = -1;
    uint64_t seam = 0;
    std::vector<double> cos, sin;
};

// Searches the cache under the lock, but computes a missing table outside it so that other threads
// need not wait. Two threads may therefore build the same table at once; both copies hold equal
// values.
RingTrig KeptRingTrig(RingAngleForm angle, int m, double seam) {
    if (m < 0) return {nullptr, nullptr, nullptr, angle, m, seam};
    // A body's and a branch's rings, each with its seam, and a spare.
    constexpr size_t kKept = 4;
    static std::mutex mutex;
    static std::array<std::shared_ptr<const RingTable>, kKept> kept;
    static size_t next = 0;
    // Compared as bits, so 0.0 and -0.0 count as different seams.
    const uint64_t seamBits = std::bit_cast<uint64_t>(seam);
    const auto held = [&](std::shared_ptr<const RingTable> t) {
        // The pointers are read before t is moved from, as the move leaves it null.
        const double* c = t->cos.data();
        const double* s = t->sin.data();
        return RingTrig{std::move(t), c, s, angle, m, seam};
    };
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const auto& t : kept)
            if (t && t->angle == angle && t->m == m && t->seam == seamBits) return held(t);
    }
    std::shared_ptr<RingTable> t;
    try {
        t = std::make_shared<RingTable>();
        t->cos.resize(size_t(m) + 1);
        t->sin.resize(size_t(m) + 1);
    } catch (const std::bad_alloc&) {
        return {nullptr, nullptr, nullptr, angle, m, seam};
    }
    for (int i = 0; i <= m; ++i) {
        const double phi = angle(i, m, seam);
        t->cos[size_t(i)] = std::cos(phi);
        t->sin[size_t(i)] = std::sin(phi);
    }
    t->angle = angle;
    t->m = m;
    t->seam = seamBits;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // The slots are replaced in turn: the fifth table stored takes the place of the first,
        // which lives on while a RingTrig still holds it.
        kept[next] = t;
        next = (next + 1) % kKept;
    }
    return held(std::move(t));
}

void EllipseRing(double ax, double ay, double seam, int m, fw::Point3* p) {
    if (m < 0) return;
    const RingTrig trig = KeptRingTrig(RingAngle, m, seam);
    for (int i = 0; i <= m; ++i) p[i] = {ax * trig.Cos(i), ay * trig.Sin(i), 0.0};
    // The angles of the first and last point differ by a full turn, and their rounded cosines and
    // sines need not agree.
    if (m > 0) p[m] = p[0];
}

void RoundedRectangleRing(double hx, double hy, const double rho[4], int n, RingStart start, ArcForm form,
                          fw::Point3* p) {
    // The sides in ring order: axis (0 x, 1 y) and sign.
    static constexpr int kAxisFromMinusX[4] = {0, 1, 0, 1}, kSignFromMinusX[4] = {-1, -1, 1, 1};
    static constexpr int kAxisFromMinusY[4] = {1, 0, 1, 0}, kSignFromMinusY[4] = {-1, 1, 1, -1};
    const int* axis = start == RingStart::kMinusX ? kAxisFromMinusX : kAxisFromMinusY;
    const int* sign = start == RingStart::kMinusX ? kSignFromMinusX : kSignFromMinusY;
    const double half[2] = {hx, hy};
    auto arc = [&](int j) { return n > 0 ? j * (std::numbers::pi / 2) / n : 0.0; };
    // A coordinate of an arc point on the axis with half extent h and sign s.
    auto coordinate = [&](double s, double h, double r, double trig) {
        // With h = 50, r = 10 and s = 1, trig 1 gives 50, on the side, and trig 0 gives 40, level
        // with the arc's centre.
        return form == ArcForm::kCentred ? s * h - s * r + s * r * trig : s * (h - r * (1 - trig));
    };
    int k = 0;
    for (int c = 0; c < 4; ++c) {
        double middle[2] = {0.0, 0.0};
        middle[axis[c]] = sign[c] * half[axis[c]];
        p[k++] = {middle[0], middle[1], 0.0};
        // The corner from this side to the next: the coordinate across this
        // side starts on it (trig 1), the one across the next side reaches it.
        const int from = axis[c], to = axis[(c + 1) % 4];
        const double sFrom = sign[c], sTo = sign[(c + 1) % 4], r = rho[c];
        for (int j = 0; j <= n; ++j) {
            double cFrom, cTo;
            if (form == ArcForm::kCentred) {
                cFrom = std::cos(arc(j)), cTo = std::sin(arc(j));
            } else {
                cTo = n > 0 ? std::sin(arc(j)) : 0.0;
                // At j = n this is the sine of exactly 0, where the cosine of a rounded pi/2 would
                // leave a tiny remainder.
                cFrom = n > 0 ? std::sin(arc(n - j)) : 1.0;
            }
            double q[2];
            q[from] = coordinate(sFrom, half[from], r, cFrom);
            q[to] = coordinate(sTo, half[to], r, cTo);
            p[k++] = {q[0], q[1], 0.0};
        }
    }
    // By now k is 4n + 8, from four sides of one middle and n + 1 arc points: with n = 2 this is
    // p[16], the 17th point.
    p[k] = p[0];
}

}  // namespace fig

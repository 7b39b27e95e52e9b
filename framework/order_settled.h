// The orders BestOrder has settled, kept to be given again (not part of the
// framework's interface): short lists by a copy of their ends, long ones by
// a digest of them.
#pragma once

#include "order.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "parallel.h"

namespace fw::ordering::detail {

// Up to this many elements every element is tried first.
inline constexpr int kAllStarts = 1024;

// Ends put in the order of every start tried, where no step of the runs met
// two free ends at its least gap: such ends are in their own best order.
// Ordered again, the run from their first element forwards takes exactly
// that order, over the same gaps to the same total, as a run meeting no
// equal gaps does not depend on the working positions; every other run
// follows one of the runs that found the order at least as far as that run
// went, and could no more beat the total than it could; the first run wins.
// The technology pass chains a sheet's contours again after adding lines,
// which orders its unchanged groups a second and third time.
//
// Above kAllStarts the same holds where every run tried starts from an
// element tried before: every run follows the run from the same element in
// the same direction before.  A start not tried before (see NewStarts) is
// tried once more on the first numbering, and the order is kept where its
// runs, meeting no equal gaps, reach the order's total.  Such long lists are
// remembered by a digest of their ends' bits (two 64-bit hashes and the
// length), not a copy of them.
template <typename Pt>
class SettledOrders {
public:
    bool Holds(std::span<const Ends<Pt>> e) {
        if (e.size() > size_t(kAllStarts)) {
            {
                // Only a list of a kept length and first record is measured.
                const std::lock_guard<std::mutex> hold(lock_);
                if (std::none_of(std::begin(digests_), std::end(digests_), [&](const Digest& k) {
                        return k.count == e.size() && Same(k.front, e[0]);
                    }))
                    return false;
            }
            Digest d;
            for (const Ends<Pt>& x : e) d.Add(x.first, x.last, x.mayReverse);
            const std::lock_guard<std::mutex> hold(lock_);
            return std::find(std::begin(digests_), std::end(digests_), d) != std::end(digests_);
        }
        const std::lock_guard<std::mutex> hold(lock_);
        for (const auto& k : kept_)
            if (std::equal(k.begin(), k.end(), e.begin(), e.end(), Same)) return true;
        return false;
    }
    // Keeps the ends of e in the order found (entries as BestOrder gives).
    void Keep(std::span<const Ends<Pt>> e, const std::vector<int>& order) {
        if (order.size() > size_t(kAllStarts)) {
            Digest d;
            for (int o : order) {
                const Ends<Pt>& x = e[size_t(std::abs(o) - 1)];
                if (o < 0)
                    d.Add(x.last, x.first, x.mayReverse);
                else
                    d.Add(x.first, x.last, x.mayReverse);
            }
            const std::lock_guard<std::mutex> hold(lock_);
            digests_[nextDigest_] = d;
            nextDigest_ = (nextDigest_ + 1) % kKept;
            return;
        }
        std::vector<Ends<Pt>> settled;
        settled.reserve(order.size());
        for (int o : order) {
            const Ends<Pt>& x = e[size_t(std::abs(o) - 1)];
            settled.push_back(o < 0 ? Ends<Pt>{x.last, x.first, x.mayReverse} : x);
        }
        const std::lock_guard<std::mutex> hold(lock_);
        kept_[next_] = std::move(settled);
        next_ = (next_ + 1) % kKept;
    }

private:
    static bool Same(const Ends<Pt>& a, const Ends<Pt>& b) {
        return a.first.x == b.first.x && a.first.y == b.first.y && a.last.x == b.last.x &&
               a.last.y == b.last.y && a.mayReverse == b.mayReverse;
    }
    // Two hashes of the bits of every coordinate, in order, the count and
    // the first record.
    struct Digest {
        uint64_t a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull;
        size_t count = 0;
        Ends<Pt> front{};
        void Add(const Pt& first, const Pt& last, bool mayReverse) {
            if (count++ == 0) front = {first, last, mayReverse};
            for (double v : {first.x, first.y, last.x, last.y}) Word(std::bit_cast<uint64_t>(v));
            Word(mayReverse ? 1 : 0);
        }
        void Word(uint64_t w) {
            a = (a ^ w) * 0x9E3779B97F4A7C15ull;
            a ^= a >> 32;
            b = (b + w) * 0xC2B2AE3D27D4EB4Full;
            b = (b << 31) | (b >> 33);
        }
        bool operator==(const Digest& o) const {
            return a == o.a && b == o.b && count == o.count && Same(front, o.front);
        }
    };
    static constexpr size_t kKept = 8;
    std::mutex lock_;
    std::vector<Ends<Pt>> kept_[kKept];
    size_t next_ = 0;
    Digest digests_[kKept] = {};
    size_t nextDigest_ = 0;
};

template <typename Pt>
SettledOrders<Pt>& Settled() {
    static SettledOrders<Pt> settled;
    return settled;
}

}  // namespace fw::ordering::detail

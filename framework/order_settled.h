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
            const Digest d = DigestOf(e.size(), [&](size_t i) -> Ends<Pt> { return e[i]; });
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
            const Digest d = DigestOf(order.size(), [&](size_t i) -> Ends<Pt> {
                const int o = order[i];
                const Ends<Pt>& x = e[size_t(std::abs(o) - 1)];
                return o < 0 ? Ends<Pt>{x.last, x.first, x.mayReverse} : x;
            });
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
    struct Hash {
        uint64_t a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull;
        void Add(const Ends<Pt>& x) {
            for (double v : {x.first.x, x.first.y, x.last.x, x.last.y}) Word(std::bit_cast<uint64_t>(v));
            Word(x.mayReverse ? 1 : 0);
        }
        void Word(uint64_t w) {
            a = (a ^ w) * 0x9E3779B97F4A7C15ull;
            a ^= a >> 32;
            b = (b + w) * 0xC2B2AE3D27D4EB4Full;
            b = (b << 31) | (b >> 33);
        }
    };
    struct Digest {
        Hash hash;
        size_t count = 0;
        Ends<Pt> front{};
        bool operator==(const Digest& o) const {
            return hash.a == o.hash.a && hash.b == o.hash.b && count == o.count && Same(front, o.front);
        }
    };
    // Records per hashed chunk: the chunks are hashed side by side, their
    // hashes then in order, so the digest does not depend on the threads.
    static constexpr size_t kChunk = size_t(1) << 15;
    // The digest of n records, record(i) giving the i-th.
    template <typename Record>
    static Digest DigestOf(size_t n, Record record) {
        const std::vector<std::vector<Hash>> parts =
            PartsInOrder(int64_t(n), int64_t(kChunk), int64_t(kChunk), [&](int64_t begin, int64_t end) {
                std::vector<Hash> chunks;
                for (auto c = size_t(begin); c < size_t(end); c += kChunk) {
                    Hash h;
                    for (size_t i = c; i < std::min(c + kChunk, size_t(end)); ++i) h.Add(record(i));
                    chunks.push_back(h);
                }
                return chunks;
            });
        Digest d;
        d.count = n;
        if (n > 0) d.front = record(0);
        for (const std::vector<Hash>& chunks : parts)
            for (const Hash& h : chunks) {
                d.hash.Word(h.a);
                d.hash.Word(h.b);
            }
        return d;
    }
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

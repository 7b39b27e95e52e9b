// The cut of a triangle list by another on several threads: the lines of
// the crossed triangles found in chunks, the piece trees handed between
// threads, the reach boxes of long triangles.

#include "meshcut.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "mesh.h"
#include "meshcut_internal.h"
#include "meshcut_triangle.h"
#include "parallel.h"
#include "result_codes.h"
#include "space.h"
#include "tech_internal.h"
#include "technology.h"

namespace fw {

namespace detail {

namespace {

// Triangles per thread at the least: the walls of a body at many divisions
// are cut side by side, the small ones in one run; the lines are found for
// chunks of triangles at a time.  The pieces of a wall of 720 divisions
// are cut on 9 threads: fewer leave its heavy triangles' trees to too few,
// more crowd the other wall's.
constexpr int64_t kTrianglesPerThread = 256, kTrianglesPerChunk = 16, kCutTrianglesPerThread = 160;
// The lines left to cut a piece with that make it worth handing to another
// thread.
constexpr uint32_t kHeavyLines = 40;
// Pieces per thread at the least when the pieces are copied into the list's
// block.
constexpr int64_t kPiecesPerCopy = int64_t(1) << 12;
// The squared lines of a short list's crossed triangles per thread at the
// least: a triangle crossed by k lines is cut into up to about k * k / 2
// pieces; this is some 25 ms of cutting per thread.
constexpr uint64_t kSquaredLinesPerThread = uint64_t(1) << 16;

// The cut of a list on several threads at once.  The threads first take
// the list in chunks and find the lines of each chunk's triangles (a short
// list's lines are all found before the threads start); the piece
// tree of each crossed triangle is then ready, and a thread out of chunks
// takes the heaviest ready tree (the most lines left), cutting it depth
// first.  While another thread waits for work, a thread hands it the last
// of the subtrees it has still to cut.  A tree's leaves are those its thread
// found itself followed by those of the subtrees it handed on, the last
// handed first: the order of cutting it in one run.
//
// With a hole test, the pieces that go by it are left out as they are cut,
// tested in runs of a tree's neighbouring pieces while they are still at
// hand, and the uncrossed triangles of a chunk when its lines are found:
// each piece's answer is that of its own test, whatever run it is in.  When
// the test's planes are the cutter's, a piece in front of the plane of a
// line that cut its triangle (the last lines first) stays without the rest
// of the test, which could only say the same.
template <typename Tri, typename FindLines>
class SharedCut {
public:
    SharedCut(const List<Tri>& list, double emptyPiece, int64_t chunk, const FindLines& find, const HoleTest* hole,
              bool cutterPlanes)
        : list_(list), emptyPiece_(emptyPiece), chunk_(chunk), find_(find), hole_(hole), cutterPlanes_(cutterPlanes),
          chunks_(size_t((Readable(list) + chunk - 1) / chunk)) {}

    void Run(int threads) {
        if (threads < 2) return Work();
        ForRanges(threads, 1, [&](int64_t begin, int64_t end) {
            for (int64_t i = begin; i < end; ++i) Work();
        });
    }

    // Finds the lines of every chunk on the calling thread, before Run: a
    // short list whose lines are known can be given the threads its cut
    // is worth.
    void FindAll() {
        for (; nextChunk_ < chunks_.size(); ++nextChunk_) {
            FindChunk(nextChunk_);
            Ready(nextChunk_);
        }
    }

    // After FindAll: the sum over the crossed triangles of their lines
    // squared, which bounds about how many pieces the lines of a triangle
    // crossing each other within it leave.
    uint64_t SquaredLines() const {
        uint64_t sum = 0;
        for (const Chunk& chunk : chunks_)
            for (const TriangleCut<Tri>& cut : chunk.cuts) sum += uint64_t(cut.Count()) * cut.Count();
        return sum;
    }

    size_t ChunkCount() const { return chunks_.size(); }

    // The pieces of chunk c that stay in the list's order, each tree's in
    // the tree's order, as runs put(first, count).
    template <typename Put>
    void EachRun(size_t c, const Put& put) const {
        const int32_t n = Readable(list_);
        const Chunk& chunk = chunks_[c];
        const auto begin = int32_t(c * size_t(chunk_));
        size_t k = 0;
        for (int32_t t = begin; t < std::min<int64_t>(n, int64_t(c + 1) * chunk_); ++t) {
            const Tri& triangle = list_.items[t];
            if (k < chunk.crossed.triangle.size() && chunk.crossed.triangle[k] == t) {
                Each(*chunk.roots[k++], put);
            } else if (AreaOf(triangle) > AreaOf(triangle) * emptyPiece_ &&
                       (chunk.uncrossedGo.empty() || !chunk.uncrossedGo[size_t(t - begin)])) {
                put(&triangle, size_t(1));
            }
        }
    }

private:
    using Branch = typename TriangleCut<Tri>::Branch;
    // Pieces side by side in one of the blocks of kept pieces.
    struct Span {
        const Tri* first;
        size_t count;
    };
    struct Node {
        const TriangleCut<Tri>* cut;
        const int32_t* cutters;  // of the cut's lines
        Branch branch;
        std::vector<Span> leaves;  // kept by its thread, in turn
        std::vector<Node*> handed;
    };
    // Where a thread writes the pieces it keeps: the rest of its last block.
    struct Room {
        Tri* at = nullptr;
        size_t left = 0;
        bool taken = false;  // a block was taken already
    };
    // With a hole test, the pieces a thread has cut of the tree in hand
    // that wait for theirs.
    struct Waiting {
        Tri pieces[HoleTest::kRun];
        Point3 centroids[HoleTest::kRun];
        bool stays[HoleTest::kRun];  // known to stay
        int32_t count = 0;
    };
    struct Chunk {
        CrossedTriangles crossed;
        std::vector<TriangleCut<Tri>> cuts;
        std::vector<Node*> roots;
        // With a hole test, by the chunk's triangles: the uncrossed ones
        // that go.
        std::vector<char> uncrossedGo;
    };

    static uint32_t Left(const Node* node) { return node->cut->Count() - node->branch.from; }
    static bool Lighter(const Node* a, const Node* b) { return Left(a) < Left(b); }

    template <typename Put>
    static void Each(const Node& node, const Put& put) {
        for (const Span& span : node.leaves) put(span.first, span.count);
        for (size_t i = node.handed.size(); i-- > 0;) Each(*node.handed[i], put);
    }

    void Work() {
        std::vector<Branch> stack;
        std::vector<uint32_t> candidates;
        Room room;
        Waiting waiting;
        std::unique_lock<std::mutex> lock(mu_, std::defer_lock);
        LockSoon(lock);
        for (;;) {
            if (failed_) return;
            const bool finding = nextChunk_ < chunks_.size();
            if (!finding && ready_.empty()) {
                if (busy_ == 0) {
                    if (waiting_ > 0) Signal(true);
                    return;
                }
                ++waiting_;
                Update();
                // Work is handed on within microseconds as a rule: watched
                // for a while before the thread sleeps.
                const uint64_t seen = changes_.load(std::memory_order_relaxed);
                lock.unlock();
                WatchAWhile([&] { return changes_.load(std::memory_order_acquire) != seen; });
                LockSoon(lock);
                cv_.wait(lock, [&] { return !ready_.empty() || busy_ == 0 || failed_; });
                --waiting_;
                Update();
                continue;
            }
            Node* node = nullptr;
            size_t c = 0;
            if (finding) {
                c = nextChunk_++;
            } else {
                std::pop_heap(ready_.begin(), ready_.end(), Lighter);
                node = ready_.back();
                ready_.pop_back();
                Update();
            }
            ++busy_;
            lock.unlock();
            try {
                if (node)
                    Cut(*node, stack, candidates, room, waiting);
                else
                    FindChunk(c);
            } catch (...) {
                // Out of memory: the others stop too, and the caller is told.
                LockSoon(lock);
                failed_ = true;
                --busy_;
                Signal(true);
                throw;
            }
            LockSoon(lock);
            if (!node) {
                Ready(c);
                if (!chunks_[c].cuts.empty() && waiting_ > 0) Signal(true);
            }
            if (--busy_ == 0 && ready_.empty() && nextChunk_ >= chunks_.size() && waiting_ > 0) Signal(true);
        }
    }

    // Tells the waiting threads that the state under the lock changed: the
    // watching ones by the count of changes, the sleeping ones by the
    // condition (under the lock).
    void Signal(bool all) {
        changes_.fetch_add(1, std::memory_order_release);
        if (all)
            cv_.notify_all();
        else
            cv_.notify_one();
    }

    // The piece trees of a found chunk's crossed triangles join the ready
    // ones (under the lock while threads run).
    void Ready(size_t c) {
        Chunk& chunk = chunks_[c];
        for (size_t k = 0; k < chunk.cuts.size(); ++k) {
            nodes_.push_back({&chunk.cuts[k], chunk.crossed.cutters.data() + chunk.crossed.first[k],
                              {list_.items[chunk.crossed.triangle[k]], 0, false}, {}, {}});
            chunk.roots.push_back(&nodes_.back());
            ready_.push_back(&nodes_.back());
            std::push_heap(ready_.begin(), ready_.end(), Lighter);
        }
        Update();
    }

    void FindChunk(size_t c) {
        Chunk& chunk = chunks_[c];
        const int64_t begin = int64_t(c) * chunk_;
        chunk.crossed = find_(begin, std::min<int64_t>(Readable(list_), begin + chunk_));
        const CrossedTriangles& crossed = chunk.crossed;
        chunk.cuts.reserve(crossed.triangle.size());
        for (size_t k = 0; k < crossed.triangle.size(); ++k) {
            const Tri& triangle = list_.items[crossed.triangle[k]];
            const uint32_t end = k + 1 < crossed.first.size() ? crossed.first[k + 1] : uint32_t(crossed.lines.size());
            chunk.cuts.emplace_back(triangle, crossed.lines.data() + crossed.first[k],
                                    crossed.sides.data() + crossed.first[k], end - crossed.first[k],
                                    AreaOf(triangle) * emptyPiece_);
        }
        if constexpr (std::is_same_v<Tri, Triangle>) {
            if (!hole_) return;
            const auto end = int32_t(std::min<int64_t>(Readable(list_), begin + chunk_));
            chunk.uncrossedGo.assign(size_t(end - begin), 0);
            Point3 centroids[HoleTest::kRun];
            int32_t at[HoleTest::kRun];
            int32_t count = 0;
            const auto test = [&] {
                char goes[HoleTest::kRun] = {};
                hole_->Mark(centroids, nullptr, count, false, 0, 1, goes);
                for (int32_t i = 0; i < count; ++i) chunk.uncrossedGo[size_t(at[i])] = goes[i];
                count = 0;
            };
            size_t k = 0;
            for (auto t = int32_t(begin); t < end; ++t) {
                if (k < crossed.triangle.size() && crossed.triangle[k] == t) {
                    ++k;
                    continue;
                }
                centroids[count] = HoleTest::Centroid(list_.items[t]);
                at[count++] = t - int32_t(begin);
                if (count == HoleTest::kRun) test();
            }
            if (count > 0) test();
        }
    }

    // wanted_: threads waiting for more than the subtrees ready for them.
    // Written only when it changes: every cutting thread reads it at each
    // step.
    void Update() {
        const int wanted = waiting_ - int(ready_.size());
        if (wanted_.load(std::memory_order_relaxed) != wanted) wanted_.store(wanted, std::memory_order_relaxed);
    }

    void Cut(Node& node, std::vector<Branch>& stack, std::vector<uint32_t>& candidates, Room& room,
             Waiting& waiting) {
        const TriangleCut<Tri>& cut = *node.cut;
        stack.assign(1, node.branch);
        size_t bottom = 0;  // the entries below are handed on
        while (stack.size() > bottom) {
            if (stack.size() > bottom + 1 && cut.Count() - stack[bottom].from >= kHeavyLines && Claim() &&
                Hand(node, stack[bottom]))
                ++bottom;
            // The pieces of a split branch take its place, the first on top.
            Branch made[3];
            int madeCount = 0;
            if (cut.NextSplit(stack.back(), made, madeCount, candidates) == cut.Count()) {
                if (cut.Keeps(stack.back())) {
                    if (hole_) {
                        Wait(node, stack.back(), waiting);
                        if (waiting.count == HoleTest::kRun) KeepStaying(node, waiting, room);
                    } else {
                        Keep(node, stack.back().piece, room);
                    }
                }
                stack.pop_back();
                continue;
            }
            stack.pop_back();
            for (int k = madeCount; k-- > 0;) stack.push_back(made[k]);
        }
        if (waiting.count > 0) KeepStaying(node, waiting, room);
    }

    // Lines of a piece's triangle whose planes are tried, the last first.
    static constexpr uint32_t kFrontPlanes = 4;

    // A leaf joins the waiting pieces, known to stay when it lies in front
    // of the plane of one of the lines of its triangle from the one that
    // split it last down.
    void Wait(const Node& node, const Branch& leaf, Waiting& waiting) const {
        const int32_t i = waiting.count++;
        waiting.pieces[i] = leaf.piece;
        waiting.stays[i] = false;
        if constexpr (std::is_same_v<Tri, Triangle>) {
            const Point3 centroid = HoleTest::Centroid(leaf.piece);
            waiting.centroids[i] = centroid;
            if (!cutterPlanes_) return;
            const uint32_t last = std::min(leaf.from, node.cut->Count());
            for (uint32_t l = last; l > 0 && last - l < kFrontPlanes; --l)
                if (hole_->InFrontOf(centroid, node.cutters[l - 1])) {
                    waiting.stays[i] = true;
                    return;
                }
        }
    }

    // Keeps the waiting pieces that the hole test lets stay, in turn.
    void KeepStaying(Node& node, Waiting& waiting, Room& room) {
        if constexpr (std::is_same_v<Tri, Triangle>) {
            // The pieces not known to stay are tested together.
            Point3 centroids[HoleTest::kRun];
            int32_t tested = 0;
            for (int32_t i = 0; i < waiting.count; ++i)
                if (!waiting.stays[i]) centroids[tested++] = waiting.centroids[i];
            char goes[HoleTest::kRun] = {};
            if (tested > 0) hole_->Mark(centroids, nullptr, tested, false, 0, 1, goes);
            for (int32_t i = 0, t = 0; i < waiting.count; ++i)
                if (waiting.stays[i] || !goes[t++]) Keep(node, waiting.pieces[i], room);
        }
        waiting.count = 0;
    }

    // The pieces a thread keeps go into blocks that never move, for every
    // tree it cuts: a first one of kFirstBlock pieces, then blocks of 80 MiB,
    // more than a heap of the C library holds, which it maps from the system
    // and hands back when they are freed.  The pieces of a long cut then
    // leave no freed memory in the threads' heaps, where the caller's later
    // blocks (the drawing's copy of the mesh) could not reuse it; a cut of a
    // few hundred divisions stays within the first blocks, which the heaps
    // keep for the next calculation.
    void Keep(Node& node, const Tri& piece, Room& room) {
        bool fresh = false;
        if (room.left == 0) {
            const size_t size = room.taken ? kLaterBlock : kFirstBlock;
            std::unique_ptr<Tri[]> block = std::make_unique_for_overwrite<Tri[]>(size);
            Tri* const at = block.get();
            {
                std::unique_lock<std::mutex> lock(mu_, std::defer_lock);
                LockSoon(lock);
                blocks_.push_back(std::move(block));
            }
            room = {at, size, true};
            fresh = true;
        }
        *room.at = piece;
        // A node's pieces that follow each other in one block make one span.
        if (fresh || node.leaves.empty() || node.leaves.back().first + node.leaves.back().count != room.at)
            node.leaves.push_back({room.at, 1});
        else
            ++node.leaves.back().count;
        ++room.at;
        --room.left;
    }

    static constexpr size_t kFirstBlock = size_t(1) << 15;
    static constexpr size_t kLaterBlock = (size_t(80) << 20) / sizeof(Tri);

    // Takes one of the wanted threads for a hand: of the threads that see a
    // thread wanted at the same step, only as many as are wanted go for the
    // lock, the others cut on.
    bool Claim() {
        int wanted = wanted_.load(std::memory_order_relaxed);
        while (wanted > 0)
            if (wanted_.compare_exchange_weak(wanted, wanted - 1, std::memory_order_relaxed)) return true;
        return false;
    }

    // After a claim: the want is set right again under the lock whatever
    // the hand comes to.
    bool Hand(Node& node, const Branch& branch) {
        std::unique_lock<std::mutex> lock(mu_, std::defer_lock);
        LockSoon(lock);
        if (waiting_ <= int(ready_.size())) {
            Update();
            return false;
        }
        // Its lines are found again from `from` on: the list it would take
        // stays with this thread.
        nodes_.push_back({node.cut, node.cutters, {branch.piece, branch.from, branch.kept}, {}, {}});
        node.handed.push_back(&nodes_.back());
        ready_.push_back(&nodes_.back());
        std::push_heap(ready_.begin(), ready_.end(), Lighter);
        Update();
        Signal(false);
        return true;
    }

    const List<Tri>& list_;
    double emptyPiece_;
    int64_t chunk_;
    const FindLines& find_;
    const HoleTest* hole_;
    bool cutterPlanes_;  // the hole test's planes are the cutter's
    std::vector<Chunk> chunks_;  // each made by one thread
    std::deque<Node> nodes_;     // stays in place as it grows
    std::vector<std::unique_ptr<Tri[]>> blocks_;  // of the kept pieces
    std::mutex mu_;
    std::condition_variable cv_;
    size_t nextChunk_ = 0;
    std::vector<Node*> ready_;  // a heap, the heaviest on top
    int waiting_ = 0;
    int busy_ = 0;
    bool failed_ = false;
    // On a cache line of its own, away from the state the lock guards.
    alignas(64) std::atomic<int> wanted_{0};
    // Changes a waiting thread watches for (see Signal).
    alignas(64) std::atomic<uint64_t> changes_{0};
};

// The boxes that enclose the reach of a triangle (TriangleReach): one box
// for a short triangle; for a long one, besides, the boxes of slabs across
// its longest extent, each enclosing the slab's part of the triangle
// widened by as far as the reach lengthens the edges and padded.  A long,
// thin triangle's box meets many boxes that none of its slabs meet.
class ReachBoxes {
public:
    void Set(const Triangle& t) {
        triangle_ = t;
        whole_ = TriangleReach(t.a, t.b, t.c);
        slabs_.clear();
        sliced_ = !Bounded(whole_);
    }

    bool Meets(const Box3& b) {
        if (!Meet(b, whole_)) return false;
        if (!sliced_) Slice();
        if (slabs_.empty()) return true;
        const double last = double(slabs_.size() - 1);
        const double k0 = std::clamp(std::floor((Along(b.lo) - lo_) / width_) - 1, 0.0, last);
        const double k1 = std::clamp(std::floor((Along(b.hi) - lo_) / width_) + 1, 0.0, last);
        for (auto k = size_t(k0); k <= size_t(k1); ++k)
            if (Meet(b, slabs_[k])) return true;
        return false;
    }

private:
    // The slabs of a long triangle, made when a box first meets its whole
    // box.
    void Slice() {
        sliced_ = true;
        const Triangle& t = triangle_;
        const Point3 v[3] = {t.a, t.b, t.c};
        const Point3 normal = Cross3(Sub3(t.a, t.b), Sub3(t.b, t.c));
        const double doubled = std::sqrt(Dot3(normal, normal));
        const double f = std::max(std::max(.01, 1e-6 * doubled) / (2 * doubled), kWindow);
        double longest = 0;
        Box3 box = PointBox(t.a);
        for (int e = 0; e < 3; ++e) {
            const Point3 d = Sub3(v[(e + 1) % 3], v[e]);
            longest = std::max(longest, std::sqrt(Dot3(d, d)));
            Grow(box, v[e]);
        }
        const double m = std::max({std::fabs(whole_.lo.x), std::fabs(whole_.lo.y), std::fabs(whole_.lo.z),
                                   std::fabs(whole_.hi.x), std::fabs(whole_.hi.y), std::fabs(whole_.hi.z)});
        // The reach lies within f * longest of the triangle; room for the
        // padding and the rounding besides.
        const double widen = f * longest * (1 + 1e-9) + 2e-7 * (1 + m);
        const double ex[3] = {box.hi.x - box.lo.x, box.hi.y - box.lo.y, box.hi.z - box.lo.z};
        axis_ = ex[0] >= ex[1] && ex[0] >= ex[2] ? 0 : (ex[1] >= ex[2] ? 1 : 2);
        // Slabs some times as long as the triangle is wide.
        const double least = 4 * (doubled / longest + 2 * widen);
        if (!(least > 0) || !(ex[axis_] >= 2 * least)) return;
        const int count = int(std::min(double(kMostSlabs), std::floor(ex[axis_] / least)));
        lo_ = Along(box.lo);
        width_ = ex[axis_] / count;
        slabs_.assign(size_t(count), {{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}});
        // Each corner in its slab and the neighbouring ones, each crossing of
        // an edge with a plane between slabs in the two slabs it bounds.
        for (const Point3& p : v) {
            const int k = int(std::clamp(std::floor((Along(p) - lo_) / width_), 0.0, double(count - 1)));
            for (int j = std::max(k - 1, 0); j <= std::min(k + 1, count - 1); ++j) Grow(slabs_[size_t(j)], p);
        }
        for (int j = 1; j < count; ++j) {
            const double z = lo_ + width_ * j;
            for (int e = 0; e < 3; ++e) {
                const Point3& p = v[e];
                const Point3& q = v[(e + 1) % 3];
                const double zp = Along(p), zq = Along(q);
                if ((zp < z && zq > z) || (zp > z && zq < z)) {
                    const Point3 x = Add3(p, Scale3(Sub3(q, p), (z - zp) / (zq - zp)));
                    Grow(slabs_[size_t(j - 1)], x);
                    Grow(slabs_[size_t(j)], x);
                }
            }
        }
        for (Box3& b : slabs_) {
            b.lo = {b.lo.x - widen, b.lo.y - widen, b.lo.z - widen};
            b.hi = {b.hi.x + widen, b.hi.y + widen, b.hi.z + widen};
        }
    }

    double Along(const Point3& p) const { return axis_ == 0 ? p.x : (axis_ == 1 ? p.y : p.z); }

    static constexpr int kMostSlabs = 32;

    Triangle triangle_{};
    Box3 whole_{};
    bool sliced_ = true;
    std::vector<Box3> slabs_;
    int axis_ = 0;
    double lo_ = 0, width_ = 1;
};

template <typename Tri>
int CutList(List<Tri>* list, const List<Tri>* cutter, double emptyPiece, const HoleTest* hole) {
    if (!list || !cutter) return kBadArgument;
    const int32_t n = Readable(*list);
    const int32_t m = Readable(*cutter);
    try {
        // The cutter's boxes and planes, of a long cutter side by side.
        std::vector<Box3> boxes(static_cast<size_t>(m));
        std::vector<Flat> flats(static_cast<size_t>(m));
        ForRanges(m, kTrianglesPerThread, [&](int64_t begin, int64_t end) {
            for (auto u = size_t(begin); u < size_t(end); ++u) {
                boxes[u] = TriangleReach(cutter->items[u]);
                flats[u] = FlatOf(Corners(cutter->items[u]));
            }
        });
        const BoxTree tree(std::move(boxes));
        // The lines of the triangles [begin, end): every cutter triangle whose
        // box meets one of the triangle's boxes, in list order.
        auto findLines = [&](int64_t begin, int64_t end) {
            CrossedTriangles part;
            ReachBoxes reach;
            std::vector<int32_t> stack;
            for (auto t = int32_t(begin); t < int32_t(end); ++t) {
                const Tri& triangle = list->items[t];
                const Triangle corners = Corners(triangle);
                Point3 normal = Cross3(Sub3(corners.b, corners.a), Sub3(corners.c, corners.a));
                const double size = std::sqrt(Dot3(normal, normal));
                if (size > 0) normal = Scale3(normal, 1 / size);
                reach.Set(corners);
                const Flat flat = FlatOf(corners);
                const size_t before = part.lines.size();
                tree.Walk([&](const Box3& box) { return reach.Meets(box); },
                          [&](int32_t u) {
                              if (Apart(flat, flats[size_t(u)])) return false;
                              Segment3 crossing{};
                              if (Cross(&triangle, &cutter->items[u], &crossing) == kDone) {
                                  part.lines.push_back(LineOf(crossing, normal));
                                  part.sides.push_back(SideOf(part.lines.back()));
                                  part.cutters.push_back(u);
                              }
                              return false;
                          },
                          stack);
                if (part.lines.size() > before) {
                    part.triangle.push_back(t);
                    part.first.push_back(uint32_t(before));
                }
            }
            return part;
        };
        // Long lists are cut side by side, joined in the list's order.
        bool cutterPlanes = false;
        if constexpr (std::is_same_v<Tri, Triangle>) cutterPlanes = hole && hole->PlanesOf(*cutter);
        SharedCut<Tri, decltype(findLines)> shared(*list, emptyPiece, kTrianglesPerChunk, findLines, hole,
                                                   cutterPlanes);
        // A list too short to share out by its triangles may still be worth
        // threads when its triangles are crossed by many lines: those lines
        // are found first, and its threads are counted by their squares.
        int64_t threads = std::min<int64_t>(MostThreads(), n / kCutTrianglesPerThread);
        if (threads < 2) {
            shared.FindAll();
            threads = std::min<int64_t>(MostThreads(), int64_t(shared.SquaredLines() / kSquaredLinesPerThread));
        }
        shared.Run(int(threads));
        // The pieces that stay of each chunk counted first, then copied once
        // into a block of exactly that many, in ranges of the block side by
        // side: the pieces of a few heavy triangles, which may fill one
        // chunk, are written, and their fresh pages touched, by several
        // threads.
        const size_t chunks = shared.ChunkCount();
        std::vector<size_t> start(chunks + 1, 0);
        for (size_t c = 0; c < chunks; ++c)
            shared.EachRun(c, [&](const Tri*, size_t count) { start[c + 1] += count; });
        for (size_t c = 0; c < chunks; ++c) start[c + 1] += start[c];
        const size_t kept = start[chunks];
        if (kept > size_t(INT32_MAX)) return kFailed;
        Tri* block = nullptr;
        if (kept > 0) {
            block = static_cast<Tri*>(AllocArrayUnset(int64_t(kept), sizeof(Tri)));
            if (!block) return kFailed;
            // Of a large cut, the cut pieces' pages are handed back as they
            // are copied: each is read once, by the range it is copied in,
            // and their blocks are released after the copy.  The list's own
            // triangles, which the runs read for their areas, stay whole.
            const bool handBack = kept * sizeof(Tri) >= kOwnPagesBytes;
            const Tri* const own = list->items;
            ForRanges(int64_t(kept), kPiecesPerCopy, [&](int64_t begin, int64_t end) {
                const auto from = size_t(begin), to = size_t(end);
                // The chunks that hold pieces [from, to), from the last one
                // that starts at or before `from`.
                auto c = size_t(std::upper_bound(start.begin(), start.end(), from) - start.begin()) - 1;
                for (; c < chunks && start[c] < to; ++c) {
                    size_t at = start[c];
                    shared.EachRun(c, [&](const Tri* first, size_t count) {
                        const size_t lo = std::max(at, from), hi = std::min(at + count, to);
                        if (lo < hi) {
                            const Tri* const source = first + (lo - at);
                            std::memcpy(static_cast<void*>(block + lo), source, sizeof(Tri) * (hi - lo));
                            if (handBack && !(source >= own && source < own + n))
                                ClearArrayBytes(const_cast<Tri*>(source), sizeof(Tri) * (hi - lo), true);
                        }
                        at += count;
                    });
                }
            });
        }
        ReleaseArray(list->items);
        list->items = block;
        list->count = int32_t(kept);
        return kDone;
    } catch (const std::bad_alloc&) {
        return kFailed;
    }
}

}  // namespace

int CutTriangleList(List<Triangle>* list, const List<Triangle>* cutter, double emptyPiece, const HoleTest* hole) {
    return CutList(list, cutter, emptyPiece, hole);
}
int CutTriangleList(List<DrawingTriangle>* list, const List<DrawingTriangle>* cutter,
                    double emptyPiece) {
    return CutList(list, cutter, emptyPiece, nullptr);
}

}  // namespace detail

// Only pieces of rounding size count as empty: the thin pieces that lines
// near a corner leave are part of the surface, and dropping them would open
// gaps in the body.
constexpr double kEmptyPiece = 1e-12;

int CutMeshByMesh(SpaceSurface* bodyMesh, const SpaceSurface* branchMesh) {
    if (!bodyMesh || !branchMesh) return kBadArgument;
    return detail::CutTriangleList(&bodyMesh->triangles, &branchMesh->triangles, kEmptyPiece);
}

int CutHoleInMesh(const CalcInput* input, SpaceSurface* bodyMesh, const SpaceSurface* branchMesh,
                  BranchSideTest isOnBranchSide) {
    if (!bodyMesh || !branchMesh || !isOnBranchSide) return kBadArgument;
    try {
        const detail::HoleTest hole(input, *branchMesh, isOnBranchSide);
        return detail::CutTriangleList(&bodyMesh->triangles, &branchMesh->triangles, kEmptyPiece, &hole);
    } catch (const std::bad_alloc&) {
        return kFailed;
    }
}

int InsertTriangleAtFront(const Point3* p1, const Point3* p2, const Point3* p3,
                          Triangle* triangles, int32_t count) {
    if (!p1 || !p2 || !p3 || !triangles || count < 0) return kBadArgument;
    const Triangle front{*p1, *p2, *p3};  // the corners may lie in the array
    for (int32_t i = count; i > 0; --i) triangles[i] = triangles[i - 1];
    triangles[0] = front;
    return kDone;
}

}  // namespace fw

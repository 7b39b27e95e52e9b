// Whether a point lies inside a polygon or triangle, and the clipping of
// chains and lines against a polygon.
#include "plane_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "lists.h"
#include "parallel.h"
#include "result_codes.h"

namespace fw {

using namespace planar;

namespace {

// ---- clipping ----------------------------------------------------------------------

struct VertexSide {
    using Pt = ContourVertex;
    using Piece = LineRecord;
    static const Pt& First(const Piece& l) { return l.start; }
    static const Pt& Last(const Piece& l) { return l.end; }
    static Piece Make(const Piece& proto, const Pt& a, const Pt& b) {
        Piece r = proto;
        r.start = a;
        r.end = b;
        return r;
    }
    static Piece FromEdge(const Pt& a, const Pt& b) {
        Piece r{};
        r.start = a;
        r.end = b;
        return r;
    }
    static constexpr double kTolerance = 0.01;
    static int Test(const Pt& p, const Pt* poly, int n) { return PointInPolygon(&p, poly, n, kTolerance); }
};

struct PointSide {
    using Pt = Point2;
    using Piece = Segment;
    static Pt First(const Piece& s) { return {s.x1, s.y1}; }
    static Pt Last(const Piece& s) { return {s.x2, s.y2}; }
    static Piece Make(const Piece&, const Pt& a, const Pt& b) { return {a.x, a.y, b.x, b.y}; }
    static Piece FromEdge(const Pt& a, const Pt& b) { return {a.x, a.y, b.x, b.y}; }
    static constexpr double kTolerance = 1e-6;
    static int Test(const Pt& p, const Pt* poly, int n) { return PointInPolygon(&p, poly, n, kTolerance); }
};

// The edges of a closed, finite polygon in slabs across y, so that clipping
// a long chain at it meets, for each of the chain's edges, only the polygon
// edges that reach the edge's height: the same crossings, in the same
// order, and the same inside test as the whole polygon gives.
template <typename P>
class EdgeSlabs {
public:
    // Polygons of fewer edges are met whole.
    static constexpr int kLeast = 16;

    EdgeSlabs(const P* polygon, int count) : poly_(polygon), count_(count) {
        if (count <= kLeast || polygon[0].x != polygon[count - 1].x || polygon[0].y != polygon[count - 1].y)
            return;
        double lo = polygon[0].y, hi = polygon[0].y;
        for (int i = 0; i < count; ++i) {
            if (!Finite(XY(polygon[i]))) return;
            lo = std::min(lo, polygon[i].y);
            hi = std::max(hi, polygon[i].y);
        }
        const int edges = count - 1;
        y0_ = lo;
        slabs_ = hi > lo ? edges : 1;
        height_ = hi > lo ? (hi - lo) / slabs_ : 1.0;
        first_.assign(size_t(slabs_) + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> fill(first_.begin(), first_.end() - 1);
            for (int i = 0; i < edges; ++i) {
                const auto [a, b] = SlabsOf(std::min(polygon[i].y, polygon[i + 1].y),
                                            std::max(polygon[i].y, polygon[i + 1].y));
                for (int k = a; k <= b; ++k) {
                    if (pass == 0)
                        ++first_[size_t(k) + 1];
                    else
                        edges_[size_t(fill[size_t(k)]++)] = i;
                }
            }
            if (pass == 0) {
                for (int k = 0; k < slabs_; ++k) first_[size_t(k) + 1] += first_[size_t(k)];
                edges_.resize(size_t(first_.back()));
            }
        }
        seen_.assign(size_t(edges), -1);
        BuildTree(edges);
        usable_ = true;
    }

    bool Usable() const { return usable_; }

    // The crossings of the polygon with the segment q0 -> q1 as
    // ChainCrossings lists them, in a list of the slabs' own that the next
    // call overwrites.
    const std::vector<P>& Crossings(V2 q0, V2 q1) {
        const double reach = 1e-6 * 1.001 + 1e-12;
        NearCandidates(q0, q1, std::min(q0.y, q1.y) - reach, std::max(q0.y, q1.y) + reach);
        std::vector<P>& out = found_;
        out.clear();
        // The polygon's vertices on the segment, in their order: each is an
        // end of a candidate edge.
        vertices_.clear();
        for (int e : candidates_) {
            vertices_.push_back(e);
            vertices_.push_back(e + 1);
        }
        std::sort(vertices_.begin(), vertices_.end());
        vertices_.erase(std::unique(vertices_.begin(), vertices_.end()), vertices_.end());
        for (int i : vertices_)
            if (!FarFromSegment(XY(poly_[i]), q0, q1, 1e-6) && DistToPiece(XY(poly_[i]), q0, q1, Bound::kSegment) < 1e-6)
                out.push_back(poly_[i]);
        const size_t onPiece = out.size();
        const V2 v = Minus(q1, q0);
        for (int e : candidates_) {
            P cand;
            if (!EdgeCrossing(poly_, e, q0, v, Bound::kSegment, &cand)) continue;
            bool listed = false;
            for (size_t k = 0; k < onPiece && !listed; ++k) listed = Dist(out[k], cand) < 1e-6;
            if (!listed) out.push_back(cand);
        }
        out.resize(size_t(SortCrossings(out.data(), int64_t(out.size()), q0)));
        return out;
    }

    // PointInPolygon of q with tolerance tol.
    int Test(const P& p, double tol) {
        const V2 q = XY(p);
        if (Dist(XY(poly_[0]), q) < tol) return 0;
        if (!Finite(q)) return PointInPolygon(&p, poly_, count_, tol);
        const double reach = WindingReach(tol);
        Candidates(q.y - reach, q.y + reach);
        int winding = 0;
        for (int e : candidates_) {
            const V2 a = XY(poly_[e]);
            const V2 b = XY(poly_[e + 1]);
            if (!AddWinding(q, a, b, tol, reach, winding)) return 0;
        }
        return winding != 0 ? 1 : -1;
    }

private:
    std::pair<int, int> SlabsOf(double lo, double hi) const {
        auto slab = [&](double y) {
            const double k = std::floor((y - y0_) / height_);
            return k < 0 ? 0 : (k >= slabs_ - 1 ? slabs_ - 1 : int(k));
        };
        return {slab(lo), slab(hi)};
    }

    // The edges in the slabs from height lo to hi, each once, in their order.
    void Candidates(double lo, double hi) {
        candidates_.clear();
        ++stamp_;
        const auto [a, b] = SlabsOf(lo, hi);
        for (int k = a; k <= b; ++k)
            for (int j = first_[size_t(k)]; j < first_[size_t(k) + 1]; ++j) {
                const int e = edges_[size_t(j)];
                if (seen_[size_t(e)] == stamp_) continue;
                seen_[size_t(e)] = stamp_;
                candidates_.push_back(e);
            }
        std::sort(candidates_.begin(), candidates_.end());
    }

    // The edges in blocks of kBlock in chain order under a complete binary
    // tree: each node holds the box of its edges' ends and the range of
    // their slabs.  A long piece (a bend line across a whole sheet) reaches
    // the slabs of nearly every edge; the tree leaves out the nodes that lie
    // wholly on one side of the piece's line.
    static constexpr int kBlock = 8;
    struct Node {
        double x0, x1, y0, y1;
        int lo, hi;  // the least first and greatest last slab of its edges
    };

    void BuildTree(int edges) {
        firstSlab_.resize(size_t(edges));
        lastSlab_.resize(size_t(edges));
        for (int i = 0; i < edges; ++i) {
            const auto [a, b] = SlabsOf(std::min(poly_[i].y, poly_[i + 1].y), std::max(poly_[i].y, poly_[i + 1].y));
            firstSlab_[size_t(i)] = a;
            lastSlab_[size_t(i)] = b;
        }
        const int blocks = (edges + kBlock - 1) / kBlock;
        leaves_ = 1;
        while (leaves_ < blocks) leaves_ *= 2;
        tree_.assign(size_t(2 * leaves_), Node{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, INT32_MAX, -1});
        for (int k = 0; k < blocks; ++k) {
            Node& n = tree_[size_t(leaves_ + k)];
            for (int i = k * kBlock; i < std::min(edges, (k + 1) * kBlock); ++i) {
                for (const P* v : {&poly_[i], &poly_[i + 1]}) {
                    n.x0 = std::min(n.x0, v->x);
                    n.x1 = std::max(n.x1, v->x);
                    n.y0 = std::min(n.y0, v->y);
                    n.y1 = std::max(n.y1, v->y);
                }
                n.lo = std::min(n.lo, firstSlab_[size_t(i)]);
                n.hi = std::max(n.hi, lastSlab_[size_t(i)]);
            }
        }
        for (int k = leaves_ - 1; k >= 1; --k) {
            const Node& l = tree_[size_t(2 * k)];
            const Node& r = tree_[size_t(2 * k + 1)];
            tree_[size_t(k)] = {std::min(l.x0, r.x0), std::max(l.x1, r.x1), std::min(l.y0, r.y0),
                                std::max(l.y1, r.y1), std::min(l.lo, r.lo), std::max(l.hi, r.hi)};
        }
    }

    // Whether every point of node n lies so far to one side of the line
    // through q0 along v (of length len) that no edge below it can give a
    // crossing or a vertex within 1e-6 of the piece: the ends of each such
    // edge have orientations of one sign far beyond the rounding of
    // EdgeCrossing's cross products (so its parameter along the edge falls
    // outside 0 .. 1) and lie more than 2e-6 from the line.  The margin of
    // 1e-13 in the sizes met is hundreds of times the rounding of these
    // products and of this test's own.
    static bool OffSide(const Node& n, V2 q0, V2 v, double len) {
        const double cx = (n.x0 + n.x1) / 2, cy = (n.y0 + n.y1) / 2;
        const double hx = (n.x1 - n.x0) / 2, hy = (n.y1 - n.y0) / 2;
        const double dx = cx - q0.x, dy = cy - q0.y;
        const double centre = dx * v.y - dy * v.x;
        const double spread = hx * std::fabs(v.y) + hy * std::fabs(v.x);
        const double sizes = std::fabs(q0.x) + std::fabs(q0.y) + std::fabs(cx) + std::fabs(cy) +
                             std::fabs(dx) + std::fabs(dy) + 3 * (hx + hy);
        const double margin = len * (2e-6 + 1e-13 * sizes);
        return centre - spread > margin || centre + spread < -margin;
    }

    // Candidates for the piece q0 -> q1 with the nodes wholly to one side of
    // its line left out: every edge left out gives Crossings nothing, and
    // every vertex it shares with a kept edge is tested all the same, so the
    // crossings are those of all edges in the slabs.  Pieces too short or not
    // finite take every edge in the slabs.
    void NearCandidates(V2 q0, V2 q1, double lo, double hi) {
        const V2 v = Minus(q1, q0);
        const double len = std::sqrt(v.x * v.x + v.y * v.y);
        if (!(len >= 1e-3) || !Finite(q0) || !Finite(q1) || !(len < HUGE_VAL)) {
            Candidates(lo, hi);
            return;
        }
        candidates_.clear();
        const auto [a, b] = SlabsOf(lo, hi);
        const int edges = count_ - 1;
        int stack[64];
        int depth = 0;
        stack[depth++] = 1;
        while (depth > 0) {
            const int k = stack[--depth];
            const Node& n = tree_[size_t(k)];
            if (n.hi < a || n.lo > b || OffSide(n, q0, v, len)) continue;
            if (k < leaves_) {
                stack[depth++] = 2 * k + 1;  // the left child first: chain order
                stack[depth++] = 2 * k;
                continue;
            }
            const int first = (k - leaves_) * kBlock;
            for (int i = first; i < std::min(edges, first + kBlock); ++i)
                if (firstSlab_[size_t(i)] <= b && lastSlab_[size_t(i)] >= a) candidates_.push_back(i);
        }
    }

    const P* poly_;
    int count_;
    bool usable_ = false;
    double y0_ = 0, height_ = 1;
    int slabs_ = 1;
    std::vector<int> first_, edges_, seen_, candidates_, vertices_;
    std::vector<P> found_;
    int stamp_ = 0;
    std::vector<int> firstSlab_, lastSlab_;  // per edge
    std::vector<Node> tree_;                 // node k has children 2k and 2k + 1
    int leaves_ = 1;
};

// The inside tests of the last few points, by their coordinates: the
// pieces of a chain meet at its vertices, so clipping one piece after the
// other tests each inner vertex twice, with the same answer.
class PointTests {
public:
    template <typename P, typename Test>
    int Of(const P& p, const Test& test) {
        for (int k = 0; k < kSize; ++k)
            if (used_[k] && std::memcmp(&x_[k], &p.x, sizeof(double)) == 0 &&
                std::memcmp(&y_[k], &p.y, sizeof(double)) == 0)
                return result_[k];
        const int r = test(p);
        x_[next_] = p.x, y_[next_] = p.y, result_[next_] = r, used_[next_] = true;
        next_ = (next_ + 1) % kSize;
        return r;
    }

private:
    static constexpr int kSize = 4;
    double x_[kSize] = {}, y_[kSize] = {};
    int result_[kSize] = {};
    bool used_[kSize] = {};
    int next_ = 0;
};

template <typename S>
int ClipPiece(const typename S::Pt* polygon, int polygonCount, const typename S::Piece* piece,
              typename S::Piece** list, int* listCount, bool inside,
              EdgeSlabs<typename S::Pt>* slabs = nullptr, PointTests* known = nullptr) {
    using Pt = typename S::Pt;
    using Piece = typename S::Piece;
    if (!polygon || !piece || !list || !listCount) return kBadArgument;
    // The crossings: the slabs' own list, or those gathered into a room of
    // their own (none where it cannot be had).
    const Pt* crossings = nullptr;
    int c = 0;
    const GatherRoom<Pt> room(slabs ? 0 : CrossingRoom(polygonCount, Bound::kSegment));
    if (slabs) {
        const std::vector<Pt>& found = slabs->Crossings(XY(S::First(*piece)), XY(S::Last(*piece)));
        crossings = found.data();
        c = int(found.size());
    } else if (Pt* work = room.get()) {
        c = int(GatherCrossings(polygon, polygonCount, XY(S::First(*piece)), XY(S::Last(*piece)), Bound::kSegment,
                                work));
        crossings = work;
    }
    auto measure = [&](const Pt& q) {
        return slabs ? slabs->Test(q, S::kTolerance) : S::Test(q, polygon, polygonCount);
    };
    auto test = [&](const Pt& q) { return known ? known->Of(q, measure) : measure(q); };
    // The pieces kept, appended to the list at the end (the list grows into
    // its room, so clipping many pieces into one list stays linear): the
    // first few on the stack (a piece mostly keeps one or two), more in a
    // list of their own.
    constexpr int kFew = 8;
    Piece few[kFew];
    std::vector<Piece> more;
    int kept = 0;
    auto keepPiece = [&](const Piece& p) {
        if (kept < kFew) {
            few[kept] = p;
        } else {
            if (kept == kFew) more.assign(few, few + kFew);
            more.push_back(p);
        }
        ++kept;
    };
    for (int k = 0; k <= c; ++k) {
        const Pt a = k == 0 ? S::First(*piece) : crossings[k - 1];
        const Pt b = k == c ? S::Last(*piece) : crossings[k];
        // A crossing at an end of the piece would make a piece of no length.
        if (c > 0 && !(Dist(a, b) >= 1e-6)) continue;
        const Pt mid = PointAt<Pt>({(a.x + b.x) / 2, (a.y + b.y) / 2});
        bool keep;
        if (inside)
            keep = test(mid) == 1;
        else
            keep = test(a) != -1 && test(b) != -1 && test(mid) != -1;
        if (keep) keepPiece(S::Make(*piece, a, b));
    }
    if (kept == 0) return kDone;
    if (!*list || *listCount < 0) *listCount = 0;
    return detail::OpenSlots(*list, *listCount, *listCount, kept <= kFew ? few : more.data(), int32_t(kept)) ? kDone
                                                                                                           : kFailed;
}

// The box of a closed polygon widened far beyond the tolerances of the
// clipping tests: a piece wholly outside it meets no edge and its points
// wind about nothing, so clipping keeps nothing of it, inside or on.  This
// holds as well for a polygon thinned to a line there and back (a piece
// thinner than the tolerance), whose edges cancel in every winding.  An open
// or not finite polygon has no such box (everything may be kept).
class PolygonBox {
public:
    template <typename P>
    PolygonBox(const P* polygon, int count) {
        if (count < 2 || polygon[0].x != polygon[count - 1].x || polygon[0].y != polygon[count - 1].y) return;
        lo_ = hi_ = XY(polygon[0]);
        for (int i = 1; i < count; ++i) {
            lo_ = {std::min(lo_.x, polygon[i].x), std::min(lo_.y, polygon[i].y)};
            hi_ = {std::max(hi_.x, polygon[i].x), std::max(hi_.y, polygon[i].y)};
        }
        lo_ = {lo_.x - kMargin, lo_.y - kMargin};
        hi_ = {hi_.x + kMargin, hi_.y + kMargin};
        usable_ = std::isfinite(lo_.x) && std::isfinite(lo_.y) && std::isfinite(hi_.x) && std::isfinite(hi_.y);
    }
    // Whether the piece a -> b lies wholly outside the box (false for a
    // point that is not finite).
    bool Misses(V2 a, V2 b) const {
        return usable_ && ((a.x < lo_.x && b.x < lo_.x) || (a.x > hi_.x && b.x > hi_.x) ||
                           (a.y < lo_.y && b.y < lo_.y) || (a.y > hi_.y && b.y > hi_.y));
    }

private:
    static constexpr double kMargin = 1.0;
    V2 lo_{}, hi_{};
    bool usable_ = false;
};

template <typename S>
int ClipChainWith(const typename S::Pt* polygon, int polygonCount, const PolygonBox& box,
                  EdgeSlabs<typename S::Pt>& slabs, const typename S::Pt* chain, int chainCount,
                  typename S::Piece** list, int* listCount, bool inside) {
    if (!polygon || !chain || !list || !listCount) return kBadArgument;
    if (polygonCount <= 0 || chainCount <= 0) return kDone;
    PointTests known;
    for (int i = 0; i + 1 < chainCount; ++i) {
        // Both tests only pass an edge over; the box's is the cheaper.
        if (box.Misses(XY(chain[i]), XY(chain[i + 1]))) continue;
        if (!(Dist(chain[i], chain[i + 1]) >= 1e-6)) continue;
        const typename S::Piece piece = S::FromEdge(chain[i], chain[i + 1]);
        ClipPiece<S>(polygon, polygonCount, &piece, list, listCount, inside, slabs.Usable() ? &slabs : nullptr,
                     &known);
    }
    return kDone;
}

template <typename S>
int ClipChain(const typename S::Pt* polygon, int polygonCount, const typename S::Pt* chain,
              int chainCount, typename S::Piece** list, int* listCount, bool inside) {
    if (!polygon || !chain || !list || !listCount) return kBadArgument;
    if (polygonCount <= 0 || chainCount <= 0) return kDone;
    const PolygonBox box(polygon, polygonCount);
    EdgeSlabs<typename S::Pt> slabs(polygon, polygonCount);
    return ClipChainWith<S>(polygon, polygonCount, box, slabs, chain, chainCount, list, listCount, inside);
}

int ClipLinesInsideWith(const ContourVertex* polygon, int polygonCount, const PolygonBox& box,
                        EdgeSlabs<ContourVertex>& slabs, const LineRecord* lines, int lineCount,
                        LineRecord** list, int* listCount) {
    if (!polygon || !lines || !list || !listCount) return kBadArgument;
    // Many lines are clipped in ranges side by side, each range with slabs
    // of its own (their scratch lists change as they are used).  The block
    // that becomes the list has room for the lines held and one piece of
    // every line (most keep at most one): each range writes its pieces into
    // its own stretch of it, and the stretches are then moved together in
    // the ranges' order, so that no range needs a list of its own that is
    // copied again.  A range that keeps more pieces than it has lines goes
    // on in a list of its own, and the pieces are then gathered into a
    // block of their joined length.
    constexpr int64_t kLeastLines = 1 << 14;
    if (slabs.Usable() && lineCount >= 2 * kLeastLines) {
        struct Part {
            int64_t begin = 0;
            LineRecord* own = nullptr;  // the range's own list, once its stretch is full
            int count = 0;
            bool failed = false;  // memory ran out
        };
        const int64_t held = *list && *listCount > 0 ? *listCount : 0;
        LineRecord* room = static_cast<LineRecord*>(AllocArrayUnset(held + lineCount, sizeof(LineRecord)));
        std::vector<Part> parts = PartsInOrder(lineCount, kLeastLines, 0, [&](int64_t begin, int64_t end) {
            EdgeSlabs<ContourVertex> own = slabs;
            Part part{begin};
            LineRecord* stretch = room ? room + held + begin : nullptr;
            const int64_t length = room ? end - begin : 0;
            LineRecord* line = nullptr;  // a line's pieces, before they go to the stretch
            int kept = 0;
            for (auto i = int(begin); i < int(end); ++i) {
                if (box.Misses(XY(lines[i].start), XY(lines[i].end))) continue;
                if (part.own) {
                    if (ClipPiece<VertexSide>(polygon, polygonCount, &lines[i], &part.own, &part.count, true,
                                              &own) != kDone)
                        part.failed = true;
                    continue;
                }
                kept = 0;
                if (ClipPiece<VertexSide>(polygon, polygonCount, &lines[i], &line, &kept, true, &own) != kDone)
                    part.failed = true;
                if (kept == 0) continue;
                if (part.count + kept <= length) {
                    std::memcpy(static_cast<void*>(stretch + part.count), line, sizeof(LineRecord) * size_t(kept));
                    part.count += kept;
                    continue;
                }
                // The stretch is full: the range's pieces so far and this
                // line's go to a list of its own.
                part.own = static_cast<LineRecord*>(
                    AllocArrayUnset(std::max<int64_t>(2 * length, part.count + kept + 64), sizeof(LineRecord)));
                if (!part.own) {
                    part.failed = true;
                    break;
                }
                if (part.count > 0)
                    std::memcpy(static_cast<void*>(part.own), stretch, sizeof(LineRecord) * size_t(part.count));
                std::memcpy(static_cast<void*>(part.own + part.count), line, sizeof(LineRecord) * size_t(kept));
                part.count += kept;
            }
            ReleaseArray(line);
            return part;
        });
        int64_t added = 0;
        bool inPlace = room != nullptr, failed = false;
        for (const Part& part : parts) {
            added += part.count;
            inPlace = inPlace && !part.own;
            failed = failed || part.failed;
        }
        auto release = [&] {
            for (Part& part : parts) ReleaseArray(part.own);
            ReleaseArray(room);
        };
        if (failed || added == 0) {
            release();
            return failed ? kFailed : kDone;
        }
        LineRecord* block = nullptr;
        int64_t at = held;
        if (inPlace) {
            // Each stretch moves down behind the pieces before it, never
            // past its own start.
            block = room;
            room = nullptr;
            for (const Part& part : parts) {
                if (part.count > 0 && at != held + part.begin)
                    std::memmove(static_cast<void*>(block + at), block + held + part.begin,
                                 sizeof(LineRecord) * size_t(part.count));
                at += part.count;
            }
            block = static_cast<LineRecord*>(ShrinkArray(block, at, sizeof(LineRecord)));
        } else {
            block = held + added <= INT32_MAX
                        ? static_cast<LineRecord*>(AllocArrayUnset(held + added, sizeof(LineRecord)))
                        : nullptr;
            if (!block) {
                release();
                return kFailed;
            }
            for (const Part& part : parts) {
                if (part.count > 0)
                    std::memcpy(static_cast<void*>(block + at), part.own ? part.own : room + held + part.begin,
                                sizeof(LineRecord) * size_t(part.count));
                at += part.count;
            }
        }
        release();
        if (held > 0) std::memcpy(static_cast<void*>(block), *list, sizeof(LineRecord) * size_t(held));
        // The room past the lines is zeroed, as AllocArray leaves it.
        std::memset(static_cast<void*>(block + at), 0,
                    sizeof(LineRecord) * size_t(ArrayCapacity(block, sizeof(LineRecord)) - at));
        if (*list) ReleaseArray(*list);
        *list = block;
        *listCount = int(at);
        return kDone;
    }
    for (int i = 0; i < lineCount; ++i) {
        if (box.Misses(XY(lines[i].start), XY(lines[i].end))) continue;
        ClipPiece<VertexSide>(polygon, polygonCount, &lines[i], list, listCount, true,
                              slabs.Usable() ? &slabs : nullptr);
    }
    return kDone;
}
}  // namespace

// ---- point against polygon or triangle -------------------------------------------------------

int IsPointInChainPolygon(const ContourVertex* p, const ContourVertex* polygon, int count, int) {
    return PointInPolygon(p, polygon, count, 0.01);
}
int IsPointInPolygon2D(const Point2* p, const Point2* polygon, int count, int) {
    return PointInPolygon(p, polygon, count, 1e-6);
}
int IsVertexInTriangle(const ContourVertex* p, const ContourVertex* a, const ContourVertex* b,
                       const ContourVertex* c) {
    return PointInTriangle(p, a, b, c);
}
int IsPointInTriangle2D(const Point2* p, const Point2* a, const Point2* b, const Point2* c) {
    return PointInTriangle(p, a, b, c);
}

// ---- clipping ---------------------------------------------------------------------------------

int ClipChainToPolygon(const ContourVertex* polygon, int polygonCount, int,
                       const ContourVertex* chain, int chainCount, LineRecord** list,
                       int* listCount) {
    return ClipChain<VertexSide>(polygon, polygonCount, chain, chainCount, list, listCount, false);
}
int ClipChainInsidePolygon(const ContourVertex* polygon, int polygonCount, int,
                           const ContourVertex* chain, int chainCount, LineRecord** list,
                           int* listCount) {
    return ClipChain<VertexSide>(polygon, polygonCount, chain, chainCount, list, listCount, true);
}
int ClipLineRecordToPolygon(const ContourVertex* polygon, int polygonCount, int,
                            const LineRecord* line, LineRecord** list, int* listCount) {
    return ClipPiece<VertexSide>(polygon, polygonCount, line, list, listCount, false);
}
int ClipLineRecordInsidePolygon(const ContourVertex* polygon, int polygonCount, int,
                                const LineRecord* line, LineRecord** list, int* listCount) {
    return ClipPiece<VertexSide>(polygon, polygonCount, line, list, listCount, true);
}
int ClipLineRecordsInsidePolygon(const ContourVertex* polygon, int polygonCount, int, const LineRecord* lines,
                                 int lineCount, LineRecord** list, int* listCount) {
    if (!polygon || !lines || !list || !listCount) return kBadArgument;
    const PolygonBox box(polygon, polygonCount);
    EdgeSlabs<ContourVertex> slabs(polygon, polygonCount);
    return ClipLinesInsideWith(polygon, polygonCount, box, slabs, lines, lineCount, list, listCount);
}

// The slabs are the one part that changes as it is used (its scratch lists),
// so a prepared polygon keeps them mutable.
struct ClipPolygon::Prepared {
    Prepared(const ContourVertex* p, int n) : polygon(p), count(n), box(p, n), slabs(p, n) {}
    const ContourVertex* polygon;
    int count;
    PolygonBox box;
    EdgeSlabs<ContourVertex> slabs;
};

ClipPolygon::ClipPolygon(const ContourVertex* polygon, int polygonCount)
    : prepared_(polygon ? new Prepared(polygon, polygonCount) : nullptr) {}
ClipPolygon::~ClipPolygon() { delete prepared_; }

int ClipPolygon::ChainTo(const ContourVertex* chain, int chainCount, LineRecord** list, int* listCount) const {
    if (!prepared_) return kBadArgument;
    Prepared& p = *prepared_;
    return ClipChainWith<VertexSide>(p.polygon, p.count, p.box, p.slabs, chain, chainCount, list, listCount, false);
}
int ClipPolygon::ChainInside(const ContourVertex* chain, int chainCount, LineRecord** list, int* listCount) const {
    if (!prepared_) return kBadArgument;
    Prepared& p = *prepared_;
    return ClipChainWith<VertexSide>(p.polygon, p.count, p.box, p.slabs, chain, chainCount, list, listCount, true);
}
int ClipPolygon::LinesInside(const LineRecord* lines, int lineCount, LineRecord** list, int* listCount) const {
    if (!prepared_) return kBadArgument;
    Prepared& p = *prepared_;
    return ClipLinesInsideWith(p.polygon, p.count, p.box, p.slabs, lines, lineCount, list, listCount);
}
int ClipChainToPolygon2D(const Point2* polygon, int polygonCount, int, const Point2* chain,
                         int chainCount, Segment** list, int* listCount) {
    return ClipChain<PointSide>(polygon, polygonCount, chain, chainCount, list, listCount, false);
}
int ClipChainInsidePolygon2D(const Point2* polygon, int polygonCount, int, const Point2* chain,
                             int chainCount, Segment** list, int* listCount) {
    return ClipChain<PointSide>(polygon, polygonCount, chain, chainCount, list, listCount, true);
}
int ClipSegmentToPolygon2D(const Point2* polygon, int polygonCount, int, const Segment* s,
                           Segment** list, int* listCount) {
    return ClipPiece<PointSide>(polygon, polygonCount, s, list, listCount, false);
}
int ClipSegmentInsidePolygon2D(const Point2* polygon, int polygonCount, int, const Segment* s,
                               Segment** list, int* listCount) {
    return ClipPiece<PointSide>(polygon, polygonCount, s, list, listCount, true);
}


}  // namespace fw

// Bend lines between two edges of a development (or from an edge to an
// apex), as line records or as bend points flagged on the edges.
#include <algorithm>
#include <cstring>
#include <vector>

#include "lists.h"
#include "parallel.h"
#include "plane.h"
#include "result_codes.h"
#include "tech_internal.h"
#include "technology.h"

namespace fw {

using tech::Vec;

namespace {

LineRecord LineXY(Vec start, Vec end) {
    LineRecord line{};
    line.start = tech::VertexXY(start);
    line.end = tech::VertexXY(end);
    return line;
}

// Moves the line's end onto the crossing of `chain` with the ray from its
// start through its end that lies nearest to the end (no move without one).
void ExtendEndTo(LineRecord& line, const ContourVertex* chain, int32_t count) {
    if (!chain || count <= 0) return;
    const Segment ray{line.start.x, line.start.y, line.end.x, line.end.y};
    ContourVertex hit{};
    if (IntersectChainNearVertex(chain, count, 0, &ray, &line.end, &hit) == kDone) line.end = hit;
}

void ExtendStartTo(LineRecord& line, const ContourVertex* chain, int32_t count) {
    if (!chain || count <= 0) return;
    const Segment ray{line.end.x, line.end.y, line.start.x, line.start.y};
    ContourVertex hit{};
    if (IntersectChainNearVertex(chain, count, 0, &ray, &line.start, &hit) == kDone) line.start = hit;
}

// Lines per range of ExtendLines (each extension searches a whole chain)
// and of FanLines (whose records are mostly new pages to fault in).
constexpr int64_t kExtendedPerThread = 2048;
constexpr int64_t kFanLinesPerThread = 8192;
// Lines per chunk of ApplyLineStyle, counted and then restyled side by side.
constexpr int64_t kStyledChunk = 8192;

// Extends every line's end to chain 1 and its start to chain 2 (either may
// be absent).  Each line is extended on its own, so ranges of them are done
// side by side.
void ExtendLines(LineRecord* lines, int32_t n, const ContourVertex* chain1, int32_t count1,
                 const ContourVertex* chain2, int32_t count2) {
    if ((!chain1 || count1 <= 0) && (!chain2 || count2 <= 0)) return;
    ForRanges(n, kExtendedPerThread, [&](int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end; ++i) {
            ExtendEndTo(lines[i], chain1, count1);
            ExtendStartTo(lines[i], chain2, count2);
        }
    });
}

// The lines of a fan between vertex range lo1 .. hi1 of edge 1 and lo2 .. hi2
// of edge 2: the first end line, `count` interior lines at equal index
// fractions, the last end line.  Each starts on edge 2 and ends on edge 1.
int32_t FanLines(const ContourVertex* edge1, int32_t count1, int32_t lo1, int32_t hi1,
                 const ContourVertex* edge2, int32_t count2, int32_t lo2, int32_t hi2,
                 bool firstLine, bool lastLine, int32_t count, LineRecord* out) {
    int32_t n = 0;
    if (firstLine) out[n++] = LineXY(tech::At(edge2[lo2]), tech::At(edge1[lo1]));
    // Interior line i is made from i alone: ranges of them side by side.
    const int32_t before = n - 1;  // interior line i goes to out[before + i]
    ForRanges(count, kFanLinesPerThread, [&](int64_t begin, int64_t end) {
        for (auto i = int32_t(begin + 1); i <= int32_t(end); ++i) {
            const double t1 = lo1 + double(i) * (hi1 - lo1) / (count + 1);
            const double t2 = lo2 + double(i) * (hi2 - lo2) / (count + 1);
            out[before + i] = LineXY(tech::PointAtIndex(edge2, count2, t2), tech::PointAtIndex(edge1, count1, t1));
        }
    });
    n += std::max(count, 0);
    if (lastLine) out[n++] = LineXY(tech::At(edge2[hi2]), tech::At(edge1[hi1]));
    return n;
}

// A chain given by reference; `given` when it is non-null and not empty.
struct ChainRef {
    ContourVertex** items;
    int32_t* count;
    bool given() const { return items && count && *items && *count > 0; }
};

// How far a bend point may lie from the chain it is marked on (the distance
// within which it also takes an existing vertex).
constexpr double kOnChain = 0.01;

// A working copy of a target chain into which bend points are inserted; it
// replaces the chain only when every insertion succeeded.
class TargetChain {
public:
    explicit TargetChain(ChainRef ref) : ref_(ref) {
        copy_.items = tech::CopyBlock(*ref.items, *ref.count);
        copy_.count = copy_.items ? *ref.count : 0;
    }
    TargetChain(const TargetChain&) = delete;
    TargetChain& operator=(const TargetChain&) = delete;
    ~TargetChain() { ReleaseArray(copy_.items); }
    bool ok() const { return copy_.items != nullptr; }
    // Makes the vertex at `point` (inserted unless one lies within 0.01) a
    // bend point with direction dir; a second bend line clears the direction.
    // A point off the chain gets no bend point: it is a line end that could
    // not be carried onto a replacement edge (the line leaves a sector blank
    // through its side, which is no part of the edge), and inserting it
    // would pull the outline out into a spike to the development.
    bool Mark(const ContourVertex& point, Vec dir) {
        if (!(DistanceToChain(&point, copy_.items, copy_.count) < kOnChain)) return true;
        int32_t i = 0;
        int32_t j = 0;
        FindVertexInsertPosition(copy_.items, copy_.count, 0, &point, &i, &j);
        if (i < j && !InsertVertexAt(&copy_.items, &copy_.count, kInsertAfter, i, &point))
            return false;
        ContourVertex& v = copy_.items[j];
        if (v.flags & kVertexBendStop) {
            v.aux1 = 0;
            v.aux2 = 0;
        } else {
            v.flags |= kVertexBendStop;
            v.aux1 = dir.x;
            v.aux2 = dir.y;
        }
        return true;
    }
    void Commit() {
        ReleaseArray(*ref_.items);
        *ref_.items = copy_.items;
        *ref_.count = copy_.count;
        copy_.items = nullptr;
        copy_.count = 0;
    }

private:
    ChainRef ref_;
    List<ContourVertex> copy_{};
};

// Extends the lines to the replacement chains and marks their ends: the end
// of each line in target 1 (direction end - start), then the start of each
// in target 2 (direction start - end).  Target 1 may be absent (apex fans).
int MarkLineEnds(LineRecord* lines, int32_t n, ChainRef edge1, ChainRef replacement1,
                 ChainRef edge2, ChainRef replacement2) {
    ExtendLines(lines, n, replacement1.given() ? *replacement1.items : nullptr,
                replacement1.given() ? *replacement1.count : 0, replacement2.given() ? *replacement2.items : nullptr,
                replacement2.given() ? *replacement2.count : 0);
    const ChainRef ref2 = replacement2.given() ? replacement2 : edge2;
    TargetChain target2(ref2);
    if (!target2.ok()) return kFailed;
    if (edge1.items) {
        const ChainRef ref1 = replacement1.given() ? replacement1 : edge1;
        TargetChain target1(ref1);
        if (!target1.ok()) return kFailed;
        for (int32_t i = 0; i < n; ++i)
            if (!target1.Mark(lines[i].end, tech::At(lines[i].end) - tech::At(lines[i].start)))
                return kFailed;
        for (int32_t i = 0; i < n; ++i)
            if (!target2.Mark(lines[i].start, tech::At(lines[i].start) - tech::At(lines[i].end)))
                return kFailed;
        target1.Commit();
    } else {
        for (int32_t i = 0; i < n; ++i)
            if (!target2.Mark(lines[i].start, tech::At(lines[i].start) - tech::At(lines[i].end)))
                return kFailed;
    }
    target2.Commit();
    return kDone;
}

}  // namespace

int BuildFanBendLines(ContourVertex* edge1, int32_t count1, int32_t tag1, ContourVertex* edge2,
                      int32_t count2, int32_t tag2, const ContourVertex* replacement1,
                      int32_t replacementCount1, const ContourVertex* replacement2,
                      int32_t replacementCount2, LineRecord** lines, int32_t* lineCount,
                      int32_t count) {
    const int32_t common = tag1 & tag2;
    if ((common & 0xF0) == 0 || !edge1 || !edge2 || count1 <= 0 || count2 <= 0 || !lines ||
        !lineCount || count < 0)
        return kBadArgument;
    const int32_t held = *lines && *lineCount > 0 ? *lineCount : 0;
    // The block takes the lines held and the fan's (a sheet's fans add to
    // one list, which grows by a fan at a time): the block held grown, its
    // lines left where they are, or a new one.
    const int64_t room = int64_t(held) + count + 2;
    if (room > INT32_MAX) return kFailed;
    LineRecord* const block = static_cast<LineRecord*>(held > 0 ? GrowArray(*lines, room, sizeof(LineRecord))
                                                                : AllocArrayUnset(room, sizeof(LineRecord)));
    if (!block) return kFailed;
    if (held > 0) *lines = block;  // the lines held now live there
    int32_t n = held;
    {
        tech::ReverseGuard guard1(edge1, count1, tag1);
        tech::ReverseGuard guard2(edge2, count2, tag2);
        n += FanLines(edge1, count1, 0, count1 - 1, edge2, count2, 0, count2 - 1,
                      (common & (kFanFirstLine | kFanEndLines)) != 0,
                      (common & (kFanLastLine | kFanEndLines)) != 0, count, block + held);
    }
    ExtendLines(block, n, replacement1, replacementCount1, replacement2, replacementCount2);
    if (n <= 0) {  // only a new block: held lines count in n
        ReleaseArray(block);
        return kFailed;
    }
    // The room past the lines is zeroed, as AllocArray leaves it.
    std::memset(static_cast<void*>(block + n), 0,
                sizeof(LineRecord) * size_t(ArrayCapacity(block, sizeof(LineRecord)) - n));
    if (held == 0) ReleaseArray(*lines);
    *lines = block;
    *lineCount = n;
    return kDone;
}

int MarkFanBendPoints(ContourVertex** edge1, int32_t* count1, int32_t tag1, int32_t a0, int32_t a1,
                      ContourVertex** edge2, int32_t* count2, int32_t tag2, int32_t b0, int32_t b1,
                      ContourVertex** replacement1, int32_t* replacementCount1,
                      ContourVertex** replacement2, int32_t* replacementCount2, int32_t count) {
    const ChainRef e1{edge1, count1};
    const ChainRef e2{edge2, count2};
    const int32_t common = tag1 & tag2;
    if ((common & 0x30) == 0 || !e1.given() || !e2.given() || count < 0) return kBadArgument;
    if (a0 < 0 || b0 < 0 || a1 >= *count1 || b1 >= *count2 || a0 >= a1 || b0 >= b1)
        return kBadArgument;
    if (ChainLength(*edge1, *count1, 0) < tech::kZero &&
        ChainLength(*edge2, *count2, 0) < tech::kZero)
        return kBadArgument;
    tech::WorkArray<LineRecord> work(int64_t(count) + 2);
    if (!work) return kFailed;
    int32_t n = 0;
    {
        tech::ReverseGuard guard1(*edge1, *count1, tag1);
        tech::ReverseGuard guard2(*edge2, *count2, tag2);
        const bool ends = (common & kFanEndLines) != 0;
        n = FanLines(*edge1, *count1, a0, a1, *edge2, *count2, b0, b1, ends, ends, count,
                     work.get());
    }
    return MarkLineEnds(work.get(), n, e1, {replacement1, replacementCount1}, e2,
                        {replacement2, replacementCount2});
}

int MarkChainBendPoints(ContourVertex** edge1, int32_t* count1, int32_t tag1,
                        ContourVertex** edge2, int32_t* count2, int32_t tag2,
                        ContourVertex** replacement1, int32_t* replacementCount1,
                        ContourVertex** replacement2, int32_t* replacementCount2, int32_t count) {
    if (!count1 || !count2) return kBadArgument;
    return MarkFanBendPoints(edge1, count1, tag1, 0, *count1 - 1, edge2, count2, tag2, 0,
                             *count2 - 1, replacement1, replacementCount1, replacement2,
                             replacementCount2, count);
}

int MarkApexBendPoints(ContourVertex* apex, ContourVertex** chain, int32_t* count, int32_t tag,
                       int32_t a0, int32_t a1, ContourVertex** replacement,
                       int32_t* replacementCount, int32_t lineCount) {
    const ChainRef c{chain, count};
    if ((tag & 0x30) == 0 || !c.given() || !apex || lineCount < 0) return kBadArgument;
    if (a0 < 0 || a1 >= *count || a0 >= a1 || ChainLength(*chain, *count, 0) < tech::kZero)
        return kBadArgument;
    tech::WorkArray<LineRecord> work(int64_t(lineCount) + 2);
    if (!work) return kFailed;
    int32_t n = 0;
    {
        tech::ReverseGuard guard(*chain, *count, tag);
        const bool ends = (tag & kFanEndLines) != 0;
        // Every line starts on the chain and ends at the apex.
        const ContourVertex apexPoint = tech::VertexXY(tech::At(*apex));
        n = FanLines(&apexPoint, 1, 0, 0, *chain, *count, a0, a1, ends, ends, lineCount,
                     work.get());
    }
    if (MarkLineEnds(work.get(), n, {nullptr, nullptr}, {nullptr, nullptr}, c,
                     {replacement, replacementCount}) != kDone)
        return kFailed;
    apex->flags |= kVertexBendStop;
    return kDone;
}

int MarkApexChainBendPoints(ContourVertex* apex, ContourVertex** chain, int32_t* count,
                            int32_t tag, ContourVertex** replacement, int32_t* replacementCount,
                            int32_t lineCount) {
    if (!count) return kBadArgument;
    return MarkApexBendPoints(apex, chain, count, tag, 0, *count - 1, replacement,
                              replacementCount, lineCount);
}

int FindVertexInsertPosition(const ContourVertex* chain, int32_t count, int32_t,
                             const ContourVertex* point, int32_t* first, int32_t* second) {
    if (!chain || count <= 0 || !point || !first || !second) return kBadArgument;
    int32_t nearest = 0;
    double best = 1e30;
    for (int32_t i = 0; i < count; ++i) {
        const double d = VertexDistance(&chain[i], point);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (best < kOnChain) {
        *first = *second = nearest;
        return kDone;
    }
    *first = 0;
    *second = 1;
    best = 1e30;
    for (int32_t j = 1; j < count; ++j) {
        LineRecord segment{};
        segment.start = chain[j - 1];
        segment.end = chain[j];
        const double d = DistanceToLineRecord(point, &segment);
        if (d < best) {
            best = d;
            *first = j - 1;
            *second = j;
        }
    }
    return kDone;
}

namespace {

// Removes record `index` of a flat list, replacing its array by one of the
// exact smaller size.
template <typename T>
int RemoveFlatRecord(List<T>& list, int32_t index) {
    if (!list.items || list.count <= 0 || index < 0 || index > list.count - 1)
        return kBadArgument;
    if (list.count == 1) {
        ReleaseArray(list.items);
        list = {0, nullptr};
        return kDone;
    }
    auto* block = static_cast<T*>(AllocArray(list.count - 1, sizeof(T)));
    if (!block) return kFailed;
    for (int32_t i = 0, k = 0; i < list.count; ++i)
        if (i != index) block[k++] = list.items[i];
    ReleaseArray(list.items);
    list.items = block;
    --list.count;
    return kDone;
}

}  // namespace

int RemoveLineRecord(AnnotationGroup* group, int32_t index) {
    return group ? RemoveFlatRecord(group->lines, index) : kBadArgument;
}

int RemoveSegment(SegmentList* list, int32_t index) {
    return list ? RemoveFlatRecord(list->segments, index) : kBadArgument;
}

namespace {

// A copy of the line with its ends at path positions s0 and s1 from its start
// (value and flags kept).
LineRecord Piece(const LineRecord& line, double s0, double s1, double length) {
    const Vec p = tech::At(line.start);
    const Vec dir = (1.0 / length) * (tech::At(line.end) - p);
    LineRecord piece = line;
    const Vec a = p + s0 * dir;
    const Vec b = p + s1 * dir;
    piece.start.x = a.x;
    piece.start.y = a.y;
    piece.end.x = b.x;
    piece.end.y = b.y;
    return piece;
}

}  // namespace

int ApplyLineStyle(AnnotationGroup* group, int32_t style, double a, double b, double c) {
    if (!group || (style & (kLineStyleLong | kLineStyleStubs)) == 0) return kBadArgument;
    const int32_t n = group->lines.items ? group->lines.count : 0;
    if (n <= 0) return kDone;
    // Each line may become up to three; the lines left as they are keep
    // their order and the restyled ones follow.  The lines are counted
    // first, so that the new list is written once into a block of its
    // exact length (no work lists of the old length and three times it).
    const auto effectiveStyle = [&](const LineRecord& line, double& d) {
        d = VertexDistance(&line.start, &line.end);
        if (d <= tech::kZero || a + b >= d) return 0;
        // Too short for stubs: shortened instead.
        return 2 * c + a + b >= d ? int32_t(kLineStyleLong) : style;
    };
    const auto pieceCount = [&](int32_t effective) {
        return int32_t((style & kLineStyleLong || effective == kLineStyleLong) ? 1 : 0) +
               ((effective & kLineStyleStubs) ? 2 : 0);
    };
    // The lines are counted and then written in chunks side by side: each
    // chunk's kept lines and restyled pieces go where the chunks before it
    // leave off, as one pass in order puts them.
    struct Counts {
        int64_t kept = 0, styled = 0;
    };
    const LineRecord* const lines = group->lines.items;
    std::vector<Counts> counts(size_t((n + kStyledChunk - 1) / kStyledChunk));
    const auto eachChunk = [&](int64_t begin, int64_t end, const auto& f) {
        for (int64_t c = begin; c < end; c += kStyledChunk) f(size_t(c / kStyledChunk), c, std::min(end, c + kStyledChunk));
    };
    ForChunks(n, kStyledChunk, kStyledChunk, [&](int64_t begin, int64_t end) {
        eachChunk(begin, end, [&](size_t chunk, int64_t from, int64_t to) {
            Counts& counted = counts[chunk];
            for (int64_t i = from; i < to; ++i) {
                double d = 0.0;
                const int32_t effective = effectiveStyle(lines[i], d);
                if (effective == 0)
                    ++counted.kept;
                else
                    counted.styled += pieceCount(effective);
            }
        });
    });
    int64_t keptCount = 0, styledCount = 0;
    for (const Counts& counted : counts) {
        keptCount += counted.kept;
        styledCount += counted.styled;
    }
    if (styledCount == 0) return kDone;
    if (keptCount + styledCount > INT32_MAX) return kFailed;
    const auto nKept = int32_t(keptCount);
    const auto nStyled = int32_t(styledCount);
    // A zeroed block: the records are written member by member, so the
    // bytes between their members stay zero.
    tech::WorkArray<LineRecord> restyled(int64_t(nKept) + nStyled);
    if (!restyled) return kFailed;
    LineRecord* const block = restyled.get();
    // Each chunk's counts become where its lines begin.
    for (int64_t k = 0, st = nKept; Counts& counted : counts) {
        const Counts here = counted;
        counted = {k, st};
        k += here.kept;
        st += here.styled;
    }
    ForChunks(n, kStyledChunk, kStyledChunk, [&](int64_t begin, int64_t end) {
        eachChunk(begin, end, [&](size_t chunk, int64_t from, int64_t to) {
            int64_t k = counts[chunk].kept, st = counts[chunk].styled;
            for (int64_t i = from; i < to; ++i) {
                const LineRecord& line = lines[i];
                double d = 0.0;
                const int32_t effective = effectiveStyle(line, d);
                if (effective == 0) {
                    block[k++] = line;
                    continue;
                }
                if (style & kLineStyleLong || effective == kLineStyleLong) block[st++] = Piece(line, a, d - b, d);
                if (effective & kLineStyleStubs) {
                    block[st++] = Piece(line, a, a + c, d);
                    block[st++] = Piece(line, d - b - c, d - b, d);
                }
            }
        });
    });
    ReleaseArray(group->lines.items);
    group->lines.items = restyled.Release();
    group->lines.count = nKept + nStyled;
    return kDone;
}

}  // namespace fw

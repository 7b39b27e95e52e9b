// Work on the records of a large result, split over threads.
//
// A result of many independent records (a hundred thousand gores, say) is
// worked on in contiguous ranges of records, several threads at once.  The
// work for a record may touch only that record and read shared data; every
// record is then made by the same code whatever thread runs it, so the
// result is the same to the bit as one made in a single run.
#pragma once

#include <cstdint>
#include <functional>

namespace fw {

// Calls work(begin, end) on contiguous ranges that cover [0, count), in
// parallel when count is at least 2 * least, more than one thread is allowed
// and the caller is not itself running a range; else once on the calling
// thread with (0, count).  Parallel, there is a range per thread and none
// holds fewer than `least` records.  Returns when every range is done; an
// exception thrown in a range is rethrown here (the first range's first).
void ForRanges(int64_t count, int64_t least, const std::function<void(int64_t, int64_t)>& work);

// The same with ranges of `chunk` records (the last one shorter), which the
// threads take one after the other as they finish: for work that costs far
// more on some records than on others.  A range begins at a multiple of
// chunk, so begin / chunk numbers it.
void ForChunks(int64_t count, int64_t least, int64_t chunk,
               const std::function<void(int64_t, int64_t)>& work);

// The threads ForRanges uses at most: the hardware's count (0, the default)
// or the number given; 1 runs everything on the calling thread.
void SetMostThreads(int threads);
int MostThreads();

}  // namespace fw

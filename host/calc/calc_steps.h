// Steps the host applies around the plug-in calls: the de-spiking of the
// plane geometry before the technology pass and the copy of linked options
// after it.
#pragma once

#include "calc_input.h"
#include "records.h"

namespace host {

// Removes one spike from points[0..count-1] in place: at the first four
// points A, B, E, F where AB and EF overlap on both axes and the path turns
// back on itself (the turns at B and E add up to at least three half right
// angles), E is removed; when AB is at least as long as EF, B first moves
// onto E.  1 when a point was removed (the caller then decreases its count
// by one), else 0.  The array keeps its size.
int RemoveSpike(int count, fw::Point2* points);

// RemoveSpike once on the point list of every group of every sheet, with
// the list's count decreased on a removal.  Returns the number removed.
int RemoveSpikesFromGroups(fw::PlaneResult& plane);

// Makes linked options agree again: for every option k in order, every later
// option with the same non-zero id takes option k's int value, value and
// choice index.
void CopyLinkedOptions(fw::CalcInput& input);

}  // namespace host

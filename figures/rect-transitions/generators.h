// What each generator of a cut piece is, so that the bend-line callbacks can
// keep exactly the generators that bend.
//
// A piece is a run of ring points (seams.h) from its first seam to its last.
// The tilted rectangle-to-rectangle frame (tilted.h) inserts two split
// points into every piece: beside the seams when they lie at side middles,
// on both sides of the piece's side middle when they lie in the arcs.
#pragma once

#include <vector>

#include "records.h"
#include "seams.h"

namespace recttrans {

enum class GeneratorRole {
    kSeam,        // the piece's first or last generator
    kSideMiddle,  // a side middle inside the piece (or its side-face diagonal)
    kSplit,       // a split point of the tilted frame, halving a half-side
    kArcEnd,      // the first or last point of a corner arc, at a flat side
    kArcInner,    // a point inside a corner arc
};

// The role of every generator of a piece of the layout built with d
// divisions per arc, in piece order; `split` adds the two split points.
// d must be even for the layouts that cut inside an arc.  Empty for d < 1.
std::vector<GeneratorRole> PieceRoles(SeamLayout layout, int d, bool split);

// The same for a piece of the chamfered ring with b points per small arc
// (seams.h; its pieces start at side middles): the end points of every arc
// are kArcEnd.  Empty for b < 1.
std::vector<GeneratorRole> ChamferedPieceRoles(SeamLayout layout, int b);

// Removes from both blocks (fw::AllocArray blocks of `count` points whose
// first points are the piece of `roles`), highest index first, every
// generator whose role is among `drop` (fw::RemovePoint3 replaces the
// blocks).  Returns the generators of the piece that are left.
int RemoveGenerators(const std::vector<GeneratorRole>& roles,
                     const std::vector<GeneratorRole>& drop, fw::Point3** first,
                     fw::Point3** second, int count);

}  // namespace recttrans

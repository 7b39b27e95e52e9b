// Whether a result holds only finite numbers: the binding delivers an empty
// result rather than one with a coordinate that is not a number or infinite,
// which no drawing, hand-over or machine could take.
#pragma once

#include "records.h"

namespace fig {

bool AllFinite(const fw::PlaneResult& plane);
bool AllFinite(const fw::TechResult& tech);
bool AllFinite(const fw::SpaceResult& space);

}  // namespace fig

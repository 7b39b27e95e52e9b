// The plug-in binding of the rectangle-to-round family: Plugin<row> is
// specialised for each kind of row in the figure groups' headers.
#pragma once

#include "binding.h"

namespace fig::rectround {

template <const auto& F>
struct Plugin;

}  // namespace fig::rectround

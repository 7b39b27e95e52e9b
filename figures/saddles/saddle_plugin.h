// The plug-in binding of the saddle family: Plugin<row> is specialised for
// each kind of row in the figure groups' headers.
#pragma once

#include "binding.h"

namespace fig::saddles {

template <const auto& F>
struct Plugin;

}  // namespace fig::saddles

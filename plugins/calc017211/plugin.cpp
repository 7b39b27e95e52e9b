// Rectangle-to-oblong transition with sharp inner rectangle corners,
// the oblong end shifted, tilted and turned about the vertical.
#include "plugin.h"
#include "rectoblong.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong017211>;
FW_DEFINE_PLUGIN("017211", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

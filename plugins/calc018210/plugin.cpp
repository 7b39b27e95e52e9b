// Rectangle-to-oblong transition with inner corner radii,
// the oblong end shifted and tilted.
#include "plugin.h"
#include "rectoblong.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong018210>;
FW_DEFINE_PLUGIN("018210", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

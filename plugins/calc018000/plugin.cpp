// Rectangle-to-oblong transition with inner corner radii,
// the oblong end concentric above the rectangle.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong018000>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong018000>;
FW_DEFINE_PLUGIN("018000", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

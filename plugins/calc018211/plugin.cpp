// Rectangle-to-oblong transition with inner corner radii,
// the oblong end shifted, tilted and turned about the vertical.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong018211>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong018211>;
FW_DEFINE_PLUGIN("018211", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

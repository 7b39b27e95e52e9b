// Rectangle-to-oblong transition with inner corner radii,
// the oblong end shifted and tilted.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong018210>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong018210>;
FW_DEFINE_PLUGIN("018210", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

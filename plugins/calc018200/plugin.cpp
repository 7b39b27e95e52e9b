// Rectangle-to-oblong transition with inner corner radii,
// the oblong end tilted.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong018200>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong018200>;
FW_DEFINE_PLUGIN("018200", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

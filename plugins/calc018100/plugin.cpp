// Rectangle-to-oblong transition with inner corner radii,
// the oblong end shifted sideways.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong018100>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong018100>;
FW_DEFINE_PLUGIN("018100", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

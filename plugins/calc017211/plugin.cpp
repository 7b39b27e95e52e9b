// Rectangle-to-oblong transition with sharp inner rectangle corners,
// the oblong end shifted, tilted and turned about the vertical.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong017211>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong017211>;
FW_DEFINE_PLUGIN("017211", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

// Rectangle-to-oblong transition with sharp inner rectangle corners,
// the oblong end concentric above the rectangle.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong017000>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong017000>;
FW_DEFINE_PLUGIN("017000", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

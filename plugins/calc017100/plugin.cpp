// Rectangle-to-oblong transition with sharp inner rectangle corners,
// the oblong end shifted sideways.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong017100>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong017100>;
FW_DEFINE_PLUGIN("017100", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

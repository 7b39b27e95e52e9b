// Rectangle-to-oblong transition with sharp inner rectangle corners,
// the oblong end tilted.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong017200>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong017200>;
FW_DEFINE_PLUGIN("017200", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

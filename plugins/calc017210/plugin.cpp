// Rectangle-to-oblong transition with sharp inner rectangle corners,
// the oblong end shifted and tilted.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong017210>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong017210>;
FW_DEFINE_PLUGIN("017210", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

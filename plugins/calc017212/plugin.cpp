// Rectangle-to-oblong transition with sharp inner rectangle corners,
// the oblong end shifted and tilted about two axes.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong017212>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong017212>;
FW_DEFINE_PLUGIN("017212", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

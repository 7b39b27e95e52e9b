// Rectangle-to-oblong transition with inner corner radii,
// the oblong end shifted and tilted about two axes.
#include "plugin.h"
#include "rectoblong.h"
#include "rectoblong_instances.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong018212>;
using Technology = tech::RectOblongTechnology<fig::kRectOblong018212>;
FW_DEFINE_PLUGIN("018212", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

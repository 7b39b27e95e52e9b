// Ellipse-to-ellipse transition, second end shifted, inclined and turned.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd012211>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd012211>;
FW_DEFINE_PLUGIN("012211", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

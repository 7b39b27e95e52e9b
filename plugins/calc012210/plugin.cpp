// Ellipse-to-ellipse transition, second end shifted and inclined.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd012210>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd012210>;
FW_DEFINE_PLUGIN("012210", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

// Round-to-round transition, second end shifted and inclined.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd011210>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd011210>;
FW_DEFINE_PLUGIN("011210", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

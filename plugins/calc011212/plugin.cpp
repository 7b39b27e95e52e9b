// Round-to-round transition, second end shifted and inclined about two axes.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd011212>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd011212>;
FW_DEFINE_PLUGIN("011212", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

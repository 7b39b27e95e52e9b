// Round-to-round transition, second end shifted.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd011110>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd011110>;
// The fourth entry comes from Technology, not Figure, and both must be instantiated with the same
// constant.
FW_DEFINE_PLUGIN("011110", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

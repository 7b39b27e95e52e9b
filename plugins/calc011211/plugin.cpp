// Round-to-round transition, second end shifted, inclined and turned.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd011211>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd011211>;
FW_DEFINE_PLUGIN("011211", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

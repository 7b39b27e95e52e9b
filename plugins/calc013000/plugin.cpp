// Oblong-to-round transition, circle centred above the oblong.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd013000>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd013000>;
FW_DEFINE_PLUGIN("013000", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

// Oblong-to-round transition, circle shifted, inclined and turned.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd013211>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd013211>;
FW_DEFINE_PLUGIN("013211", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

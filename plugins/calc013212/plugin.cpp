// Oblong-to-round transition, circle shifted and inclined about two axes.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd013212>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd013212>;
FW_DEFINE_PLUGIN("013212", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

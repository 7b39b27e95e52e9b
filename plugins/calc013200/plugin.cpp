// Oblong-to-round transition, circle inclined.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd013200>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd013200>;
// Technology::Run must come from the alias on kRoundEnd013200, matching the constant behind the
// Figure entries.
FW_DEFINE_PLUGIN("013200", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

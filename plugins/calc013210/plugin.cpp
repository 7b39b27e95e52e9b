// Oblong-to-round transition, circle shifted and inclined.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd013210>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd013210>;
// No logic of its own lives here: behaviour changes belong in the shared templates or the
// constant.
FW_DEFINE_PLUGIN("013210", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

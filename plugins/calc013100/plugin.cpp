// Oblong-to-round transition, circle shifted.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd013100>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd013100>;
// Oblong-to-round figures also go through RoundEndPlugin, so a change to that template reaches
// them too.
FW_DEFINE_PLUGIN("013100", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

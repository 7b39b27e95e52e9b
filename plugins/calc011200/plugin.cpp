// Round-to-round transition, second end inclined.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd011200>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd011200>;
// A mismatch between the two aliases would still compile, pairing one figure's shape with
// another's technology.
FW_DEFINE_PLUGIN("011200", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

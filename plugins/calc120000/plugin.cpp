// Round-to-round transition, cone cut by two inclined planes.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd120000>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd120000>;
FW_DEFINE_PLUGIN("120000", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

// Concentric round-to-round transition, wall normal to the cone.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd010000>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd010000>;
FW_DEFINE_PLUGIN("010000", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

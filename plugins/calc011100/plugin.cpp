// Eccentric round-to-round transition, one straight generator.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd011100>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd011100>;
// Figure and Technology name the same constant, so all four entry points work from one variant.
FW_DEFINE_PLUGIN("011100", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

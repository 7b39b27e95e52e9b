// Concentric round-to-round transition.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd011000>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd011000>;
// The code string and the kRoundEnd011000 constant are written separately, so a copied plugin
// needs both changed.
FW_DEFINE_PLUGIN("011000", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

// Concentric round-to-round transition.
#include "plugin.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd011000>;
FW_DEFINE_PLUGIN("011000", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

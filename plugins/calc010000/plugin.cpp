// Concentric round-to-round transition, wall normal to the cone.
#include "plugin.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd010000>;
FW_DEFINE_PLUGIN("010000", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

// Round-to-round transition, second end shifted.
#include "plugin.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd011110>;
FW_DEFINE_PLUGIN("011110", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

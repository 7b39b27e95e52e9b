// Round-to-round transition, second end shifted and inclined about two axes.
#include "plugin.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd011212>;
FW_DEFINE_PLUGIN("011212", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

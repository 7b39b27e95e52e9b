// Round-to-round transition, second end shifted, inclined and turned.
#include "plugin.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd011211>;
FW_DEFINE_PLUGIN("011211", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

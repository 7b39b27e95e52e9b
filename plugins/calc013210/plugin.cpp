// Oblong-to-round transition, circle shifted and inclined.
#include "plugin.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd013210>;
FW_DEFINE_PLUGIN("013210", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

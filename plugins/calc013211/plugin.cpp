// Oblong-to-round transition, circle shifted, inclined and turned.
#include "plugin.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd013211>;
FW_DEFINE_PLUGIN("013211", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

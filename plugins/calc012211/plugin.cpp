// Ellipse-to-ellipse transition, second end shifted, inclined and turned.
#include "plugin.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd012211>;
FW_DEFINE_PLUGIN("012211", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

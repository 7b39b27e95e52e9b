// Ellipse-to-ellipse transition, second end shifted and inclined.
#include "plugin.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd012210>;
FW_DEFINE_PLUGIN("012210", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

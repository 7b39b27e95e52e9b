// Ellipse-to-ellipse transition, second end shifted.
#include "plugin.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd012100>;
FW_DEFINE_PLUGIN("012100", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

// Ellipse-to-ellipse transition, parallel ends.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd012000>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd012000>;
// The ellipse variants use the same two templates as the round ones; only the constant differs.
FW_DEFINE_PLUGIN("012000", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

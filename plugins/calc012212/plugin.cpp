// Ellipse-to-ellipse transition, second end shifted and inclined about two axes.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd012212>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd012212>;
FW_DEFINE_PLUGIN("012212", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

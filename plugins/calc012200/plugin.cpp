// Ellipse-to-ellipse transition, second end inclined.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd012200>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd012200>;
// The string is not derived from kRoundEnd012200, so the compiler cannot notice when the two
// disagree.
FW_DEFINE_PLUGIN("012200", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

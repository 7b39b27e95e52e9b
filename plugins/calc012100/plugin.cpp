// Ellipse-to-ellipse transition, second end shifted.
#include "plugin.h"
#include "roundend_instances.h"
#include "roundends.h"

using Figure = fig::RoundEndPlugin<fig::kRoundEnd012100>;
using Technology = tech::RoundEndTechnology<fig::kRoundEnd012100>;
// All four arguments are named through template aliases, so switching the variant means editing
// the aliases and string.
FW_DEFINE_PLUGIN("012100", Figure::Check, Figure::Space, Figure::Plane, Technology::Run)

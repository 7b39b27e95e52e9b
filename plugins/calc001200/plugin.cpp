// Round pipe, both ends inclined.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe001200>;
FW_DEFINE_PLUGIN("001200", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

// Oblong pipe, both ends inclined.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe005200>;
FW_DEFINE_PLUGIN("005200", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

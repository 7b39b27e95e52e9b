// Elliptic pipe, both ends inclined.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe004200>;
FW_DEFINE_PLUGIN("004200", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

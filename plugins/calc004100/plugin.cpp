// Elliptic pipe, second end offset.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe004100>;
FW_DEFINE_PLUGIN("004100", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

// Elliptic pipe, square ends.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe004000>;
FW_DEFINE_PLUGIN("004000", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

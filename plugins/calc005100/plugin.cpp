// Oblong pipe, second end offset.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe005100>;
FW_DEFINE_PLUGIN("005100", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

// Oblong pipe, both ends inclined and turned.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe005210>;
FW_DEFINE_PLUGIN("005210", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

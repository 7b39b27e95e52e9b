// Oblong pipe, square ends.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe005000>;
FW_DEFINE_PLUGIN("005000", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

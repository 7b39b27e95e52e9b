// Round pipe, square ends.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe001000>;
FW_DEFINE_PLUGIN("001000", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

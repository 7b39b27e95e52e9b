// Round pipe, second end offset.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe001100>;
FW_DEFINE_PLUGIN("001100", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

// Round pipe, both ends inclined and turned.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe001210>;
FW_DEFINE_PLUGIN("001210", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

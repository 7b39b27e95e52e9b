// Rectangular pipe with inner corner radius, both ends inclined.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe003200>;
FW_DEFINE_PLUGIN("003200", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

// Rectangular pipe with inner corner radius, both ends inclined and turned.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe003210>;
FW_DEFINE_PLUGIN("003210", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

// Rectangular pipe with inner corner radius, second end offset.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe003100>;
FW_DEFINE_PLUGIN("003100", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

// Rectangular pipe with inner corner radius, square ends.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe003000>;
FW_DEFINE_PLUGIN("003000", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

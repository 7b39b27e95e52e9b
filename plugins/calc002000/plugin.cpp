// Rectangular pipe with folded corners, square ends.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe002000>;
FW_DEFINE_PLUGIN("002000", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

// Rectangular pipe with folded corners, second end offset.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe002100>;
FW_DEFINE_PLUGIN("002100", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

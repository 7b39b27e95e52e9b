// Rectangular pipe with folded corners, both ends inclined and turned.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe002210>;
FW_DEFINE_PLUGIN("002210", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

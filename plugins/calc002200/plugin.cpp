// Rectangular pipe with folded corners, both ends inclined.
#include "pipes.h"
#include "plugin.h"

using Figure = fig::PipePlugin<fig::kPipe002200>;
FW_DEFINE_PLUGIN("002200", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

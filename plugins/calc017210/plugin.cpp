// Rectangle-to-oblong transition with sharp inner rectangle corners,
// the oblong end shifted and tilted.
#include "plugin.h"
#include "rectoblong.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong017210>;
FW_DEFINE_PLUGIN("017210", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

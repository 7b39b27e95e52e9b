// Rectangle-to-oblong transition with sharp inner rectangle corners,
// the oblong end shifted and tilted about two axes.
#include "plugin.h"
#include "rectoblong.h"

using Figure = fig::RectOblongPlugin<fig::kRectOblong017212>;
FW_DEFINE_PLUGIN("017212", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

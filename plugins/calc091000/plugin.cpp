// Three-part form, back face vertical.
#include "plugin.h"
#include "special.h"

using Figure = fig::ThreePartPlugin<fig::kThreePart091000>;
FW_DEFINE_PLUGIN("091000", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

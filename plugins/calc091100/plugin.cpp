// Three-part form, both faces leaning inwards.
#include "plugin.h"
#include "special.h"

using Figure = fig::ThreePartPlugin<fig::kThreePart091100>;
FW_DEFINE_PLUGIN("091100", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

// Dished head of flat gores.
#include "plugin.h"
#include "special.h"

using Figure = fig::DishedHeadPlugin;
FW_DEFINE_PLUGIN("090000", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

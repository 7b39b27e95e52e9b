// Helical flight, inner diameter changing over the turn.
#include "plugin.h"
#include "special.h"

using Figure = fig::FlightPlugin<fig::kFlight092100>;
FW_DEFINE_PLUGIN("092100", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

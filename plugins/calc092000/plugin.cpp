// Helical flight, constant diameters.
#include "plugin.h"
#include "special.h"

using Figure = fig::FlightPlugin<fig::kFlight092000>;
FW_DEFINE_PLUGIN("092000", Figure::Check, Figure::Space, Figure::Plane, Figure::Technology)

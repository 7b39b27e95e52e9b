// Helical flight, constant diameters.
#include "plugin.h"
#include "special.h"
#include "straight_variants.h"

using Figure = fig::FlightPlugin<fig::kFlight092000>;
// The pass is the one plugin 092100 also uses; only the Figure behind the callback differs.
constexpr tech::TechnologyVariant kVariant = tech::WithCallback(tech::kRoundAllowanceFans, &Figure::BendLineContours);
// The function is chosen by template argument, so the entry needs no variant passed at run time.
FW_DEFINE_PLUGIN("092000", Figure::Check, Figure::Space, Figure::Plane, tech::RunPlaneTechnology<kVariant>)

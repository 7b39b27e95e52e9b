// Helical flight, inner diameter changing over the turn.
#include "plugin.h"
#include "special.h"
#include "straight_variants.h"

using Figure = fig::FlightPlugin<fig::kFlight092100>;
constexpr tech::TechnologyVariant kVariant = tech::WithCallback(tech::kRoundAllowanceFans, &Figure::BendLineContours);
FW_DEFINE_PLUGIN("092100", Figure::Check, Figure::Space, Figure::Plane, tech::RunPlaneTechnology<kVariant>)

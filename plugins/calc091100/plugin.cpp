// Three-part form, both faces leaning inwards.
#include "plugin.h"
#include "special.h"
#include "special_variants.h"

using Figure = fig::ThreePartPlugin<fig::kThreePart091100>;
// The callback must come from this file's Figure, or bend lines would follow another three-part
// variant.
constexpr tech::TechnologyVariant kVariant = tech::WithCallback(tech::kThreePartPass, &Figure::BendLineContours);
// Unlike plugin 091000, the technology entry is not Figure::Technology but the plane run built on
// kVariant.
FW_DEFINE_PLUGIN("091100", Figure::Check, Figure::Space, Figure::Plane, tech::RunPlaneTechnology<kVariant>)

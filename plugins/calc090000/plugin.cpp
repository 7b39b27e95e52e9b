// Dished head of flat gores.
#include "plugin.h"
#include "special.h"
#include "special_variants.h"

using Figure = fig::DishedHeadPlugin;
// Being constexpr, the variant is joined with the callback at compile time, so both must be
// constant expressions.
constexpr tech::TechnologyVariant kVariant = tech::WithCallback(tech::kDishedHeadPass, &Figure::BendLineContours);
// RunPlaneTechnology takes kVariant as a template argument, giving this plugin its own
// instantiation.
FW_DEFINE_PLUGIN("090000", Figure::Check, Figure::Space, Figure::Plane, tech::RunPlaneTechnology<kVariant>)

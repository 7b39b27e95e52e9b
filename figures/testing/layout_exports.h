// A rectangle transition's plane and space exports and its bend-line
// callback at each of a list of seam layouts, as its plug-in's Exports give
// them: what the drivers tests run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "calc_input.h"
#include "records.h"
#include "seams.h"

namespace fig::test {

using LayoutCallback = void (*)(int32_t, const fw::CalcInput*, fw::Point3**, fw::Point3**, int);

template <typename Row, size_t Layouts>
struct LayoutExports {
    const Row* figure;
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*space)(fw::CalcInput*, fw::SpaceResult*);
    LayoutCallback callbacks[Layouts];  // in the order of the layouts asked for
};

template <typename Plugin, const auto& F, recttrans::SeamLayout... Layouts>
LayoutExports<std::remove_cvref_t<decltype(F)>, sizeof...(Layouts)> LayoutExportsOf() {
    using E = typename Plugin::Exports;
    return {&F, &E::Plane, &E::Space, {&E::template BendLineContours<Layouts>...}};
}

}  // namespace fig::test

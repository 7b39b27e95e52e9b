// Walks a family's declaration of figures with each row as a template
// argument, for the tests that need what a row's binding gives at compile
// time (its Plugin's exports, its bend-line callbacks): a row added to the
// declaration is in every such test without a list of its own.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "figure_rows.h"

namespace fig::test {

// Calls fn.template operator()<Row>() for every row of the declaration, in
// its order.
template <const auto& Figures, typename Fn>
void ForEachRow(Fn&& fn) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        (fn.template operator()<*std::get<I>(Figures)>(), ...);
    }(std::make_index_sequence<kFigureCount<decltype(Figures)>>());
}

// make.template operator()<Row>() for every row of type Row of the
// declaration, in its order.
template <typename Row, typename Item, const auto& Figures, typename Make>
std::vector<Item> EachRowOf(Make&& make) {
    std::vector<Item> out;
    ForEachRow<Figures>([&]<const auto& F>() {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(F)>, Row>) out.push_back(make.template operator()<F>());
    });
    return out;
}

// The codes of every row of the declaration, in its order.
template <typename Figures>
std::vector<std::string> CodesOf(const Figures& figures) {
    std::vector<std::string> out;
    ForEachFigure(figures, [&](const auto& row) { out.push_back(row.code); });
    return out;
}

}  // namespace fig::test

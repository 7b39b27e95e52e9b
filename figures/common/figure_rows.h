// A family declares its figures once, at the end of its header, as
//
//     inline constexpr std::array kFigures{&k001000, &k001100, ...};   // one row type
//     inline constexpr std::tuple kFigures{&k090000, &k091000, ...};   // several
//
// and offers the same free functions on each of its rows, found by the
// row's type: ParameterCount(row) (the positions of its description file,
// the unread ones included), ParameterNames(row) (the positions it reads, by
// the names of its data table), Conditions(row) (its named checks, in the
// order of its condition records) and Variant(row) (its technology pass, at
// the default seam layout where the figure has several).  A row with
// `conditions` and `variant` members has the last two from here; a row
// whose positions struct names its members has the first two from
// figure_input.h, and every row its ParameterCount.
//
// Every plug-in's binding asserts that its row is in its family's
// declaration, so the tests that walk the declarations see every figure.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace fig {

template <typename Row>
constexpr auto Conditions(const Row& row) -> decltype((row.conditions)) {
    return row.conditions;
}
template <typename Row>
constexpr auto Variant(const Row& row) -> decltype((row.variant)) {
    return row.variant;
}

// The number of conditions of a row: its list's size.
template <typename Row>
constexpr int ConditionCount(const Row& row) {
    return int(std::size(Conditions(row)));
}

// The number of figures of a declaration.
template <typename Figures>
inline constexpr size_t kFigureCount = std::tuple_size_v<std::remove_cvref_t<Figures>>;

// Calls fn(row) for every row of the declaration, in its order.
template <typename Figures, typename Fn>
constexpr void ForEachFigure(const Figures& figures, Fn&& fn) {
    std::apply([&](const auto*... rows) { (fn(*rows), ...); }, figures);
}

// The rows of type Row in the declaration, in its order.
template <typename Row, typename Figures>
std::vector<const Row*> FiguresOf(const Figures& figures) {
    std::vector<const Row*> out;
    ForEachFigure(figures, [&](const auto& row) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(row)>, Row>) out.push_back(&row);
    });
    return out;
}

// Whether the row is one of the declaration's: a row of the same type with
// the same figure code.  (Codes, not addresses: a sanitizer build does not
// take the addresses of two objects as constants to compare.)
template <typename Figures, typename Row>
constexpr bool Declares(const Figures& figures, const Row* row) {
    return std::apply(
        [&](const auto*... rows) {
            return ([&](const auto* r) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*r)>, Row>)
                    return std::string_view(r->code) == std::string_view(row->code);
                else
                    return false;
            }(rows) || ...);
        },
        figures);
}

}  // namespace fig

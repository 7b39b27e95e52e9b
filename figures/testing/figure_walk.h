// Walks a family's declaration of figures for its tests: each row as a
// template argument, for what a row's binding gives at compile time (its
// Plugin's exports, its bend-line callbacks), and a test's own facts keyed
// by figure code, checked complete.  A row added to the declaration is in
// every such test without a list of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <span>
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

// The codes of the rows of the declaration (of type Row, when given), in
// its order.
template <typename Row = void, typename Figures>
std::vector<std::string> CodesOf(const Figures& figures) {
    std::vector<std::string> out;
    ForEachFigure(figures, [&](const auto& row) {
        if constexpr (std::is_void_v<Row> || std::is_same_v<std::remove_cvref_t<decltype(row)>, Row>)
            out.push_back(row.code);
    });
    return out;
}

// For a test's table of facts keyed by figure code (a `code` member): the
// entries of the declaration's figures, in its order.  A figure the table
// leaves out is not here: ExpectFactsOfEveryFigure fails on it.
template <typename Facts, typename Figures>
std::vector<Facts> FactsInOrder(const Figures& figures, std::span<const Facts> table) {
    std::vector<Facts> out;
    for (const std::string& code : CodesOf(figures))
        for (const Facts& f : table)
            if (code == f.code) out.push_back(f);
    return out;
}

// The entry of the table for the figure with this code, or null.
template <typename Facts>
const Facts* FactsFor(const std::string& code, std::span<const Facts> table) {
    for (const Facts& f : table)
        if (code == f.code) return &f;
    return nullptr;
}

// The table has an entry for every figure of the declaration (of type Row,
// when given), and for no other.
template <typename Facts, typename Row = void, typename Figures>
void ExpectFactsOfEveryFigure(const Figures& figures, std::span<const Facts> table) {
    std::multiset<std::string> declared, tabled;
    for (const std::string& code : CodesOf<Row>(figures)) declared.insert(code);
    for (const Facts& f : table) tabled.insert(f.code);
    EXPECT_EQ(tabled, declared);
}

}  // namespace fig::test

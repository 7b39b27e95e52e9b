// Every family's table rows in one form, for the contract suite: what the
// row says the plug-in reads (parameter positions by name, conditions by
// name, the technology variant and its option map) and the calculation
// functions its binding gives, walked over each family's declaration.
#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bends.h"
#include "binding.h"
#include "branches.h"
#include "chamfered.h"
#include "figures/common/conditions.h"
#include "figure_input.h"
#include "figure_rows.h"
#include "pipes.h"
#include "plugin.h"
#include "rectoblong.h"
#include "rectrect.h"
#include "rectround.h"
#include "roundends.h"
#include "saddles.h"
#include "special.h"
#include "technology_pass.h"
#include "ypieces.h"

namespace fig::test {

struct ContractRow {
    const char* code = "";
    const char* family = "";
    int parameterCount = 0;
    std::vector<NamedPosition> parameters;
    std::vector<std::string> conditions;
    const tech::TechnologyVariant* variant = nullptr;  // the row's, without the figure's callback
    fw::ErrorCheckingFn check = nullptr;
    fw::SpaceGeometryFn space = nullptr;
    tech::BendLineCallback bendLines = nullptr;        // one count, or
    tech::BendLineCallbackTwo bendLinesTwo = nullptr;  // two (the gore form), or
    tech::SheetBendLineCallback sheetBendLines = nullptr;  // one per sheet,
    int sheets = 1;                                        // of this many
    std::span<const CountBound> countBounds;               // the counts the exports bound
};

inline void PrintTo(const ContractRow& row, std::ostream* out) { *out << row.code; }

// The tilted rectangle-to-rectangle passes leave the callback's count to
// their lines (the sharp corners 11 generators with the side faces split, 6
// without; the rounded ones 4m + 15 or 4m + 10); at the description
// defaults, unsplit, the callbacks leave 6 and 4m + 10, as the straight
// rounded one always does.
inline constexpr tech::TechnologyVariant kTiltedRectRectAtDefaults = [] {
    tech::TechnologyVariant v = rectrect::kTiltedPasses[int(recttrans::SeamLayout::kWhole)];
    v.callbackLeft = tech::build::M(0, 6);
    return v;
}();
inline constexpr tech::TechnologyVariant kRoundedRectRectAtDefaults = [] {
    tech::TechnologyVariant v = rectrect::kRoundedTiltedPasses[int(recttrans::SeamLayout::kWhole)];
    v.callbackLeft = tech::build::M(4, 10);
    return v;
}();
template <typename Row>
const tech::TechnologyVariant& VariantAtDefaults(const Row& row) {
    if constexpr (std::is_same_v<Row, rectrect::RectRectFigure>) {
        if (TiltedFrame(row)) return kTiltedRectRectAtDefaults;
    } else if constexpr (std::is_same_v<Row, rectrect::RoundedRectFigure>) {
        if (TiltedFrame(row)) return kRoundedRectRectAtDefaults;
    }
    return Variant(row);
}

// The row of one figure, bound by its family's Plugin template.
template <template <const auto&> class Plugin, const auto& Row>
ContractRow RowOf(const char* family) {
    using Binding = Plugin<Row>;
    ContractRow r;
    r.code = Row.code;
    r.family = family;
    r.parameterCount = ParameterCount(Row);
    r.parameters = ParameterNames(Row);
    for (const auto& c : Conditions(Row)) r.conditions.push_back(c.name);
    r.conditions.push_back(kValuesInRangeName);  // written by the condition frame after the row's
    r.variant = &VariantAtDefaults(Row);
    r.check = &Exports<Binding>::Check;  // as exported: values out of range read as NaN
    r.countBounds = Exports<Binding>::kCountBounds;
    r.space = &Binding::Space;
    if constexpr (requires { tech::BendLineCallback{&Binding::BendLineContours}; }) {
        r.bendLines = &Binding::BendLineContours;
    } else if constexpr (requires { tech::BendLineCallbackTwo{&Binding::BendLineContours}; }) {
        r.bendLinesTwo = &Binding::BendLineContours;
    } else if constexpr (requires { tech::SheetBendLineCallback{&Binding::BendLineContours}; PieceCount(Row); }) {
        r.sheetBendLines = &Binding::BendLineContours;
        r.sheets = PieceCount(Row);
    }
    return r;
}

// Every row of one family's declaration.
template <template <const auto&> class Plugin, const auto& Figures>
void AddFamily(std::vector<ContractRow>& out, const char* family) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        (out.push_back(RowOf<Plugin, *std::get<I>(Figures)>(family)), ...);
    }(std::make_index_sequence<kFigureCount<decltype(Figures)>>());
}

// Every row of every family's table.
inline const std::vector<ContractRow>& AllRows() {
    static const std::vector<ContractRow> rows = [] {
        std::vector<ContractRow> out;
        AddFamily<pipes::Plugin, pipes::kFigures>(out, "pipes");
        AddFamily<roundends::Plugin, roundends::kFigures>(out, "roundends");
        AddFamily<rectoblong::Plugin, rectoblong::kFigures>(out, "rectoblong");
        AddFamily<rectround::Plugin, rectround::kFigures>(out, "rectround");
        AddFamily<rectrect::Plugin, rectrect::kFigures>(out, "rectrect");
        AddFamily<chamfered::Plugin, chamfered::kFigures>(out, "chamfered");
        AddFamily<special::Plugin, special::kFigures>(out, "special");
        AddFamily<ypieces::Plugin, ypieces::kFigures>(out, "ypieces");
        AddFamily<branches::Plugin, branches::kFigures>(out, "branches");
        AddFamily<bends::Plugin, bends::kFigures>(out, "bends");
        AddFamily<saddles::Plugin, saddles::kFigures>(out, "saddles");
        return out;
    }();
    return rows;
}

}  // namespace fig::test

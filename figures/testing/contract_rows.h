// Every family's table rows in one form, for the contract suite: what the
// row says the plug-in reads (parameter positions by name, conditions by
// name, the technology variant and its option map) and the calculation
// functions its binding gives.
#pragma once

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "branches.h"
#include "bends.h"
#include "binding.h"
#include "chamfered.h"
#include "conditions.h"
#include "figure_input.h"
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
};

inline void PrintTo(const ContractRow& row, std::ostream* out) { *out << row.code; }

// The row of one figure, bound by its family's Plugin template.
template <typename Binding, typename Row>
ContractRow Bind(const Row& row, int parameterCount, std::vector<NamedPosition> parameters) {
    ContractRow r;
    r.code = row.code;
    r.parameterCount = parameterCount;
    r.parameters = std::move(parameters);
    for (const auto& c : row.conditions) r.conditions.push_back(c.name);
    r.conditions.push_back(kValuesInRangeName);  // written by the condition frame after the row's
    r.variant = &row.variant;
    r.check = &Exports<Binding>::Check;  // as exported: values out of range read as NaN
    r.space = &Binding::Space;
    if constexpr (requires { tech::BendLineCallback{&Binding::BendLineContours}; })
        r.bendLines = &Binding::BendLineContours;
    else if constexpr (requires { tech::BendLineCallbackTwo{&Binding::BendLineContours}; })
        r.bendLinesTwo = &Binding::BendLineContours;
    return r;
}

template <size_t... I>
void AddPipes(std::vector<ContractRow>& out, std::index_sequence<I...>) {
    using namespace pipes;
    (out.push_back(Bind<Plugin<*kAllPipes[I]>>(*kAllPipes[I], PipeParameterCount(*kAllPipes[I]),
                                               PipeParameterNames(*kAllPipes[I]))),
     ...);
}
template <size_t... I>
void AddRoundEnds(std::vector<ContractRow>& out, std::index_sequence<I...>) {
    using namespace roundends;
    (out.push_back(Bind<Plugin<*kAllRoundEnds[I]>>(*kAllRoundEnds[I], RoundEndParameterCount(*kAllRoundEnds[I]),
                                                   RoundEndParameterNames(*kAllRoundEnds[I]))),
     ...);
}
template <size_t... I>
void AddRectOblongs(std::vector<ContractRow>& out, std::index_sequence<I...>) {
    using namespace rectoblong;
    (out.push_back(Bind<Plugin<*kAllRectOblongs[I]>>(*kAllRectOblongs[I],
                                                     RectOblongParameterCount(*kAllRectOblongs[I]),
                                                     RectOblongParameterNames(*kAllRectOblongs[I]))),
     ...);
}
template <size_t... I>
void AddBranches(std::vector<ContractRow>& out, std::index_sequence<I...>) {
    using namespace branches;
    (out.push_back(Bind<Plugin<*kAllPipeBranches[I]>>(*kAllPipeBranches[I],
                                                      PipeBranchParameterCount(*kAllPipeBranches[I]),
                                                      PipeBranchParameterNames(*kAllPipeBranches[I]))),
     ...);
}
template <size_t... I>
void AddElementBranches(std::vector<ContractRow>& out, std::index_sequence<I...>) {
    using namespace branches;
    (out.push_back(Bind<Plugin<*kAllElementBranches[I]>>(*kAllElementBranches[I],
                                                         ElementBranchParameterCount(*kAllElementBranches[I]),
                                                         ElementBranchParameterNames(*kAllElementBranches[I]))),
     ...);
}

template <size_t... I>
void AddHorizontalSaddles(std::vector<ContractRow>& out, std::index_sequence<I...>) {
    using namespace saddles;
    (out.push_back(Bind<Plugin<*kAllHorizontalSaddles[I]>>(*kAllHorizontalSaddles[I],
                                                           SaddleParameterCount(*kAllHorizontalSaddles[I]),
                                                           SaddleParameterNames(*kAllHorizontalSaddles[I]))),
     ...);
}

// The rectangle-to-round rows: their conditions named by the check, the
// pass of the default seam layout (the Whole one).
struct RectRoundRow {
    const char* code;
    std::vector<rectround::NamedCheck> conditions;
    const tech::TechnologyVariant& variant;
};
template <size_t... I>
void AddRectRounds(std::vector<ContractRow>& out, std::index_sequence<I...>) {
    using namespace rectround;
    (out.push_back(Bind<Plugin<*kAllRectRounds[I]>>(
         RectRoundRow{kAllRectRounds[I]->code, EvaluateConditions(*kAllRectRounds[I], {}),
                      recttrans::LayoutPassOf(recttrans::SeamLayout::kWhole)},
         ParameterCount(*kAllRectRounds[I]), RectRoundParameterNames(*kAllRectRounds[I]))),
     ...);
}

// The rectangle-to-round rows over a round base (015): the pass of the
// default seam layout (the Whole one).
template <size_t... I>
void AddTiltedBases(std::vector<ContractRow>& out, std::index_sequence<I...>) {
    using namespace rectround;
    (out.push_back(Bind<Plugin<*kAllTiltedBases[I]>>(
         RectRoundRow{kAllTiltedBases[I]->code, EvaluateConditions(*kAllTiltedBases[I], {}),
                      kTiltedBasePasses[int(recttrans::SeamLayout::kWhole)]},
         ParameterCount(*kAllTiltedBases[I]), TiltedBaseParameterNames(*kAllTiltedBases[I]))),
     ...);
}

// The rectangle-to-round rows with rounded corners: the pass of the
// default seam layout (the Whole one).
template <size_t... I>
void AddRoundeds(std::vector<ContractRow>& out, std::index_sequence<I...>) {
    using namespace rectround;
    (out.push_back(Bind<Plugin<*kAllRoundeds[I]>>(
         RectRoundRow{kAllRoundeds[I]->code, EvaluateConditions(*kAllRoundeds[I], {}),
                      recttrans::kRoundEndFanPasses[int(recttrans::SeamLayout::kWhole)]},
         ParameterCount(*kAllRoundeds[I]), RoundedParameterNames(*kAllRoundeds[I]))),
     ...);
}

// The chamfered rows: the pass of the default seam layout (the Whole one)
// of the figure's kind.
template <size_t... I>
void AddChamfered(std::vector<ContractRow>& out, std::index_sequence<I...>) {
    using namespace chamfered;
    (out.push_back(Bind<Plugin<*kPluginChamfered[I]>>(
         RectRoundRow{kPluginChamfered[I]->code, EvaluateConditions(*kPluginChamfered[I], {}),
                      PassesOf(kPluginChamfered[I]->bends)[int(recttrans::SeamLayout::kWhole)]},
         ParameterCount(*kPluginChamfered[I]), ChamferedParameterNames(*kPluginChamfered[I]))),
     ...);
}

// A Y-piece's row: its conditions from its check, a callback per sheet.
template <const auto& Row>
ContractRow BindYPiece() {
    using Binding = ypieces::Plugin<Row>;
    ContractRow r;
    r.code = Row.code;
    r.parameters = ypieces::ParameterNames(Row);
    for (const NamedPosition& p : r.parameters) r.parameterCount = std::max(r.parameterCount, p.at + 1);
    for (const auto& c : ypieces::ConditionsOf(Row)) r.conditions.push_back(c.name);
    r.conditions.push_back(kValuesInRangeName);  // written by the condition frame after the row's
    r.variant = &Row.variant;
    r.check = &Exports<Binding>::Check;  // as exported: values out of range read as NaN
    r.space = &Binding::Space;
    r.sheetBendLines = &Binding::BendLineContours;
    r.sheets = ypieces::PieceCount(Row);
    return r;
}

// The bends' and offsets' rows, bound one by one.
template <const auto& F>
ContractRow PipePieceRow() {
    if constexpr (requires { F.form; })
        return Bind<bends::Plugin<F>>(F, bends::BendParameterCount(F), bends::BendParameterNames(F));
    else
        return Bind<bends::Plugin<F>>(F, bends::OffsetParameterCount(F), bends::OffsetParameterNames(F));
}
inline constexpr ContractRow (*kPipePieceRows[])() = {
    &PipePieceRow<bends::k070000>, &PipePieceRow<bends::k070100>, &PipePieceRow<bends::k070110>,
    &PipePieceRow<bends::k071000>, &PipePieceRow<bends::k072000>, &PipePieceRow<bends::k072100>,
    &PipePieceRow<bends::k072110>, &PipePieceRow<bends::k072111>, &PipePieceRow<bends::k073000>,
    &PipePieceRow<bends::k074000>, &PipePieceRow<bends::k080000>, &PipePieceRow<bends::k080100>,
    &PipePieceRow<bends::k080110>, &PipePieceRow<bends::k080111>,
};

// The rectangle-to-rectangle rows, sharp-cornered and rounded: the pass of
// the default seam layout (the Whole one), straight or in the tilted frame.
// The tilted passes leave the callback's count to their lines (the sharp
// corners 11 generators with the side faces split, 6 without; the rounded
// ones 4m + 15 or 4m + 10); at the description defaults, unsplit, the
// callbacks leave 6 and 4m + 10, as the straight rounded one always does.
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
inline const tech::TechnologyVariant& RowVariant(const rectrect::RectRectFigure& f) {
    return TiltedFrame(f) ? kTiltedRectRectAtDefaults : rectrect::kStraightPasses[int(recttrans::SeamLayout::kWhole)];
}
inline const tech::TechnologyVariant& RowVariant(const rectrect::RoundedRectFigure& f) {
    return TiltedFrame(f) ? kRoundedRectRectAtDefaults
                          : recttrans::kRoundEndFanPasses[int(recttrans::SeamLayout::kWhole)];
}
template <const auto& List, size_t... I>
void AddRectRects(std::vector<ContractRow>& out, std::index_sequence<I...>) {
    using namespace rectrect;
    (out.push_back(Bind<Plugin<*List[I]>>(
         RectRoundRow{List[I]->code, EvaluateConditions(*List[I], {}), RowVariant(*List[I])},
         ParameterCount(*List[I]), RectRectParameterNames(*List[I]))),
     ...);
}

// Every row of every family's table.
inline const std::vector<ContractRow>& AllRows() {
    static const std::vector<ContractRow> rows = [] {
        std::vector<ContractRow> out;
        AddPipes(out, std::make_index_sequence<std::size(pipes::kAllPipes)>());
        AddRoundEnds(out, std::make_index_sequence<std::size(roundends::kAllRoundEnds)>());
        AddRectOblongs(out, std::make_index_sequence<std::size(rectoblong::kAllRectOblongs)>());
        AddRectRounds(out, std::make_index_sequence<std::size(rectround::kAllRectRounds)>());
        AddRectRects<rectrect::kPluginRectRects>(out, std::make_index_sequence<std::size(rectrect::kPluginRectRects)>());
        AddRectRects<rectrect::kPluginRoundedRects>(
            out, std::make_index_sequence<std::size(rectrect::kPluginRoundedRects)>());
        AddTiltedBases(out, std::make_index_sequence<std::size(rectround::kAllTiltedBases)>());
        AddRoundeds(out, std::make_index_sequence<std::size(rectround::kAllRoundeds)>());
        using namespace special;
        out.push_back(Bind<Plugin<k090000>>(k090000, kDishedHeadParameterCount, DishedHeadParameterNames(k090000)));
        out.push_back(Bind<Plugin<k091000>>(k091000, ThreePartParameterCount(k091000), ThreePartParameterNames(k091000)));
        out.push_back(Bind<Plugin<k091100>>(k091100, ThreePartParameterCount(k091100), ThreePartParameterNames(k091100)));
        out.push_back(Bind<Plugin<k092000>>(k092000, FlightParameterCount(k092000), FlightParameterNames(k092000)));
        out.push_back(Bind<Plugin<k092100>>(k092100, FlightParameterCount(k092100), FlightParameterNames(k092100)));
        using namespace ypieces;
        for (ContractRow r : {BindYPiece<k060000>(), BindYPiece<k060100>(), BindYPiece<k060110>(),
                              BindYPiece<k061000>(), BindYPiece<k061100>(), BindYPiece<k062000>(),
                              BindYPiece<k062100>(), BindYPiece<k063000>(), BindYPiece<k064000>(),
                              BindYPiece<k064100>()})
            out.push_back(std::move(r));
        AddBranches(out, std::make_index_sequence<std::size(branches::kAllPipeBranches)>());
        AddElementBranches(out, std::make_index_sequence<std::size(branches::kAllElementBranches)>());
        out.push_back(Bind<branches::Plugin<branches::k101000>>(branches::k101000, branches::kConeWallParameterCount,
                                                                branches::ConeWallParameterNames()));
        out.push_back(Bind<branches::Plugin<branches::k110000>>(branches::k110000, branches::kBendBranchParameterCount,
                                                                branches::BendBranchParameterNames()));
        // The bends and offsets.
        for (const auto& row : kPipePieceRows) out.push_back(row());
        // The saddles on a round pipe.
        AddHorizontalSaddles(out, std::make_index_sequence<std::size(saddles::kAllHorizontalSaddles)>());
        // The box, the vertical saddles and the special saddle.
        for (ContractRow r : {Bind<saddles::Plugin<saddles::k052000>>(saddles::k052000,
                                                                      saddles::BoxParameterCount(saddles::k052000),
                                                                      saddles::BoxParameterNames(saddles::k052000)),
                              Bind<saddles::Plugin<saddles::k052200>>(saddles::k052200,
                                                                      saddles::BoxParameterCount(saddles::k052200),
                                                                      saddles::BoxParameterNames(saddles::k052200)),
                              Bind<saddles::Plugin<saddles::k053000>>(
                                  saddles::k053000, saddles::VerticalSaddleParameterCount(saddles::k053000),
                                  saddles::VerticalSaddleParameterNames(saddles::k053000)),
                              Bind<saddles::Plugin<saddles::k053200>>(
                                  saddles::k053200, saddles::VerticalSaddleParameterCount(saddles::k053200),
                                  saddles::VerticalSaddleParameterNames(saddles::k053200)),
                              Bind<saddles::Plugin<saddles::k055000>>(
                                  saddles::k055000, saddles::SpecialSaddleParameterCount(saddles::k055000),
                                  saddles::SpecialSaddleParameterNames(saddles::k055000))})
            out.push_back(std::move(r));
        // The chamfered transitions.
        AddChamfered(out, std::make_index_sequence<std::size(chamfered::kPluginChamfered)>());
        return out;
    }();
    return rows;
}

}  // namespace fig::test

/*
 * Lists the input names of each Y-piece family, paired with their positions in its table row. Each
 * overload hands its family's complete list to one filter, which drops the entries the row does
 * not use, so symmetric and asymmetric rows share a list.
 */
#include "ypieces.h"

#include <initializer_list>

namespace fig::ypieces {
namespace {

// The named positions a row has (-1: none).
std::vector<NamedPosition> Present(std::initializer_list<NamedPosition> all) {
    // Zero is a real position, so only negative ones are dropped; the order of the list is kept.
    std::vector<NamedPosition> out;
    for (const NamedPosition& p : all)
        if (p.at >= 0) out.push_back(p);
    return out;
}

}  // namespace

std::vector<NamedPosition> ParameterNames(const ThreeCylinderRow& row) {
    const ThreeCylinderPositions& a = row.at;
    return Present({{"L1", a.L1}, {"L2", a.L2}, {"h", a.h}, {"s", a.s}, {"H", a.H}, {"l", a.l},
                    {"phi1", a.phi1}, {"phi2", a.phi2}, {"t", a.t}, {"D", a.D}});
}

// The result need not rise by position: 061100 gives a1 at 6 and a2 at 7 before t at 4 and D0 at
// 5.
std::vector<NamedPosition> ParameterNames(const TwoConeRow& row) {
    const TwoConePositions& a = row.at;
    return Present({{"s", a.s}, {"H", a.H}, {"D1", a.D1}, {"D2", a.D2}, {"H1", a.H1}, {"H2", a.H2},
                    {"a1", a.a1}, {"a2", a.a2}, {"t", a.t}, {"D0", a.D0}});
}

std::vector<NamedPosition> ParameterNames(const RoundBranchRow& row) {
    const RoundBranchPositions& a = row.at;
    return Present({{"s", a.s}, {"H", a.H}, {"h", a.h}, {"D1", a.D1}, {"t", a.t}, {"D", a.D}});
}

std::vector<NamedPosition> ParameterNames(const FivePieceRow& row) {
    const FivePiecePositions& a = row.at;
    // The symmetric figure has one outlet length for both.
    return Present({{"s", a.s}, {"H", a.H}, {"h", a.h}, {"D1", a.D1}, {"D2", a.D2},
                    {row.symmetric ? "L" : "L1", a.L1}, {"L2", a.L2}, {"beta1", a.beta1}, {"beta2", a.beta2},
                    {"t", a.t}, {"D", a.D}});
}

}  // namespace fig::ypieces

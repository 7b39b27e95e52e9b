// A calculation input built in code for the pipe figures.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "calc_input.h"
#include "pipes.h"

namespace fig::test {

// Builds a CalcInput in memory, without a description file. Input owns the record vectors and its
// member in points into them; MakeInput spreads a set of PipeValues over one figure's positions.
// After a vector is resized, Sync() must run again, because in holds plain pointers and counts.
constexpr double kPi = 3.141592653589793;

// Parameter values by meaning; MakeInput puts them at the figure's positions.
struct PipeValues {
    double L = 400, X = 200, Y = 120, t = 2, r = 10;
    double ex = 30, ey = 20, b2 = 20, b1 = -10, g2 = 30, g1 = 60;
    int fibre = 1;
};

struct Input {
    std::vector<fw::ParameterRecord> params;
    std::vector<fw::OptionRecord> options;
    std::vector<fw::ConditionRecord> conditions;
    fw::CalcInput in{};

    Input(int parameterCount, int optionCount, int conditionCount)
        : params(size_t(parameterCount)), options(size_t(optionCount)),
          conditions(size_t(conditionCount)) {
        Sync();
    }
    // The copied vectors have storage of their own, so in is pointed at them instead of being
    // copied from o, whose records it would otherwise share.
    Input(const Input& o) : params(o.params), options(o.options), conditions(o.conditions) { Sync(); }
    Input& operator=(const Input&) = delete;

    void Sync() {
        in.parameterCount = int32_t(params.size());
        in.parameters = params.empty() ? nullptr : params.data();
        in.optionCount = int32_t(options.size());
        in.options = options.empty() ? nullptr : options.data();
        in.conditionCount = int32_t(conditions.size());
        in.conditions = conditions.empty() ? nullptr : conditions.data();
    }
    Input& Param(int at, double v) {
        // A position outside the vector is ignored, so MakeInput can make the same calls for every
        // figure.
        if (at >= 0 && at < int(params.size())) params[size_t(at)].value = v;
        return *this;
    }
    Input& Choice(int at, int c) {
        if (at >= 0 && at < int(params.size())) params[size_t(at)].choiceIndex = c;
        return *this;
    }
    // Unlike Param() this doesn't test the index: it needs at least 18 options, and SeamAngle()
    // needs 20. MakeInput creates 102.
    Input& Divisions(int n) {
        options[17].intValue = n;
        return *this;
    }
    Input& OuterSurface(int c) {
        options[7].choiceIndex = c;
        return *this;
    }
    Input& SeamAngle(double degrees) {
        options[19].value = degrees;
        return *this;
    }
    // Ok flags as a string of 0 and 1, one per record.
    std::string Flags() const {
        // With four conditions of which the third fails, the result is "1101".
        std::string s;
        for (const auto& c : conditions) s += c.ok ? '1' : '0';
        return s;
    }
};

inline Input MakeInput(const PipeFigure& f, const PipeValues& v = {}) {
    Input input(12, 102, 12);
    const PipePositions& at = f.at;
    // X is written after Y, so X remains if both have the same position. The angles follow the
    // same pattern, with the first end's value written last.
    input.Param(at.sizeY, v.Y).Param(at.sizeX, v.X);  // a round pipe's D is X
    input.Param(at.length, v.L).Param(at.thickness, v.t).Param(at.radius, v.r);
    input.Param(at.offsetX, v.ex).Param(at.offsetY, v.ey);
    input.Param(at.incline2, v.b2).Param(at.incline1, v.b1);
    input.Param(at.turn2, v.g2).Param(at.turn1, v.g1);
    input.Choice(at.fibre, v.fibre);
    input.Divisions(4);
    return input;
}

inline std::string Name(const PipeFigure& f) { return std::string("calc") + f.code; }

}  // namespace fig::test

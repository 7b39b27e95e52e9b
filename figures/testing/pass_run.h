// A figure's plane and technology exports, and one run of both on an input
// whose results go with it: what the technology tests of the transitions
// compare.
#pragma once

#include "calc_input.h"
#include "records.h"
#include "results.h"

namespace fig::test {

struct PlaneTechExports {
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*tech)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*);
};
template <typename Plugin>
PlaneTechExports PlaneTechOf() {
    return {&Plugin::Plane, &Plugin::Technology};
}

// The development, then the technology pass on it.
struct PassRun {
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    PassRun(const PlaneTechExports& ex, fw::CalcInput& input) {
        ex.plane(&input, &plane);
        ex.tech(&input, &plane, &tech);
    }
    // A test fixture's input, which holds its records as `in`.
    template <typename Input>
        requires requires(Input& i) { i.in; }
    PassRun(const PlaneTechExports& ex, Input& input) : PassRun(ex, input.in) {}
    PassRun(const PassRun&) = delete;
    ~PassRun() {
        fw::FreeTechResult(&tech);
        fw::FreePlaneResult(&plane);
    }
};

}  // namespace fig::test

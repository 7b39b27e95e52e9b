/*
 * Releases what a calculation state owns: the input's tables and texts by the host's own means,
 * the two results through the framework's free functions. FreeCalcInput leaves the input zeroed,
 * ready to be filled again.
 */
#include "calc_state.h"

#include "results.h"
#include "text.h"

namespace host {

void FreeCalcInput(fw::CalcInput& in) {
    using platform::FreeText;
    // The texts go before the arrays, because their pointers live in the records that delete[]
    // destroys.
    for (int i = 0; in.parameters && i < in.parameterCount; ++i) {
        fw::ParameterRecord& p = in.parameters[i];
        FreeText(p.name);
        FreeText(p.unit);
        FreeText(p.choices);
        FreeText(p.visibility);
        FreeText(p.labelFontFace);
    }
    for (int i = 0; in.options && i < in.optionCount; ++i) {
        fw::OptionRecord& o = in.options[i];
        FreeText(o.name);
        FreeText(o.unit);
        FreeText(o.choices);
        FreeText(o.visibility);
    }
    for (int i = 0; in.conditions && i < in.conditionCount; ++i) FreeText(in.conditions[i].text);
    delete[] in.parameters;
    delete[] in.options;
    delete[] in.conditions;
    FreeText(in.bitmapPath);
    FreeText(in.pluginPath);
    FreeText(in.helpPath);
    in = fw::CalcInput{};
}

CalcState::~CalcState() {
    FreeResults();
    FreeFigureTables();
}

void CalcState::FreeResults() {
    fw::FreeTechResult(&techResult);
    fw::FreeSpaceDrawing(&spaceDrawing);
}

}  // namespace host

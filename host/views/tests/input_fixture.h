// A calculation input made in a test: parameters with label positions,
// the three label colours and a bitmap path.  Owns its texts.
#pragma once

#include <string>
#include <vector>

#include "calc_state.h"
#include "calc_input.h"
#include "text.h"

namespace views::testing {

// LabelSpec states a label in plain values, and InputFixture turns a list of them into the raw
// records and text buffers of a fw::CalcInput. Each text goes through platform::NewText with the
// host's capacity for that field, and the destructor hands the whole input to host::FreeCalcInput.
// A view is given the address of the input, so the fixture has to outlive its use there.
struct LabelSpec {
    int fieldType = fw::DECIMAL;
    double value = 0;
    int intValue = 0;
    int x = 0;
    int y = 0;
    double angle = 0;
    int fontHeight = 14;
    std::u16string face = u"Arial";
    std::u16string unit = u"L*UNITY";
};

class InputFixture {
public:
    InputFixture() = default;
    InputFixture(const InputFixture&) = delete;
    InputFixture& operator=(const InputFixture&) = delete;
    ~InputFixture() { host::FreeCalcInput(input); }

    void SetBitmap(const std::string& path) {
        // The old path goes first, so a test can call this again to swap the sketch.
        platform::FreeText(input.bitmapPath);
        input.bitmapPath = platform::NewText(host::kPathChars, platform::FromUtf8(path));
    }
    void SetParameters(const std::vector<LabelSpec>& labels) {
        input.parameterCount = static_cast<int>(labels.size());
        // The trailing () value-initialises the records, so fields not assigned below do not hold
        // indeterminate values.
        input.parameters = new fw::ParameterRecord[labels.size()]();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            fw::ParameterRecord& r = input.parameters[i];
            const LabelSpec& l = labels[i];
            r.name = platform::NewText(host::kNameChars, u"p");
            r.unit = platform::NewText(host::kUnitChars, l.unit);
            r.fieldType = l.fieldType;
            r.value = l.value;
            r.intValue = l.intValue;
            r.visibility = platform::NewText(host::kRuleChars);
            r.labelX = l.x;
            r.labelY = l.y;
            r.labelAngle = l.angle;
            r.labelFontHeight = l.fontHeight;
            r.labelFontFace = platform::NewText(host::kFontFaceChars, l.face);
        }
    }

    fw::CalcInput input{};
};

}  // namespace views::testing

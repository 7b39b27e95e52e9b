// Loads a generated figure of the output folder into a calculation state of
// its own, with its plug-in and bitmap paths made absolute (the test
// programs do not run from the output folder).
#pragma once

#include <string>

#include "calc_state.h"
#include "description_file.h"
#include "text.h"

namespace views::testing {

class RealFigure {
public:
    explicit RealFigure(const std::string& code) {
        const std::string out = PLENIX_OUTPUT_DIR "/";
        host::CFileCaseInformation reader(state_.input);
        loaded_ = reader.OpenDescriptionFile(platform::FromUtf8(out + "Figures/" + code + ".txt")) == 1 &&
                  reader.ReadDescriptionFile() == 1;
        if (!loaded_) return;
        for (char16_t** path : {&state_.input.pluginPath, &state_.input.bitmapPath}) {
            const std::u16string absolute = platform::FromUtf8(out) + std::u16string(platform::TextView(*path));
            platform::FreeText(*path);
            *path = platform::NewText(host::kPathChars, absolute);
        }
    }
    RealFigure(const RealFigure&) = delete;
    RealFigure& operator=(const RealFigure&) = delete;
    bool Loaded() const { return loaded_; }
    // The figure's input and the results the views calculate from it.
    host::CalcState& State() { return state_; }

private:
    host::CalcState state_;
    bool loaded_ = false;
};

}  // namespace views::testing

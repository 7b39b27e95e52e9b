// Loads a generated figure of the output folder into the program's global
// calculation input, with its plug-in and bitmap paths made absolute (the
// test programs do not run from the output folder).
#pragma once

#include <string>

#include "calc_calls.h"
#include "calc_globals.h"
#include "description_file.h"
#include "text.h"

namespace views::testing {

class RealFigure {
public:
    explicit RealFigure(const std::string& code) {
        const std::string out = PLENIX_OUTPUT_DIR "/";
        host::CFileCaseInformation reader;
        loaded_ = reader.OpenDescriptionFile(platform::FromUtf8(out + "Figures/" + code + ".txt")) == 1 &&
                  reader.ReadDescriptionFile() == 1;
        if (!loaded_) return;
        for (char16_t** path : {&host::gCalcInput.pluginPath, &host::gCalcInput.bitmapPath}) {
            const std::u16string absolute = platform::FromUtf8(out) + std::u16string(platform::TextView(*path));
            platform::FreeText(*path);
            *path = platform::NewText(host::kPathChars, absolute);
        }
    }
    ~RealFigure() {
        host::FreeActiveResults();
        host::FreeFigureTables();
    }
    RealFigure(const RealFigure&) = delete;
    RealFigure& operator=(const RealFigure&) = delete;
    bool Loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

}  // namespace views::testing

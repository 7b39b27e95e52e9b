// One figure plug-in loaded as the host loads it, with the calculation input
// of its generated description file, and the host's sequence of steps on it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "calc_state.h"
#include "calc_sequence.h"
#include "description_file.h"
#include "dxf_writer.h"
#include "plugin_exports.h"
#include "process_info.h"
#include "results.h"
#include "text.h"

namespace bench {

namespace fs = std::filesystem;

inline constexpr int kOptionDivisions = 17;
inline constexpr int kOptionBranchDivisions = 18;

// The output folder: "--output DIR" (taken out of the arguments), else the
// build's.
inline fs::path OutputFolder(int& argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--output") {
            const fs::path out = argv[i + 1];
            std::copy(argv + i + 2, argv + argc, argv + i);
            argc -= 2;
            return out;
        }
    }
    return PLENIX_OUTPUT_DIR;
}

// One plug-in with the calculation input of its description file, loaded
// for as long as it is measured.
class Figure {
public:
    Figure(const fs::path& plugin, const fs::path& description, int divisions = 0) {
        host::CFileCaseInformation file(input_);
        if (file.OpenDescriptionFile(platform::FromUtf8(description.string())) != 1 ||
            file.ReadDescriptionFile() != 1) {
            error_ = "cannot read " + description.string();
            return;
        }
        if (divisions > 0 && input_.optionCount > kOptionDivisions)
            input_.options[kOptionDivisions].intValue = divisions;
        // The branch-on-body figures count the branch's divisions apart (the
        // special saddle's per half circle).
        if (divisions > 0 && input_.optionCount > kOptionBranchDivisions) {
            const std::string name = platform::ToUtf8(platform::TextView(input_.options[kOptionBranchDivisions].name));
            if (name == "Divisions per quarter circle of the branch" || name == "Divisions per half circle of the branch")
                input_.options[kOptionBranchDivisions].intValue = divisions;
        }
        library_ = std::make_unique<host::PluginLibrary>(plugin.string());
        if (!library_->Loaded()) {
            error_ = library_->Error();
            return;
        }
        if (!library_->Exports().Complete()) error_ = "an export is missing in " + plugin.string();
    }
    ~Figure() {
        library_.reset();
        host::FreeCalcInput(input_);
    }
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    const std::string& Error() const { return error_; }
    fw::CalcInput* Input() { return &input_; }
    const host::PluginExports& Ex() const { return library_->Exports(); }

private:
    fw::CalcInput input_{};
    std::unique_ptr<host::PluginLibrary> library_;
    std::string error_;
};

// Every "No|Yes" option of the figure at "Yes".
inline void SwitchesOn(fw::CalcInput* input) {
    static const char16_t kNoYes[] = u"No|Yes|";
    for (int i = 0; i < input->optionCount; ++i) {
        fw::OptionRecord& o = input->options[i];
        if (o.fieldType == fw::LISTING && o.choices && std::u16string_view(o.choices) == kNoYes)
            o.choiceIndex = 1;
    }
}

// The host's technology sequence: plane geometry, de-spiking, the pass and
// the host's deep copy; the plug-in's results are freed.
inline void Technology(Figure& f, fw::TechResult* copy) { host::Develop(f.Ex(), *f.Input(), true, *copy); }

inline void Space(Figure& f, fw::SpaceDrawing* drawing) { host::DrawSpace(f.Ex(), *f.Input(), *drawing); }

inline std::string HandOverDxf(Figure& f, const fw::TechResult& tech) {
    host::DxfSettings settings;
    settings.lineDetailMode = 0;  // with the bend-angle texts
    return host::TechnologyDxf(tech, settings, f.Input());
}

// Everything one edit costs when both views and the hand-over are wanted:
// the condition check, the technology result, the 3D drawing and the DXF
// text.  Returns the length of the DXF text.
inline size_t WholeCalculation(Figure& f) {
    f.Ex().check(f.Input());
    fw::TechResult tech{};
    Technology(f, &tech);
    fw::SpaceDrawing drawing{};
    Space(f, &drawing);
    const std::string text = HandOverDxf(f, tech);
    fw::FreeTechResult(&tech);
    fw::FreeSpaceDrawing(&drawing);
    return text.size();
}

}  // namespace bench

// One figure plug-in loaded as the host loads it, with the calculation input
// of its generated description file, and the host's sequence of steps on it.
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "calc_globals.h"
#include "calc_steps.h"
#include "description_file.h"
#include "dxf_writer.h"
#include "plugin.h"
#include "results.h"
#include "text.h"

namespace bench {

namespace fs = std::filesystem;

inline constexpr int kOptionDivisions = 17;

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
        handle_ = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            error_ = dlerror();
            return;
        }
        check = Get<fw::ErrorCheckingFn>(fw::kExportErrorChecking);
        plane = Get<fw::PlaneGeometryFn>(fw::kExportPlaneGeometry);
        technology = Get<fw::PlaneTechnologyFn>(fw::kExportPlaneTechnology);
        space = Get<fw::SpaceGeometryFn>(fw::kExportSpaceGeometry);
        release = Get<fw::FreeAllocationFn>(fw::kExportFreeAllocation);
        if (!check || !plane || !technology || !space || !release)
            error_ = "an export is missing in " + plugin.string();
    }
    ~Figure() {
        if (handle_) dlclose(handle_);
        host::FreeCalcInput(input_);
    }
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    const std::string& Error() const { return error_; }
    fw::CalcInput* Input() { return &input_; }

    fw::ErrorCheckingFn check = nullptr;
    fw::PlaneGeometryFn plane = nullptr;
    fw::PlaneTechnologyFn technology = nullptr;
    fw::SpaceGeometryFn space = nullptr;
    fw::FreeAllocationFn release = nullptr;

private:
    template <typename Fn>
    Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle_, name));
    }

    fw::CalcInput input_{};
    void* handle_ = nullptr;
    std::string error_;
};

// The host's technology sequence: plane geometry, de-spiking, the pass and
// the host's deep copy; the plug-in's results are freed.
inline void Technology(Figure& f, fw::TechResult* copy) {
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    f.plane(f.Input(), &plane);
    host::RemoveSpikesFromGroups(plane);
    f.technology(f.Input(), &plane, &tech);
    fw::CopyTechResult(copy, &tech);
    f.release(nullptr, nullptr, &plane, &tech);
}

inline void Space(Figure& f, fw::SpaceDrawing* drawing) {
    fw::SpaceResult space{};
    f.space(f.Input(), &space);
    fw::SpaceResultToDrawing(drawing, &space);
    f.release(&space, nullptr, nullptr, nullptr);
}

inline std::string HandOverDxf(Figure& f, const fw::TechResult& tech) {
    host::DxfSettings settings;
    settings.lineDetailMode = 0;  // with the bend-angle texts
    return host::TechnologyDxf(tech, settings, f.Input());
}

// Everything one edit costs when both views and the hand-over are wanted:
// the condition check, the technology result, the 3D drawing and the DXF
// text.  Returns the length of the DXF text.
inline size_t WholeCalculation(Figure& f) {
    f.check(f.Input());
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

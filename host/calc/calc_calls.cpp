#include "calc_calls.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "calc_steps.h"
#include "library.h"
#include "plugin.h"
#include "results.h"
#include "space_drawing.h"
#include "text.h"

namespace host {

fw::TechResult activeTechResult{};
fw::SpaceDrawing activeSpaceDrawing{};

void FreeActiveResults() {
    fw::FreeTechResult(&activeTechResult);
    fw::FreeSpaceDrawing(&activeSpaceDrawing);
}

namespace {

// One loading of the figure's plug-in, released when the object goes.
class PluginLoading {
public:
    explicit PluginLoading(const fw::CalcInput& input) {
        const std::u16string_view path = platform::TextView(input.pluginPath);
        if (!path.empty())
            library_ = platform::CurrentLibraryLoader().Load(platform::ToUtf8(path), nullptr);
    }

    template <typename Fn>
    Fn Find(const char* name) const {
        return library_ ? reinterpret_cast<Fn>(library_->Find(name)) : nullptr;
    }

private:
    std::unique_ptr<platform::Library> library_;
};

// A copy of a name in a block of the framework's allocator, so that the
// result's own free releases it; null for an empty name.
char16_t* DuplicateName(const std::u16string& name) {
    if (name.empty()) return nullptr;
    auto* block = static_cast<char16_t*>(fw::AllocArray(int64_t(name.size()) + 1, sizeof(char16_t)));
    if (block) std::memcpy(block, name.data(), name.size() * sizeof(char16_t));
    return block;
}

}  // namespace

ConditionCheck CheckConditions(fw::CalcInput& input) {
    if (!input.pluginPath || !input.pluginPath[0]) return ConditionCheck::kNotRun;
    PluginLoading plugin(input);
    const auto check = plugin.Find<fw::ErrorCheckingFn>(fw::kExportErrorChecking);
    if (!check) return ConditionCheck::kNotRun;
    return check(&input) ? ConditionCheck::kHolds : ConditionCheck::kFailed;
}

bool RecalculateSpace(fw::CalcInput& input, int& spaceDirty, double& scale, WaitDialog* wait) {
    if (!spaceDirty) return false;
    WaitDialogScope busy(wait);
    {
        PluginLoading plugin(input);
        const auto space = plugin.Find<fw::SpaceGeometryFn>(fw::kExportSpaceGeometry);
        const auto release = plugin.Find<fw::FreeAllocationFn>(fw::kExportFreeAllocation);
        if (!space || !release) return false;

        spaceDirty = 0;
        fw::SpaceResult result{};
        space(&input, &result);
        fw::SpaceResultToDrawing(&activeSpaceDrawing, &result);
        release(&result, nullptr, nullptr, nullptr);
    }
    busy.Close();

    CenterSpaceDrawingOnX(&activeSpaceDrawing, 0);
    CenterSpaceDrawingOnY(&activeSpaceDrawing, 0);
    CenterSpaceDrawingOnZ(&activeSpaceDrawing, 0);
    const double extent = SpaceDrawingExtent(&activeSpaceDrawing);
    scale = std::abs(extent) < 1e-6 ? 1.0 : 1.0 / extent;
    return true;
}

bool RecalculateDevelopment(fw::CalcInput& input, int& geometryDirty, int& technologyDirty,
                            WaitDialog* wait) {
    if (!geometryDirty && !technologyDirty) return false;
    WaitDialogScope busy(wait);
    {
        PluginLoading plugin(input);
        const auto plane = plugin.Find<fw::PlaneGeometryFn>(fw::kExportPlaneGeometry);
        const auto technology = plugin.Find<fw::PlaneTechnologyFn>(fw::kExportPlaneTechnology);
        const auto release = plugin.Find<fw::FreeAllocationFn>(fw::kExportFreeAllocation);
        if (!plane || !technology || !release) return false;

        fw::PlaneResult planeResult{};
        fw::TechResult techResult{};
        const std::u16string jobName(platform::TextView(activeTechResult.jobName));

        if (geometryDirty) {
            plane(&input, &planeResult);
            RemoveSpikesFromGroups(planeResult);
            technologyDirty = 1;
        }
        if (technologyDirty) {
            technology(&input, &planeResult, &techResult);
            fw::CopyTechResult(&activeTechResult, &techResult);
        }
        if (geometryDirty) {
            geometryDirty = 0;
            release(nullptr, nullptr, &planeResult, nullptr);
        }
        if (technologyDirty) {
            technologyDirty = 0;
            release(nullptr, nullptr, nullptr, &techResult);
        }
        // The job name set in the drawing settings outlives recalculations.
        if (!jobName.empty() && platform::TextView(activeTechResult.jobName) != jobName) {
            fw::ReleaseArray(activeTechResult.jobName);
            activeTechResult.jobName = DuplicateName(jobName);
        }
    }
    busy.Close();
    CopyLinkedOptions(input);
    return true;
}

}  // namespace host

#include "calc_sequence.h"

#include <cstring>
#include <string>

#include "calc_steps.h"
#include "process_info.h"
#include "result_codes.h"
#include "results.h"
#include "text.h"

namespace host {
namespace {

// A copy of a name in a block of the framework's allocator, so that the
// result's own free releases it; null for an empty name.
char16_t* DuplicateName(const std::u16string& name) {
    if (name.empty()) return nullptr;
    auto* block = static_cast<char16_t*>(fw::AllocArray(int64_t(name.size()) + 1, sizeof(char16_t)));
    if (block) std::memcpy(block, name.data(), name.size() * sizeof(char16_t));
    return block;
}

}  // namespace

void PlaneGeometry(const PluginExports& ex, fw::CalcInput& input, fw::PlaneResult& plane) {
    ex.plane(&input, &plane);
    RemoveSpikesFromGroups(plane);
}

void Develop(const PluginExports& ex, fw::CalcInput& input, bool geometry, fw::TechResult& tech) {
    fw::PlaneResult planeResult{};
    fw::TechResult techResult{};
    const std::u16string jobName(platform::TextView(tech.jobName));

    if (geometry) PlaneGeometry(ex, input, planeResult);
    ex.tech(&input, &planeResult, &techResult);
    fw::CopyTechResult(&tech, &techResult);
    if (geometry) ex.release(nullptr, nullptr, &planeResult, nullptr);
    ex.release(nullptr, nullptr, nullptr, &techResult);
    // The job name set in the drawing settings outlives recalculations.
    if (!jobName.empty() && platform::TextView(tech.jobName) != jobName) {
        fw::ReleaseArray(tech.jobName);
        tech.jobName = DuplicateName(jobName);
    }
    // The pass's working memory and the plug-in's result, freed, are given
    // back after a large development.
    platform::GiveBackAfterLargeStep();
}

void DrawSpace(const PluginExports& ex, fw::CalcInput& input, fw::SpaceDrawing& drawing) {
    fw::SpaceResult result{};
    ex.space(&input, &result);
    // A large mesh's working memory goes back before its triangles are
    // converted, and its triangles' pages as they are converted; the rest
    // of the plug-in's result, freed, after the conversion.
    platform::GiveBackAfterLargeStep();
    fw::MoveSpaceResultToDrawing(&drawing, &result);
    ex.release(&result, nullptr, nullptr, nullptr);
    platform::GiveBackAfterLargeStep();
}

ConditionCheck RunConditionCheck(fw::CalcInput& input) {
    const PluginLibrary plugin(input);
    const PluginExports& ex = plugin.Exports();
    if (!ex.check) return ConditionCheck::kNotRun;
    return ex.check(&input) != fw::kConditionsFail ? ConditionCheck::kHolds : ConditionCheck::kFailed;
}

bool CalculateSpace(fw::CalcInput& input, fw::SpaceDrawing& drawing) {
    const PluginLibrary plugin(input);
    const PluginExports& ex = plugin.Exports();
    if (!ex.space || !ex.release) return false;
    DrawSpace(ex, input, drawing);
    return true;
}

bool CalculateDevelopment(fw::CalcInput& input, bool geometry, fw::TechResult& tech) {
    const PluginLibrary plugin(input);
    const PluginExports& ex = plugin.Exports();
    if (!ex.plane || !ex.tech || !ex.release) return false;
    Develop(ex, input, geometry, tech);
    return true;
}

}  // namespace host

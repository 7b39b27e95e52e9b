// The file phase over an old tree of 20,000 small files in 40 folders
// (goal: under 20 s), on a temporary setup root.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "environment.h"
#include "migrate_action.h"

namespace {

using namespace setup;

std::string TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "migration-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it gets the string's own buffer and pattern
    // then holds the real name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    return pattern + "/";
}

void BM_MigrateFiles20000(benchmark::State& state) {
    const std::string root = TempFolder();
    ::setenv("TALDRIN_SETUP_ROOT", root.c_str(), 1);
    const std::string bytes(1500, 'x');
    // 40 folders of 500 files make the 20,000. They are built once, outside the measured loop.
    for (int f = 0; f < 40; ++f) {
        const std::string folder = root + "old/Folder" + std::to_string(f) + "/";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 500; ++i) std::ofstream(folder + "file" + std::to_string(i) + ".DAT") << bytes;
    }
    std::filesystem::create_directories(root + "tmp");
    for (auto _ : state) {
        state.PauseTiming();
        // The target and the var folder of an earlier pass are removed while the clock stands
        // still, so a pass starts without copied files.
        std::filesystem::remove_all(root + "new");
        std::filesystem::remove_all(root + "var");
        CSetupApp app;
        platform::sys::FixedEnvironment environment;
        environment.facts.tempFolder = root + "tmp/";
        app.ReadEnvironment(environment);
        app.Options().SetProgramDataDir("/new/");
        migration::CMigrateAction step(app, {});
        step.filesTotalKB = 20000;
        // Only MigrateFiles is timed; creating the application and reading the environment are
        // not.
        state.ResumeTiming();
        step.MigrateFiles("/old/");
    }
    std::filesystem::remove_all(root);
}
// One iteration, so the reported time is that of a single pass over the whole tree.
BENCHMARK(BM_MigrateFiles20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

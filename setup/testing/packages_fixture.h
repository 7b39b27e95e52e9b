// Test helpers for the packages: an application on a test root whose
// setup medium lies in "medium/" below it, packages built from the
// medium's manifests or in code, a handler that records files-in-use
// questions, and a package whose engine messages are scripted.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "environment.h"
#include "install_package.h"
#include "manifest.h"
#include "package_file.h"

namespace setup::testing {

class FilesInUseHandler : public RecordingHandler {
public:
    int FilesInUse(const std::vector<std::string>& applications) override {
        lists.push_back(applications);
        return answer;
    }
    int RMFilesInUse(const std::vector<std::string>& applications) override {
        rmLists.push_back(applications);
        return answer;
    }
    std::vector<std::vector<std::string>> lists, rmLists;
    int answer = 1;
};

// A package whose Execute sends scripted engine messages.
class ScriptedMsiPackage : public CMsiPackage {
public:
    ScriptedMsiPackage(CSetupApp& app, int packageWeight) : CMsiPackage(app) {
        weight = packageWeight;
        name = "Scripted";
    }
    ActionResult Validate() override { return kActionRun; }
    bool Execute() override {
        if (script) script(*this);
        return true;
    }
    std::string GetSourcePath() const override { return {}; }
    bool Detect() override { return true; }
    bool NeedsAction() override { return false; }
    bool IsSupported() override { return true; }
    std::string GetCommandLine() const override { return {}; }
    std::function<void(ScriptedMsiPackage&)> script;
    std::vector<int> answers;
    void Send(unsigned type, const installer::Record* record) { answers.push_back(HandleMessage(type, record)); }
};

inline installer::Record ProgressRecord(int f1, int f2, int f3 = 0, int f4 = 0) {
    installer::Record r(4);
    r.SetInteger(1, f1);
    r.SetInteger(2, f2);
    r.SetInteger(3, f3);
    r.SetInteger(4, f4);
    return r;
}

class PackagesTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        platform::sys::FixedEnvironment environment;
        environment.facts.modulePath = Root() + "medium/bin/setup";
        app->ReadEnvironment(environment);
        std::filesystem::create_directories(Root() + "medium/payload");
        std::filesystem::create_directories(Root() + "medium/redist");
    }
    // A package of the medium's manifests ("Taldrin", "Ferrowl" ...), with
    // the build's product folder.
    static installer::PackageContents FromManifest(const std::string& stem) {
        installer::PackageContents contents;
        std::string error;
        EXPECT_TRUE(installer::ReadManifest(std::string(SETUP_MEDIUM_SOURCE_DIR) + "/" + stem + ".manifest",
                                            {{"TALDRIN_PRODUCT_DIR", TALDRIN_PRODUCT_DIR}}, contents, error))
            << error;
        return contents;
    }
    // Writes a package into the medium's payload folder (or elsewhere).
    std::string Pack(const installer::PackageContents& contents, const std::string& relative) {
        const std::string path = Root() + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string error;
        EXPECT_TRUE(installer::WritePackage(path, contents, error)) << error;
        return path;
    }
    // Installs a package with the engine directly.
    int EngineInstall(const std::string& path, const std::string& commandLine) {
        installer::InstallOptions options;
        return installer::InstallProduct(path, commandLine, options);
    }
    // Runs one action in the application's sequence.
    void RunAlone(std::shared_ptr<CInstallAction> action, IProgressHandler& handler) {
        app->GetSequence().Clear();
        app->GetSequence().Add(std::move(action));
        app->GetSequence().Run(handler);
    }
    std::string Machine(const std::string& path) const { return Root() + path.substr(1); }
};

}  // namespace setup::testing

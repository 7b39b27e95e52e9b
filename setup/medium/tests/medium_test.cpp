// The medium's Plenix.pkg, installed through its package under a test
// root: the real program and plug-ins land in INSTALLDIR and run from
// there; a cancel halfway puts the machine back as it was.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "package_fixture.h"
#include "packages_fixture.h"
#include "primary_package.h"

namespace setup::testing {
namespace {

// Ends in "/", so file names can be appended directly.
constexpr const char* kInstallDir = "/opt/Kelvaran/Plenix 2026/";

class PlenixMedium : public PackagesTest {
protected:
    void SetUp() override {
        PackagesTest::SetUp();
        // SETUP_MEDIUM_DIR is a string literal joined to the path at compile time. Each test works
        // on a copy of the package under its own root.
        std::filesystem::copy_file(SETUP_MEDIUM_DIR "/payload/Plenix.pkg", Root() + "medium/payload/Plenix.pkg");
    }
    // A new object for each step, so that its detection reflects what the step before left on the
    // machine. Detect returning true means that the detection worked; IsDetected tells whether the
    // program is there.
    std::shared_ptr<CPlenixPackage> Plenix() {
        auto plenix = std::make_shared<CPlenixPackage>(*app);
        EXPECT_TRUE(plenix->Detect());
        return plenix;
    }
    static double Seconds(std::chrono::steady_clock::time_point since) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    }
};

// Cancels the sequence when the bar passes half of the package's share.
class CancelHalfway : public RecordingHandler {
public:
    explicit CancelHalfway(CSetupApp& app) : app_(app) {}
    void SetPosition(int position) override {
        // Recorded before the cancel, so the position that caused it is among the calls.
        RecordingHandler::SetPosition(position);
        // The flag limits this to one cancel, although later positions, if they come, are also
        // above 25000.
        if (position > 25000 && !cancelled_) {
            cancelled_ = true;
            app_.GetSequence().Cancel();
        }
    }

private:
    CSetupApp& app_;
    bool cancelled_ = false;
};

TEST_F(PlenixMedium, InstallsTheProgramWhichRunsFromThereAndRemovesIt) {
    auto plenix = Plenix();
    ASSERT_EQ(plenix->DetermineAction(), kActionChosen);
    ASSERT_EQ(plenix->action, kPackageInstall);
    RecordingHandler handler;
    auto start = std::chrono::steady_clock::now();
    RunAlone(plenix, handler);
    std::printf("installing Plenix.pkg took %.2f s\n", Seconds(start));
    ASSERT_EQ(app->GetState(), kStateNone) << ::testing::PrintToString(handler.Calls());
    const std::string folder = Machine(kInstallDir);
    for (const char* file : {"Plenix", "Resources - Calculate libraries/calc001000.so", "Figures/001000.txt"})
        EXPECT_TRUE(std::filesystem::exists(folder + file)) << file;
    // Checks that the execute permission survived the installation; the file's existence alone
    // would not show it.
    EXPECT_TRUE((std::filesystem::status(folder + "Plenix").permissions() & std::filesystem::perms::owner_exec) !=
                std::filesystem::perms::none);

    // The installed program opens the round pipe and hands it over.
    const std::string work = Root() + "work/";
    // xvfb-run supplies a virtual screen, and -a lets it pick a free display number. The folder is
    // quoted because its name contains spaces. The output goes to caller.txt, which the checks
    // below print on failure.
    const std::string command = std::string("xvfb-run -a -s '-screen 0 1920x1080x24' '") + PLENIX_CALLER +
                                "' --output-folder '" + folder + "' --figure 001000 --drive --work '" + work +
                                "' > '" + Root() + "caller.txt' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(Root() + "caller.txt");
    EXPECT_TRUE(std::filesystem::exists(work + "PXTmp.dxf")) << ReadFile(Root() + "caller.txt");

    auto remove = Plenix();
    // Set directly, without asking DetermineAction, because the test wants the removal whatever
    // would be suggested.
    remove->action = kPackageUninstall;
    start = std::chrono::steady_clock::now();
    RunAlone(remove, handler);
    std::printf("removing Plenix took %.2f s\n", Seconds(start));
    EXPECT_EQ(app->GetState(), kStateNone);
    // The folder itself must be gone, not just the installed files.
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(Plenix()->IsDetected());
}

TEST_F(PlenixMedium, ACancelHalfwayRollsBackByteForByte) {
    app->CreateLogFolder();  // setup's own log is no part of the comparison
    // Taken before the package is even detected, so that traces of detection would show up as
    // well.
    const auto before = installer::testing::Snapshot(Root(), "var/log/");
    auto plenix = Plenix();
    ASSERT_EQ(plenix->DetermineAction(), kActionChosen);
    CancelHalfway handler(*app);
    RunAlone(plenix, handler);
    EXPECT_EQ(app->GetState(), kStateCancelled);
    EXPECT_EQ(app->OutcomeCode(), 1602);
    EXPECT_EQ(plenix->GetErrorCode(), 1602);
    const auto after = installer::testing::Snapshot(Root(), "var/log/");
    // Covers changed and missing entries too; the loop below only names those that were added.
    EXPECT_TRUE(after == before);
    for (const auto& [path, entry] : after)
        if (!before.count(path)) ADD_FAILURE() << "left behind: " << path;
}

TEST_F(PlenixMedium, ARunningProgramOfThePackageBringsTheFilesInUseQuestionWithItsName) {
    auto plenix = Plenix();
    ASSERT_EQ(plenix->DetermineAction(), kActionChosen);
    RecordingHandler quiet;
    RunAlone(plenix, quiet);
    ASSERT_EQ(app->GetState(), kStateNone);
    // A program of the product's folder that keeps running.
    std::filesystem::copy_file("/bin/sleep", Machine(kInstallDir) + "sleeper");
    // The "&" lets the shell return at once while the program runs on, and $! writes its process
    // id to the file. The program ends by itself after 30 seconds if the test stops early.
    const std::string sleeper = "'" + Machine(kInstallDir) + "sleeper' 30 & echo $! > '" + Root() + "pid'";
    ASSERT_EQ(std::system(sleeper.c_str()), 0);
    const std::string pid = ReadFile(Root() + "pid");
    auto repair = Plenix();
    repair->action = kPackageRepair;
    FilesInUseHandler handler;
    handler.answer = 2;  // cancel
    RunAlone(repair, handler);
    // One list means the question was asked once; the cancel answer ended the repair without a
    // second try.
    ASSERT_EQ(handler.rmLists.size(), 1u);
    EXPECT_EQ(handler.rmLists[0], std::vector<std::string>{"sleeper"});
    EXPECT_EQ(app->GetState(), kStateCancelled);
    // The repair was cancelled, so the program is still running and the kill must succeed.
    EXPECT_EQ(std::system(("kill -9 " + pid).c_str()), 0);
}

}  // namespace
}  // namespace setup::testing

// The process data share: a real usershare made with `net -s` on a private
// Samba configuration, the network path of local and network folders, and
// the failures of the share operations.
#include <gtest/gtest.h>

#include "private_samba.h"
#include "server_fixture.h"
#include "share_action.h"
#include "usershares.h"
#include "volumes.h"

namespace setup::server {
namespace {
namespace sys = platform::sys;

// Runs CShareProcessDataAction against Samba's own `net` on a private configuration, and in one
// test against shares held in memory. SetUp puts the `net` backend in force for each test; a test
// that needs another result lays its own backend over it for its scope. RunStep builds a fresh
// action and keeps it in `action`, so the error code and text can be read after Execute. What the
// step did is seen in two places: programDataNetworkPath in the options, and the share as `net
// usershare info` reports it.
class ShareTest : public testing::ServerTest {
protected:
    void SetUp() override {
        // The base goes first: the lines below use its app and its root.
        ServerTest::SetUp();
        app->Options().SetInstallMode(kModeNetworkServer);
        config_ = WriteFile("samba/smb.conf", testing::PrivateSambaConfig(Root() + "samba/"));
        net_ = std::make_unique<sys::NetUsershares>(config_);
        backend_ = std::make_unique<sys::ScopedBackend<sys::ShareManager>>(*net_);
    }
    // The package action is captured by value, because the callback lives on in `action` after
    // this call returns.
    bool RunStep(PackageAction packageAction = kPackageInstall) {
        action = std::make_shared<CShareProcessDataAction>(*app, [packageAction] { return packageAction; });
        return action->Execute();
    }
    // Asks `net` itself rather than the action, so the text shows what Samba holds. It is empty
    // when there is no such share.
    std::string Info() { return Run({"net", "-s", config_, "usershare", "info", kProcessDataShare}); }

    std::string config_;
    std::unique_ptr<sys::NetUsershares> net_;
    // Declared after net_, and so destroyed before it: the backend in force must not outlive the
    // object it was made from.
    std::unique_ptr<sys::ScopedBackend<sys::ShareManager>> backend_;
    std::shared_ptr<CShareProcessDataAction> action;
};

TEST_F(ShareTest, SharesTheFolderAndReplacesAShareOfAnotherFolder) {
    // The doubled slash at the end must not reach the share: the path expected below ends without
    // one.
    SetProgramDataDir("/var/opt/Kelvaran/Taldrin ProcessData 2026//");
    const std::string folder = Root() + "var/opt/Kelvaran/Taldrin ProcessData 2026";
    ASSERT_TRUE(RunStep()) << action->GetErrorText();
    EXPECT_EQ(app->Options().programDataNetworkPath, "//TESTHOST/TaldrinProcessData2026/");
    // The share name drops the spaces of the folder's name, while the comment keeps them. S-1-1-0
    // is the well-known SID for Everyone, and F gives full access.
    EXPECT_EQ(Info(), "[TaldrinProcessData2026]\npath=" + folder + "\ncomment=Taldrin ProcessData 2026\n"
                      "usershare_acl=S-1-1-0:F,\nguest_ok=n\n\n");

    // The same folder: left alone (its comment stays what it was).
    Run({"net", "-s", config_, "usershare", "add", kProcessDataShare, folder, "kept", "S-1-1-0:F", "guest_ok=n"});
    // The step would write the folder's name as comment, so "kept" surviving shows that the share
    // was not written again.
    ASSERT_TRUE(RunStep());
    EXPECT_NE(Info().find("comment=kept\n"), std::string::npos);

    // Another folder: deleted and made again for this one.
    std::filesystem::create_directories(Root() + "old");
    // Same share name, other path: only the path tells the step that this share is not the one it
    // wants.
    Run({"net", "-s", config_, "usershare", "add", kProcessDataShare, Root() + "old", "old", "S-1-1-0:F", "guest_ok=n"});
    ASSERT_TRUE(RunStep());
    EXPECT_NE(Info().find("path=" + folder + "\ncomment=Taldrin ProcessData 2026\n"), std::string::npos) << Info();
}

TEST_F(ShareTest, ConfigureWithoutAChangeSetsThePathOnly) {
    // programDataChanged is still unset here, so configuring records the network path but makes no
    // share. Once the flag is set below, the same step makes it.
    ASSERT_TRUE(RunStep(kPackageConfigure));
    EXPECT_EQ(app->Options().programDataNetworkPath, "//TESTHOST/TaldrinProcessData2026/");
    EXPECT_EQ(Info(), "");
    app->Options().programDataChanged = true;
    ASSERT_TRUE(RunStep(kPackageConfigure));
    EXPECT_NE(Info(), "");
}

TEST_F(ShareTest, NetworkFoldersAreRecordedByTheirSourceAndNotShared) {
    sys::FixedVolumeInfo volumes;
    volumes.volumes.push_back({{1, 8, 1, Root() + "mnt/pd", "cifs", "//srv/share"}, {}});
    volumes.volumes.push_back({{2, 0, 40, Root() + "mnt/nfs", "nfs4", "srv:/export"}, {}});
    // The root itself as a local volume, its closing slash cut off to give a mount point. It also
    // contains both network mounts, so /mnt/pd/sub/ lies on two volumes and the deeper mount has
    // to win.
    volumes.volumes.push_back({{3, 8, 2, Root().substr(0, Root().size() - 1), "ext4", "/dev/sda1"}, {}});
    const sys::ScopedBackend<sys::VolumeInfo> backend(volumes);
    struct Case {
        const char* folder;
        const char* networkPath;
    } cases[] = {
        {"//fileserver/data/PD/", "//fileserver/data/PD/"},
        {"/mnt/pd/sub/", "//srv/share/sub/"},
        {"/mnt/pd/", "//srv/share/"},
        {"/mnt/nfs/a b/", "srv:/export/a b/"},
    };
    // A path that is already a network path is kept as it is. Otherwise the mount point is
    // replaced by the volume's source and the rest is appended: /mnt/pd/sub/ on //srv/share gives
    // //srv/share/sub/.
    for (const Case& c : cases) {
        app->Options().SetProgramDataDir(c.folder);
        ASSERT_TRUE(RunStep()) << c.folder;
        EXPECT_EQ(app->Options().programDataNetworkPath, c.networkPath) << c.folder;
    }
    // The `net` backend was in force for all four runs, so an empty answer means none of them made
    // a share.
    EXPECT_EQ(Info(), "");
}

TEST_F(ShareTest, ShareFailuresGiveTheirCodes) {
    sys::MemoryShares memory;
    const sys::ScopedBackend<sys::ShareManager> backend(memory);
    struct Case {
        const char* failing;
        bool existing;
        int code;
        const char* text;
    } cases[] = {
        {"info", false, 5, "Setup was unable to share process data location.\nError code: 5."},
        {"delete", true, 255, "Setup was unable to delete existing share.\nError code: 255."},
        {"add", false, 255, "Setup was unable to share process data location.\nError code: 255."},
    };
    // The failing operation decides the text: a failed delete has its own, while "info" and "add"
    // use the same one with their code.
    for (const Case& c : cases) {
        memory.shares.clear();
        memory.failures = {{c.failing, c.code}};
        // Delete is reached only when a share of this name points to another folder, hence a path
        // that cannot match.
        if (c.existing) memory.shares[kProcessDataShare] = {kProcessDataShare, "/elsewhere", "", "", false};
        EXPECT_FALSE(RunStep()) << c.failing;
        EXPECT_EQ(action->GetErrorCode(), c.code);
        EXPECT_EQ(action->GetErrorText(), c.text);
    }
    // A share that vanished between the look and the delete is made anew.
    memory.failures = {{"delete", sys::kShareNotFound}};
    EXPECT_TRUE(RunStep());
}

TEST_F(ShareTest, OnlyNetworkServerModeShares) {
    const InstallMode modes[] = {kModeSingleWorkspace, kModeNetworkClient, kModeNetworkServer, kModeNone};
    // Runs parallel to modes: the two modes that serve nobody skip the step, the network server
    // runs it, and no mode at all is an error.
    const ActionResult results[] = {kActionSkip, kActionSkip, kActionRun, kActionError};
    for (int i = 0; i < 4; ++i) {
        app->Options() = SetupOptions();  // kModeNone: the setter refuses it and leaves none
        app->Options().SetInstallMode(modes[i]);
        EXPECT_EQ(CShareProcessDataAction(*app, nullptr).Validate(), results[i]) << modes[i];
    }
}

}  // namespace
}  // namespace setup::server

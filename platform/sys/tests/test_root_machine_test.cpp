// On a test root the machine's own services are left alone: no restart,
// even where the root looks like a systemd machine, and no Samba share
// through the machine's configuration when the root has none of its own.
#include <filesystem>

#include "power.h"
#include "process.h"
#include "test_root.h"
#include "usershares.h"

namespace platform::sys {
namespace {

class TestRootMachine : public testing::TestRoot {
protected:
    RecordingLauncher launcher;
    ScopedBackend<ProcessLauncher> backend{launcher};
};

TEST_F(TestRootMachine, NothingRestartsTheMachine) {
    std::filesystem::create_directories(Root() + "run/systemd/system");
    SystemPower power;
    EXPECT_FALSE(power.Reboot());
    EXPECT_TRUE(launcher.requests.empty());
}

TEST_F(TestRootMachine, WithoutItsOwnSambaConfigurationNoShareIsMade) {
    NetUsershares shares;
    ShareInfo info;
    std::string message;
    EXPECT_EQ(shares.Add({"S", Root() + "data", "", kEveryoneFullControl, false}, message), kShareToolMissing);
    EXPECT_NE(message.find(Root() + "etc/samba/smb.conf"), std::string::npos) << message;
    EXPECT_EQ(shares.GetInfo("S", info, message), kShareToolMissing);
    EXPECT_TRUE(launcher.requests.empty());
    // With the root's own configuration, net is run with it.
    WriteFile("etc/samba/smb.conf", "[global]\n");
    shares.Delete("S", message);
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].program, "net");
    EXPECT_EQ(launcher.requests[0].arguments[0], "-s");
    EXPECT_EQ(launcher.requests[0].arguments[1], Root() + "etc/samba/smb.conf");
}

}  // namespace
}  // namespace platform::sys

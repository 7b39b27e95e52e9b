// Volume and network facts: the mount table, the path tests built on it,
// the default route, and the real backends on this machine.
#include <gtest/gtest.h>

#include "network.h"
#include "test_root.h"
#include "volumes.h"

namespace platform::sys {
namespace {

// Some lines have a field such as "shared:1" before the "-" and some have none, so the parser must
// look for the "-" and not count fields. "\\040" is the octal escape of a blank in a mount point.
constexpr const char* kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "23 22 0:21 / /tmp rw shared:2 - tmpfs tmpfs rw\n"
    "24 22 0:40 / /mnt/process\\040data rw - cifs //srv/share rw\n"
    "25 22 0:41 / /mnt/nfs rw master:3 - nfs4 srv:/export rw\n"
    "26 22 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
    "27 22 8:2 / /srv rw - ext4 /dev/sda2 rw\n"
    "28 27 8:2 /x /srv rw - ext4 /dev/sda2 rw\n"
    "short line\n";

TEST(MountTableTest, LinesAndTheMountOfAPath) {
    const std::vector<MountEntry> mounts = ParseMountInfo(kMountInfo);
    // Eight lines give seven entries: "short line" is skipped and does not spoil the rest.
    ASSERT_EQ(mounts.size(), 7u);
    EXPECT_EQ(mounts[2].mountPoint, "/mnt/process data");
    EXPECT_EQ(mounts[2].fsType, "cifs");
    EXPECT_EQ(mounts[2].source, "//srv/share");
    EXPECT_EQ(mounts[4].major, 8u);
    EXPECT_EQ(mounts[4].minor, 17u);
    // A mount point matches only whole path parts: "/tmpfile" is not below "/tmp", and
    // "/mnt/process" is not the mount "/mnt/process data". Both fall back to "/", mount 22. Mounts
    // 27 and 28 share "/srv", and the later one hides the earlier.
    struct Case {
        const char* path;
        int mountId;
    } cases[] = {
        {"/", 22}, {"/tmp/x", 23}, {"/tmpfile", 22}, {"/mnt/process data/sub", 24}, {"/mnt/process", 22},
        {"/srv/a", 28},  // the mount on top
    };
    for (const Case& c : cases) {
        const MountEntry* m = FindMount(mounts, c.path);
        ASSERT_NE(m, nullptr) << c.path;
        EXPECT_EQ(m->id, c.mountId) << c.path;
    }
}

TEST(MountTableTest, SameRootFixedDriveAndNetworkPath) {
    FixedVolumeInfo volumes;
    // Every volume gets the same space figures, of which 200 is the total. Only mount 26, the one
    // at /media/usb, is marked removable.
    for (const MountEntry& m : ParseMountInfo(kMountInfo)) volumes.volumes.push_back({m, {100, 200}, m.id == 26});
    // The two answers are not opposites: tmpfs and removable media are neither fixed nor network.
    // "//srv/share/PD" lies below no network mount of the table, so its leading "//" alone must
    // make it a network path.
    struct Case {
        const char* path;
        bool fixed, network;
    } cases[] = {
        {"/opt/Kelvaran/Taldrin 2026/", true, false},
        {"/tmp/setup", false, false},
        {"/mnt/process data/PD", false, true},
        {"/mnt/nfs/PD", false, true},
        {"/media/usb/x", false, false},  // removable
        {"//srv/share/PD", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFixedDrive(volumes, c.path), c.fixed) << c.path;
        EXPECT_EQ(IsNetworkPath(volumes, c.path), c.network) << c.path;
    }
    // /opt and /var have no mount of their own, so both belong to mount 22. /tmp is mount 23.
    EXPECT_TRUE(SameRoot(volumes, "/opt/a", "/var/b"));
    EXPECT_FALSE(SameRoot(volumes, "/opt/a", "/tmp/b"));
    VolumeSpace space;
    ASSERT_TRUE(volumes.Space("/mnt/nfs/x", space));
    EXPECT_EQ(space.totalBytes, 200u);
}

class SystemVolumeTest : public testing::TestRoot {};

TEST_F(SystemVolumeTest, AFolderNotMadeYetIsAnsweredForItsNearestParent) {
    SystemVolumeInfo volumes;
    VolumeSpace space;
    // None of these folders exist in the fresh root, so the answer has to come from the nearest
    // folder above that does.
    ASSERT_TRUE(volumes.Space(Root() + "opt/Kelvaran/Taldrin 2026/", space));
    EXPECT_GT(space.totalBytes, 0u);
    EXPECT_LE(space.freeBytes, space.totalBytes);
    // The different start values keep the comparison from passing when neither call stores
    // anything.
    std::uint64_t a = 0, b = 1;
    ASSERT_TRUE(volumes.VolumeId(Root() + "missing/deeper", a));
    ASSERT_TRUE(volumes.VolumeId(Root(), b));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(SameRoot(volumes, Root() + "x", Root() + "y/z"));
    EXPECT_TRUE(volumes.MountOf(Root()).has_value());
}

TEST(RouteTableTest, TheDefaultRouteWithTheLowestMetricFirstWins) {
    // Addresses are hexadecimal with the lowest byte first: 0000A8C0 is 192.168.0.0. Destination
    // 00000000 marks a default route, and flag bit 1 means the route is up. down0 has the lowest
    // metric but flags 0002, so it does not count. wlan0 and eth1 tie at 50, and the earlier line
    // wins.
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const std::string table = header +
                              "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
                              "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                              "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t50\t00000000\t0\t0\t0\n"
                              "eth1\t00000000\t0102A8C0\t0003\t0\t0\t50\t00000000\t0\t0\t0\n"
                              "down0\t00000000\t0103A8C0\t0002\t0\t0\t1\t00000000\t0\t0\t0\n";
    EXPECT_EQ(DefaultRouteInterface(table), "wlan0");
    EXPECT_EQ(InterfaceMetric(table, "eth0"), 100);
    // An interface without a line in the table has metric 0.
    EXPECT_EQ(InterfaceMetric(table, "lo"), 0);
    // Only a route to the local network is left, so there is no default route and the name is
    // empty.
    EXPECT_EQ(DefaultRouteInterface(header + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"), "");

    FixedNetworkInfo fixed;
    fixed.adapters = {{"eth0", "eth0", {"192.168.0.2"}, false, 2, 100}, {"wlan0", "wlan0", {"192.168.1.5"}, true, 3, 50}};
    // The answer is the adapter's own index, 3, and not its position in the list. wlan0 wins with
    // metric 50 against 100.
    EXPECT_EQ(fixed.DefaultRouteIndex(), 3u);
}

TEST(SystemNetworkTest, AdaptersLeaveOutLoopbackAndNamesAreNeverEmpty) {
    SystemNetworkInfo network;
    // This runs on the real machine, so it checks only what must hold for whatever adapters are
    // found. With none, the loop has nothing to check.
    for (const NetworkAdapterInfo& a : network.Adapters()) {
        EXPECT_NE(a.name, "lo");
        EXPECT_FALSE(a.addresses.empty());
        for (const std::string& address : a.addresses) EXPECT_NE(address.rfind("127.", 0), 0u) << address;
    }
    EXPECT_FALSE(network.FullyQualifiedName().empty());
}

}  // namespace
}  // namespace platform::sys

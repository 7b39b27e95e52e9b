/*
 * Tests the setup packages by building small product packages, installing them below the fixture's
 * root and asking the package classes what they find and would do. A typical test puts a package
 * on the medium, installs an older or equal one, runs Detect and then compares the action, command
 * line or options. The package objects and the tests share the options held by app, so a result
 * often shows up there and not in a return value. Settings go through the current SettingsStore,
 * where the hive, the 32 or 64 bit view and the key must match what the package reads. The
 * TaldrinInstall tests go further: they run a real install through the sequence and read its
 * settings back into a new app.
 */
#include <filesystem>
#include <fstream>

#include "packages_fixture.h"
#include "primary_package.h"
#include "product_codes.h"
#include "settings_store.h"
#include "taldrin_package.h"

namespace setup::testing {
namespace {
namespace sys = platform::sys;

// A small product package under any upgrade code.
installer::PackageContents Product(const std::string& upgradeCode, const std::string& version,
                                   const std::string& productCode, const std::string& packageCode) {
    // One feature, one directory and one file are enough to install. The four arguments are what
    // the tests vary: upgrade code, version, product code and package code.
    installer::PackageContents c;
    c.tables.properties = {{"ProductName", "Product"}, {"ProductVersion", version}, {"ProductCode", productCode},
                           {"UpgradeCode", upgradeCode}};
    c.tables.packageCode = packageCode;
    c.tables.features = {{"Main", "", "Main", 1}};
    // The folder name takes the four characters after the opening brace, so kP1 gives
    // "/opt/Product 0000/".
    c.tables.directories = {{"INSTALLDIR", "", "/opt/Product " + productCode.substr(1, 4) + "/"}};
    c.tables.files = {{"readme", "INSTALLDIR", "readme.txt", "Main", 0644, 0}};
    // The file's content is the version, so packages of two versions differ in their bytes even
    // when all their codes are equal.
    c.fileData = {{"readme", version}};
    return c;
}

// The kP constants are used as product codes and the kK constants as package codes. In the table
// below the medium side has kP1 and kK1 throughout, so a kP2 or kK2 on the installed side marks
// another product or another build.
constexpr const char* kP1 = "{00000001-0000-0000-0000-000000000000}";
constexpr const char* kP2 = "{00000002-0000-0000-0000-000000000000}";
constexpr const char* kK1 = "{0000000A-0000-0000-0000-000000000000}";
constexpr const char* kK2 = "{0000000B-0000-0000-0000-000000000000}";

using ProductPackages = PackagesTest;

// Each row installs one state, prepares one medium and checks both the answer and the action. The
// first three parts of the version decide between upgrade, refusal and configure; with those
// equal, the product code and the package code must both match, or the answer is
// kOtherBuildInstalled.
TEST_F(ProductPackages, DetermineActionComparesTheInstalledWithTheMedium) {
    struct Case {
        const char* what;
        const char* installed;  // version, or null
        const char* installedProduct;
        const char* installedPackage;
        const char* medium;  // version, null: none, "": an unreadable file
        const char* mediumProduct;
        const char* mediumPackage;
        // What DetermineAction returns. Any answer but kActionChosen goes with kPackageNone in the
        // next field, so a refused package is left with nothing to do.
        int result;
        int action;
    } cases[] = {
        {"fresh", nullptr, "", "", "26.1.0389.7", kP1, kK1, kActionChosen, kPackageInstall},
        {"nothing anywhere", nullptr, "", "", nullptr, kP1, kK1, kNotAvailable, kPackageNone},
        {"unreadable medium", nullptr, "", "", "", kP1, kK1, kPackageUnreadable, kPackageNone},
        {"older installed", "26.0.0100.0", kP2, kK2, "26.1.0389.7", kP1, kK1, kActionChosen, kPackageUpgrade},
        {"only the fourth part differs", "26.1.0389.5", kP1, kK1, "26.1.0389.7", kP1, kK1, kActionChosen, kPackageConfigure},
        {"newer installed", "27.0.0001.0", kP2, kK2, "26.1.0389.7", kP1, kK1, kNewerInstalled, kPackageNone},
        {"same version, other package code", "26.1.0389.7", kP1, kK2, "26.1.0389.7", kP1, kK1, kOtherBuildInstalled,
         kPackageNone},
        {"same version, other product code", "26.1.0389.7", kP2, kK1, "26.1.0389.7", kP1, kK1, kOtherBuildInstalled,
         kPackageNone},
        {"installed, medium without the package", "26.1.0389.7", kP1, kK1, nullptr, kP1, kK1, kActionChosen,
         kPackageConfigure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one root. Without these removals the product or medium package of one row
        // would still be there for the next, and "nothing anywhere" would find the medium of
        // "fresh".
        std::filesystem::remove_all(Root() + "var");
        std::filesystem::remove_all(Root() + "opt");
        std::filesystem::remove(Root() + "medium/payload/Plenix.pkg");
        if (c.installed) {
            // Packed under old/ and not on the medium, so that the row alone decides what the
            // medium holds.
            const auto installed = Product(codes::kPlenixUpgradeCode, c.installed, c.installedProduct, c.installedPackage);
            ASSERT_EQ(EngineInstall(Pack(installed, "old/Plenix.pkg"), ""), 0);
        }
        // Null leaves the medium without a file, which gives kNotAvailable; an empty string writes
        // a file that is no package, which gives kPackageUnreadable.
        if (c.medium && *c.medium)
            Pack(Product(codes::kPlenixUpgradeCode, c.medium, c.mediumProduct, c.mediumPackage), "medium/payload/Plenix.pkg");
        else if (c.medium)
            WriteFile("medium/payload/Plenix.pkg", "garbage");
        CPlenixPackage plenix(*app);
        ASSERT_TRUE(plenix.Detect());
        EXPECT_EQ(plenix.DetermineAction(), c.result);
        EXPECT_EQ(plenix.action, c.action);
        // A configure works from the cached package of the installed product, not from the medium.
        // In the row with 26.1.0389.5 installed and 26.1.0389.7 on the medium the two files
        // differ, so comparing with old/Plenix.pkg tells which one is used.
        if (c.installed && c.action == kPackageConfigure) {
            EXPECT_EQ(plenix.GetInstallPath(), plenix.GetLocalPackage());
            EXPECT_EQ(ReadFile(plenix.GetInstallPath()), ReadFile(Root() + "old/Plenix.pkg"));
        }
        // DetermineAction chose configure for .5 against .7, as it passes over the fourth part.
        // NeedsAction does not treat the two as equal: with an upgrade set by hand it still
        // answers true.
        if (std::string(c.what) == "only the fourth part differs") {
            plenix.action = kPackageUpgrade;  // an upgrade would still be needed
            EXPECT_TRUE(plenix.NeedsAction());
        }
    }
}

// A product record whose cached package is gone counts as not installed:
// the medium's package installs it again, cached package included, and
// only then is it detected.
TEST_F(ProductPackages, ARecordWithoutItsCachedPackageIsNoInstalledProduct) {
    const std::string medium =
        Pack(Product(codes::kPlenixUpgradeCode, "26.1.0389.7", kP1, kK1), "medium/payload/Plenix.pkg");
    ASSERT_EQ(EngineInstall(medium, ""), 0);
    CPlenixPackage plenix(*app);
    ASSERT_TRUE(plenix.Detect());
    ASSERT_TRUE(plenix.IsDetected());
    // The path is kept before the file goes, since the end of the test expects the new install to
    // put a file with the medium's bytes at the same place.
    const std::string cached = plenix.GetLocalPackage();
    // Only the cached file is removed; the product's record stays, which is the state under test.
    ASSERT_TRUE(std::filesystem::remove(cached));

    // Detect returns true here although no product counts as installed: its result tells whether
    // the detection worked, and IsDetected whether it found something.
    ASSERT_TRUE(plenix.Detect());
    EXPECT_FALSE(plenix.IsDetected());
    EXPECT_EQ(plenix.DetermineAction(), kActionChosen);
    EXPECT_EQ(plenix.action, kPackageInstall);
    ASSERT_EQ(EngineInstall(plenix.GetInstallPath(), ""), 0);
    ASSERT_TRUE(plenix.Detect());
    EXPECT_TRUE(plenix.IsDetected());
    EXPECT_EQ(ReadFile(cached), ReadFile(medium));
}

TEST_F(ProductPackages, FerrowlIsRemovedOnlyWithoutSubkeysAndSkippedWithoutItsPackage) {
    std::string error;
    // Writing a value is what makes the key exist. An ASSERT inside a lambda leaves only the
    // lambda, so a failed write is reported but the test goes on.
    const auto write = [&](const char* key) {
        ASSERT_TRUE(sys::WriteSetting(sys::Current<sys::SettingsStore>(), sys::Hive::Machine, sys::View::Bits64, key,
                                      "InstallDir", sys::SettingValue::Text("/opt/x/"), error));
    };
    // The last argument picks the view: 1 finds the key written to the 64 bit view, 0 does not.
    CFerrowlPackage remove64(*app, kPackageUninstall, 1);
    EXPECT_EQ(remove64.CheckBeforeExecute(), kActionSkip);  // no key
    write("Software\\Kelvaran\\Ferrowl\\25.1");
    EXPECT_EQ(remove64.CheckBeforeExecute(), kActionRun);
    CFerrowlPackage remove32(*app, kPackageUninstall, 0);
    EXPECT_EQ(remove32.CheckBeforeExecute(), kActionSkip);  // the key is in the other view
    // The subkey alone turns the answer from run to skip, while the parent key is still there as
    // before.
    write("Software\\Kelvaran\\Ferrowl\\25.1\\Plug-in");
    EXPECT_EQ(remove64.CheckBeforeExecute(), kActionSkip);

    // This test puts no Ferrowl package on the medium, so Validate skips the install instead of
    // failing it.
    CFerrowlPackage install64(*app, kPackageInstall, 1);
    EXPECT_EQ(install64.Validate(), kActionSkip);
    EXPECT_EQ(install64.GetMsiFileName(), "Ferrowl64.pkg");
    EXPECT_EQ(install64.GetWeight(), 200000);
}

// ---- The product family package ----

struct CommandCase {
    const char* what;
    // Plain numbers that the loop casts to the enums. Actions 1 to 5 are install, upgrade,
    // configure, repair and uninstall; modes 1 to 3 are single workspace, client and server;
    // configure mode 1 removes the process data and 2 adds it.
    int action, mode, configureMode;
    bool nameChanged, addressChanged, urlChanged;
    // The whole command line, except in two cases: for an install the loop replaces it, and for
    // configure mode 2 the loop appends the process data properties.
    const char* expected;
};

TEST_F(ProductPackages, TaldrinCommandLines) {
    SetupOptions& o = app->Options();
    o.language = 1031;
    o.SetInstallDir("/opt/Kelvaran/Taldrin 2026/");
    o.SetProgramDataDir("/var/opt/Kelvaran/Taldrin ProcessData 2026/");
    o.SetServerName("HOST\\TALDRIN;");
    o.region = 1;
    o.SetServerAddress("0.0.0.0:5115");
    o.SetServerUrl("http://host/");
    const std::string install = "TRANSFORMS=:1031 INSTALLMODE=%i INSTALLDIR=\"/opt/Kelvaran/Taldrin 2026/\" DEFAULTDATABASE=\"HOST\\TALDRIN;\"";
    // Kept apart because a client install must not have these properties. Region 1 appears here as
    // the text "North America".
    const std::string data = " PROGRAMDATADIR=\"/var/opt/Kelvaran/Taldrin ProcessData 2026/\" REGIONPROFILE=\"North America\"";
    // For a configure, a new server name reinstalls Setup and a new address or URL reinstalls
    // Server, passing both values even if one changed. A client ignores address and URL, so its
    // line is empty, and removing the process data leaves out even a changed server name.
    const CommandCase cases[] = {
        {"install, single workspace", 1, 1, 0, false, false, false, "1"},
        {"install, client", 1, 2, 0, false, false, false, "2"},
        {"install, server", 1, 3, 0, false, false, false, "3"},
        {"upgrade", 2, 3, 0, false, false, false, "TRANSFORMS=:1031"},
        {"configure, nothing changed", 3, 1, 0, false, false, false, "REINSTALL="},
        {"configure, server url", 3, 3, 0, false, false, true,
         "REINSTALL=Server SERVERADDRESS=\"0.0.0.0:5115\" SERVERURL=\"http://host/\""},
        {"configure, server name and address", 3, 3, 0, true, true, false,
         "REINSTALL=Setup,Server DEFAULTDATABASE=\"HOST\\TALDRIN;\" SERVERADDRESS=\"0.0.0.0:5115\" SERVERURL=\"http://host/\""},
        {"configure, remove the process data", 3, 1, 1, true, false, false, " REMOVE=ProgramData"},
        {"configure, add the process data", 3, 3, 2, false, false, false, " ADDLOCAL=ProgramData" },
        {"configure, add the process data, new server", 3, 1, 2, true, false, false,
         "REINSTALL=Setup DEFAULTDATABASE=\"HOST\\TALDRIN;\" ADDLOCAL=ProgramData"},
        {"configure, client, new server", 3, 2, 0, true, false, false, "REINSTALL=Setup DEFAULTDATABASE=\"HOST\\TALDRIN;\""},
        {"configure, client", 3, 2, 0, false, true, true, ""},
        {"repair", 4, 1, 0, false, false, false, "REINSTALL=ALL"},
        {"uninstall", 5, 2, 0, false, false, false, "REMOVE=ALL"},
        {"none", 0, 1, 0, false, false, false, ""},
    };
    for (const CommandCase& c : cases) {
        // All rows use the same options object, so the mode and the three flags are set each time;
        // a flag left from an earlier row would add properties to this one.
        o.SetInstallMode(InstallMode(c.mode));
        o.serverNameChanged = c.nameChanged;
        o.serverAddressChanged = c.addressChanged;
        o.serverUrlChanged = c.urlChanged;
        CTaldrinPackage taldrin(*app, ConfigureMode(c.configureMode));
        taldrin.action = PackageAction(c.action);
        std::string expected = c.expected;
        // Mode 1 adds everything but the server, mode 2 also leaves out the process data, and mode
        // 3 names no features but adds the server's address and URL.
        if (c.action == 1) {
            expected = FormatString(install.c_str(), c.mode);
            if (c.mode == 1) expected += data + " ADDLOCAL=ALL REMOVE=Server";
            if (c.mode == 2) expected += " ADDLOCAL=ALL REMOVE=ProgramData,Server";
            if (c.mode == 3) expected += data + " SERVERADDRESS=\"0.0.0.0:5115\" SERVERURL=\"http://host/\"";
        } else if (c.configureMode == 2) {
            expected += data;
        }
        EXPECT_EQ(taldrin.GetCommandLine(), expected) << c.what;
    }
    CTaldrinPackage taldrin(*app, kConfigureProduct);
    // The third part is padded to four digits in the name: 389 becomes 0389.
    taldrin.SetRequiredVersion(DottedVersion::Parse("26.1.389"));
    EXPECT_EQ(taldrin.GetName(), "Taldrin 2026 (26.1.0389)");
}

// Installs Taldrin.pkg of the medium through the sequence in a mode.
class TaldrinInstall : public ProductPackages {
protected:
    // Expects a machine without the product, since the action must come out as install. A failed
    // ASSERT in here returns to the calling test, which then carries on.
    void Install(InstallMode mode, const std::string& url) {
        Pack(FromManifest("Taldrin"), "medium/payload/Taldrin.pkg");
        SetupOptions& o = app->Options();
        o.SetLanguage(1031);
        o.SetInstallMode(mode);
        o.SetInstallDir("/opt/Kelvaran/Taldrin 2026/");
        // Differs from the package's own default below /var/opt, so a folder that was read back or
        // created can be told from the default one.
        o.SetProgramDataDir("/srv/Process Data/");
        o.SetServerName("HOST\\TALDRIN");
        o.region = 2;
        o.SetServerAddress("0.0.0.0:5115");
        o.SetServerUrl(url);
        auto taldrin = std::make_shared<CTaldrinPackage>(*app, kConfigureProduct);
        ASSERT_EQ(taldrin->Detect(), true);
        ASSERT_EQ(taldrin->DetermineAction(), kActionChosen);
        ASSERT_EQ(taldrin->action, kPackageInstall);
        RecordingHandler handler;
        RunAlone(taldrin, handler);
        ASSERT_EQ(app->GetState(), kStateNone) << ::testing::PrintToString(handler.Calls());
    }
    // What an installed product gives back to a fresh run.
    SetupOptions ReadBack() {
        // A new app has none of the options Install set, so the values returned come from what the
        // install stored. The old app is destroyed here: packages and option references taken from
        // it must not be used afterwards.
        app = std::make_unique<CSetupApp>();
        platform::sys::FixedEnvironment environment;
        environment.facts.modulePath = Root() + "medium/bin/setup";
        app->ReadEnvironment(environment);
        CTaldrinPackage again(*app, kConfigureProduct);
        EXPECT_TRUE(again.Detect());
        EXPECT_TRUE(again.IsDetected());
        return app->Options();
    }
};

TEST_F(TaldrinInstall, ServerSettingsAreReadBackAndATypedValueStaysOneProperty) {
    const std::string url = "http://host/\" REMOVE=ALL X=\"";
    Install(kModeNetworkServer, url);
    EXPECT_TRUE(std::filesystem::exists(Machine("/opt/Kelvaran/Taldrin 2026/bin/tdsrv")));
    EXPECT_TRUE(std::filesystem::exists(Machine("/srv/Process Data/DB/Straight")));
    const SetupOptions o = ReadBack();
    EXPECT_EQ(o.language, 1031);
    EXPECT_EQ(o.installMode(), kModeNetworkServer);
    EXPECT_EQ(o.serverName, "HOST\\TALDRIN");
    EXPECT_EQ(o.installDir, "/opt/Kelvaran/Taldrin 2026/");
    EXPECT_EQ(o.programDataDir, "/srv/Process Data/");
    EXPECT_EQ(o.region, 2);
    EXPECT_EQ(o.serverAddress, "0.0.0.0:5115");
    EXPECT_EQ(o.serverUrl, url);
}

TEST_F(TaldrinInstall, AClientGetsNeitherProcessDataNorServer) {
    Install(kModeNetworkClient, "");
    EXPECT_TRUE(std::filesystem::exists(Machine("/opt/Kelvaran/Taldrin 2026/lib/libschemakit.so")));
    EXPECT_FALSE(std::filesystem::exists(Machine("/opt/Kelvaran/Taldrin 2026/bin/tdsrv")));
    EXPECT_FALSE(std::filesystem::exists(Machine("/srv/Process Data")));
    // The default folder is checked as well as the chosen one, so process data that ignored the
    // option would be noticed too.
    EXPECT_FALSE(std::filesystem::exists(Machine("/var/opt/Kelvaran/Taldrin ProcessData 2026")));
    const SetupOptions o = ReadBack();  // without ProgramDataDir
    EXPECT_EQ(o.installMode(), kModeNetworkClient);
}

TEST_F(TaldrinInstall, AMissingSettingFailsTheDetectionWith1610) {
    Install(kModeSingleWorkspace, "");
    std::string error;
    // Deletes one value and leaves the product installed. The 32 bit view is where Detect looks
    // for it.
    ASSERT_TRUE(sys::DeleteSetting(sys::Current<sys::SettingsStore>(), sys::Hive::Machine, sys::View::Bits32,
                                   "Software\\Kelvaran\\Taldrin 2026", "RegionProfile", error));
    // The app still has region 2 from Install, so the failure shows that Detect does not fall back
    // on the options for a missing setting.
    CTaldrinPackage again(*app, kConfigureProduct);
    EXPECT_FALSE(again.Detect());
    EXPECT_EQ(again.GetErrorCode(), 1610);
}

TEST_F(ProductPackages, DefaultFoldersComeFromThePackage) {
    Pack(FromManifest("Taldrin"), "medium/payload/Taldrin.pkg");
    // A folder that is already set must survive; only the process data folder, which the test
    // leaves alone, is taken from the package.
    app->Options().SetInstallDir("/opt/Chosen/");
    CTaldrinPackage taldrin(*app, kConfigureProduct);
    EXPECT_TRUE(taldrin.ReadDefaultFolders());
    EXPECT_EQ(app->Options().installDir, "/opt/Chosen/");
    EXPECT_EQ(app->Options().programDataDir, "/var/opt/Kelvaran/Taldrin ProcessData 2026/");
    // The folders are read from the medium's package, so without that file the call returns false.
    std::filesystem::remove(Root() + "medium/payload/Taldrin.pkg");
    EXPECT_FALSE(taldrin.ReadDefaultFolders());
}

TEST_F(ProductPackages, ThePreviousReleaseIsTheNewestWithProcessDataHere) {
    std::string error;
    sys::SettingsStore& store = sys::Current<sys::SettingsStore>();
    const auto set = [&](const char* key, const char* name, sys::SettingValue value) {
        ASSERT_TRUE(sys::WriteSetting(store, sys::Hive::Machine, sys::View::Bits32, key, name, value, error)) << error;
    };
    // 2024 as a network client, 2019 with its process data here, 2013 too.
    ASSERT_EQ(EngineInstall(Pack(Product(codes::kReleaseUpgradeCodes[13], "24.0", kP1, kK1), "r/2024.pkg"), ""), 0);
    // The position in kReleaseUpgradeCodes identifies the release: 13 goes with the 2024 settings
    // and 8 with the 2019 ones.
    ASSERT_EQ(EngineInstall(Pack(Product(codes::kReleaseUpgradeCodes[8], "19.0", kP2, kK2), "r/2019.pkg"), ""), 0);
    set("Software\\Kelvaran\\Taldrin 2024", "InstallMode", sys::SettingValue::Number(2));
    set("Software\\Kelvaran\\Taldrin 2024", "RegionProfile", sys::SettingValue::Text("Asia"));
    set("Software\\Kelvaran\\Taldrin 2024", "ProgramDataDir", sys::SettingValue::Text("/srv/2024/"));
    set("Software\\Kelvaran\\Taldrin 2019", "InstallMode", sys::SettingValue::Number(1));
    set("Software\\Kelvaran\\Taldrin 2019", "RegionProfile", sys::SettingValue::Text("Europe"));
    set("Software\\Kelvaran\\Taldrin 2019", "ProgramDataDir", sys::SettingValue::Text("/srv/2019/"));
    // Both releases get a file in DB, so 2024 is passed over for its network client mode and not
    // for lack of data.
    WriteFile("srv/2024/DB/x", "x");
    WriteFile("srv/2019/DB/x", "x");
    CTaldrinPackage taldrin(*app, kConfigureProduct);
    taldrin.DetectPreviousRelease();
    // The result is the position in kReleaseUpgradeCodes, here 8 for 2019.
    EXPECT_EQ(app->Options().previousRelease, 8);
    // "Asia" of 2024 gives 2, and the "Europe" of the release finally chosen does not replace it.
    EXPECT_EQ(app->Options().region, 2);  // from 2024, which failed the mode check

    // An empty process data folder does not qualify.
    std::filesystem::remove_all(Root() + "srv/2019/DB");
    // Cleared so that the 8 of the first search cannot be mistaken for a result of the second; 0
    // stands for no release found.
    app->Options().previousRelease = 0;
    taldrin.DetectPreviousRelease();
    EXPECT_EQ(app->Options().previousRelease, 0);
}

TEST_F(ProductPackages, TheOldestReleaseMapsItsRegionCode) {
    struct Case {
        const char* value;  // null: no value
        // No value gives 0, and a text outside the known codes gives -1. "Europe", which the later
        // releases store, is no code here.
        int region;
    } cases[] = {{nullptr, 0}, {"us", 1}, {"CN/IN", 2}, {"Europe", -1}};
    ASSERT_EQ(EngineInstall(Pack(Product(codes::kReleaseUpgradeCodes[1], "1.0", kP1, kK1), "r/old.pkg"), ""), 0);
    for (const Case& c : cases) {
        std::string error;
        // The result is not checked, because on the first pass there is no value to delete.
        sys::DeleteSetting(sys::Current<sys::SettingsStore>(), sys::Hive::Machine, sys::View::Bits32,
                           "Software\\Kelvaran\\Taldrin", "RegionProfile", error);
        if (c.value) {
            ASSERT_TRUE(sys::WriteSetting(sys::Current<sys::SettingsStore>(), sys::Hive::Machine, sys::View::Bits32,
                                          "Software\\Kelvaran\\Taldrin", "RegionProfile", sys::SettingValue::Text(c.value),
                                          error));
        }
        // Set to -1 before each search, so the 0, 1 and 2 expected in the first three rows must
        // have been written by DetectPreviousRelease.
        app->Options().region = -1;
        CTaldrinPackage(*app, kConfigureProduct).DetectPreviousRelease();
        EXPECT_EQ(app->Options().region, c.region) << (c.value ? c.value : "none");
    }
}

}  // namespace
}  // namespace setup::testing

// The install plan's orders for every kind of run, with the Debian rows
// (no .NET, 32-bit runtime or web view; Samba for a network server).
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "install_plan.h"

namespace setup {
namespace {

// The server package as the plan sees it.
class StubServerPackage : public CInstallPackage {
public:
    // `present` is what Detect will find and `applicable` is what InstallFileExists will answer,
    // so a test can set the two facts the plan reads independently of each other.
    StubServerPackage(CSetupApp& app, bool present, bool applicable) : CInstallPackage(app), present_(present), applicable_(applicable) {
        name = "SQL Express";
    }
    std::string GetSourcePath() const override { return {}; }
    // The flag reaches `detected` only through this call, so the case with a detected server holds
    // only if the plan calls Detect before it asks for the result.
    bool Detect() override {
        detected = present_;
        return true;
    }
    bool InstallFileExists() override { return applicable_; }
    // Constantly true, which leaves the plan's applicability test resting on InstallFileExists
    // alone.
    bool IsSupported() override { return true; }
    bool Execute() override { return true; }

private:
    bool present_, applicable_;
};

// Serves as both the product and the option. The plan reads only its action and passes the object
// on, so the other answers can stay empty.
class StubProduct : public CPrimaryPackage {
public:
    StubProduct(CSetupApp& app, PackageAction packageAction) : CPrimaryPackage(app, packageAction) {}
    std::string GetUpgradeCode() const override { return {}; }
    std::string GetMsiFileName() const override { return {}; }
    std::string GetCommandLine() const override { return {}; }
    bool IsSupported() override { return true; }
};

// Every step a scripted action named by its row.
class StubSteps : public PlanSteps {
public:
    using PlanSteps::PlanSteps;
    std::shared_ptr<CInstallAction> RuntimeX64() override { return Stub("runtime x64"); }
    std::shared_ptr<CInstallAction> Samba() override { return Stub("samba"); }
    std::shared_ptr<CInstallAction> NativeClient() override { return Stub("Native Client"); }
    std::shared_ptr<CInstallAction> LocalDB() override { return Stub("LocalDB"); }
    // Reads the two flags at the moment of the call, so a case must set them before the plan is
    // built.
    std::shared_ptr<CInstallPackage> SqlExpress() override {
        return std::make_shared<StubServerPackage>(app_, sqlPresent, sqlApplicable);
    }
    // The arguments can be ignored here and in Server, because the plan itself writes the action
    // and the flags into its rows, and the test compares those rows rather than the stubs' names.
    std::shared_ptr<CInstallAction> Ferrowl(PackageAction, int) override { return Stub("Ferrowl"); }
    std::shared_ptr<CInstallAction> MoveProcessData(ConfigureMode) override { return Stub("move"); }
    std::shared_ptr<CInstallAction> Share() override { return Stub("share"); }
    std::shared_ptr<CInstallAction> Database() override { return Stub("database"); }
    std::shared_ptr<CInstallAction> Migration() override { return Stub("migration"); }
    std::shared_ptr<CInstallAction> Server(int) override { return Stub("server"); }
    // Static, so that a test can make a scripted action without a StubSteps object, as the maker
    // function in the last test does.
    static std::shared_ptr<CInstallAction> Stub(const char* n) { return std::make_shared<testing::ScriptedAction>(n, 1); }
    // The defaults describe a computer without the server but with a usable package, so a plain
    // network server install gets its "SQL Express" row.
    bool sqlPresent = false, sqlApplicable = true;
};

enum Builder { kInstall, kConfigure, kMaintenance };

// One run with its inputs and expected plan. The numbers are cast to the enums by the loop:
// package actions are 0 none, 1 install, 2 upgrade, 3 configure, 4 repair and 5 uninstall; modes
// are 1 single workspace, 2 network client and 3 network server, with 0 for no mode.
struct PlanCase {
    const char* run;
    Builder builder;
    int product, option, mode;
    // Changes the fresh options or the stub flags for this case alone. The loop calls it without a
    // check, so a case with nothing to change passes `none`; an empty function would throw.
    std::function<void(SetupOptions&, StubSteps&)> setUp;
    bool answer;
    const char* rows;
};

// The separator goes in only when some text is already there, so rows a and b give "a, b".
// Comparing one joined string makes a failure show the whole order at once.
std::string Join(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& r : rows) text += (text.empty() ? "" : ", ") + r;
    return text;
}

class InstallPlanTest : public testing::CoreTest {};

TEST_F(InstallPlanTest, EveryRunHasItsOrder) {
    const auto none = [](SetupOptions&, StubSteps&) {};
    // Returns the function a case runs later, so the two numbers are captured by value; references
    // to the parameters would dangle by then. migrate(1, 4) uses the lowest release that brings a
    // second database step, and migrate(1, 3) the one just below it.
    const auto migrate = [](int kind, int release) {
        return [=](SetupOptions& o, StubSteps&) {
            o.migrationKind = kind;
            o.previousRelease = release;
        };
    };
    // In the expected rows, 0x40 stops the local server, 0x08 stops the server and 0x04 starts it.
    // 0x07 is register, firewall rule and start together; 0x38 is stop, rule removal and delete.
    // Several neighbouring cases differ in a single input, so a failure points at the rule that
    // changed. For example, switching sqlExpress off and detecting a server each remove the "SQL
    // Express" row and nothing else.
    const PlanCase cases[] = {
        {"install, single workspace", kInstall, 1, 0, 1, none, true,
         "runtime x64, Native Client, LocalDB, Ferrowl 32 (1), Ferrowl 64 (1), product, database, migration"},
        {"install, single workspace, with the option", kInstall, 1, 1, 1, none, true,
         "runtime x64, Native Client, LocalDB, Ferrowl 32 (1), Ferrowl 64 (1), product, database, migration, option"},
        {"upgrade, single workspace", kInstall, 2, 2, 1, none, true,
         "runtime x64, Native Client, LocalDB, server (0x40), Ferrowl 32 (1), Ferrowl 64 (1), product, database, "
         "migration, option"},
        {"install, network client", kInstall, 1, 0, 2, none, true,
         "runtime x64, Native Client, LocalDB, Ferrowl 32 (1), Ferrowl 64 (1), product"},
        {"install, network server", kInstall, 1, 0, 3, none, true,
         "runtime x64, samba, Native Client, LocalDB, SQL Express, Ferrowl 32 (1), Ferrowl 64 (1), product, share, "
         "database, migration, server (0x07)"},
        {"install, network server, SQLEXPRESS off", kInstall, 1, 0, 3,
         [](SetupOptions& o, StubSteps&) { o.sqlExpress = false; }, true,
         "runtime x64, samba, Native Client, LocalDB, Ferrowl 32 (1), Ferrowl 64 (1), product, share, database, "
         "migration, server (0x07)"},
        {"install, network server, server detected", kInstall, 1, 0, 3,
         [](SetupOptions&, StubSteps& s) { s.sqlPresent = true; }, true,
         "runtime x64, samba, Native Client, LocalDB, Ferrowl 32 (1), Ferrowl 64 (1), product, share, database, "
         "migration, server (0x07)"},
        {"install, network server, release 2013", kInstall, 1, 0, 3, migrate(1, 3), true,
         "runtime x64, samba, Native Client, LocalDB, SQL Express, Ferrowl 32 (1), Ferrowl 64 (1), product, share, "
         "database, migration, server (0x07)"},
        {"install, network server, release 2015", kInstall, 1, 0, 3, migrate(1, 4), true,
         "runtime x64, samba, Native Client, LocalDB, SQL Express, Ferrowl 32 (1), Ferrowl 64 (1), product, share, "
         "database, migration, database, server (0x07)"},
        {"upgrade, network server, from a database", kInstall, 2, 0, 3, migrate(2, 0), true,
         "runtime x64, samba, Native Client, LocalDB, server (0x40), server (0x08), Ferrowl 32 (1), Ferrowl 64 (1), "
         "product, share, database, migration, database, server (0x04)"},
        {"install without a mode", kInstall, 1, 0, 0, none, false, "runtime x64, Native Client, LocalDB"},
        {"install without a mode, with the option", kInstall, 1, 1, 0, none, true,
         "runtime x64, Native Client, LocalDB, option"},
        {"nothing for the product", kInstall, 0, 0, 1, none, false, ""},
        {"option alone", kInstall, 0, 2, 1, none, true, "option"},
        {"product repair through the install plan", kInstall, 4, 0, 1, none, true, "product"},
        {"configure, network client", kConfigure, 3, 0, 2, none, true, "LocalDB, server (0x40)"},
        {"configure, network client, new server", kConfigure, 3, 0, 2,
         [](SetupOptions& o, StubSteps&) { o.serverNameChanged = true; }, true, "LocalDB, server (0x40), product"},
        {"configure, single workspace, moved data", kConfigure, 3, 0, 1,
         [](SetupOptions& o, StubSteps&) { o.programDataChanged = true; }, true,
         "LocalDB, server (0x40), move process data (1), move process data (2), database, migration"},
        {"configure, network server, new address", kConfigure, 3, 0, 3,
         [](SetupOptions& o, StubSteps&) {
             // A new URL alone is enough to bring in the product row. Kind 2 adds the second
             // database step whatever the previous release is, so the case leaves the release
             // unset.
             o.serverUrlChanged = true;
             o.migrationKind = 2;
         },
         true, "LocalDB, server (0x40), server (0x08), product, share, database, migration, database, server (0x04)"},
        {"configure, network server, unchanged", kConfigure, 3, 0, 3, none, true,
         "LocalDB, server (0x40), server (0x08), share, database, migration, server (0x04)"},
        {"repair, network server, option removed", kMaintenance, 4, 5, 3, none, true,
         "LocalDB, option, server (0x40), server (0x38), product, server (0x07), Ferrowl 32 (4), Ferrowl 64 (4)"},
        {"repair, single workspace, option repaired", kMaintenance, 4, 4, 1, none, true,
         "LocalDB, server (0x40), product, Ferrowl 32 (4), Ferrowl 64 (4), option"},
        {"uninstall, network server", kMaintenance, 5, 5, 3, none, true,
         "option, server (0x40), server (0x38), product, Ferrowl 32 (5), Ferrowl 64 (5)"},
        {"uninstall, network client", kMaintenance, 5, 0, 2, none, true,
         "server (0x40), product, Ferrowl 32 (5), Ferrowl 64 (5)"},
        {"option alone, uninstall", kMaintenance, 0, 5, 3, none, true, "option"},
        // An option to install or upgrade is part of every plan.
        {"configure, network client, option installed", kConfigure, 3, 1, 2, none, true,
         "LocalDB, server (0x40), option"},
        {"configure, single workspace, option upgraded", kConfigure, 3, 2, 1, none, true,
         "LocalDB, server (0x40), database, migration, option"},
        {"repair, single workspace, option installed", kMaintenance, 4, 1, 1, none, true,
         "LocalDB, server (0x40), product, Ferrowl 32 (4), Ferrowl 64 (4), option"},
        {"option alone, install through the maintenance plan", kMaintenance, 0, 1, 1, none, true, "option"},
    };
    for (const PlanCase& c : cases) {
        // Adds the case's description to any failure message, since all cases share the same check
        // lines.
        SCOPED_TRACE(c.run);
        // The application is shared by all cases, so the options start afresh each time; otherwise
        // a flag such as programDataChanged would carry over and change the next plan. The
        // sequence needs no reset here because each builder empties it.
        app->Options() = SetupOptions();
        app->Options().SetInstallMode(InstallMode(c.mode));
        StubSteps steps(*app);
        // Has to come after the reset and the mode, which would undo its changes, and before the
        // builder, which reads the options.
        c.setUp(app->Options(), steps);
        auto product = std::make_shared<StubProduct>(*app, PackageAction(c.product));
        // The option is a real object even when its action is 0, so this table covers an option
        // with nothing to do; the next test passes a null one.
        auto option = std::make_shared<StubProduct>(*app, PackageAction(c.option));
        CInstallPlan plan(*app, product, option, steps);
        const bool answer = c.builder == kInstall     ? plan.BuildInstallPlan()
                            : c.builder == kConfigure ? plan.BuildConfigurePlan()
                                                      : plan.BuildMaintenancePlan();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Join(plan.Rows()), c.rows);
        // The sequence holds the same actions, the two products themselves.
        const auto& actions = app->GetSequence().Actions();
        // Stops the test on a mismatch, because the loop below uses one index for both lists and
        // could read past the end of the shorter one.
        ASSERT_EQ(actions.size(), plan.Rows().size());
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (plan.Rows()[i] == "product") {
                // Compares pointers: the plan has to queue the very package it was given, as an
                // equal copy would not carry the caller's state.
                EXPECT_EQ(actions[i], product);
            }
            if (plan.Rows()[i] == "option") {
                EXPECT_EQ(actions[i], option);
            }
        }
    }
}

// Present and applicable are set to opposite values, so swapping them in the plan would fail the
// test. With these values no server step is added, which shows that the findings are stored
// regardless. The null option also checks that the plan can be built without one.
TEST_F(InstallPlanTest, TheServerDetectionIsKeptInTheOptions) {
    app->Options().SetInstallMode(kModeNetworkServer);
    StubSteps steps(*app);
    steps.sqlPresent = true;
    steps.sqlApplicable = false;
    CInstallPlan plan(*app, std::make_shared<StubProduct>(*app, kPackageInstall), nullptr, steps);
    EXPECT_TRUE(plan.BuildInstallPlan());
    EXPECT_TRUE(app->Options().sqlExpressPresent);
    EXPECT_FALSE(app->Options().sqlExpressApplicable);
}

TEST_F(InstallPlanTest, AStepTheBuildLacksFailsTheRunInsteadOfPassing) {
    app->Options().SetInstallMode(kModeSingleWorkspace);
    // The real PlanSteps with no maker set. Only Database and Server are called, so no real
    // package is created.
    PlanSteps steps(*app);
    std::shared_ptr<CInstallAction> database = steps.Database();
    // Has to run before the two checks below, because the step sets its error code and text during
    // validation and not when it is made.
    EXPECT_EQ(database->Validate(), kActionError);
    EXPECT_EQ(database->GetErrorCode(), 1603);
    EXPECT_EQ(database->GetErrorText(), "Database is not available.");
    int flagsSeen = 0;
    // Makers are looked up at each call, so one assigned after construction takes effect at the
    // next Server call. The flags are caught by reference to show that they arrive unchanged: 0x38
    // goes in and 0x38 is seen.
    steps.makeServer = [&](int flags) {
        flagsSeen = flags;
        return StubSteps::Stub("server");
    };
    EXPECT_EQ(steps.Server(0x38)->GetName(), "server");
    EXPECT_EQ(flagsSeen, 0x38);
}

}  // namespace
}  // namespace setup

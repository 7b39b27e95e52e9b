/*
 * Runs scripted packages through a run of their own and checks what reaches the user's side: the
 * bar positions, message boxes and files-in-use lists the handler records, and the answer each
 * message gives back. A script sends its messages from inside the package's run, and the answers
 * pile up in the package in the same order. Positions count in ticks of the size given to the
 * package, so the expected numbers follow from that size. The last part sends no messages and
 * calls Validate directly on a package whose findings are set by hand.
 */
#include "packages_fixture.h"

namespace setup::testing {
namespace {
namespace msg = installer::message;
using installer::Record;

using MsiPackage = PackagesTest;

// Picks the bar's movements out of the handler's mixed record, so that boxes and other calls do
// not disturb the comparison.
std::vector<std::string> Positions(RecordingHandler& handler) { return handler.Calls("position "); }

TEST_F(MsiPackage, ProgressFillsAFifthInTheScriptAndTheRestInTheExecution) {
    auto package = std::make_shared<ScriptedMsiPackage>(*app, 600000);
    package->script = [](ScriptedMsiPackage& p) {
        // The first field picks the kind: 0 is a reset with total, direction and phase (1 while
        // the script is being made), 2 reports units done since the last report. Of 600000 ticks
        // the script phase owns the first 120000, so 50 of its 100 units stand at 60000.
        const Record steps[] = {ProgressRecord(0, 100, 0, 1), ProgressRecord(2, 50), ProgressRecord(0, 200, 0, 0),
                                ProgressRecord(2, 100)};
        for (const Record& r : steps) p.Send(msg::kProgress, &r);
    };
    RecordingHandler handler;
    RunAlone(package, handler);
    // 0 (not reported again: the bar stands there), 60000, 360000, 600000;
    // then the sequence's own position after the action.
    EXPECT_EQ(Positions(handler), (std::vector<std::string>{"position 60000", "position 360000", "position 600000",
                                                            "position 600000"}));
    EXPECT_EQ(package->answers, (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(MsiPackage, AResetWithTotalZeroIsIndeterminate) {
    auto package = std::make_shared<ScriptedMsiPackage>(*app, 1000);
    package->script = [](ScriptedMsiPackage& p) {
        // A total of zero leaves nothing to divide by, so the handler gets -1 in place of a
        // position.
        const Record zero = ProgressRecord(0, 0, 0, 0);
        p.Send(msg::kProgress, &zero);
    };
    RecordingHandler handler;
    RunAlone(package, handler);
    EXPECT_EQ(Positions(handler).front(), "position -1");
}

TEST_F(MsiPackage, ActionDataStepsAndBackwardProgress) {
    auto package = std::make_shared<ScriptedMsiPackage>(*app, 1000);
    package->script = [](ScriptedMsiPackage& p) {
        // Kind 1 sets the step for action data: 25 units per message, switched on by the last
        // field. The reset starts the execution at 200 of 1000 ticks and the other 800 stand for
        // its 100 units, so one step gives 200 + 800 * 25 / 100 = 400.
        const Record reset = ProgressRecord(0, 100, 0, 0), info = ProgressRecord(1, 25, 1), back = ProgressRecord(0, 50, 1, 0),
                     report = ProgressRecord(2, 10);
        Record data(1);
        p.Send(msg::kProgress, &reset);  // 200
        p.Send(msg::kProgress, &info);
        p.Send(msg::kActionData, &data);  // +25: 400
        p.Send(msg::kActionStart, &data);  // turns the steps off
        // With the steps off this moves nothing, which is why no position stands between 400 and
        // 1000 below.
        p.Send(msg::kActionData, &data);
        p.Send(msg::kProgress, &back);    // a rollback of 50: full
        // Backward, the bar starts full and a report takes units away: 50 - 10 leaves 40, and 200
        // + 800 * 40 / 50 = 840.
        p.Send(msg::kProgress, &report);  // 40 of 50
    };
    RecordingHandler handler;
    RunAlone(package, handler);
    EXPECT_EQ(Positions(handler), (std::vector<std::string>{"position 200", "position 400", "position 1000", "position 840",
                                                            "position 1000"}));
}

TEST_F(MsiPackage, MessagesAreAnsweredByType) {
    auto package = std::make_shared<ScriptedMsiPackage>(*app, 1000);
    // Long enough that a buffer of 256 characters would cut it, which the box text below would
    // show.
    const std::string longText(300, 'w');
    package->script = [&](ScriptedMsiPackage& p) {
        Record text(1);
        // Field 0 is the template and [1] in it stands for field 1, so the formatted message is
        // the long text alone.
        text.SetString(0, "[1]");
        text.SetString(1, longText);
        Record none(0);
        p.Send(msg::kProgress, nullptr);  // no record: 1
        p.Send(msg::kProgress, &none);    // no fields: 1
        p.Send(msg::kInfo, &text);
        p.Send(msg::kResolveSource, &text);
        p.Send(msg::kError | 0x15, &text);  // retry/cancel, error icon
        p.Send(msg::kFilesInUse, nullptr);
        // From here on the answer is 2, with or without a record, and the report sent last no
        // longer moves the bar.
        p.Cancel();
        p.Send(msg::kProgress, nullptr);  // cancelled: 2
        const Record report = ProgressRecord(2, 10);
        p.Send(msg::kProgress, &report);
    };
    RecordingHandler handler;
    RunAlone(package, handler);
    EXPECT_EQ(package->answers, (std::vector<int>{1, 1, 1, 0, 1, 0, 2, 2}));
    EXPECT_TRUE(package->HasReportedError());
    const auto shown = handler.Calls("box Scripted: " + longText + " (21)");
    EXPECT_EQ(shown.size(), 1u);  // formatted whole
    EXPECT_TRUE(Positions(handler).empty());  // the fieldless records changed nothing
}

TEST_F(MsiPackage, FilesInUsePassesTheNamesWithoutTheProcessIds) {
    auto package = std::make_shared<ScriptedMsiPackage>(*app, 1000);
    package->script = [](ScriptedMsiPackage& p) {
        // Names stand in the odd fields, each followed by its process id. The empty name in field
        // 5 must be dropped, which leaves two names.
        Record r(5);
        r.SetString(1, "Plenix");
        r.SetInteger(2, 4711);
        r.SetString(3, "tdsrv");
        r.SetInteger(4, 815);
        r.SetString(5, "");
        p.Send(msg::kFilesInUse, &r);
        p.Send(msg::kRMFilesInUse, &r);
    };
    FilesInUseHandler handler;
    // No other answer in these tests is 5, so finding it in the answers shows that the handler's
    // choice is passed back unchanged.
    handler.answer = 5;
    RunAlone(package, handler);
    const std::vector<std::string> names = {"Plenix", "tdsrv"};
    EXPECT_EQ(handler.lists, std::vector<std::vector<std::string>>{names});
    EXPECT_EQ(handler.rmLists, std::vector<std::vector<std::string>>{names});
    EXPECT_EQ(package->answers, (std::vector<int>{5, 5}));
}

// Validation of a package, in its order.
class ValidatedPackage : public CInstallPackage {
public:
    explicit ValidatedPackage(CSetupApp& app) : CInstallPackage(app) { name = "Thing"; }
    std::string GetSourcePath() const override { return source; }
    // Returns true even when nothing is installed: the finding itself is carried by detected, and
    // the version is set beside it.
    bool Detect() override {
        detected = installed;
        installedVersion = DottedVersion::Parse(version);
        return true;
    }
    bool IsSupported() override { return supported; }
    bool ReadPackageInfo() override { return readable; }
    bool Execute() override { return true; }
    std::string source, version;
    bool installed = false, supported = true, readable = true;
};

TEST_F(MsiPackage, ValidationChecksInOrder) {
    const std::string file = WriteFile("medium/redist/thing", "x");
    // The first case has no source and still gives a skip, so a sufficient installed version ends
    // the validation before the source is looked at. A code of -1 with an empty text means no
    // error. 1612, 1603 and 1619 are the Windows Installer codes for a missing source, a fatal
    // error and a package that cannot be opened.
    struct Case {
        const char* what;
        bool installed;
        const char* version;
        std::string source;
        bool supported, readable;
        ActionResult result;
        int code;
        std::string text;
    } cases[] = {
        {"installed in exactly the required version", true, "2.0", "", true, true, kActionSkip, -1, ""},
        {"installed below", true, "1.9", file, true, true, kActionRun, -1, ""},
        {"missing installer", false, "", Root() + "nothing", true, true, kActionError, 1612,
         "Thing or greater needs to be installed for this installation to continue."},
        {"unsupported", false, "", file, false, true, kActionError, 1603, "Thing cannot be installed on current system."},
        // The message names the file that cannot be read.
        {"unreadable", false, "", file, true, false, kActionError, 1619,
         "Setup cannot access a needed file. (" + file + " cannot be read)"},
    };
    for (const Case& c : cases) {
        ValidatedPackage p(*app);
        p.SetRequiredVersion(DottedVersion::Parse("2.0"));
        p.installed = c.installed;
        p.version = c.version;
        p.source = c.source;
        p.supported = c.supported;
        p.readable = c.readable;
        EXPECT_EQ(p.Validate(), c.result) << c.what;
        EXPECT_EQ(p.GetErrorCode(), c.code) << c.what;
        EXPECT_EQ(p.GetErrorText(), c.text) << c.what;
    }
}

}  // namespace
}  // namespace setup::testing

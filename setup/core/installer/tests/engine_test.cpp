/*
 * Tests the package engine from end to end: property lines and records first, then whole runs on
 * packages built from a small product. Most engine tests take one path: Pack writes a package,
 * Install runs it with a property line, and Read, Settings or State shows what is on the disk
 * afterwards. A recording handler takes the place of the user interface, giving answers and
 * keeping the messages for later checks. The rollback and kill tests compare State snapshots, and
 * the kill tests run the engine in a forked child that a fault hook ends at a chosen disk change.
 */
#include <sys/file.h>
#include <signal.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "file_transaction.h"
#include "package_fixture.h"
#include "product_store.h"
#include "property_line.h"

namespace setup::installer::testing {
namespace {
namespace sys = platform::sys;

// The codes differ so that the tests can tell which version is registered: after an upgrade kV1 is
// unknown and kV2 answers.
constexpr const char* kV1 = "{10000000-0000-0000-0000-000000000001}";
constexpr const char* kV2 = "{20000000-0000-0000-0000-000000000002}";

// ---- Property command lines ----

TEST(PropertyLine, ReadsSettingsQuotedAndPlain) {
    struct Case {
        const char* line;
        Properties expected;
    } cases[] = {
        {"", {}},
        {"REINSTALL=", {{"REINSTALL", ""}}},
        {"TRANSFORMS=:1031 INSTALLDIR=\"/opt/a b/\"", {{"TRANSFORMS", ":1031"}, {"INSTALLDIR", "/opt/a b/"}}},
        {"  A=1   B=\"x\"\"y\" ", {{"A", "1"}, {"B", "x\"y"}}},
        // A name given twice keeps its last value.
        {"REMOVE=ProgramData REMOVE=Server", {{"REMOVE", "Server"}}},
    };
    for (const Case& c : cases) {
        Properties p;
        std::string error;
        EXPECT_TRUE(ParsePropertyLine(c.line, p, error)) << c.line << ": " << error;
        EXPECT_EQ(p, c.expected) << c.line;
    }
    // Each line breaks one rule: no equals sign, a quote that is not closed, text right after a
    // closing quote, an empty name, and a hyphen in a name.
    for (const char* bad : {"NOVALUE", "A=\"open", "A=\"x\"y", "=1", "A-B=1"}) {
        Properties p;
        std::string error;
        EXPECT_FALSE(ParsePropertyLine(bad, p, error)) << bad;
    }
}

TEST(PropertyLine, AQuotedValueIsReadBackWhole) {
    // The value holds a quote followed by what looks like another setting. QuoteDoubled doubles
    // its quotes, so the parser keeps REMOVE=ALL inside SERVERURL and does not take it for a
    // removal.
    const std::string typed = "http://srv/\" REMOVE=ALL X=\"";
    Properties p;
    std::string error;
    ASSERT_TRUE(ParsePropertyLine("SERVERURL=" + QuoteDoubled(typed) + " ADDLOCAL=ALL", p, error)) << error;
    EXPECT_EQ(p, (Properties{{"SERVERURL", typed}, {"ADDLOCAL", "ALL"}}));
}

TEST(PropertyLine, FormatsPropertyReferences) {
    const Properties p = {{"INSTALLDIR", "/opt/x/"}, {"A", "1"}};
    EXPECT_EQ(FormatProperties("[INSTALLDIR]bin", p), "/opt/x/bin");
    // An unset property gives nothing, and the sign before the bracket stays, so #[A][UNSET]
    // becomes #1.
    EXPECT_EQ(FormatProperties("#[A][UNSET]", p), "#1");
    // Brackets around something that is no property name are plain text, and so is an opening
    // bracket without its partner.
    EXPECT_EQ(FormatProperties("[not a name] [", p), "[not a name] [");
}

TEST(Records, FormatFillsTheTemplate) {
    // Field 0 is the template and fields 1 to 3 fill it. Field 3 is left unset, so [3] gives
    // nothing and the text ends in ().
    Record r(3);
    r.SetString(0, "Action [1]: [2] ([3])");
    r.SetString(1, "InstallFiles");
    r.SetInteger(2, 42);
    EXPECT_EQ(FormatRecord(r), "Action InstallFiles: 42 ()");
    // With no template in field 0, the fields are listed with their numbers. Text read as an
    // integer gives kNullInteger, and a field past the record's two has size 0.
    Record plain(2);
    plain.SetString(1, std::string(100, 'x'));
    plain.SetInteger(2, 7);
    EXPECT_EQ(FormatRecord(plain), "1: " + std::string(100, 'x') + " 2: 7");
    EXPECT_EQ(plain.GetInteger(1), kNullInteger);
    EXPECT_EQ(plain.DataSize(3), 0u);
}

// ---- Install, maintenance, removal ----

using Engine = PackageTest;

TEST_F(Engine, InstallsTheDefaultFeaturesWithTheirSettings) {
    const std::string pkg = Pack(SmallProduct("1.0.0", kV1), "small.pkg");
    // TRANSFORMS=:1031 picks a transform of the package. Its language shows up in the settings as
    // Id: 1031 is 0x407, the dword looked for below.
    ASSERT_EQ(Install(pkg, "INSTALLDIR=\"/opt/My Small/\" URL=\"http://a\" TRANSFORMS=:1031"), kSuccess);
    EXPECT_EQ(Read("/opt/My Small/prog").substr(0, 13), "program 1.0.0");
    // The whole mode is compared, so a lost execute bit fails here, and so does an extra write
    // bit.
    EXPECT_TRUE(std::filesystem::status(Machine("/opt/My Small/prog")).permissions() == std::filesystem::perms(0755));
    EXPECT_EQ(Read("/opt/My Small/lib/libsmall.so"), "library 1.0.0");
    EXPECT_EQ(Read("/var/opt/Small data/data.txt"), "data 1.0.0");
    EXPECT_TRUE(std::filesystem::is_directory(Machine("/var/opt/Small data/empty")));
    EXPECT_FALSE(Exists("/opt/My Small/extra.txt"));  // level 0: not by default
    const std::string settings = Settings();
    EXPECT_NE(settings.find("\"InstallDir\"=\"/opt/My Small/\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"Mode\"=dword:00000001"), std::string::npos) << settings;
    EXPECT_NE(settings.find("[64-bit\\Software\\Small]\n\"Url\"=\"http://a\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"Id\"=dword:00000407"), std::string::npos) << settings;  // the transform's language

    std::string code, value;
    ASSERT_TRUE(EnumRelatedProducts("{11111111-2222-3333-4444-555555555555}", 0, code));
    EXPECT_EQ(code, kV1);
    // One product of this family is registered, at index 0; index 1 is past the end and gives
    // false.
    EXPECT_FALSE(EnumRelatedProducts("{11111111-2222-3333-4444-555555555555}", 1, code));
    ASSERT_TRUE(GetProductInfo(kV1, "VersionString", value));
    EXPECT_EQ(value, "1.0.0");
    ASSERT_TRUE(GetProductInfo(kV1, "LocalPackage", value));
    EXPECT_EQ(ReadFile(value), ReadFile(pkg));  // the cached copy
    ASSERT_TRUE(GetProductInfo(kV1, "INSTALLDIR", value));
    EXPECT_EQ(value, "/opt/My Small/");

    // Removal from the cached package takes everything the product put
    // there, the folders included.
    std::filesystem::remove(pkg);
    // The query for INSTALLDIR has overwritten value, so the path of the cached package is fetched
    // again before it goes to Install.
    ASSERT_TRUE(GetProductInfo(kV1, "LocalPackage", value));
    ASSERT_EQ(Install(value, "REMOVE=ALL"), kSuccess);
    EXPECT_FALSE(GetProductInfo(kV1, "VersionString", value));
    for (const char* gone : {"/opt/My Small", "/var/opt/Small data", "/var/lib/Kelvaran/installer"}) EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_EQ(Settings().find("Small"), std::string::npos) << Settings();
}

TEST_F(Engine, FeatureListsChooseWhatIsInstalled) {
    // REMOVE is taken away from what ADDLOCAL adds: ALL with REMOVE=Data leaves program and extra.
    // ALL also brings in the extra file, which a default installation leaves out.
    struct Case {
        const char* commandLine;
        bool program, data, extra;
    } cases[] = {
        {"ADDLOCAL=ALL REMOVE=Data", true, false, true},
        {"ADDLOCAL=ALL REMOVE=Program,Data", false, false, true},
        // The second REMOVE replaces the first: Program stays.
        {"ADDLOCAL=ALL REMOVE=Program REMOVE=Data", true, false, true},
        {"ADDLOCAL=Data", false, true, false},
    };
    const std::string pkg = Pack(SmallProduct("1.0.0", kV1), "small.pkg");
    for (const Case& c : cases) {
        ASSERT_EQ(Install(pkg, c.commandLine), kSuccess) << c.commandLine;
        EXPECT_EQ(Exists("/opt/Small/prog"), c.program) << c.commandLine;
        EXPECT_EQ(Exists("/var/opt/Small data/data.txt"), c.data) << c.commandLine;
        EXPECT_EQ(Exists("/opt/Small/extra.txt"), c.extra) << c.commandLine;
        // The product is removed after each case, so that the next one is a first installation
        // again and its feature list does not act on features already there.
        std::string cached;
        ASSERT_TRUE(GetProductInfo(kV1, "LocalPackage", cached));
        ASSERT_EQ(Install(cached, "REMOVE=ALL"), kSuccess);
    }
    // An unknown feature name makes the run fail; it is not skipped.
    EXPECT_EQ(Install(pkg, "ADDLOCAL=Nothing"), kFatalError);
    EXPECT_EQ(Install(pkg, "TRANSFORMS=:1049"), kFatalError);  // no such transform
}

// One product goes through a chain of runs, each starting from what the last one left, so the
// steps cannot change places. The URL given in the first run, for example, is checked only after
// the Data feature is added three runs later.
TEST_F(Engine, MaintenanceReinstallsAddsAndRemovesFeatures) {
    const std::string pkg = Pack(SmallProduct("1.0.0", kV1), "small.pkg");
    ASSERT_EQ(Install(pkg, "ADDLOCAL=Program URL=old"), kSuccess);
    EXPECT_FALSE(Exists("/var/opt/Small data/data.txt"));
    // A property changed without reinstalling its feature changes nothing.
    ASSERT_EQ(Install(pkg, "REINSTALL= MODE=2"), kSuccess);
    // The empty REINSTALL selects no feature, so nothing rewrites Mode and it stays at 1.
    EXPECT_NE(Settings().find("\"Mode\"=dword:00000001"), std::string::npos);
    ASSERT_EQ(Install(pkg, "REINSTALL=Program MODE=2"), kSuccess);
    EXPECT_NE(Settings().find("\"Mode\"=dword:00000002"), std::string::npos);
    // Data added at a new folder, with the properties kept from before.
    ASSERT_EQ(Install(pkg, "ADDLOCAL=Data DATADIR=\"/srv/data/\""), kSuccess);
    EXPECT_EQ(Read("/srv/data/data.txt"), "data 1.0.0");
    // Url belongs to the Data feature, as its removal below shows. Its value was given at the
    // first run, before Data was installed, so it must have been kept with the product.
    EXPECT_NE(Settings().find("\"Url\"=\"old\""), std::string::npos);
    EXPECT_NE(Settings().find("\"Mode\"=dword:00000002"), std::string::npos);
    // Removing it takes it from where it was installed.
    ASSERT_EQ(Install(pkg, "REMOVE=Data"), kSuccess);
    EXPECT_FALSE(Exists("/srv/data"));
    EXPECT_EQ(Settings().find("\"Url\""), std::string::npos);
    EXPECT_TRUE(Exists("/opt/Small/prog"));
    // Repair puts back a damaged file.
    std::ofstream(Machine("/opt/Small/lib/libsmall.so")) << "damaged";
    ASSERT_EQ(Install(pkg, "REINSTALL=ALL"), kSuccess);
    EXPECT_EQ(Read("/opt/Small/lib/libsmall.so"), "library 1.0.0");
}

TEST_F(Engine, AnUpgradeReplacesTheEarlierVersionAndKeepsItsChoices) {
    // The upgrade below is given no properties, so the folder and the feature choice made here can
    // reach it only from what version 1.0 left on the machine.
    ASSERT_EQ(Install(Pack(SmallProduct("1.0.0", kV1), "v1.pkg"), "INSTALLDIR=/opt/Chosen/ ADDLOCAL=Program"), kSuccess);
    PackageContents v2 = SmallProduct("2.0.0", kV2);
    // Row 1 is the library. With no new file to overwrite the old one, the upgrade has to remove
    // it itself, and its lib folder too.
    v2.tables.files.erase(v2.tables.files.begin() + 1);  // 2.0 has no library
    ASSERT_EQ(Install(Pack(v2, "v2.pkg"), ""), kSuccess);
    EXPECT_EQ(Read("/opt/Chosen/prog").substr(0, 13), "program 2.0.0");
    EXPECT_FALSE(Exists("/opt/Chosen/lib"));
    EXPECT_FALSE(Exists("/var/opt/Small data"));  // Data was not chosen for 1.0
    std::string value;
    EXPECT_FALSE(GetProductInfo(kV1, "VersionString", value));
    ASSERT_TRUE(GetProductInfo(kV2, "VersionString", value));
    EXPECT_EQ(value, "2.0.0");
    EXPECT_FALSE(Exists(CachedPackagePath(kV1)));
    // The older package never overwrites the newer product.
    const auto state = State();
    EXPECT_EQ(Install(Pack(SmallProduct("1.0.0", kV1), "v1.pkg"), ""), kFatalError);
    EXPECT_EQ(State(), state);
}

TEST_F(Engine, APackageThatCannotBeReadGives1619) {
    // Three ways to be unreadable end in the same code: a file that is no database, a path with no
    // file, and a database whose ProductCode is no GUID.
    const std::string path = WriteFile("media/bad.pkg", "not a database");
    EXPECT_EQ(Install(path, ""), kPackageOpenFailed);
    EXPECT_EQ(Install(Root() + "media/missing.pkg", ""), kPackageOpenFailed);
    PackageContents noCode = SmallProduct("1.0.0", kV1);
    noCode.tables.properties["ProductCode"] = "not a guid";
    EXPECT_EQ(Install(Pack(noCode, "nocode.pkg"), ""), kPackageOpenFailed);
}

// A database that is no package is refused without keeping it open: a
// thousand refused opens leave no descriptor behind.
TEST_F(Engine, ARefusedPackageIsClosedWithItsFile) {
    // Counts the open descriptors of this process. The one that the directory iterator itself uses
    // is in both counts, so they are equal when nothing was left open.
    const auto descriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
    };
    struct Case {
        const char* what;
        const char* schema;
    } cases[] = {
        {"no File table", "CREATE TABLE `Property` (`Property` TEXT, `Value` TEXT);"},
        {"no Property table", "CREATE TABLE `File` (`File` TEXT);"},
        {"no tables", "CREATE TABLE `Other` (`x` TEXT);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index of the case names its file, 0.pkg to 2.pkg, so each schema gets a database of
        // its own. In a shared one, the tables of the earlier cases would still be there.
        const std::string path = Root() + "media/" + std::to_string(&c - cases) + ".pkg";
        std::filesystem::create_directories(Root() + "media");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.schema, nullptr, nullptr, nullptr), SQLITE_OK);
        // The test's own connection is closed before the count, so that before holds no descriptor
        // of this database.
        sqlite3_close(db);
        const auto before = descriptors();
        for (int i = 0; i < 1000; ++i) {
            PackageFile file;
            std::string error;
            ASSERT_FALSE(file.Open(path, error));
            EXPECT_NE(error.find("not a package"), std::string::npos) << error;
        }
        EXPECT_EQ(descriptors(), before);
        EXPECT_EQ(Install(path, ""), kPackageOpenFailed);
    }
}

// ---- Rollback ----

// Cancels at the n-th progress report of the execution (answer 2).
struct CancelAt {
    // The report to cancel at, counted from 1. A number larger than the reports of a run cancels
    // nothing; the failing case below uses 1000 for that.
    int at;
    int reports = 0;
    bool executing = false;
    // Field 1 of a progress record is its kind: 0 resets the bar and 2 moves it on. The answer 1
    // lets the run continue.
    int operator()(unsigned type, const Record* r) {
        if ((type & message::kTypeMask) != message::kProgress || !r) return 1;
        // A reset opens a phase. Field 4 is 1 for the script and 0 for the execution, and field 3
        // is 1 when the bar runs backwards. Counting is on only in a forward execution, so the
        // reports of a rollback are not counted.
        if (r->GetInteger(1) == 0) executing = r->GetInteger(4) == 0 && r->GetInteger(3) == 0;
        // With at set to 4, the first three moves of the execution get 1 and the fourth gets 2.
        // The count passes at only once, so later reports get 1 again.
        if (executing && r->GetInteger(1) == 2 && ++reports == at) return 2;
        return 1;
    }
};

TEST_F(Engine, ACancelOrFailureHalfwayPutsEverythingBack) {
    struct Case {
        const char* what;
        bool upgrade;
        bool fail;
    } cases[] = {{"fresh install, cancelled", false, false}, {"upgrade, cancelled", true, false},
                 {"upgrade, failed", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty machine, or the product of the case before would turn a
        // fresh install into something else.
        std::filesystem::remove_all(Root() + "opt");
        std::filesystem::remove_all(Root() + "var");
        std::filesystem::remove_all(Root() + "etc");
        if (c.upgrade) {
            ASSERT_EQ(Install(Pack(SmallProduct("1.0.0", kV1), "v1.pkg"), "ADDLOCAL=ALL"), kSuccess);
        }
        PackageContents v2 = SmallProduct("2.0.0", kV2);
        if (c.fail) {
            // The last file cannot be placed: a folder stands where it goes.
            v2.tables.files.push_back({"late", "DATADIR", "late", "Data", 0644, 0});
            v2.fileData["late"] = "x";
            // With sub inside it, the folder late is not empty, so a plain rmdir cannot clear the
            // place for the file.
            std::filesystem::create_directories(Machine("/var/opt/Small data/late/sub"));
        }
        const std::string pkg = Pack(v2, "v2.pkg");
        // The snapshot is taken after the last preparation and right before the run, so a
        // difference found afterwards comes from the run itself.
        const auto before = State();
        RecordingHandler handler;
        CancelAt cancel{c.fail ? 1000 : 4};
        handler.answer = [&](unsigned type, const Record* r) {
            if ((type & message::kTypeMask) == message::kError) return 2;  // no retry
            return cancel(type, r);
        };
        EXPECT_EQ(Install(pkg, "", &handler), c.fail ? kFatalError : kUserCancelled);
        EXPECT_EQ(State(), before);
        // The rollback ran the bar backwards.
        bool backward = false;
        // Message fields count from 0 and record fields from 1: fields[2] here is what CancelAt
        // reads as field 3, the direction of the bar.
        for (const Message& m : handler.Of(message::kProgress))
            if (m.fields.size() == 4 && m.fields[0] == "0" && m.fields[2] == "1") backward = true;
        EXPECT_TRUE(backward);
        std::string value;
        // The earlier version must be registered again after a rolled back upgrade, and must stay
        // unknown after a fresh install.
        EXPECT_EQ(GetProductInfo(kV1, "VersionString", value), c.upgrade);
        EXPECT_FALSE(GetProductInfo(kV2, "VersionString", value));
    }
}

// ---- Killed runs ----

// Runs `run` in a child process that is killed at the n-th point where a
// change reaches the disk (of the kind `only`, when given); false when the
// child ended before it.
bool KilledAt(int n, const std::function<void()>& run, const char* only = nullptr) {
    // The child has its own copy of the memory, so its hook and count do not touch this process,
    // while the files it changes are the real ones under the test root.
    const pid_t pid = fork();
    if (pid == 0) {
        int points = 0;
        SetFaultHook([&](const char* point) {
            // The kind is checked before counting, so n counts matching points alone. SIGKILL
            // cannot be caught: no destructor and no rollback runs in the child, and the disk
            // stays as it was at that moment.
            if ((!only || std::string_view(point) == only) && ++points == n) raise(SIGKILL);
        });
        run();
        // _exit skips the exit handlers and stream flushing that the child inherited from the test
        // program.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Only death by SIGKILL gives true. A child that finished first exits with 0 and gives false,
    // which tells a loop over n that it has passed the last point.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// At every point where a replacement or a removal reaches the disk, the
// path holds the old file or the new one, never nothing; a roll-back gives
// back the old one.
TEST_F(Engine, AReplacedFileIsNeverMissing) {
    const std::string path = Root() + "opt/record.product";
    WriteFile("opt/record.product", "old");
    std::vector<std::string> seen;
    bool removed = false;  // after the removal the path is empty by design
    // Each entry joins the kind of point and the content of the file, such as rename:new, so the
    // check below needs to look only at the end of the string.
    SetFaultHook([&](const char* point) {
        if (!removed) seen.push_back(std::string(point) + ":" + ReadFile(path));
    });
    std::string error;
    {
        FileTransaction transaction;
        ASSERT_TRUE(transaction.BeginJournal(Root() + "var/journal", error)) << error;
        ASSERT_TRUE(transaction.PlaceFile(path, "new", 0644, error)) << error;
        transaction.Rollback();
    }
    EXPECT_EQ(ReadFile(path), "old");
    {
        FileTransaction transaction;
        ASSERT_TRUE(transaction.PlaceFile(path, "new", 0644, error)) << error;
        ASSERT_TRUE(transaction.RemoveFile(path, error)) << error;
        // Set only after RemoveFile has returned, so its own points are still watched. Those of
        // Commit are not, because there the path may be empty.
        removed = true;
        transaction.Commit();
    }
    SetFaultHook({});
    EXPECT_FALSE(std::filesystem::exists(path));
    for (const std::string& s : seen) EXPECT_TRUE(s.ends_with(":old") || s.ends_with(":new")) << s;
    // With no points reported, the loop above would pass without checking anything; this makes
    // sure that the hook was called.
    EXPECT_GE(seen.size(), 6u);
    // Nothing but the folders is left: no backup, no journal.
    EXPECT_EQ(State(), (std::map<std::string, std::string>{{"opt", State().at("opt")}}));
}

// A second product beside the small one, in folders of its own.
PackageContents OtherProduct() {
    // Both the product code and the upgrade code differ from the small product's, so neither
    // product is taken for an earlier version of the other.
    PackageContents c = SmallProduct("1.0.0", "{30000000-0000-0000-0000-000000000003}",
                                     "{66666666-7777-8888-9999-000000000000}");
    c.tables.properties["ProductName"] = "Other";
    c.tables.directories[0].defaultDir = "/opt/Other/";
    c.tables.directories[2].defaultDir = "/var/opt/Other data/";
    // The keys move to Other as well, so that the two products share no settings. Each key must
    // contain Small, because replace throws when find has found nothing.
    for (RegistryRow& r : c.tables.registry) r.key.replace(r.key.find("Small"), 5, "Other");
    return c;
}

// A plan of two products is killed at every point of a first installation
// and of a repair: the same run again completes everything, with no private
// file, journal or backup left, and a repair then succeeds.
TEST_F(Engine, ARunKilledAnywhereIsCompletedByTheNextOne) {
    const std::vector<std::string> packages = {Pack(SmallProduct("1.0.0", kV1), "small.pkg"),
                                               Pack(OtherProduct(), "other.pkg")};
    const auto runAll = [&](const char* commandLine) {
        bool ok = true;
        // Install stands before ok in the condition, so the second package is run even when the
        // first one failed.
        for (const std::string& pkg : packages) ok = Install(pkg, commandLine) == kSuccess && ok;
        return ok;
    };
    const auto clear = [&] {
        // The folder media holds the packages and stays; without them no further run could start.
        for (const auto& entry : std::filesystem::directory_iterator(Root()))
            if (entry.path().filename() != "media") std::filesystem::remove_all(entry.path());
    };
    ASSERT_TRUE(runAll(""));
    // This is the state that each completed run is measured against. The repair below must leave
    // it as it is, or the comparisons after the later repairs would fail for reasons of their own.
    const auto complete = State();
    ASSERT_TRUE(runAll("REINSTALL=ALL"));
    ASSERT_EQ(State(), complete);

    struct Case {
        const char* what;
        bool installedBefore;
        const char* commandLine;
    } cases[] = {{"first installation", false, ""}, {"repair", true, "REINSTALL=ALL"}};
    for (const Case& c : cases) {
        int points = 0;
        // The loop has no upper bound: n grows until the run ends before its n-th point and
        // KilledAt returns false. Every point is visited this way without knowing how many there
        // are.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(c.what) + " killed at point " + std::to_string(n));
            clear();
            // The first installation of the repair case happens outside the child, so only the
            // repair is killed.
            if (c.installedBefore) ASSERT_TRUE(runAll(""));
            if (!KilledAt(n, [&] { runAll(c.commandLine); })) break;
            ++points;
            EXPECT_TRUE(runAll(c.commandLine));
            EXPECT_EQ(State(), complete);
            EXPECT_TRUE(runAll("REINSTALL=ALL"));
            EXPECT_EQ(State(), complete);
            // One failed point ends the case, so the trace shows the first n that went wrong and
            // not a long list of them.
            if (HasFailure()) break;
        }
        // If the hook were not reached, the loop would end at n = 1 with nothing tested; the lower
        // bound rules that out.
        EXPECT_GT(points, 20) << c.what;
    }
}

// A kill that leaves the journal is settled when setup next asks what is
// installed, before any installation: killed at the last rename, the
// product record's, the files and the cached package were all in place,
// and all go again.
TEST_F(Engine, AKilledInstallationIsSettledOnlyByTheSetupThatTakesTheLock) {
    const std::string pkg = Pack(SmallProduct("1.0.0", kV1), "small.pkg");
    // A complete installation is counted first. Its number of renames is also the number of the
    // last one, where the later runs are killed.
    int renames = 0;
    SetFaultHook([&](const char* point) { renames += std::string_view(point) == "rename"; });
    ASSERT_EQ(Install(pkg, ""), kSuccess);
    SetFaultHook({});
    // The removal brings back the starting point, so the killed runs repeat the counted one and
    // reach the same number of renames.
    ASSERT_EQ(Install(pkg, "REMOVE=ALL"), kSuccess);
    const auto before = State();

    ASSERT_TRUE(KilledAt(renames, [&] { Install(pkg, ""); }, "rename"));
    const auto half = State();
    EXPECT_TRUE(Exists("/opt/Small/prog"));
    EXPECT_TRUE(Exists(CachedPackagePath(kV1)));
    EXPECT_FALSE(Exists(ProductRecordPath(kV1)));
    // Product queries only read: the journal may be another setup's that
    // is still running.
    std::string code, value;
    EXPECT_FALSE(EnumRelatedProducts("{11111111-2222-3333-4444-555555555555}", 0, code)) << code;
    EXPECT_FALSE(GetProductInfo(kV1, "ProductName", value));
    // This process does not hold the setup lock here, so settling returns false and the half-made
    // state stays.
    EXPECT_FALSE(SettleInterruptedInstallation());
    EXPECT_EQ(State(), half);
    // While another setup holds the lock, neither a run nor an
    // installation starts, and the journal stays.
    sys::SetupLock other, second;
    std::string error;
    ASSERT_EQ(BeginSetupRun(other, error), kSuccess) << error;
    EXPECT_EQ(State(), before);  // the holder settled it
    // The child is forked while other holds the lock, so its installation runs under that lock and
    // gets as far as the last rename. It leaves a new journal for the checks below.
    ASSERT_TRUE(KilledAt(renames, [&] { Install(pkg, ""); }, "rename"));
    // The program is in place, its product record is missing and the journal exists: the marks of
    // a killed installation that has not been settled.
    const auto unsettled = [&] {
        return Exists("/opt/Small/prog") && !Exists(ProductRecordPath(kV1)) &&
               Exists("/var/lib/Kelvaran/installer/transaction.journal");
    };
    EXPECT_TRUE(unsettled());
    // The lock must be free before the descriptor below can take it.
    other.Release();
    {
        // Another process's lock: a lock of its own on the file.
        const int running = open(sys::SetupLockPath().c_str(), O_RDWR | O_CLOEXEC);
        // A flock belongs to one opening of the file, so this one stands against the engine's lock
        // even inside the same process. With LOCK_NB, a lock already taken would be an error and
        // not a wait.
        ASSERT_EQ(flock(running, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(BeginSetupRun(second, error), kInstallAlreadyRunning);
        EXPECT_EQ(Install(pkg, "REMOVE=ALL"), kInstallAlreadyRunning);
        EXPECT_TRUE(unsettled());
        close(running);
    }
    // Closing the descriptor gave the lock back, so second, refused a moment ago, now gets it and
    // settles the journal.
    ASSERT_EQ(BeginSetupRun(second, error), kSuccess) << error;
    EXPECT_EQ(State(), before);
}

TEST_F(Engine, ProgressIsAScriptPhaseThenAnExecutionPhase) {
    RecordingHandler handler;
    ASSERT_EQ(Install(Pack(SmallProduct("1.0.0", kV1), "v1.pkg"), "", &handler), kSuccess);
    std::vector<std::vector<std::string>> resets;
    long script = 0, execution = 0;
    for (const Message& m : handler.Of(message::kProgress)) {
        // The number of resets seen so far tells the phase: after the first one the moves belong
        // to the script, after the second to the execution.
        if (m.fields[0] == "0") resets.push_back(m.fields);
        else if (m.fields[0] == "2") (resets.size() == 1 ? script : execution) += std::stol(m.fields[1]);
    }
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[0][3], "1");  // the script
    EXPECT_EQ(resets[1][3], "0");
    // The second total covers both phases. If the script took 10 steps and the execution 30, the
    // resets would announce 10 and 40.
    EXPECT_EQ(script, std::stol(resets[0][1]));
    EXPECT_EQ(script + execution, std::stol(resets[1][1]));  // the bar ends full
    EXPECT_FALSE(handler.Of(message::kActionStart).empty());
    EXPECT_FALSE(handler.Of(message::kActionData).empty());
}

// ---- Files in use ----

// A program started from a folder of the product: a copy of a system
// program, which ignores SIGTERM when `stubborn`.
class BusyProgram {
public:
    BusyProgram(const std::string& folder, bool stubborn) {
        const std::string program = folder + (stubborn ? "stubborn" : "busy");
        // The program runs from a copy, so /proc shows an executable inside the product's folder.
        // The name of the copy is what the question later shows to the user.
        std::filesystem::copy_file(stubborn ? "/bin/sh" : "/bin/sleep", program);
        // The trap makes the shell ignore SIGTERM and the loop keeps it running. The plain sleep
        // ends at the first SIGTERM.
        std::vector<std::string> args = stubborn ? std::vector<std::string>{program, "-c", "trap '' TERM; while :; do sleep 0.05; done"}
                                                 : std::vector<std::string>{program, "60"};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must stay unchanged until the program
        // is started; a null ends the list.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ);
        // Wait until it runs from its copy.
        for (int i = 0; i < 200; ++i) {
            // The link may be unreadable for a moment, and with ec a failed read gives an empty
            // path and does not throw. The wait is at most about two seconds, 200 times 10 ms.
            std::error_code ec;
            if (std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/exe", ec).string() == program) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~BusyProgram() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // Whether it has ended (reaping it).
    bool Ended() { return waitpid(pid_, nullptr, WNOHANG) == pid_; }

private:
    pid_t pid_ = -1;
};

TEST_F(Engine, RunningProgramsBringTheFilesInUseQuestions) {
    struct Case {
        const char* what;
        bool stubborn;
        // The first list answers kRMFilesInUse, which comes once per run, and the second answers
        // kFilesInUse, which follows when a program outlives the closing. A question without an
        // answer left makes at() throw.
        std::vector<int> rmAnswers, classicAnswers;  // the answers given, in order
        // kRebootRequired stands for a run that did its work while a program kept running: the
        // file is replaced all the same.
        int result;
        bool replaced;
        bool programEnds;
    } cases[] = {
        {"close", false, {1}, {}, kSuccess, true, true},
        {"do not close", false, {5}, {}, kRebootRequired, true, false},
        {"cancel", false, {2}, {}, kUserCancelled, false, false},
        {"outlives close, ignore", true, {1}, {5}, kRebootRequired, true, false},
        {"outlives close, retry then cancel", true, {1}, {4, 2}, kUserCancelled, false, false},
    };
    const std::string pkg = Pack(SmallProduct("1.0.0", kV1), "v1.pkg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Install(pkg, ""), kSuccess);
        // The damaged library shows whether the repair went through: a cancelled run must leave
        // this text in place.
        std::ofstream(Machine("/opt/Small/lib/libsmall.so")) << "damaged";
        {
        // The inner block ends the program before the cleanup below, or the removal of the product
        // would meet it still running.
        BusyProgram program(Machine("/opt/Small/"), c.stubborn);
        RecordingHandler handler;
        std::size_t rm = 0, classic = 0;
        handler.answer = [&](unsigned type, const Record*) {
            if ((type & message::kTypeMask) == message::kRMFilesInUse) return c.rmAnswers.at(rm++);
            if ((type & message::kTypeMask) == message::kFilesInUse) return c.classicAnswers.at(classic++);
            return 1;
        };
        EXPECT_EQ(Install(pkg, "REINSTALL=ALL", &handler), c.result);
        const auto asked = handler.Of(message::kRMFilesInUse);
        ASSERT_EQ(asked.size(), 1u);
        ASSERT_EQ(asked[0].fields.size(), 2u);  // name, process id
        EXPECT_EQ(asked[0].fields[0], c.stubborn ? "stubborn" : "busy");
        EXPECT_EQ(handler.Of(message::kFilesInUse).size(), c.classicAnswers.size());
        EXPECT_EQ(Read("/opt/Small/lib/libsmall.so"), c.replaced ? "library 1.0.0" : "damaged");
        if (c.programEnds) {
            // A program that has ended keeps its /proc entry until it is reaped, which Ended does.
            // The wait is at most about one second, 100 times 10 ms.
            for (int i = 0; i < 100 && !program.Ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_FALSE(std::filesystem::exists("/proc/" + asked[0].fields[1] + "/exe"));
        }
        }
        // The copy is the test's own and no file of the product, so it is deleted here. A later
        // case makes it again, and copy_file fails when the target exists.
        std::filesystem::remove(Machine(std::string("/opt/Small/") + (c.stubborn ? "stubborn" : "busy")));
        std::string cached;
        ASSERT_TRUE(GetProductInfo(kV1, "LocalPackage", cached));
        ASSERT_EQ(Install(cached, "REMOVE=ALL"), kSuccess);
    }
}

}  // namespace
}  // namespace setup::installer::testing

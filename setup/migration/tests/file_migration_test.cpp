// The file phase: which files of an old process data tree are migrated and
// how, the log line per file, the converter and updater calls on copies,
// the progress by kilobytes and a cancel between files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "migration_fixture.h"

namespace setup::migration {
namespace {

using testing::MigrationTest;

// A step whose validation sets the weights given and whose execution is
// the file phase alone.
class FilePhaseStep : public CMigrateAction {
public:
    // `kb` is the size the test claims for the migratable files. It becomes filesTotalKB without
    // being measured, so each test must pass the figure that matches the files it writes.
    FilePhaseStep(CSetupApp& app, MigrationServices services, std::string source, int kb)
        : CMigrateAction(app, std::move(services)), source_(std::move(source)), kb_(kb) {}
    // Stands in for the measuring of the real validation. With a weight of 10000 a position reads
    // as hundredths of a percent of the file phase, and phaseBase stays 0 because no database
    // phase runs first.
    ActionResult Validate() override {
        weight = filesWeight = 10000;
        filesTotalKB = kb_;
        return kActionRun;
    }
    // Skips the database phase, so the updater calls a test sees come from the files alone.
    bool Execute() override { return MigrateFiles(source_); }

private:
    std::string source_;
    int kb_;
};

class FileMigration : public MigrationTest {
protected:
    // Writes below the test's root, while the step is given the plain path "/old/".
    std::string Old(const std::string& relative, const std::string& bytes) {
        return WriteFile("old/" + relative, bytes);
    }
    // Machine() answers a full path that starts with the root, but WriteFile wants a path below
    // it, so the root's length is cut off first.
    std::string New(const std::string& relative, const std::string& bytes) {
        return WriteFile(Machine(kProgramData).substr(Root().size()) + relative, bytes);
    }
    std::string NewPath(const std::string& relative) { return Machine(kProgramData) + relative; }
    // Compares whole lines, tabs included, so a line with extra text at its end does not count.
    bool LogHas(const std::string& line) {
        const auto lines = LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // is_empty throws for a path that does not exist, so this also requires that the temporary
    // folder is still there.
    bool TempFolderEmpty() { return std::filesystem::is_empty(Root() + "tmp"); }
    // Ends with "/" because the relative names follow it directly.
    const std::string source = "/old/";
};

// Names decide most rows. The files written here matter for two rules: a library in PP is skipped
// when the new folder already has it, and a macro's picture goes along only when its .xsl exists
// and holds no "kvx:Image". Below a subfolder of DB only databases named nest or nesti are taken,
// whatever that subfolder is called.
TEST_F(FileMigration, ClassificationByRelativeNameIgnoringCase) {
    CMigrateAction step(*app, Services());
    Old("Macros/plain.xsl", "<xsl/>\n");
    Old("Macros/pic.XSL", "<a>\n<kvx:Image/>\n");
    New("PP/post.dll", "new");
    // `kind` means something only in rows with `migrated` true; the skipped rows carry kFileCopy
    // as a filler.
    struct Case {
        const char* relative;
        bool migrated;
        FileKind kind;
    } cases[] = {
        {"Logs/setup.txt", false, kFileCopy},        {"logs/setup.txt", false, kFileCopy},
        {"Workspaces/a/b.xml", false, kFileCopy},    {"WORKSPACES/a/b.xml", false, kFileCopy},
        {"TPRINT/x.dat", false, kFileCopy},          {"IMP/BEVEL/y.dat", false, kFileCopy},
        {"imp/bevel/y.dat", false, kFileCopy},       {"IMP/other.dat", true, kFileCopy},
        {"PP/post.dll", false, kFileCopy},           {"pp/POST.DLL", false, kFileCopy},
        {"PP/other.dll", true, kFileCopy},           {"PP/post.ini", true, kFileCopy},
        {"DB/PartLib.mdb", false, kFileCopy},        {"db/partlib.MDB", false, kFileCopy},
        {"DB/ZephBevel Declarations.mdb", false, kFileCopy},
        {"DB/Steel.mdb", true, kFileDatabase},       {"DB/Steel.db", true, kFileCopy},
        {"DB/readme.txt", false, kFileCopy},         {"DB/Straight/nest.mdb", true, kFileNest},
        {"db/STRAIGHT/Nest.MDB", true, kFileNest},   {"DB/Straight/nesti.mdb", true, kFileNesti},
        {"DB/Straight2/nesti.mdb", true, kFileNesti}, {"DB/Straight/cut.mdb", false, kFileCopy},
        {"DB/Straight/cut.db", false, kFileCopy},    {"DB/Straight/nest.db", true, kFileCopy},
        {"DB/Straight/.mdb", false, kFileCopy},      {"Macros/plain.xsl", true, kFileCopy},
        {"Macros/plain.bmp", true, kFileCopy},       {"MACROS/Plain.BMP", true, kFileCopy},
        {"Macros/pic.bmp", false, kFileCopy},        {"Macros/none.bmp", false, kFileCopy},
        {"Macros/notes.txt", false, kFileCopy},      {"Other/any.thing", true, kFileCopy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        // Starts with a value that differs from kFileCopy, which is 0, so a copy passes only when
        // ClassifyFile really sets the kind.
        FileKind kind = kFileNesti;
        // The destination is resolved without regard to case first. That is how "pp/POST.DLL"
        // meets the PP/post.dll written above and is skipped.
        const bool migrated =
            step.ClassifyFile(source, c.relative, ResolveIgnoringCase(NewPath(""), c.relative), kind);
        EXPECT_EQ(migrated, c.migrated);
        if (migrated) {
            EXPECT_EQ(kind, c.kind);
        }
    }
}

// Runs one file of nearly every sort through the phase and checks the log, the new folder, the
// converter's input and the temporary folder. The source mixes spellings such as "PP" and "pp",
// which are two folders on a case-sensitive file system but must end up in one.
TEST_F(FileMigration, AnOldTreeMigratesFileByFileAndStaysUnchanged) {
    Old("Workspaces/a/b.xml", "w");
    Old("TPRINT/x.dat", "t");
    Old("logs/setup.txt", "l");
    Old("IMP/BEVEL/y.dat", "y");
    Old("imp/other.dat", "other");
    Old("PP/post.dll", "old dll");
    Old("PP/fresh.DLL", "fresh dll");
    Old("pp/post.ini", "old ini");
    Old("db/straight/Nest.mdb", "nest v1");
    Old("DB/Straight/cut.mdb", "cut");
    Old("DB/Steel.mdb", "steel");
    Old("DB/PartLib.mdb", "parts");
    Old("Macros/a.xsl", "<xsl/>\n");
    Old("Macros/a.bmp", "bmp a");
    Old("Macros/b.xsl", "<x>\n  <kvx:Image href='b.bmp'/>\n");
    // Its macro is b.xsl, found although the case differs. That macro has a kvx:Image line, so the
    // picture is skipped.
    Old("Macros/B.BMP", "bmp b");
    New("PP/post.dll", "new dll");
    New("PP/Post.ini", "new ini");
    New("DB/Straight/nest.db", "new nest");
    // Taken before the step exists, so that an update or conversion done on the source itself, and
    // not on a copy, would show as a difference.
    const auto before = Tree(Root() + "old/");

    FilePhaseStep step(*app, Services(), source, 0);
    // Called by hand because the test calls MigrateFiles directly, without a sequence that would
    // validate first.
    step.Validate();
    ASSERT_TRUE(step.MigrateFiles(source));

    EXPECT_EQ(Tree(Root() + "old/"), before);  // the source, byte for byte
    // Log lines keep the source's spelling, even where the file is written under another one. The
    // nest database leaves three lines: updated, migrated and its row counts.
    for (const char* line :
         {"Migrating process data files from /old/", "Skipped:\tWorkspaces/a/b.xml", "Skipped:\tTPRINT/x.dat",
          "Skipped:\tlogs/setup.txt", "Skipped:\tIMP/BEVEL/y.dat", "Migrated:\timp/other.dat", "Skipped:\tPP/post.dll",
          "Migrated:\tPP/fresh.DLL", "Migrated:\tpp/post.ini", "Updated:\tdb/straight/Nest.mdb",
          "Migrated:\tdb/straight/Nest.mdb", "Rows:\tdb/straight/Nest.mdb: 2 inserted, 1 rejected",
          "Skipped:\tDB/Straight/cut.mdb", "Migrated:\tDB/Steel.mdb", "Skipped:\tDB/PartLib.mdb",
          "Migrated:\tMacros/a.xsl", "Migrated:\tMacros/a.bmp", "Skipped:\tMacros/B.BMP"})
        EXPECT_TRUE(LogHas(line)) << line;

    EXPECT_EQ(ReadFile(NewPath("PP/post.dll")), "new dll");  // a library the new release has stays
    EXPECT_EQ(ReadFile(NewPath("PP/fresh.DLL")), "fresh dll");
    EXPECT_EQ(ReadFile(NewPath("PP/Post.ini")), "old ini");  // replaced under the new folder's spelling
    EXPECT_FALSE(std::filesystem::exists(NewPath("pp")));
    EXPECT_TRUE(std::filesystem::exists(NewPath("imp/other.dat")));
    EXPECT_FALSE(std::filesystem::exists(NewPath("Workspaces")));
    // nest was updated (mode 0) on a copy, then converted into the new
    // folder's nest.db; the other database converted beside it.
    EXPECT_EQ(updater.calls, (std::vector<std::string>{"Check", "Update 0"}));
    // The walk follows the file system's order, so the conversions are sorted before they are
    // compared.
    std::sort(converter->converted.begin(), converter->converted.end());
    // The suffix shows that the converter read the updated copy of nest. Steel arrives with its
    // original bytes, as only nest and nesti databases go through the updater.
    EXPECT_EQ(converter->converted, (std::vector<std::string>{"nest v1+updated", "steel"}));
    EXPECT_EQ(converter->postProcessed, 2);
    EXPECT_NE(ReadFile(NewPath("DB/Straight/nest.db")), "new nest");
    EXPECT_TRUE(std::filesystem::exists(NewPath("DB/Steel.db")));
    EXPECT_FALSE(std::filesystem::exists(NewPath("DB/Steel.mdb")));
    EXPECT_FALSE(std::filesystem::exists(NewPath("DB/Straight/cut.db")));
    EXPECT_FALSE(std::filesystem::exists(NewPath("DB/PartLib.db")));
    EXPECT_TRUE(std::filesystem::exists(NewPath("Macros/a.bmp")));
    EXPECT_FALSE(std::filesystem::exists(NewPath("Macros/B.BMP")));
    EXPECT_TRUE(TempFolderEmpty());
}

// A database that fails must leave a log line with its reason, no .db file in the new folder and
// no working copy in the temporary one, while the phase itself still succeeds.
TEST_F(FileMigration, FailedDatabasesAreLoggedAndLeaveNothingBehind) {
    struct Case {
        const char* run;
        const char* file;
        bool updateSucceeds;
        int lastError;
        const char* line;
    } cases[] = {
        {"converter error", "DB/Bad.mdb", true, 0, "Error converting:\tDB/Bad.mdb: Failed to connect to .mdb file"},
        {"update fails with a code", "DB/Straight/nesti.mdb", false, 7, "Error updating:\tDB/Straight/nesti.mdb: updater code 7"},
        {"update fails without a code", "DB/Straight/nesti.mdb", false, 0,
         "Error updating:\tDB/Straight/nesti.mdb: The updater gave no reason."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        // Each run starts with its own file only, so a database of the run before cannot add lines
        // or calls.
        std::filesystem::remove_all(Root() + "old");
        Old(c.file, "bad or old");
        // Also empties the recorded calls, so the check after the loop sees those of the last run
        // alone.
        updater = {};
        updater.updateSucceeds = c.updateSucceeds;
        updater.lastError = c.lastError;
        FilePhaseStep step(*app, Services(), source, 0);
        step.Validate();
        EXPECT_TRUE(step.MigrateFiles(source));  // single failures do not fail the phase
        EXPECT_TRUE(LogHas(c.line));
        // Swaps the four characters of ".mdb" for ".db", so DB/Bad.mdb is looked for as DB/Bad.db.
        std::string db = NewPath(c.file);
        db.replace(db.size() - 4, 4, ".db");
        EXPECT_FALSE(std::filesystem::exists(db));
        EXPECT_TRUE(TempFolderEmpty());
    }
    // A nesti database is updated with mode 1, where nest takes mode 0.
    EXPECT_EQ(updater.calls, (std::vector<std::string>{"Check", "Update 1"}));
}

TEST_F(FileMigration, MacrosOfTheOldestReleaseGoIntoAMacrosFolderMadeForThem) {
    WriteFile("opt/old/BEVEL/MACROS/m.xsl", "<xsl/>\n");
    WriteFile("opt/old/BEVEL/MACROS/M.bmp", "bmp");
    WriteFile("opt/old/BEVEL/MACROS/x.dat", "x");
    CMigrateAction step(*app, Services());
    // Makes sure that the folder found afterwards was created by MigrateMacros and not by the
    // fixture.
    ASSERT_FALSE(std::filesystem::exists(NewPath("Macros")));
    EXPECT_TRUE(step.MigrateMacros("/opt/old/BEVEL/MACROS"));
    EXPECT_EQ(ReadFile(NewPath("Macros/m.xsl")), "<xsl/>\n");
    // The picture pairs with m.xsl without regard to case but keeps its own spelling.
    EXPECT_EQ(ReadFile(NewPath("Macros/M.bmp")), "bmp");
    EXPECT_TRUE(LogHas("Skipped:\tx.dat"));
}

TEST_F(FileMigration, ProgressFollowsKilobytesAndACancelBetweenFilesKeepsWhatWasDone) {
    Old("a.dat", std::string(1024, 'a'));
    Old("b.dat", std::string(2048, 'b'));
    Old("Logs/skip.txt", std::string(4096, 'l'));  // skipped files do not move the bar
    // The total of 3 KB counts a.dat and b.dat only; the 4 KB below Logs are left out, as they
    // would keep the bar from reaching its end.
    auto step = std::make_shared<FilePhaseStep>(*app, Services(), source, 3);
    EXPECT_EQ(RunStep(step), 0);
    std::vector<std::string> positions = handler.Calls("position ");
    // 1 KB of 3 or 2 KB of 3, as the walk orders the files.
    ASSERT_GE(positions.size(), 2u);
    // 1 of 3 KB gives 10000 / 3 = 3333 and 2 of 3 KB gives 6666, both rounded down.
    EXPECT_TRUE(positions[0] == "position 3333" || positions[0] == "position 6666") << positions[0];
    EXPECT_EQ(positions[1], "position 10000");

    // A cancel at the first file's progress: that file stays, the next is
    // never handled and the run ends cancelled.
    std::filesystem::remove_all(NewPath(""));
    // Leaves just the two data files, so whichever comes first moves the bar and triggers the
    // cancel.
    std::filesystem::remove(Root() + "old/Logs/skip.txt");
    class CancellingHandler : public setup::testing::RecordingHandler {
    public:
        void SetPosition(int position) override {
            // A position of 0 says nothing about a finished file, so the cancel waits for the
            // first real progress.
            if (position > 0 && step) step->Cancel();
        }
        // A plain pointer to the step being run; it must be set before Run, and `second` keeps the
        // step alive meanwhile.
        CInstallAction* step = nullptr;
    } cancelling;
    auto second = std::make_shared<FilePhaseStep>(*app, Services(), source, 3);
    cancelling.step = second.get();
    // Takes out the step of the first run, which would otherwise run again ahead of the new one.
    app->GetSequence().Clear();
    app->GetSequence().Add(second);
    app->GetSequence().Run(cancelling);
    // 1602 is the Windows Installer code for an installation the user cancelled.
    EXPECT_EQ(app->OutcomeCode(), 1602);
    const bool a = std::filesystem::exists(NewPath("a.dat")), b = std::filesystem::exists(NewPath("b.dat"));
    EXPECT_TRUE(a != b) << "exactly the first file migrated";
}

TEST_F(FileMigration, AnEmptySourceEndsThePhaseAtOnceAndManySmallFilesMoveTheBarSteadily) {
    // The folder exists but holds nothing, so the total is 0 and no share can be computed from it;
    // the bar must go straight to the full weight.
    std::filesystem::create_directories(Root() + "old");
    auto empty = std::make_shared<FilePhaseStep>(*app, Services(), source, 0);
    EXPECT_EQ(RunStep(empty), 0);
    ASSERT_FALSE(handler.Calls("position ").empty());
    EXPECT_EQ(handler.Calls("position ").front(), "position 10000");

    const int count = 2000;
    // 1500 bytes count as 1 KB, rounded down, so 2000 files make the 2000 KB passed as the total.
    // Each file is then worth 10000 / 2000 = 5 positions.
    for (int i = 0; i < count; ++i) Old("W/f" + std::to_string(i) + ".dat", std::string(1500, 'x'));
    handler.Clear();
    auto many = std::make_shared<FilePhaseStep>(*app, Services(), source, count);
    EXPECT_EQ(RunStep(many), 0);
    int last = 0, widest = 0;
    for (const std::string& p : handler.Calls("position ")) {
        // The number starts after the nine characters of "position ".
        const int at = std::stoi(p.substr(9));
        widest = std::max(widest, at - last);
        last = at;
    }
    EXPECT_EQ(last, 10000);
    // At 5 positions a file, one report may cover at most 20 files.
    EXPECT_LE(widest, 100);  // at least every 1 % of the weight
}

}  // namespace
}  // namespace setup::migration

/*
 * Checks how a result is handed over to the calling program as a DXF file, and how the export
 * commands write a file the user chose. Each hand-over test points the temporary folder at a
 * scratch folder, runs the hand-over, and looks at four things: the returned value, the files left
 * behind, the messages shown and what the caller received. The prompts, the caller channel and the
 * file chooser are installed as backends from outside, so a test has to take its own out again
 * before the object goes away. Failures are provoked with real files, folders, links and a file
 * size limit.
 */
#include "handover.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "caller_channel.h"
#include "caller_test_util.h"
#include "dxf_files.h"
#include "file_size_limit.h"
#include "file_chooser.h"
#include "prompts.h"
#include "sample_results.h"
#include "scoped_tmpdir.h"
#include "scratch_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing::ScopedTmpDir;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The (caption, text) ids of the messages shown.
std::vector<std::pair<int, int>> Shown(const platform::RecordingPrompts& prompts) {
    // Comparing ids keeps most tests free of the wording; the text itself is checked once, for the
    // unwritable folder.
    std::vector<std::pair<int, int>> ids;
    for (const auto& m : prompts.messages) ids.emplace_back(m.captionId, m.textId);
    return ids;
}

// The sample sheet, the calling program on a socket pair and a private
// temporary folder.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        tech_.sheets = builder_.ListOf<fw::TechSheet>({testing::SampleSheet(builder_)});
        input_ = testing::ThicknessInput(builder_, 1.5);
    }
    void TearDown() override {
        // Covers a test that ends before its own reset: the next one must not find a pointer to a
        // channel that is already destroyed.
        platform::Install<platform::CallerChannel>(nullptr);
    }
    // Built afresh by TechnologyDxf with the thickness included. These tests thus compare the file
    // with that function's text and leave its contents to the writer's own tests.
    std::string Expected() const { return TechnologyDxf(tech_, settings_, &input_); }

    // tech_ and input_ refer to what the builder made for them, so it is declared first and
    // destroyed after them.
    testing::ResultBuilder builder_;
    fw::TechResult tech_{};
    fw::CalcInput input_{};
    DxfSettings settings_{};
    platform::RecordingPrompts prompts_;
    platform::ScopedBackend<platform::Prompts> scopedPrompts_{prompts_};
    // A path in the scratch folder.
    fs::path In(const std::string& name) const { return dir_.Path() + name; }
    std::string Folder() const { return dir_.Path(); }
    // dir_.Path() ends in a slash, which In relies on when it appends a name. For such a path
    // parent_path just drops the slash: "/a/b/" becomes "/a/b", the folder itself.
    fs::path FolderPath() const { return fs::path(dir_.Path()).parent_path(); }

    platform::testing::ScratchFolder dir_;
};

TEST_F(HandOverTest, CallerIsToldOnceAndOnlyAfterTheFileIsComplete) {
    ScopedTmpDir tmp(FolderPath().string());  // without the trailing slash
    const fs::path file = In("PXTmp.dxf");
    std::vector<std::string> seenAtMessage;
    // The callback reads the file at the moment the message arrives. Had the message been sent
    // before the file was complete, the text kept here would be short or empty, even if the file
    // were right by the end of the test.
    testing::FakeCaller caller([&](const std::string&) { seenAtMessage.push_back(ReadFile(file)); });
    auto channel = platform::OpenCallerChannel(caller.Handle());
    // Install gets a bare pointer and the test keeps the channel, so it is taken out again before
    // the channel leaves its scope.
    platform::Install<platform::CallerChannel>(channel.get());

    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kSent);
    platform::Install<platform::CallerChannel>(nullptr);
    EXPECT_EQ(caller.Finish(), std::vector<std::string>{"2135 0 0"});
    ASSERT_EQ(seenAtMessage.size(), 1u);
    EXPECT_EQ(seenAtMessage[0], Expected());
    // Makes sure the expected text has a thickness in it at all; otherwise a hand-over that lost
    // the input could still match.
    EXPECT_NE(Expected().find("Thickness 1.5"), std::string::npos);
    EXPECT_TRUE(prompts_.messages.empty());
    // Nothing but the hand-over file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(FolderPath()), fs::directory_iterator()), 1);
}

// A hand-over killed between creating its private file and renaming it
// leaves ".PXTmp.dxf.XXXXXX" behind; the next hand-over removes such files of
// earlier runs, and only those: its own user's regular files changed before
// this process started, with mkostemp's name.
TEST_F(HandOverTest, LeftoversOfKilledHandOversAreRemovedBeforeTheNextWrite) {
    ScopedTmpDir tmp(FolderPath().string());
    const auto make = [&](const std::string& name, bool old) {
        std::ofstream(In(name)) << "partial";
        if (!old) return;
        // The time is set after writing, which would renew it. UTIME_OMIT leaves the access time
        // alone. A file's change time can't be set back like this, so the two removed files show
        // that age is judged by the modification time.
        const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, In(name).c_str(), times, 0), 0);
    };
    // A name matches with six letters or digits at its end: "Ab3xY9" does, "short" has five, and
    // "ab-def" has six characters but a hyphen among them.
    make(".PXTmp.dxf.Ab3xY9", true);   // killed an hour ago: removed
    make(".PXTmp.dxf.qqqqqq", true);   // removed
    make(".PXTmp.dxf.Zz0000", false);  // changed while this process runs: kept
    make(".PXTmp.dxf.short", true);    // not mkostemp's name: kept
    make(".PXTmp.dxf.ab-def", true);   // kept
    make(".other.dxf.Ab3xY9", true);   // another file's: kept
    make("target", true);
    fs::create_symlink(In("target"), In(".PXTmp.dxf.link00"));  // a link: kept
    const timespec old[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    // Without AT_SYMLINK_NOFOLLOW the time of the target would be set and the link would stay new.
    // It would then be kept for its age, and the test would not show that links are spared.
    ASSERT_EQ(::utimensat(AT_FDCWD, In(".PXTmp.dxf.link00").c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
    // Giving a file to another user takes root, so a run as an ordinary user leaves this case out,
    // here and in the expected names.
    const bool root = ::geteuid() == 0;
    if (root) {  // another user's file: kept
        make(".PXTmp.dxf.other1", true);
        ASSERT_EQ(::chown(In(".PXTmp.dxf.other1").c_str(), 4321, 4321), 0);
    }

    // No channel is installed, which doesn't keep the file from being written or the leftovers
    // from being removed.
    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kNoCaller);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(FolderPath())) left.insert(e.path().filename().string());
    std::set<std::string> expected = {"PXTmp.dxf", ".PXTmp.dxf.Zz0000", ".PXTmp.dxf.short",
                                      ".PXTmp.dxf.ab-def", ".other.dxf.Ab3xY9", "target",
                                      ".PXTmp.dxf.link00"};
    if (root) expected.insert(".PXTmp.dxf.other1");
    EXPECT_EQ(left, expected);
    EXPECT_EQ(ReadFile(In("PXTmp.dxf")), Expected());
}

TEST_F(HandOverTest, AnUnwritableFolderShowsTheErrorAndSendsNothing) {
    // A file where the folder should be: nothing can be created in it, even
    // by root.
    const fs::path notAFolder = In("file");
    std::ofstream(notAFolder) << "x";
    ScopedTmpDir tmp(notAFolder.string());
    testing::FakeCaller caller;
    auto channel = platform::OpenCallerChannel(caller.Handle());
    platform::Install<platform::CallerChannel>(channel.get());

    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kWriteFailed);
    platform::Install<platform::CallerChannel>(nullptr);
    EXPECT_TRUE(caller.Finish().empty());
    EXPECT_EQ(Shown(prompts_), (std::vector<std::pair<int, int>>{{kIdErrorCaption, kIdDxfFileError}}));
    EXPECT_EQ(prompts_.messages[0].text,
              u"Die ausgewählte Datei für die DXF-Export kann man nicht öffnen.");
}

TEST_F(HandOverTest, AFolderInPlaceOfTheFileFailsWithoutLeftovers) {
    ScopedTmpDir tmp(Folder());
    // A file can't be renamed onto a folder, so this fails at the last step, when the private file
    // already exists. The single entry counted at the end is this folder, which shows that the
    // private file was removed.
    fs::create_directory(In("PXTmp.dxf"));
    testing::FakeCaller caller;
    auto channel = platform::OpenCallerChannel(caller.Handle());
    platform::Install<platform::CallerChannel>(channel.get());
    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kWriteFailed);
    platform::Install<platform::CallerChannel>(nullptr);
    EXPECT_TRUE(caller.Finish().empty());
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(FolderPath()), fs::directory_iterator()), 1);
}

TEST_F(HandOverTest, ASymbolicLinkInPlaceOfTheFileIsReplacedNotFollowed) {
    ScopedTmpDir tmp(Folder());
    const fs::path target = In("elsewhere.txt");
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, In("PXTmp.dxf"));
    // Opening PXTmp.dxf for writing would go through the link and overwrite its target. Renaming a
    // finished file onto the name replaces the link itself.
    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kNoCaller);
    EXPECT_EQ(ReadFile(target), "keep me");
    EXPECT_FALSE(fs::is_symlink(In("PXTmp.dxf")));
    EXPECT_EQ(ReadFile(In("PXTmp.dxf")), Expected());
}

TEST_F(HandOverTest, WithoutACallerTheFileIsStillWrittenAndReplaced) {
    ScopedTmpDir tmp(Folder());
    std::ofstream(In("PXTmp.dxf")) << "an older hand-over, much longer than nothing";
    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kNoCaller);
    EXPECT_EQ(ReadFile(In("PXTmp.dxf")), Expected());
}

TEST_F(HandOverTest, ATooLongTemporaryFolderWritesAndSendsNothing) {
    ScopedTmpDir tmp(Folder() + std::string(270, 'a'));
    testing::FakeCaller caller;
    auto channel = platform::OpenCallerChannel(caller.Handle());
    platform::Install<platform::CallerChannel>(channel.get());
    // Unlike a folder that can't be written to, this has a result of its own and shows no message.
    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kNoTempFolder);
    platform::Install<platform::CallerChannel>(nullptr);
    EXPECT_TRUE(caller.Finish().empty());
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(HandOverTest, ExportCommandsWriteTheChosenFileOrShowTheError) {
    const fs::path chosen = In("export.dxf");
    std::ofstream(chosen) << std::string(5000, 'x');  // emptied, not overwritten in part
    platform::ScriptedFileChooser chooser;
    platform::Install<platform::FileChooser>(&chooser);
    const std::string path = chosen.string();
    // The answers are used up in order: a path, a cancelled dialog, the same path again. Copying
    // char by char into UTF-16 is right for plain ASCII paths like the scratch folder's.
    chooser.answers = {std::u16string(path.begin(), path.end()), std::nullopt,
                       std::u16string(path.begin(), path.end())};
    EXPECT_TRUE(ExportTechnologyDxf(tech_, settings_));
    EXPECT_EQ(ReadFile(chosen), TechnologyDxf(tech_, settings_, nullptr));
    EXPECT_EQ(ReadFile(chosen).find("Thickness"), std::string::npos);
    // Cancelling returns false just as a failed write does, but shows no error: the list of
    // messages is still empty further down.
    EXPECT_FALSE(ExportSpaceDxf(fw::SpaceDrawing{}));  // cancelled: the file stays
    EXPECT_EQ(ReadFile(chosen), TechnologyDxf(tech_, settings_, nullptr));
    EXPECT_TRUE(ExportSpaceDxf(fw::SpaceDrawing{}));
    EXPECT_EQ(ReadFile(chosen), SpaceDxf(fw::SpaceDrawing{}));
    platform::Install<platform::FileChooser>(nullptr);
    ASSERT_EQ(chooser.requests.size(), 3u);
    EXPECT_EQ(chooser.requests[0].kind, platform::FileRequest::Kind::Save);
    EXPECT_EQ(chooser.requests[0].filter, u"AutoCAD DXF-Dateien|*.dxf||");
    EXPECT_EQ(chooser.requests[0].defaultExtension, u"dxf");
    for (const platform::FileRequest& r : chooser.requests)
        EXPECT_EQ(r.folderKey, u"dxf") << "both exports start in the folder saved into last";
    EXPECT_TRUE(prompts_.messages.empty());

    // Two ways to fail without a dialog: a path in a folder that doesn't exist, and a path that is
    // itself a folder. Each shows the error once.
    EXPECT_FALSE(WriteTechnologyDxfFile((In("missing") / "x.dxf").string(), tech_, settings_));
    EXPECT_FALSE(WriteSpaceDxfFile(FolderPath().string(), fw::SpaceDrawing{}));
    EXPECT_EQ(Shown(prompts_), (std::vector<std::pair<int, int>>{{kIdErrorCaption, kIdDxfFileError},
                                                               {kIdErrorCaption, kIdDxfFileError}}));
}

// On a full disk an export fails with the error shown and leaves the file
// the user chose as it was, complete; nothing else is left in the folder.
TEST_F(HandOverTest, AFailedExportLeavesTheChosenFileAsItWas) {
    const fs::path chosen = In("export.dxf");
    const std::string old = SpaceDxf(fw::SpaceDrawing{});
    std::ofstream(chosen, std::ios::binary) << old;
    const std::string tech = TechnologyDxf(tech_, settings_, nullptr);
    {
        // Half the size lets the write begin and then stops it midway, where a file written in
        // place would already have lost its old contents. The limit is tied to the block.
        platform::testing::FileSizeLimit full(tech.size() / 2);
        EXPECT_FALSE(WriteTechnologyDxfFile(chosen.string(), tech_, settings_));
        // The same failure with a name not yet in use: neither new.dxf nor a private file may
        // remain, so the folder still has one entry.
        EXPECT_FALSE(WriteTechnologyDxfFile(In("new.dxf").string(), tech_, settings_));
    }
    EXPECT_EQ(ReadFile(chosen), old);
    EXPECT_EQ(Shown(prompts_), (std::vector<std::pair<int, int>>{{kIdErrorCaption, kIdDxfFileError},
                                                               {kIdErrorCaption, kIdDxfFileError}}));
    EXPECT_EQ(std::distance(fs::directory_iterator(FolderPath()), fs::directory_iterator()), 1);
    // The same call succeeds once the limit is gone, so the failures above came from the limit and
    // not from the path or the result.
    EXPECT_TRUE(WriteTechnologyDxfFile(chosen.string(), tech_, settings_));
    EXPECT_EQ(ReadFile(chosen), tech);
}

}  // namespace
}  // namespace host

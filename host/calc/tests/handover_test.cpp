#include "handover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "caller_channel.h"
#include "caller_test_util.h"
#include "dxf_files.h"
#include "prompts.h"
#include "sample_results.h"
#include "scratch_dir.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing::ScopedTmpDir;
using testing::ScratchDir;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The (caption, text) ids of the messages shown.
std::vector<std::pair<int, int>> Shown(const platform::RecordingPrompts& prompts) {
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
        platform::SetCallerChannel(nullptr);
    }
    std::string Expected() const { return TechnologyDxf(tech_, settings_, &input_); }

    testing::ResultBuilder builder_;
    fw::TechResult tech_{};
    fw::CalcInput input_{};
    DxfSettings settings_{};
    platform::RecordingPrompts prompts_;
    platform::ScopedPrompts scopedPrompts_{prompts_};
    ScratchDir dir_;
};

TEST_F(HandOverTest, CallerIsToldOnceAndOnlyAfterTheFileIsComplete) {
    ScopedTmpDir tmp(dir_.Path().string());  // without the trailing slash
    const fs::path file = dir_.Path() / "PXTmp.dxf";
    std::vector<std::string> seenAtMessage;
    testing::FakeCaller caller([&](const std::string&) { seenAtMessage.push_back(ReadFile(file)); });
    auto channel = platform::OpenCallerChannel(caller.Handle());
    platform::SetCallerChannel(channel.get());

    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kSent);
    platform::SetCallerChannel(nullptr);
    EXPECT_EQ(caller.Finish(), std::vector<std::string>{"2135 0 0"});
    ASSERT_EQ(seenAtMessage.size(), 1u);
    EXPECT_EQ(seenAtMessage[0], Expected());
    EXPECT_NE(Expected().find("Thickness 1.5"), std::string::npos);
    EXPECT_TRUE(prompts_.messages.empty());
    // Nothing but the hand-over file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 1);
}

TEST_F(HandOverTest, AnUnwritableFolderShowsTheErrorAndSendsNothing) {
    // A file where the folder should be: nothing can be created in it, even
    // by root.
    const fs::path notAFolder = dir_.Path() / "file";
    std::ofstream(notAFolder) << "x";
    ScopedTmpDir tmp(notAFolder.string());
    testing::FakeCaller caller;
    auto channel = platform::OpenCallerChannel(caller.Handle());
    platform::SetCallerChannel(channel.get());

    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kWriteFailed);
    platform::SetCallerChannel(nullptr);
    EXPECT_TRUE(caller.Finish().empty());
    EXPECT_EQ(Shown(prompts_), (std::vector<std::pair<int, int>>{{kIdErrorCaption, kIdDxfFileError}}));
    EXPECT_EQ(prompts_.messages[0].text,
              u"Die ausgewählte Datei für die DXF-Export kann man nicht öffnen.");
}

TEST_F(HandOverTest, AFolderInPlaceOfTheFileFailsWithoutLeftovers) {
    ScopedTmpDir tmp(dir_.Folder());
    fs::create_directory(dir_.Path() / "PXTmp.dxf");
    testing::FakeCaller caller;
    auto channel = platform::OpenCallerChannel(caller.Handle());
    platform::SetCallerChannel(channel.get());
    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kWriteFailed);
    platform::SetCallerChannel(nullptr);
    EXPECT_TRUE(caller.Finish().empty());
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 1);
}

TEST_F(HandOverTest, ASymbolicLinkInPlaceOfTheFileIsReplacedNotFollowed) {
    ScopedTmpDir tmp(dir_.Folder());
    const fs::path target = dir_.Path() / "elsewhere.txt";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, dir_.Path() / "PXTmp.dxf");
    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kNoCaller);
    EXPECT_EQ(ReadFile(target), "keep me");
    EXPECT_FALSE(fs::is_symlink(dir_.Path() / "PXTmp.dxf"));
    EXPECT_EQ(ReadFile(dir_.Path() / "PXTmp.dxf"), Expected());
}

TEST_F(HandOverTest, WithoutACallerTheFileIsStillWrittenAndReplaced) {
    ScopedTmpDir tmp(dir_.Folder());
    std::ofstream(dir_.Path() / "PXTmp.dxf") << "an older hand-over, much longer than nothing";
    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kNoCaller);
    EXPECT_EQ(ReadFile(dir_.Path() / "PXTmp.dxf"), Expected());
}

TEST_F(HandOverTest, ATooLongTemporaryFolderWritesAndSendsNothing) {
    ScopedTmpDir tmp(dir_.Folder() + std::string(270, 'a'));
    testing::FakeCaller caller;
    auto channel = platform::OpenCallerChannel(caller.Handle());
    platform::SetCallerChannel(channel.get());
    EXPECT_EQ(HandOverToCaller(input_, tech_, settings_), HandOver::kNoTempFolder);
    platform::SetCallerChannel(nullptr);
    EXPECT_TRUE(caller.Finish().empty());
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(HandOverTest, ExportCommandsWriteTheChosenFileOrShowTheError) {
    const fs::path chosen = dir_.Path() / "export.dxf";
    std::ofstream(chosen) << std::string(5000, 'x');  // emptied, not overwritten in part
    EXPECT_TRUE(ExportTechnologyDxf(chosen.string(), tech_, settings_));
    EXPECT_EQ(ReadFile(chosen), TechnologyDxf(tech_, settings_, nullptr));
    EXPECT_EQ(ReadFile(chosen).find("Thickness"), std::string::npos);
    EXPECT_TRUE(ExportSpaceDxf(chosen.string(), fw::SpaceDrawing{}));
    EXPECT_TRUE(prompts_.messages.empty());

    EXPECT_FALSE(ExportTechnologyDxf((dir_.Path() / "missing" / "x.dxf").string(), tech_, settings_));
    EXPECT_FALSE(ExportSpaceDxf(dir_.Path().string(), fw::SpaceDrawing{}));
    EXPECT_EQ(Shown(prompts_), (std::vector<std::pair<int, int>>{{kIdErrorCaption, kIdDxfFileError},
                                                               {kIdErrorCaption, kIdDxfFileError}}));
}

}  // namespace
}  // namespace host

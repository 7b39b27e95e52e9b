// Child processes: argument vectors without a shell, working folder,
// output file, and the whole end of a process.
#include <gtest/gtest.h>

#include "process.h"
#include "test_root.h"

namespace platform::sys {
namespace {

// Each test runs against a private setup root. SpawnLauncher starts real programs, and error
// carries the text of the last failure.
class ProcessTest : public testing::TestRoot {
protected:
    SpawnLauncher launcher;
    std::string error;
};

TEST_F(ProcessTest, EachArgumentReachesTheProgramWhole) {
    const std::string out = Root() + "out file.txt";
    // printf repeats its format for each further argument, so five arguments must give five lines.
    // Going through a shell would expand $HOME and "*" and end the command at ";". The empty last
    // argument must still arrive, as "<>".
    const ProcessRequest request{"printf", {"<%s>\\n", "a b", "$HOME;rm x", "\"q\"", "*", ""}, "", out};
    EXPECT_EQ(RunProcess(launcher, request, error), (ProcessExit{ProcessExit::Kind::Exited, 0})) << error;
    EXPECT_EQ(ReadFile(out), "<a b>\n<$HOME;rm x>\n<\"q\">\n<*>\n<>\n");
}

TEST_F(ProcessTest, TheEndOfAProcessIsReportedWhole) {
    // The marker is written only because WriteFile creates its parent folder, the working folder
    // used below.
    WriteFile("work dir/marker", "");
    const std::string out = Root() + "pwd.txt";
    EXPECT_TRUE(RunProcess(launcher, {"/bin/pwd", {}, Root() + "work dir", out}, error).Succeeded());
    EXPECT_EQ(ReadFile(out), Root() + "work dir\n");

    struct Case {
        const char* script;
        ProcessExit end;
    } cases[] = {
        {"exit 7", {ProcessExit::Kind::Exited, 7}},
        {"exit 255", {ProcessExit::Kind::Exited, 255}},
        {"kill -TERM $$", {ProcessExit::Kind::Signalled, 15}},
    };
    // "$$" is the shell's own process id, so the last script ends the shell by SIGTERM. That must
    // come back as Signalled with 15, not as an exit code.
    for (const Case& c : cases) EXPECT_EQ(RunProcess(launcher, {"/bin/sh", {"-c", c.script}}, error), c.end) << c.script;

    const std::unique_ptr<RunningProcess> sleeper = launcher.Start({"sleep", {"30"}}, error);
    ASSERT_NE(sleeper, nullptr);
    // Poll must answer at once: the child still has most of its 30 seconds to run.
    EXPECT_FALSE(sleeper->Poll().has_value());
    EXPECT_TRUE(sleeper->Terminate());
    EXPECT_EQ(sleeper->Wait(), (ProcessExit{ProcessExit::Kind::Signalled, 15}));
    // A child can be collected only once, so after the first Wait both calls have to repeat the
    // end already known.
    EXPECT_EQ(sleeper->Poll(), sleeper->Wait());
}

TEST_F(ProcessTest, AProgramThatCannotStartIsNotStarted) {
    EXPECT_EQ(RunProcess(launcher, {Root() + "no such program", {}}, error).kind, ProcessExit::Kind::NotStarted);
    EXPECT_NE(error.find("no such program"), std::string::npos);
    // The program exists here, so only the missing working folder can prevent the start.
    EXPECT_EQ(RunProcess(launcher, {"/bin/true", {}, Root() + "missing folder"}, error).kind,
              ProcessExit::Kind::NotStarted);

    RecordingLauncher recording;
    // One exit is queued for two runs: the first answers 100, and the second, with the queue used
    // up, answers success.
    recording.exits = {{ProcessExit::Kind::Exited, 100}};
    EXPECT_EQ(RunProcess(recording, {"apt-get", {"install", "-y"}}, error).code, 100);
    EXPECT_TRUE(RunProcess(recording, {"dpkg", {}}, error).Succeeded());
    ASSERT_EQ(recording.requests.size(), 2u);
    EXPECT_EQ(recording.requests[0].arguments, (std::vector<std::string>{"install", "-y"}));
}

}  // namespace
}  // namespace platform::sys

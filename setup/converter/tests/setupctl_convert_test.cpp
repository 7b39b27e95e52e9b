/*
 * Runs the built setupctl program as a child process and checks its exit status, its output and
 * the database it writes. Each call goes through the shell, so paths are quoted and both output
 * streams arrive as one text.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "converter_testing.h"

namespace setup::converter {
namespace {

using testing::TempDir;

struct ToolRun {
    int status;
    std::string output;
};

// The word in single quotes for the shell (the paths hold no quote).
std::string Quoted(const std::string& word) {
    std::string text(1, '\'');
    return text.append(word).append(1, '\'');
}

ToolRun Setupctl(const std::string& arguments) {
    // Standard error is joined to standard output, so error messages can be searched in the same
    // text as progress lines.
    std::string command = Quoted(SETUPCTL_PATH).append(" convert ").append(arguments).append(" 2>&1");
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    // Reads until fread returns 0, since one read may bring only part of the output.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    int status = pclose(pipe);
    // A child that did not exit normally gives -1, which equals no expected status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(SetupctlConvert, PrintsTheProgressLinesOfConversionAndRestructuring) {
    TempDir dir;
    // Must come before the child starts, because a child gets a copy of the environment at that
    // time.
    testing::UsePrivateOdbcInstIni(dir);  // inherited by the child
    testing::RunSql(dir.Path("legacy.db"), testing::ReadFixture("legacy_straight.sql"));
    ToolRun run = Setupctl(Quoted(std::string("--driver=") + testing::kSqliteDriver) + " --file-attribute=Database " +
                           Quoted(dir.Path("legacy.db")) + " " + Quoted(dir.Path("out.db")));
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* line : {"Conversion started...\n", "Creating table MaterialGroups\n", "Succeeded!\n",
                             "Straight database detected.\n", "1 rows rejected\n"}) {
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;
    }
    EXPECT_EQ(testing::QueryOne(dir.Path("out.db"), "SELECT COUNT(*) FROM ProcessData"), "2");

    ToolRun failed = Setupctl(Quoted(dir.Path("missing.mdb")) + " " + Quoted(dir.Path("out2.db")));
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("setupctl convert: Failed to connect to .mdb file"), std::string::npos) << failed.output;
    // Too few arguments give 2, apart from the 1 of a conversion that failed.
    EXPECT_EQ(Setupctl("only-one").status, 2);
}

}  // namespace
}  // namespace setup::converter

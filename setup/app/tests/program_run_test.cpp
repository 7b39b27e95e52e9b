// Whole runs of the setup program without a database server: the first
// installation in English and German, the language dialog, start-up
// failures, the repair from the install folder, a network client and an
// uninstall.
#include <fcntl.h>
#include <sys/file.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "program_run_fixture.h"
#include "settings_store.h"

namespace {

using namespace setup::app::testing;

const char* kFirstInstallation =
    "101:ok;121:click 2020;102:check 2019,click 2020;103:click 2000;111:tabs,click 2021;106:click 2011";

TEST_F(ProgramRunTest, FirstInstallationWithDefaultsRunsToTheFinish) {
    fs::remove_all(Shots("english"));
    const RunResult r = Run(Medium(), {}, kFirstInstallation, Shots("english"));
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(LastLine(r.errors), "Exit code: 0");
    EXPECT_GE(r.seconds, 3.0);  // the initialization page stays 3 s
    const std::pair<int, const char*> pages[] = {
        {100, "Please wait while setup prepares the necessary files"},
        {101, "Choose your preferred language"},
        {121, "Read the Taldrin readme information"},
        {102, "I &accept the terms of this agreement"},
        {103, "Single &workspace To use Taldrin locally"},
        {111, "Customize your installation"},
        {105, "Installation progress"},
        {106, "Taldrin 2026 installation has been successfully completed."},
    };
    for (const auto& [page, text] : pages) {
        SCOPED_TRACE(page);
        EXPECT_NE(PageTexts(r.errors, page).find(text), std::string::npos) << r.errors;
        EXPECT_TRUE(fs::exists(Shots("english") + "/" + std::to_string(page) + ".png"));
    }
    const std::string log = Log();
    EXPECT_NE(log.find("=== Started setup ==="), std::string::npos);
    EXPECT_NE(log.find("Executing action: Taldrin 2026"), std::string::npos) << log;
    EXPECT_NE(log.find("Executing action: Plenix 2026"), std::string::npos) << log;
    EXPECT_NE(log.find("Exit code: 0\r\n"), std::string::npos);
    // The run followed the install plan: the prerequisites were found among
    // the machine's packages (a test root installs none), the database step
    // made the single workspace's database and imported the medium's
    // custom fields.
    EXPECT_NE(log.find("Found installed package: libpq5, Version: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Installing Debian packages"), std::string::npos) << log;
    EXPECT_NE(log.find("InitDB: Opening custom fields configuration file"), std::string::npos) << log;
    EXPECT_NE(log.find("InitDB: Creating database tables"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(Root() + "var/opt/Kelvaran/Taldrin ProcessData 2026/DB/taldrin.db"));

    // The installed Plenix opens the round pipe and hands it over.
    const std::string folder = Root() + "opt/Kelvaran/Plenix 2026/";
    ASSERT_TRUE(fs::exists(folder + "Plenix"));
    const std::string work = Root() + "work/";
    const std::string command = "xvfb-run -a -s '-screen 0 1920x1080x24' " + Quote(PLENIX_CALLER) +
                                " --output-folder " + Quote(folder) + " --figure 001000 --drive --work " +
                                Quote(work) + " > " + Quote(Root() + "caller.txt") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(Root() + "caller.txt");
    EXPECT_TRUE(fs::exists(work + "PXTmp.dxf")) << ReadFile(Root() + "caller.txt");
}

TEST_F(ProgramRunTest, LanguageSevenShowsGermanOnEveryPage) {
    fs::remove_all(Shots("german"));
    const RunResult r = Run(Medium(), {"/language=7"}, kFirstInstallation, Shots("german"));
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(PageTexts(r.errors, 101), "");  // the switch chose the language
    const std::pair<int, const char*> pages[] = {
        {100, "Bitte warten Sie, während Setup die benötigten Dateien vorbereitet"},
        {121, "Taldrin-Readme-Informationen lesen"},
        {102, "Ich &akzeptiere die Bedingungen dieses Vertrags"},
        {103, "Installationsmodus wählen"},
        {111, "Installation anpassen"},
        {105, "Installationsfortschritt"},
        {106, "Die Installation von Taldrin 2026 wurde erfolgreich abgeschlossen."},
    };
    for (const auto& [page, text] : pages) {
        SCOPED_TRACE(page);
        EXPECT_NE(PageTexts(r.errors, page).find(text), std::string::npos) << r.errors;
    }
}

TEST_F(ProgramRunTest, LanguageDialogCancelledOrNotShown) {
    const RunResult cancelled = Run(Medium(), {}, "101:cancel", "");
    EXPECT_EQ(cancelled.status, 2);  // 1602
    EXPECT_EQ(LastLine(cancelled.errors), "Exit code: 1602");
    // Without a display the dialog cannot be shown.
    const RunResult failed = Run(Medium(), {}, "", "", false);
    EXPECT_EQ(failed.status, 21);  // 1621
    EXPECT_EQ(LastLine(failed.errors), "Exit code: 1621");
    EXPECT_NE(Log().find("Error showing UI."), std::string::npos);
}

TEST_F(ProgramRunTest, StartUpFailuresWithoutADisplay) {
    // Another setup holds the lock.
    fs::create_directories(Root() + "run/Kelvaran");
    const int fd = ::open((Root() + "run/Kelvaran/TD26_SetupBootstrapper.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    RunResult r = Run(Medium(), {"/language=1033"}, "", "", false);
    ::close(fd);
    EXPECT_EQ(r.status, 18);  // 1618
    EXPECT_NE(r.errors.find("Taldrin Setup is already running and cannot be launched more than once at a time."),
              std::string::npos);
    r = Run(Medium(), {"/uninstall"}, "", "", false);
    EXPECT_EQ(r.status, 5);  // 1605
    EXPECT_NE(r.errors.find("Setup can't find a version of Taldrin on your computer."), std::string::npos);
    // A refused answer file: 1610 with the reason, the text the file has
    // named.
    const struct {
        std::string text, reason;
    } answerFiles[] = {
        {"[OPTIONS]\nINSTALLMODE=0\n", "answers.ini: INSTALLMODE \"0\" is not 1, 2 or 3"},
        {"[OPTIONS]\nINSTALLMODE=one\n", "answers.ini: INSTALLMODE \"one\" is not 1, 2 or 3"},
        {"[SETUP]\nINSTALLMODE=1\n", "answers.ini: INSTALLMODE is in [SETUP], not in [OPTIONS]"},
        {"[OPTIONS]\nINSTALLMODE=2\nSERVERNAME=\n", "answers.ini: SERVERNAME is empty"},
        {"[OPTIONS]\nINSTALLMODE=1\nINSTALLDIR=opt/T/\n", "answers.ini: INSTALLDIR \"opt/T/\" is not an absolute folder"},
    };
    for (const auto& a : answerFiles) {
        SCOPED_TRACE(a.text);
        WriteFile("answers.ini", a.text);
        r = Run(Medium(), {"/config=" + Root() + "answers.ini"}, "", "", false);
        EXPECT_EQ(r.status, 10);  // 1610
        EXPECT_NE(r.errors.find(a.reason), std::string::npos) << r.errors;
        EXPECT_EQ(LastLine(r.errors), "Exit code: 1610");
    }
    WriteFile("etc/os-release", "ID=debian\nVERSION_ID=\"11\"\n");
    r = Run(Medium(), {}, "", "", false);
    EXPECT_EQ(r.status, 33);  // 1633
    EXPECT_NE(r.errors.find("To install this product you must be running at least Debian 12."), std::string::npos);
}

TEST_F(ProgramRunTest, RepairFromTheInstallFolderRunsAsTheTemporaryCopy) {
    // First the installation: the product carries setup, which its
    // uninstall entry starts, so repair and removal need no medium.
    ASSERT_EQ(Run(Medium(), {"/language=1033"}, kFirstInstallation, "").status, 0);
    const std::string installed = Root() + "opt/Kelvaran/Taldrin 2026/setup";
    ASSERT_TRUE(fs::exists(installed));
    EXPECT_EQ(ReadFile(installed), ReadFile(SETUP_PROGRAM));
    EXPECT_NE(fs::status(installed).permissions() & fs::perms::owner_exec, fs::perms::none);
    const std::string settings = ReadFile(Root() + "etc/opt/Kelvaran/registry.reg");
    EXPECT_NE(settings.find("\"UninstallString\"=\"\\\"/opt/Kelvaran/Taldrin 2026/setup\\\" /uninstall\""),
              std::string::npos)
        << settings;
    // A product file gone: the repair, started with its switch from the
    // installed setup, puts it back.
    const std::string library = Root() + "opt/Kelvaran/Taldrin 2026/lib/libschemakit.so";
    ASSERT_TRUE(fs::remove(library));
    fs::remove_all(Shots("repair"));
    const RunResult r = Run(installed, {"/repair"}, "106:click 2011", Shots("repair"));
    EXPECT_EQ(r.status, 0) << r.errors;
    const std::string log = Log();
    const std::smatch copyLine = [&] {
        std::smatch m;
        std::regex_search(log, m, std::regex("Command line: (" + Root() + "tmp/tduninst\\.[A-Za-z0-9]{6}/tduninst) /repair"));
        return m;
    }();
    ASSERT_FALSE(copyLine.empty()) << log;
    const std::string copy = copyLine[1];
    EXPECT_NE(log.find("Deleting temporary file."), std::string::npos);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(fs::path(copy).parent_path()));
    EXPECT_TRUE(fs::exists(installed));
    EXPECT_NE(PageTexts(r.errors, 106).find("Taldrin 2026 has been successfully repaired."), std::string::npos)
        << r.errors;
    EXPECT_NE(log.find("Executing action: Taldrin 2026"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(library));
}

// The installed setup started without $TMPDIR, traced: its copy is made
// and run in a private folder inside the root, never under a fixed name in
// a shared folder that another user could have planted.
TEST_F(ProgramRunTest, TheTemporaryCopyIsMadeInAPrivateFolderInsideTheRoot) {
    ASSERT_EQ(Run(Medium(), {"/language=1033"}, kFirstInstallation, "").status, 0);
    const std::string installed = Root() + "opt/Kelvaran/Taldrin 2026/setup";
    ASSERT_TRUE(fs::exists(installed));
    const std::string trace = Root() + "trace.txt";
    withTmpdir = false;
    launcher = "strace -f -qq -o " + Quote(trace) +
               " -e trace=execve,open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir ";
    const RunResult r = Run(installed, {"/repair"}, "106:click 2011", "");
    EXPECT_EQ(r.status, 0) << r.errors;
    std::istringstream lines(ReadFile(trace));
    std::string line, copy, folder;
    std::vector<std::string> shared;
    bool madePrivately = false, createdExclusively = false, executed = false;
    for (std::getline(lines, line); lines; std::getline(lines, line)) {
        if (line.find("tduninst") == std::string::npos) continue;
        std::smatch m;
        if (std::regex_search(line, m, std::regex(R"re("(/[^"]*)")re")) && m[1].str().rfind(Root(), 0) != 0)
            shared.push_back(line);
        if (std::regex_search(line, m, std::regex(R"re(mkdir\("([^"]*/tduninst\.[A-Za-z0-9]{6})", 0700\))re"))) {
            folder = m[1];
            madePrivately = folder.rfind(Root() + "tmp/", 0) == 0;
        }
        if (std::regex_search(line, m, std::regex(R"re(open(at)?\(.*"([^"]*/tduninst)", ([^)]*)\))re")) &&
            m[3].str().find("O_CREAT") != std::string::npos) {
            copy = m[2];
            createdExclusively = m[3].str().find("O_EXCL") != std::string::npos &&
                                 m[3].str().find("O_NOFOLLOW") != std::string::npos;
        }
        if (!copy.empty() && line.find("execve(\"" + copy + "\"") != std::string::npos) executed = true;
    }
    EXPECT_TRUE(shared.empty()) << ::testing::PrintToString(shared);
    EXPECT_TRUE(madePrivately) << folder;
    EXPECT_EQ(fs::path(copy).parent_path().string(), folder);
    EXPECT_TRUE(createdExclusively);
    EXPECT_TRUE(executed);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_NE(PageTexts(r.errors, 106).find("Taldrin 2026 has been successfully repaired."), std::string::npos)
        << r.errors;
}

TEST_F(ProgramRunTest, NetworkClientThenAConfigureRunWithAnotherServer) {
    fs::remove_all(Shots("client"));
    // The instance typed, signing in with a password.
    RunResult r = Run(Medium(), {"/language=1033"},
                      Through("2001") + "111:tabs,type 2040 SRV%5CTALDRIN,click 2065,click 2021;106:click 2011",
                      Shots("client"));
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(fs::exists(Shots("client") + "/111-0.png"));
    EXPECT_TRUE(fs::exists(Shots("client") + "/111-1.png"));
    std::string settings = ReadFile(Root() + "etc/opt/Kelvaran/registry.reg");
    EXPECT_NE(settings.find("\"InstallMode\"=dword:00000002"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"DefaultDatabase\"=\"SRV\\\\TALDRIN;\""), std::string::npos) << settings;
    // A network client needs no database step and no server.
    EXPECT_EQ(Log().find("InitDB:"), std::string::npos);

    // Modify: the same tab shows the installed server; another one with
    // the OS account reinstalls the product with it.
    fs::remove_all(Shots("client-configure"));
    r = Run(Medium(), {}, "104:click 2058;111:tabs,type 2040 db2,click 2064,click 2021;106:click 2011",
            Shots("client-configure"));
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(PageTexts(r.errors, 111).find("&Proceed"), std::string::npos) << r.errors;
    EXPECT_NE(PageTexts(r.errors, 106).find("Taldrin 2026 configuration has been successfully completed."),
              std::string::npos)
        << r.errors;
    settings = ReadFile(Root() + "etc/opt/Kelvaran/registry.reg");
    EXPECT_NE(settings.find("\"DefaultDatabase\"=\"db2\""), std::string::npos) << settings;
}

// The installed setup's "/repair" repairs every installed product, as the
// maintenance page's Repair does: a lost Plenix file comes back.
// A signal ends the wizard as a confirmed Cancel, without a box to answer:
// the run ends cancelled (1602) through its usual end, nothing installed.
TEST_F(ProgramRunTest, ASignalEndsTheWizardAsACancel) {
    const std::string shots = Root() + "shots";
    // The program is started in the background; once the mode page is
    // shown (its picture is written), it gets SIGINT.
    WriteFile("interrupt.sh", "\"$@\" & pid=$!\nwhile [ ! -e " + Quote(shots + "/103.png") +
                                  " ]; do sleep 0.1; done\nkill -INT $pid\nwait $pid\n");
    launcher = "sh " + Quote(Root() + "interrupt.sh") + " ";
    const RunResult r = Run(Medium(), {"/language=1033"}, "101:ok;121:click 2020;102:check 2019,click 2020", shots);
    EXPECT_EQ(r.status, 2) << r.errors;  // 1602, not the timeout's 124
    EXPECT_EQ(LastLine(r.errors), "Exit code: 1602") << r.errors;
    EXPECT_NE(Log().find("Interrupted: cancelling the run."), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Executing action: Taldrin 2026"), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(Root() + "opt/Kelvaran/Taldrin 2026"));
}

TEST_F(ProgramRunTest, TheInstalledSetupsRepairRepairsPlenixToo) {
    ASSERT_EQ(Run(Medium(), {"/language=1033"}, kFirstInstallation, "").status, 0);
    const std::string lost = Root() + "opt/Kelvaran/Plenix 2026/Figures/017000.txt";
    if (!fs::exists(lost)) GTEST_SKIP() << "no Plenix package built";
    const std::string bytes = ReadFile(lost);
    ASSERT_TRUE(fs::remove(lost));
    const RunResult r = Run(Root() + "opt/Kelvaran/Taldrin 2026/setup", {"/repair"}, "106:click 2011", "");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(ReadFile(lost), bytes);
    EXPECT_NE(Log().find("Executing action: Plenix 2026"), std::string::npos) << Log();
}

TEST_F(ProgramRunTest, UninstallLeavesTheProductDatabase) {
    ASSERT_EQ(Run(Medium(), {"/language=1033"}, kFirstInstallation, "").status, 0);
    const std::string database = Root() + "var/opt/Kelvaran/Taldrin ProcessData 2026/DB/taldrin.db";
    ASSERT_TRUE(fs::exists(database));
    fs::remove_all(Shots("uninstall"));
    // Remove, and Yes to the question.
    const RunResult r = Run(Medium(), {}, "104:click 2013;106:click 2011", Shots("uninstall"), true, "6");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(PageTexts(r.errors, 106).find("Taldrin 2026 has been successfully uninstalled."), std::string::npos)
        << r.errors;
    EXPECT_FALSE(fs::exists(Root() + "opt/Kelvaran/Taldrin 2026/lib/libschemakit.so"));
    EXPECT_EQ(ReadFile(Root() + "etc/opt/Kelvaran/registry.reg").find("Taldrin 2026]"), std::string::npos);
    // The data stays for a later release.
    EXPECT_TRUE(fs::exists(database));
}

TEST_F(ProgramRunTest, SingleWorkspaceMigratesAnOldProcessDataFolder) {
    // An old process data tree copied from Windows, some names in another
    // letter case than the new release's; its Access files cannot be read
    // here (they are empty), so only they are left out.
    for (const char* file : {"DB/PartLib.mdb", "DB/straight/nest.mdb", "DB/straight/nesti.mdb"})
        WriteFile(std::string("old/") + file, "");
    for (const char* folder : {"DB/Bevel", "DB/drill", "pp/Bevel"}) fs::create_directories(Root() + "old/" + folder);
    WriteFile("old/pp/Straight/Round pipe.dat", std::string(2048, 'r'));
    WriteFile("old/Lists/parts.csv", "id;name\n1;pipe\n");
    fs::remove_all(Shots("migration"));
    const RunResult r = Run(Medium(), {"/language=1033"},
                            Through("2000") + "111:tabs,click 2047,type 2048 %2Fold,tabs,click 2021;106:click 2011",
                            Shots("migration"));
    ASSERT_EQ(r.status, 0) << r.errors << Log();
    EXPECT_TRUE(fs::exists(Shots("migration") + "/111-1.png"));
    const std::string log = Log();
    EXPECT_NE(log.find("Executing action: Migrate"), std::string::npos) << log;
    const std::string data = Root() + "var/opt/Kelvaran/Taldrin ProcessData 2026/";
    std::string copied;
    for (const auto& e : fs::recursive_directory_iterator(data))
        if (e.is_regular_file()) copied += e.path().string().substr(data.size()) + "\n";
    EXPECT_NE(copied.find("Round pipe.dat"), std::string::npos) << copied;
    EXPECT_NE(copied.find("parts.csv"), std::string::npos) << copied;
    EXPECT_TRUE(fs::exists(data + "DB/taldrin.db"));
}

}  // namespace

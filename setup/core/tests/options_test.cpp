// Options and state: the command line, the answer file read and written,
// and how a damaged answer file is refused.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "process.h"

namespace setup {
namespace {

// Runs command lines and answer files against an application object that Apply replaces each time,
// so one test can go through many cases. A reference taken from app->Options() or
// app->CommandLine() dangles after the next Apply; O() reads from the current object.
class OptionsTest : public testing::CoreTest {
protected:
    // Applies a command line on a fresh application object.
    int Apply(const std::vector<std::string>& args) {
        app = std::make_unique<CSetupApp>();
        platform::sys::FixedEnvironment environment;
        // A fixed computer name makes the results the same on every machine: "WS1\\TALDRIN" as
        // local instance and "WS1\\carol" as a local account depend on it. It has to be read in
        // before the command line is applied.
        environment.facts.computerName = "WS1";
        app->ReadEnvironment(environment);
        return app->ApplyCommandLine(CSetupCommandLineInfo::Parse(args));
    }
    int ApplyAnswerFile(const std::string& text, std::vector<std::string> extra = {}) {
        // Each call overwrites the same medium/config.ini, and the file's switch goes in front of
        // the extra ones.
        extra.insert(extra.begin(), "/config=" + WriteFile("medium/config.ini", text));
        return Apply(extra);
    }
    std::string RunPython(const std::string& script) {
        const std::string out = Root() + "python.out";
        // Output of an earlier script must not pass for this one's when the program fails to
        // start.
        std::remove(out.c_str());
        std::string error;
        const platform::sys::ProcessExit end =
            platform::sys::RunProcess(platform::sys::Current<platform::sys::ProcessLauncher>(),
                                      {"python3", {"-c", script}, "", out}, error);
        EXPECT_TRUE(end.Succeeded()) << error << ReadFile(out);
        return ReadFile(out);
    }
    const SetupOptions& O() const { return app->Options(); }
};

TEST_F(OptionsTest, CommandLineSwitches) {
    struct Case {
        std::vector<std::string> args;
        // 0 stands for no language. A full number is reduced to its primary language, the low ten
        // bits: 2057 is 2 * 1024 + 9, so it gives 1033 just as 9 does.
        int language;
        // Switch names ignore case, but the value "OU" does not: "ou" asks for a full uninstall.
        // sqlExpress starts as true and is turned off by "NO" or by a server name; an unknown
        // value such as "maybe" leaves it on, and of two switches the last counts.
        bool help, repair, uninstall, optionOnly, sqlExpress;
    } cases[] = {
        {{"/language=7"}, 1031, false, false, false, false, true},   // only the primary language counts
        {{"/language=1031"}, 1031, false, false, false, false, true},
        {{"-language=9"}, 1033, false, false, false, false, true},
        {{"--LANGUAGE=2057"}, 1033, false, false, false, false, true},
        {{"/language=0x404"}, 0, false, false, false, false, true},  // decimal only: 0 is no language
        {{"/language=2052 "}, 2052, false, false, false, false, true},
        {{"/?"}, 0, true, false, false, false, true},
        {{"--help"}, 0, true, false, false, false, true},
        {{"/repair"}, 0, false, true, false, false, true},
        {{"/REPAIR "}, 0, false, true, false, false, true},
        {{"/repair=1"}, 0, false, false, false, false, true},        // not the repair switch
        {{"/UNINSTALL=OU"}, 0, false, false, true, true, true},
        {{"/uninstall=ou"}, 0, false, false, true, false, true},      // removes the product
        {{"-uninstall"}, 0, false, false, true, false, true},
        {{"/sqlexpress=maybe"}, 0, false, false, false, false, true},
        {{"/sqlexpress=NO"}, 0, false, false, false, false, false},
        {{"/sqlexpress=0", "/sqlexpress=yes"}, 0, false, false, false, false, true},
        {{"/servername=srv\\inst"}, 0, false, false, false, false, false},
        {{"/opt/Kelvaran/setup", "language=7", "/unknown=1"}, 0, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const std::string args = JoinCommandLine(c.args);
        ASSERT_EQ(Apply(c.args), 0) << args;
        // Taken after Apply, since it refers into the object that Apply has just made.
        const CSetupCommandLineInfo& cl = app->CommandLine();
        EXPECT_EQ(O().language, c.language) << args;
        EXPECT_EQ(cl.help, c.help) << args;
        EXPECT_EQ(cl.repair, c.repair) << args;
        EXPECT_EQ(cl.uninstall, c.uninstall) << args;
        EXPECT_EQ(cl.UninstallsOptionOnly(), c.optionOnly) << args;
        EXPECT_EQ(cl.sqlExpress, c.sqlExpress) << args;
    }
    // Parse is tried alone here, without an application object. Blanks at the end of a value
    // ("/opt/x ") and of a switch name ("/config ") are dropped.
    const CSetupCommandLineInfo cl =
        CSetupCommandLineInfo::Parse({"/installmode=3", "/installdir=/opt/x ", "/region=Asia", "/config =a.ini"});
    EXPECT_EQ(cl.installMode, kModeNetworkServer);
    // A number that names no mode is no mode.
    for (const char* bad : {"/installmode=4", "/installmode=0", "/installmode=two", "/installmode"})
        EXPECT_EQ(CSetupCommandLineInfo::Parse({bad}).installMode, kModeNone) << bad;
    EXPECT_EQ(cl.installDir, "/opt/x");
    EXPECT_EQ(cl.region, "Asia");
    EXPECT_EQ(cl.configFile, "a.ini");
}

TEST_F(OptionsTest, AnswerFilesByInstallMode) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> extra;
        // Each row looks at the fields its own text bears on, among them those that must stay
        // untouched in its install mode.
        std::function<void(const SetupOptions&)> check;
    } cases[] = {
        {"single workspace",
         "[OPTIONS]\nLANGUAGE=1049\nINSTALLMODE=1\nINSTALLDIR=/opt/Kelvaran/Taldrin 2026\nREGION=north america\n"
         "PROGRAMDATADIR=/var/opt/PD//\nMIGRATEFROM=/mnt/old\nCREATEBACKUP=0\nSERVERNAME=ignored\n",
         {},
         [](const SetupOptions& o) {
             EXPECT_EQ(o.language, 1049);
             EXPECT_EQ(o.installMode(), 1);
             // Folders are held with exactly one "/" at the end: it is added here, and the two
             // after /var/opt/PD become one.
             EXPECT_EQ(o.installDir, "/opt/Kelvaran/Taldrin 2026/");
             // Region names are matched without regard to case and held as a number; -1 means that
             // none was set.
             EXPECT_EQ(o.region, 1);
             EXPECT_EQ(o.programDataDir, "/var/opt/PD/");
             EXPECT_EQ(o.migrationKind, kMigrateFromFolder);
             EXPECT_EQ(o.migrationSource, "/mnt/old/");
             // The key's 0 is held as 2 and its 1 as 1; writing the file turns 2 back into 0.
             EXPECT_EQ(o.createBackup, 2);
             EXPECT_EQ(o.serverName, "");
         }},
        {"client: REGION is not read, migration neither",
         "[OPTIONS]\nINSTALLMODE=2\nREGION=Mars\nSERVERNAME=srv\\inst;\nMIGRATEFROMSQL=srv@db\n",
         {},
         [](const SetupOptions& o) {
             // The same "Mars" is refused in mode 1. Here the key is not looked at, so the file is
             // accepted and the region stays unset.
             EXPECT_EQ(o.region, -1);
             // A semicolon at the end asks for SQL authentication and is not part of the name.
             // GetServerNameText puts it back, which lets the text survive writing and reading.
             EXPECT_EQ(o.serverName, "srv\\inst");
             EXPECT_TRUE(o.sqlAuthentication);
             EXPECT_EQ(o.GetServerNameText(), "srv\\inst;");
             EXPECT_EQ(o.migrationKind, kMigrateNone);
         }},
        {"server: SERVERNAME wins over SQLEXPRESS, two semicolons keep one",
         "[OPTIONS]\nINSTALLMODE=3\nREGION=Asia\nSQLEXPRESS=1\nSERVERNAME=db;;\nSERVERADDRESS=0.0.0.0:5115\n"
         "SERVERURL=srv:5115\nMIGRATEFROMSQL=old\\inst@Taldrin2025\nMIGRATEPREVIOUSRELEASE=1\nCREATEBACKUP=1\n",
         {},
         [](const SetupOptions& o) {
             EXPECT_FALSE(o.sqlExpress);
             // Just one semicolon is taken off as the mark: "db;;" gives the name "db;" with SQL
             // authentication on.
             EXPECT_EQ(o.serverName, "db;");
             EXPECT_TRUE(o.sqlAuthentication);
             EXPECT_EQ(o.serverAddress, "0.0.0.0:5115");
             EXPECT_EQ(o.serverUrl, "srv:5115");
             // With both migration keys in the file, MIGRATEPREVIOUSRELEASE decides the kind.
             EXPECT_EQ(o.migrationKind, kMigratePrevious);
             EXPECT_EQ(o.migrationSource, "old\\inst@Taldrin2025");  // the source text stays
             EXPECT_EQ(o.createBackup, 1);
         }},
        {"server: the local instance and the access lists",
         "[OPTIONS]\nINSTALLMODE=3\nSQLEXPRESS=1\nGRANTACCESS=;alice;;bob;\nREVOKEACCESS=bob\n",
         {},
         [](const SetupOptions& o) {
             EXPECT_TRUE(o.sqlExpress);
             // Without a SERVERNAME the local instance is named after the computer, here WS1 from
             // the fixed environment.
             EXPECT_EQ(o.serverName, "WS1\\TALDRIN");
             EXPECT_FALSE(o.sqlAuthentication);
             // The empty entries in ";alice;;bob;" are skipped, and REVOKEACCESS changes bob's
             // entry instead of adding another, so two remain. Action 1 grants and 2 revokes.
             ASSERT_EQ(o.accessList.size(), 2u);
             EXPECT_EQ(o.accessList.at("alice")->action, 1);
             EXPECT_EQ(o.accessList.at("bob")->action, 2);  // a name in both lists ends as revoke
             EXPECT_EQ(o.accessList.at("bob")->userName, "bob");
         }},
        {"server: a granted COMPUTER\\name is the account's own name",
         "[OPTIONS]\nINSTALLMODE=3\nSQLEXPRESS=1\nGRANTACCESS=WS1\\carol;dave;WS1\\\nREVOKEACCESS=WS1\\old\n",
         {},
         [](const SetupOptions& o) {
             // Carol, dave and the revoked account make three; "WS1\\" with nothing after it adds
             // no entry.
             ASSERT_EQ(o.accessList.size(), 3u);
             EXPECT_EQ(o.accessList.at("carol")->loginName, "carol");
             EXPECT_EQ(o.accessList.at("carol")->userName, "carol");
             EXPECT_EQ(o.accessList.at("carol")->action, 1);
             EXPECT_EQ(o.accessList.at("dave")->action, 1);
             // The computer name is taken off granted names but stays on revoked ones, so the key
             // here is the full text.
             EXPECT_EQ(o.accessList.at("WS1\\old")->action, 2);
         }},
        {"the language switch wins; the file's language is mapped like it",
         "[OPTIONS]\nLANGUAGE=1031\nINSTALLMODE=2\n",
         {"/language=10"},
         [](const SetupOptions& o) { EXPECT_EQ(o.language, 1034); }},
        {"LANGUAGE=7 is mapped", "[OPTIONS]\nLANGUAGE=7\nINSTALLMODE=2\n", {},
         [](const SetupOptions& o) { EXPECT_EQ(o.language, 1031); }},
        {"LANGUAGE=1031 is kept", "[OPTIONS]\nLANGUAGE=1031\nINSTALLMODE=2\n", {},
         [](const SetupOptions& o) { EXPECT_EQ(o.language, 1031); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ApplyAnswerFile(c.text, c.extra), 0) << app->GetConfigError();
        c.check(O());
    }
}

TEST_F(OptionsTest, RefusedAnswerFilesEndWith1610AndTakeNothingOver) {
    const std::string path = Root() + "medium/config.ini";
    struct Case {
        std::string text;
        // The start of the expected error. An empty message marks a text that must be accepted.
        std::string message;
    } cases[] = {
        {"[OPTIONS]\nINSTALLMODE=1\nINSTALLDIR=/opt/x/\nREGION=Mars\n", path + ": REGION \"Mars\" is not a region"},
        {"[OPTIONS]\nINSTALLMODE=3\nREGION=\n\nREGION=Atlantis\n", ""},  // the first REGION is empty: absent
        {"[OPTIONS]\nINSTALLMODE=0\nLANGUAGE=1031\n", path + ": INSTALLMODE \"0\" is not 1, 2 or 3"},
        // The text the file has is named, and where it was found.
        {"[OPTIONS]\nINSTALLMODE=one\nLANGUAGE=1031\n", path + ": INSTALLMODE \"one\" is not 1, 2 or 3"},
        {"[OPTIONS]\nINSTALLMODE=2x\n", path + ": INSTALLMODE \"2x\" is not 1, 2 or 3"},
        {"[OPTIONS]\nLANGUAGE=1031\n", path + ": INSTALLMODE is missing (1, 2 or 3 in [OPTIONS])"},
        {"[Setup]\nINSTALLMODE=1\n[OPTIONS]\nLANGUAGE=1031\n", path + ": INSTALLMODE is in [Setup], not in [OPTIONS]"},
        // A client pointing at no server, a folder resolved against the
        // working folder.
        {"[OPTIONS]\nINSTALLMODE=2\nSERVERNAME=\n", path + ": SERVERNAME is empty: a network client (INSTALLMODE 2)"},
        {"[OPTIONS]\nINSTALLMODE=1\nINSTALLDIR=opt/T\n", path + ": INSTALLDIR \"opt/T\" is not an absolute folder"},
        {"[OPTIONS]\nINSTALLMODE=3\nINSTALLDIR=./T/\n", path + ": INSTALLDIR \"./T/\" is not an absolute folder"},
        {"[OPTIONS]\nINSTALLMODE=2\nthis is not a key\n", path + ", line 3: the line is neither"},
        {"[OPTIONS]\nINSTALLMODE=2\nSERVERNAME=" + std::string(2049, 's') + "\n", path + ", line 3: the value of SERVERNAME"},
        {"[OPTIONS]\nINSTALLMODE=2\nSERVERNAME=\xC0\xAF\n", path + ", line 3: the line is not UTF-8"},
    };
    for (const Case& c : cases) {
        const int code = ApplyAnswerFile(c.text);
        // Of a key given twice the first counts, even when it is empty, so "Atlantis" is not
        // checked and the file passes.
        if (c.message.empty()) {
            EXPECT_EQ(code, 0) << c.text;
            continue;
        }
        EXPECT_EQ(code, 1610) << c.text;
        EXPECT_EQ(app->GetState(), kStateFailed);
        EXPECT_EQ(app->GetExitCode(), 1610);
        // rfind limited to position 0 asks whether the error starts with the message; what follows
        // it is left open.
        EXPECT_EQ(app->GetConfigError().rfind(c.message, 0), 0u) << app->GetConfigError();
        // Valid lines ahead of the bad one must leave no trace: in the first row INSTALLDIR is
        // fine and comes before the refused REGION, yet installDir stays empty.
        EXPECT_EQ(O().installMode(), 0);
        EXPECT_EQ(O().language, 0);
        EXPECT_EQ(O().installDir, "");
        // A refused file stays on disk byte for byte as it was.
        EXPECT_EQ(ReadFile(path), c.text);
        EXPECT_EQ(LogLines().back(), "Error in answer file: " + app->GetConfigError());
    }
    EXPECT_EQ(Apply({"/config=" + Root() + "missing.ini"}), 1610);
    EXPECT_NE(app->GetConfigError().find("does not exist"), std::string::npos);
    // A run name from the command line names one folder of the log folder.
    for (const char* run : {"/resume=../../../etc", "/resume=", "/resume=..", "/resume=a/b"}) {
        // An empty name, "..", or one with a "/" is not a single folder name. It is refused with
        // the code of a bad answer file, and the run does not count as a resumed one.
        EXPECT_EQ(Apply({run}), 1610) << run;
        EXPECT_FALSE(app->IsResuming());
        EXPECT_EQ(app->GetLogFolder().rfind(Root() + "var/log/Kelvaran/Setup Log/", 0), 0u);
    }
}

TEST_F(OptionsTest, WrittenAnswerFileResumesTheRunAndNeverHoldsThePassword) {
    // Refers into the current application object, so it may be used just until the Apply that
    // resumes the run.
    SetupOptions& o = app->Options();
    o.SetLanguage(1036);
    o.SetInstallMode(kModeNetworkServer);
    o.SetInstallDir("/opt/Kelvaran/Taldrin 2026///");
    // Found without regard to case; the file gets the region's own spelling, "South America".
    o.SetRegionByName("SOUTH AMERICA");
    o.SetProgramDataDir("/var/opt/Kelvaran/Taldrin ProcessData 2026");
    o.SetServerAddress("0.0.0.0:5115");
    o.SetServerUrl("ws1.example.com:5115");
    o.sqlExpress = false;
    // The closing semicolon switches SQL authentication on and has to reappear in the written
    // SERVERNAME.
    o.SetServerName("db\\main;");
    o.sqlLogin = "sa";
    o.sqlPassword = "S3cret-Pa55";
    // The fourth value is the action: 1 puts the name under GRANTACCESS, 2 under REVOKEACCESS. Zed
    // is added before amy, but the file lists names in sorted order.
    o.accessList["zed"] = std::make_shared<CSQLLogin>(CSQLLogin{"zed", "zed", 0, 1, 0});
    o.accessList["amy"] = std::make_shared<CSQLLogin>(CSQLLogin{"amy", "amy", 0, 1, 0});
    o.accessList["old"] = std::make_shared<CSQLLogin>(CSQLLogin{"old", "old", 0, 2, 0});
    o.migrationKind = kMigrateFromSql;
    o.migrationSource = "old\\inst@Taldrin2025";
    o.createBackup = 2;
    ASSERT_TRUE(app->WriteConfigFile()) << app->GetConfigError();

    const std::string path = app->GetLogFolder() + "/config.ini";
    const std::string text = ReadFile(path);
    // Comparing the whole text also fixes the order of the keys and shows that no key carries the
    // login or the password.
    EXPECT_EQ(text, "[OPTIONS]\nLANGUAGE=1036\nINSTALLMODE=3\nINSTALLDIR=/opt/Kelvaran/Taldrin 2026/\n"
                    "REGION=South America\nPROGRAMDATADIR=/var/opt/Kelvaran/Taldrin ProcessData 2026/\n"
                    "SERVERADDRESS=0.0.0.0:5115\nSERVERURL=ws1.example.com:5115\nSQLEXPRESS=0\nSERVERNAME=db\\main;\n"
                    "GRANTACCESS=amy;zed\nREVOKEACCESS=old\nMIGRATEFROMSQL=old\\inst@Taldrin2025\nCREATEBACKUP=0\n");
    EXPECT_EQ(text.find("S3cret"), std::string::npos);
    // The login would stand at the end of a line if some key held it.
    EXPECT_EQ(text.find("sa\n"), std::string::npos);

    // Python's configparser reads it.
    EXPECT_EQ(RunPython("import configparser,sys\n"
                        "c=configparser.ConfigParser(interpolation=None)\n"
                        "c.read(sys.argv[0] if False else '" + path + "', encoding='utf-8')\n"
                        "print(c['OPTIONS']['installdir'], c['OPTIONS']['servername'], c['OPTIONS']['grantaccess'], sep='|')\n"),
              "/opt/Kelvaran/Taldrin 2026/|db\\main;|amy;zed\n");

    // The resumed run reads the same options back.
    const std::string run = app->GetRunName();
    // The run name was copied first because Apply replaces the application object. The new one
    // finds config.ini through the log folder of that name.
    ASSERT_EQ(Apply({"/resume=" + run}), 0) << app->GetConfigError();
    EXPECT_TRUE(app->IsResuming());
    EXPECT_EQ(O().language, 1036);
    EXPECT_EQ(O().region, 3);
    EXPECT_EQ(O().GetServerNameText(), "db\\main;");
    EXPECT_EQ(O().accessList.size(), 3u);
    EXPECT_EQ(O().migrationKind, kMigrateFromSql);
    // Written as CREATEBACKUP=0 and read back as 2, so the choice survives the round trip.
    EXPECT_EQ(O().createBackup, 2);
    // With no password in the file, the resumed run starts with an empty one.
    EXPECT_EQ(O().sqlPassword, "");
}

// The server choice of a network server survives a resume either way,
// also an existing server that is not named yet.
TEST_F(OptionsTest, TheServerChoiceIsResumedAsItWasMade) {
    struct Case {
        // The middle case has neither a local instance nor a name. In mode 3 that is a valid state
        // to resume, while an empty SERVERNAME in mode 2 is refused.
        bool sqlExpress;
        const char* serverName;
    } cases[] = {{true, ""}, {false, ""}, {false, "db\\main"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sqlExpress ? "local cluster " : "existing server ") + c.serverName);
        // Starts each case from default options, so nothing is left over from the one before.
        ASSERT_EQ(Apply({}), 0);
        SetupOptions& o = app->Options();
        o.SetInstallMode(kModeNetworkServer);
        o.sqlExpress = c.sqlExpress;
        if (!c.sqlExpress) o.SetServerName(c.serverName);
        ASSERT_TRUE(app->WriteConfigFile()) << app->GetConfigError();
        // With the local instance no name is set before writing; reading SQLEXPRESS=1 back fills
        // in the computer's instance.
        const std::string expected = c.sqlExpress ? "WS1\\TALDRIN" : c.serverName;
        // The run name is copied into the argument before Apply replaces the object it comes from.
        ASSERT_EQ(Apply({"/resume=" + app->GetRunName()}), 0) << app->GetConfigError();
        EXPECT_EQ(O().sqlExpress, c.sqlExpress);
        EXPECT_EQ(O().GetServerNameText(), expected);
    }
}

TEST_F(OptionsTest, WritingByModeAndAFileWrittenByConfigparser) {
    SetupOptions& o = app->Options();
    o.SetInstallMode(kModeNetworkClient);
    o.SetServerName("srv");
    o.migrationKind = kMigratePrevious;  // a client writes no migration keys
    ASSERT_TRUE(app->WriteConfigFile());
    // Keys of the mode are written even when empty, as INSTALLDIR= shows.
    EXPECT_EQ(ReadFile(app->GetLogFolder() + "/config.ini"),
              "[OPTIONS]\nLANGUAGE=0\nINSTALLMODE=2\nINSTALLDIR=\nSERVERNAME=srv\n");

    // The same options object changes its mode: the server name "srv" is still set, but a single
    // workspace does not write it.
    o.SetInstallMode(kModeSingleWorkspace);
    o.previousRelease = 3;  // before the releases with a database: no CREATEBACKUP
    o.createBackup = 1;
    ASSERT_TRUE(app->WriteConfigFile());
    // The region was not set and is still -1, which is written under the default name Europe.
    EXPECT_EQ(ReadFile(app->GetLogFolder() + "/config.ini"),
              "[OPTIONS]\nLANGUAGE=0\nINSTALLMODE=1\nINSTALLDIR=\nREGION=Europe\nPROGRAMDATADIR=\nMIGRATEPREVIOUSRELEASE=1\n");

    // The reference is assigned through, so this resets the application's own options.
    o = SetupOptions{};  // no mode chosen
    EXPECT_FALSE(app->WriteConfigFile());
    EXPECT_EQ(app->GetExitCode(), 1603);  // nothing to resume is a failure, never success

    const std::string written = Root() + "medium/from-python.ini";
    // Python's open does not create missing folders.
    std::filesystem::create_directories(Root() + "medium");
    // configparser writes its keys in lower case and with " = " between key and value, so this
    // also checks that the reader ignores case and the blanks around the sign.
    RunPython("import configparser\n"
              "c=configparser.ConfigParser()\n"
              "c['OPTIONS']={'LANGUAGE':'1031','INSTALLMODE':'1','INSTALLDIR':'/opt/Kelvaran/Taldrin 2026',"
              "'REGION':'Asia','PROGRAMDATADIR':'/var/opt/PD/','CREATEBACKUP':'1'}\n"
              "f=open('" + written + "','w',encoding='utf-8')\n"
              "c.write(f)\n");
    ASSERT_EQ(Apply({"/config=" + written}), 0) << app->GetConfigError();
    EXPECT_EQ(O().language, 1031);
    EXPECT_EQ(O().installMode(), 1);
    EXPECT_EQ(O().installDir, "/opt/Kelvaran/Taldrin 2026/");
    EXPECT_EQ(O().region, 2);
    EXPECT_EQ(O().programDataDir, "/var/opt/PD/");
    EXPECT_EQ(O().createBackup, 1);
}

TEST_F(OptionsTest, SettersKeepTheirRules) {
    SetupOptions o;
    EXPECT_FALSE(o.SetInstallMode(kModeNone));
    EXPECT_EQ(o.installMode(), kModeNone);
    // 0x100000001 cut to 32 bits would be 1, a valid mode. It must be refused, so the range has to
    // be checked at full width.
    for (long long number : {-1LL, 0LL, 4LL, 0x100000001LL}) EXPECT_FALSE(InstallModeFromNumber(number)) << number;
    EXPECT_EQ(InstallModeFromNumber(2), kModeNetworkClient);
    EXPECT_FALSE(o.SetRegionByName("Antarctica"));
    // The refused name left the region at -1, for which the name is Europe.
    EXPECT_EQ(o.GetRegionName(), "Europe");  // -1 too
    o.region = 2;
    EXPECT_EQ(o.GetRegionName(), "Asia");
    o.SetInstallDir("");
    EXPECT_EQ(o.installDir, "");  // never the root folder
    o.SetServerName("srv");
    // The Change setters compare without regard to case and raise their flag just for a real
    // difference.
    o.ChangeServerName("SRV");
    EXPECT_FALSE(o.serverNameChanged);
    // The name is the same, but the added semicolon changes the authentication, and that counts as
    // a change.
    o.ChangeServerName("srv;");
    EXPECT_TRUE(o.serverNameChanged);
    EXPECT_TRUE(o.sqlAuthentication);
    o.SetServerUrl("a:1");
    o.ChangeServerUrl("A:1");
    EXPECT_FALSE(o.serverUrlChanged);
    // No address was set before, so a first value is a change too.
    o.ChangeServerAddress("0.0.0.0:1");
    EXPECT_TRUE(o.serverAddressChanged);
    o.programDataChanged = true;
    // SetProgramDataDir clears the flag, although the folder it sets is a new one.
    o.SetProgramDataDir("/pd");
    EXPECT_FALSE(o.programDataChanged);
    o.migrationKind = kMigrateFromSql;
    // For an SQL source the text is kept as it is, with its "/" untouched, whereas a folder source
    // is brought to one closing "/". The kind therefore has to be set before the source.
    o.SetMigrationSource("srv@db/");
    EXPECT_EQ(o.migrationSource, "srv@db/");
}

}  // namespace
}  // namespace setup

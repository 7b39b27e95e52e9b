// The setup application's state: the facts about the computer read at
// start, the identity of the run, the options (named by their config.ini
// keys), the install sequence, the log and the outcome that becomes the
// exit code.  The options are edited on the GUI thread before the sequence
// runs; the actions then only read them and set the outcome, which is held
// in atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "environment.h"
#include "install_mode.h"
#include "install_sequence.h"
#include "package_action.h"
#include "setup_log.h"

namespace setup {

// Setup states.
enum SetupState : int {
    kStateNone = 0,       // nothing special (success)
    kStateResume = 1,     // a reboot is needed before setup can go on; it resumes after it
    kStateReboot = 2,     // a reboot is needed to complete
    kStateCancelled = 3,
    kStateFailed = 4,     // ended with the stored exit code
};

// Migration kinds.
enum MigrationKind : int { kMigrateNone = 0, kMigratePrevious = 1, kMigrateFromSql = 2, kMigrateFromFolder = 3 };

// An account to be granted (action 1) or revoked (action 2) access to the
// product database.
struct CSQLLogin {
    std::string loginName, userName;
    int state = 0;
    int action = 0;
    int databaseCount = 0;
};

// The options and the rules that keep them in form.
struct SetupOptions {
    int language = 0;     // LANGUAGE; 0 not chosen
    int region = -1;      // REGION; -1 not chosen, 0 Europe, 1 North America, 2 Asia, 3 South America
    std::string installDir;      // INSTALLDIR, with exactly one trailing "/"
    std::string programDataDir;  // PROGRAMDATADIR, with exactly one trailing "/"
    bool programDataChanged = false;
    std::string programDataNetworkPath;
    std::string serverAddress;  // SERVERADDRESS
    bool serverAddressChanged = false;
    std::string serverUrl;  // SERVERURL
    bool serverUrlChanged = false;
    bool sqlExpress = true;  // SQLEXPRESS
    std::string serverName;  // SERVERNAME without its ";" marker
    bool sqlAuthentication = false;
    bool serverNameChanged = false;
    std::string sqlLogin, sqlPassword;  // never written to config.ini, never logged
    std::map<std::string, std::shared_ptr<CSQLLogin>> accessList;  // GRANTACCESS, REVOKEACCESS
    int previousRelease = 0;
    int migrationKind = kMigrateNone;
    std::string migrationSource;
    int createBackup = 0;  // CREATEBACKUP; 0 ask, 1 back up, 2 do not
    bool sqlExpressPresent = false;
    bool sqlExpressApplicable = false;
    bool nativeClientPresent = false;

    // The primary language (the identifier's low 10 bits) chooses one of
    // 2052, 1031, 1034, 1036, 1046, 1049; any other gives 1033.
    void SetLanguage(int languageId);
    // INSTALLMODE: kModeNone until a valid mode is set.
    InstallMode installMode() const { return installMode_; }
    // One of the three modes; false (nothing stored) for kModeNone.
    bool SetInstallMode(InstallMode mode);
    // "Europe", "North America", "Asia", "South America", without regard to
    // case; false for any other text.
    bool SetRegionByName(std::string_view name);
    std::string GetRegionName() const;
    void SetInstallDir(std::string_view folder);
    void SetProgramDataDir(std::string_view folder);  // also clears programDataChanged
    // A trailing ";" (only one) marks SQL authentication.
    void SetServerName(std::string_view text);
    void SetServerAddress(std::string_view text);
    void SetServerUrl(std::string_view text);
    // The wizard's changes: stored and marked changed only when the text
    // differs without regard to case.
    void ChangeServerName(std::string_view text);
    void ChangeServerAddress(std::string_view text);
    void ChangeServerUrl(std::string_view text);
    // serverName, followed by ";" with SQL authentication.
    std::string GetServerNameText() const;
    // For a folder source (kind 3) with exactly one trailing "/".
    void SetMigrationSource(std::string_view text);

private:
    InstallMode installMode_ = kModeNone;  // written only by SetInstallMode
};

// name := text, without one trailing ";" which sets sqlAuthentication.
void ParseServerName(std::string_view text, std::string& name, bool& sqlAuthentication);

// The database server of a network server as the server database tab first
// offers it: a new local instance when none is present and one can be made
// (SQLEXPRESS on), the local instance when present, else the named server.
// The wizard and a headless run decide the server alike.
struct ServerChoice {
    bool createInstance = false;  // the new local instance is chosen
    bool canCreate = false;       // making it may be chosen
    std::string serverName;       // the server text offered (with ";" for SQL authentication); empty: none
};
ServerChoice DefaultServerChoice(const SetupOptions& o, const std::string& computerName);
// "<computer>\TALDRIN", the product's own local instance.
std::string LocalInstanceName(const std::string& computerName);

class CSetupApp {
public:
    CSetupApp();
    CSetupApp(const CSetupApp&) = delete;
    CSetupApp& operator=(const CSetupApp&) = delete;

    // ---- Environment ----
    // Reads the facts about the computer.
    void ReadEnvironment(platform::sys::Environment& environment);
    const platform::sys::EnvironmentFacts& Facts() const { return facts_; }
    const std::string& GetRunName() const { return runName_; }
    const std::string& GetProgramFilesFolder() const { return programFilesFolder_; }
    const std::string& GetTempFolder() const { return facts_.tempFolder; }
    const std::string& GetModulePath() const { return facts_.modulePath; }
    const std::string& GetModuleFolder() const { return moduleFolder_; }
    // The folder of the setup medium: the program's folder, or the medium
    // above it when the program lies in the medium's "bin".
    std::string GetMediumFolder() const;
    const std::string& GetComputerName() const { return facts_.computerName; }
    bool IsResuming() const { return resuming_; }

    // ---- Options ----
    SetupOptions& Options() { return options_; }
    const SetupOptions& Options() const { return options_; }
    const CSetupCommandLineInfo& CommandLine() const { return commandLine_; }

    // Takes over what setup applies of the command line: resume and its run
    // name (then the log's first line, "=== Started setup ===" or "===
    // Resuming setup ==="), the answer file (of the run folder when resuming, else of the
    // "config" switch) and the "language" switch, which overrides LANGUAGE.
    // 0, or 1610 (also set as the error) when the answer file cannot be
    // read or its run name is not a plain folder name.
    int ApplyCommandLine(const CSetupCommandLineInfo& commandLine);
    // Reads section "OPTIONS" of an answer file.  false, with a log line
    // naming the file (and line), for a missing or damaged file, a refused
    // REGION or an INSTALLMODE other than 1 to 3; nothing is taken over
    // then.
    bool ReadConfigFile(const std::string& path);
    // Writes "config.ini" in the run folder for the resumed run.  false and
    // the error 1603 when it cannot be written or the install mode is not
    // set; an existing file is then unchanged.
    bool WriteConfigFile();
    // What was wrong with the last answer file read or written (empty after
    // a good read).
    const std::string& GetConfigError() const { return configError_; }

    // What a run that stops for a reboot leaves for the resumed run: the
    // two products' package actions and the plan's rows not yet done.
    // WriteConfigFile writes it (section "RESUME") when actions are set;
    // the resumed run reads it back with its answer file.
    struct ResumeRecord {
        std::optional<PackageAction> productAction, optionAction;  // both or neither recorded
        std::vector<std::string> steps;
    };
    void SetResumeRecord(ResumeRecord record) { resumeRecord_ = std::move(record); }
    const ResumeRecord& GetResumeRecord() const { return resumeRecord_; }

    // ---- Outcome ----
    void SetState(int state) { state_.store(state); }
    void SetError(int code) {
        exitCode_.store(code);
        state_.store(kStateFailed);
    }
    void SetRebootNow() { rebootNow_.store(true); }
    int GetState() const { return state_.load(); }
    int GetExitCode() const { return exitCode_.load(); }
    bool IsRebootNow() const { return rebootNow_.load(); }
    // The result code of the state when no reboot is started: 0, 3010 for
    // states 1 and 2, 1602 when cancelled, the exit code when failed.
    int OutcomeCode() const;

    // ---- Log ----
    // The run folder (a file-system path under the setup root, without a
    // trailing "/").
    std::string GetLogFolder() const { return log_.Folder(); }
    bool CreateLogFolder() const { return log_.CreateFolder(); }
    bool LogLine(std::string_view text) { return log_.LogLine(text); }
    bool LogFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool LogResourceText(int id, ...);
    void CloseLog() { log_.Close(); }

    // ---- Operating system ----
    // The system's id must be `platform`; then true when its version is
    // above major.minor, or equal with at least the given patch level.
    bool IsOsAtLeast(std::string_view platform, int major, int minor, int patch) const;
    // The same id, major and minor, and at least the given patch level.
    bool IsOsExactly(std::string_view platform, int major, int minor, int patch) const;
    // The 64-bit x86 architecture (9).
    bool Is64BitWindows() const { return facts_.architecture == platform::sys::kArchitectureAmd64; }
    // A "//" path or a folder on a network mount.
    bool IsNetworkPath(std::string_view path) const;
    // Where the product's own libraries are found: installDir + "lib/".
    std::string GetProductLibraryFolder() const { return options_.installDir + "lib/"; }

    // ---- Firewall (the rule store) ----  Result 0 is success.
    int AddFirewallRule(std::string_view applicationPath, std::string_view ruleName, std::string_view grouping,
                        int protocol, int direction);
    int RemoveFirewallRule(std::string_view ruleName);
    int GetFirewallProfile(int& profile) const;
    int IsAuthorizedApplication(int profile, std::string_view applicationPath, bool& authorized);
    int AddAuthorizedApplication(int profile, std::string_view applicationPath, std::string_view name);
    int RemoveAuthorizedApplication(int profile, std::string_view applicationPath);

    // ---- Sequence ----
    CInstallSequence& GetSequence() { return sequence_; }

private:
    void SetRunName(std::string runName);
    void LogFirewallError(const char* format, std::string_view name, const std::string& error);

    platform::sys::EnvironmentFacts facts_;
    ResumeRecord resumeRecord_;
    std::string runName_;
    std::string programFilesFolder_;
    std::string moduleFolder_;
    bool resuming_ = false;
    CSetupCommandLineInfo commandLine_;
    std::string configError_;
    SetupOptions options_;
    std::atomic<int> state_{kStateNone};
    std::atomic<int> exitCode_{0};
    std::atomic<bool> rebootNow_{false};
    SetupLog log_;
    CInstallSequence sequence_{*this};
};

}  // namespace setup

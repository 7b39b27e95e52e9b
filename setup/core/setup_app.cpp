/*
 * Keeps the options of a setup run in form, moves them between the answer file, the command line
 * and the wizard, and turns the run's state into its result code. Data flows both ways through
 * config.ini: ReadConfigFile fills a copy of the options and takes it over at the end, and
 * WriteConfigFile writes keys that ReadConfigFile reads back, so a change to one must be matched
 * in the other. ReadEnvironment has to come before ApplyCommandLine, because reading an answer
 * file may need the computer name. ApplyCommandLine settles the run name before it logs, since
 * that name chooses the log folder. The firewall methods pass requests to the rule store, log a
 * failure and return its code without touching the run's outcome.
 */
#include "setup_app.h"

#include <algorithm>
#include <cstdarg>

#include "firewall_rules.h"
#include "package_action.h"
#include "profile.h"
#include "setup_root.h"
#include "setup_strings.h"
#include "text_file.h"
#include "utilities.h"
#include "volumes.h"

namespace setup {
namespace sys = platform::sys;
namespace {

constexpr const char* kOptionsSection = "OPTIONS";
constexpr const char* kResumeSection = "RESUME";

// A run name names one folder of the log folder: no separators, not "."
// or "..", so a resume switch cannot point the log or the answer file
// elsewhere.
bool IsPlainFolderName(std::string_view name) {
    // The zero byte is refused because a std::string can carry text behind it that a C file call
    // would not see: ".." followed by a zero byte and "x" differs from ".." here but names the
    // parent folder there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The names of a ";" list, empty pieces skipped.
std::vector<std::string> SplitNames(std::string_view list) {
    std::vector<std::string> names;
    // "a;;b;" gives "a" and "b": the second pass finds an empty piece and adds nothing, and after
    // the last ";" the list is empty, which ends the loop.
    while (!list.empty()) {
        const std::size_t semicolon = list.find(';');
        const std::string_view name = list.substr(0, semicolon);
        if (!name.empty()) names.emplace_back(name);
        // Without a further ";" the whole rest is dropped. npos + 1 would wrap to 0, remove
        // nothing and keep the loop running forever.
        list.remove_prefix(semicolon == std::string_view::npos ? list.size() : semicolon + 1);
    }
    return names;
}

// Builds the ";" list that SplitNames takes apart again, from the entries of one action (1 grant,
// 2 revoke). The map's order makes the list sorted by name; with no matching entry the result is
// empty and the caller writes no key.
std::string JoinAccessNames(const SetupOptions& o, int action) {
    std::string list;
    for (const auto& [name, login] : o.accessList) {
        if (!login || login->action != action) continue;
        if (!list.empty()) list += ';';
        list += name;
    }
    return list;
}

}  // namespace

// ---- Options ----

void SetupOptions::SetLanguage(int languageId) {
    // 3079 is 0x0C07, its low 10 bits are 7, so 1031 is stored. Each stored identifier maps to
    // itself (1046 & 0x3FF is 22, which gives 1046), so a LANGUAGE written to config.ini reads
    // back unchanged.
    switch (languageId & 0x3FF) {
    case 4: language = 2052; break;
    case 7: language = 1031; break;
    case 10: language = 1034; break;
    case 12: language = 1036; break;
    case 22: language = 1046; break;
    case 25: language = 1049; break;
    default: language = 1033;
    }
}

bool SetupOptions::SetInstallMode(InstallMode mode) {
    // A refused mode leaves the earlier one in place, so installMode_ holds either kModeNone or a
    // mode that passed this check.
    if (!InstallModeFromNumber(mode)) return false;
    installMode_ = mode;
    return true;
}

namespace {
// The position is the region number stored in the options, so the order must match the numbering
// of SetupOptions::region.
constexpr std::string_view kRegionNames[] = {"Europe", "North America", "Asia", "South America"};
}

// On a text that matches no name, region keeps its earlier value; the caller decides whether that
// is an error.
bool SetupOptions::SetRegionByName(std::string_view name) {
    for (int i = 0; i < 4; ++i)
        if (sys::EqualsIgnoringCase(name, kRegionNames[i])) {
            region = i;
            return true;
        }
    return false;
}

std::string SetupOptions::GetRegionName() const {
    // A region not chosen (-1), like any value outside the table, is given as "Europe".
    // WriteConfigFile therefore writes a name that SetRegionByName accepts, and a resumed run has
    // region 0 where this one had -1.
    return std::string(region >= 1 && region <= 3 ? kRegionNames[region] : kRegionNames[0]);
}

// Other paths are made by plain appending, as in installDir + "lib/", so the trailing "/" must be
// there whatever form the folder was given in.
void SetupOptions::SetInstallDir(std::string_view folder) { installDir = WithOneTrailingSlash(folder); }

void SetupOptions::SetProgramDataDir(std::string_view folder) {
    programDataDir = WithOneTrailingSlash(folder);
    programDataChanged = false;
}

void ParseServerName(std::string_view text, std::string& name, bool& sqlAuthentication) {
    // "db1;" gives the name "db1" with SQL authentication on, "db1" gives the same name with it
    // off. Of "db1;;" one ";" stays in the name, and GetServerNameText puts the other back. An
    // empty text gives an empty name and no SQL authentication.
    sqlAuthentication = !text.empty() && text.back() == ';';
    if (sqlAuthentication) text.remove_suffix(1);
    name = std::string(text);
}

void SetupOptions::SetServerName(std::string_view text) {
    ParseServerName(text, serverName, sqlAuthentication);
    // A name set this way counts as given, not as edited. ChangeServerName relies on the order: it
    // calls this method first and raises the flag afterwards.
    serverNameChanged = false;
}

void SetupOptions::SetServerAddress(std::string_view text) {
    serverAddress = std::string(text);
    serverAddressChanged = false;
}

void SetupOptions::SetServerUrl(std::string_view text) {
    serverUrl = std::string(text);
    serverUrlChanged = false;
}

void SetupOptions::ChangeServerName(std::string_view text) {
    // Compared with the marker included, so going from "db1" to "db1;" is a change although the
    // name is the same. A text that differs only in case is dropped, and a flag set by an earlier
    // change stays set.
    if (sys::EqualsIgnoringCase(text, GetServerNameText())) return;
    SetServerName(text);
    serverNameChanged = true;
}

void SetupOptions::ChangeServerAddress(std::string_view text) {
    if (sys::EqualsIgnoringCase(text, serverAddress)) return;
    SetServerAddress(text);
    serverAddressChanged = true;
}

void SetupOptions::ChangeServerUrl(std::string_view text) {
    if (sys::EqualsIgnoringCase(text, serverUrl)) return;
    SetServerUrl(text);
    serverUrlChanged = true;
}

std::string LocalInstanceName(const std::string& computerName) { return computerName + "\\TALDRIN"; }

ServerChoice DefaultServerChoice(const SetupOptions& o, const std::string& computerName) {
    ServerChoice c;
    const std::string named = o.GetServerNameText();
    // With the local instance switched off the named server is offered, and canCreate only says
    // whether the user could still switch to a new instance.
    if (!o.sqlExpress) {
        c.canCreate = !o.sqlExpressPresent && o.sqlExpressApplicable;
        c.serverName = named;
    } else if (o.sqlExpressPresent) {
        // An instance is already there, so nothing is created. A server named earlier goes before
        // the local one: with no name on computer "PC1" the offer is "PC1\TALDRIN".
        c.serverName = named.empty() ? LocalInstanceName(computerName) : named;
    } else if (o.sqlExpressApplicable) {
        // A new instance carries the product's own instance name, so a server named earlier is not
        // used here.
        c.canCreate = c.createInstance = true;
        c.serverName = LocalInstanceName(computerName);
    } else {
        // The local instance is wanted but neither present nor possible, which leaves the named
        // server. It may be empty, meaning that no server is known yet.
        c.serverName = named;
    }
    return c;
}

std::string SetupOptions::GetServerNameText() const { return sqlAuthentication ? serverName + ";" : serverName; }

void SetupOptions::SetMigrationSource(std::string_view text) {
    // The form depends on migrationKind, so the kind must be set before the source. Set in the
    // other order, a folder would be stored without its trailing "/", or a server text would get
    // one.
    migrationSource = migrationKind == kMigrateFromFolder ? WithOneTrailingSlash(text) : std::string(text);
}

// ---- Application ----

CSetupApp::CSetupApp() : programFilesFolder_("/opt") { SetRunName(FormatLocalTime("%Y%m%d_%H%M%S")); }

void CSetupApp::SetRunName(std::string runName) {
    runName_ = std::move(runName);
    // The log folder follows the run name, so both change together. Calling this after the first
    // log line would split one run's log over two folders.
    log_.SetFolder(sys::RootedPath(sys::kLogFolder) + runName_);
}

std::string CSetupApp::GetMediumFolder() const {
    const std::size_t slash = moduleFolder_.rfind('/');
    // The whole last folder name is compared: "/media/disk/bin" gives "/media/disk", while
    // "/media/cabin" stays as it is. For "/bin" the part before the slash is empty, so "/" is
    // returned instead.
    if (slash != std::string::npos && moduleFolder_.substr(slash + 1) == "bin")
        return slash == 0 ? "/" : moduleFolder_.substr(0, slash);
    return moduleFolder_;
}

void CSetupApp::ReadEnvironment(sys::Environment& environment) {
    facts_ = environment.Facts();
    const std::size_t slash = facts_.modulePath.rfind('/');
    // "/media/disk/bin/setup" gives "/media/disk/bin". A module path without a "/" gives an empty
    // folder.
    moduleFolder_ = slash == std::string::npos ? std::string() : facts_.modulePath.substr(0, slash);
}

int CSetupApp::ApplyCommandLine(const CSetupCommandLineInfo& commandLine) {
    commandLine_ = commandLine;
    // A run counts as resuming only with a usable name. Otherwise the run name made in the
    // constructor stays, and the refusal below is logged in this run's own folder.
    if (commandLine.resume && IsPlainFolderName(commandLine.resumeRun)) {
        resuming_ = true;
        SetRunName(commandLine.resumeRun);
    }
    LogLine(resuming_ ? "=== Resuming setup ===" : "=== Started setup ===");
    if (commandLine.resume && !resuming_) {
        configError_ = "the run name \"" + commandLine.resumeRun + "\" is not a folder name";
        LogFormat("Error resuming setup: %s.", configError_.c_str());
        SetError(1610);
        return 1610;
    }
    // A resumed run takes its answers from its own run folder and ignores the config switch. With
    // neither, the options keep their defaults and no file is needed.
    const std::string answerFile = resuming_ ? GetLogFolder() + "/config.ini" : commandLine.configFile;
    if (!answerFile.empty() && !ReadConfigFile(answerFile)) {
        SetError(1610);
        return 1610;
    }
    // Applied after the answer file, so the switch wins over LANGUAGE; 0 means that no switch was
    // given.
    if (commandLine.language != 0) options_.SetLanguage(commandLine.language);
    return 0;
}

bool CSetupApp::ReadConfigFile(const std::string& path) {
    sys::Profile profile;
    sys::FileError error;
    const sys::ReadStatus status = profile.Load(path, error);
    // Returns false so that each refusal is a single return statement. The options and the resume
    // record are still untouched at that point, as both are assigned only at the end.
    const auto refuse = [&](std::string reason) {
        configError_ = std::move(reason);
        LogFormat("Error in answer file: %s", configError_.c_str());
        return false;
    };
    if (status == sys::ReadStatus::Missing) return refuse(path + ": the file does not exist");
    if (status == sys::ReadStatus::Damaged) return refuse(error.Message());

    // Work on a copy, so a refused file takes nothing over.
    SetupOptions o = options_;
    const auto get = [&](const char* key) { return profile.Get(kOptionsSection, key); };
    if (const auto v = get("LANGUAGE")) {
        // Through the same mapping as the switch, so no unknown language
        // reaches the package; 0 stays "not chosen".
        if (DecimalValue(*v) != 0) o.SetLanguage(DecimalValue(*v));
    }
    // A refused mode is named as the file has it: "one" is not taken for 0,
    // and a key in another section is not taken for a missing one.
    const auto badMode = [&](const std::string& text) {
        return refuse(path + ": INSTALLMODE \"" + text + "\" is not 1, 2 or 3");
    };
    // At most nine digits pass, so the number fits an int: the largest, 999999999, is below
    // 2147483647. Texts such as "-1" or "2x" fail here and are reported as they stand in the file.
    const auto wholeNumber = [](std::string_view text) {
        text = sys::Trim(text);
        return !text.empty() && text.size() <= 9 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto modeText = get("INSTALLMODE");
    if (modeText) {
        const std::optional<InstallMode> mode =
            wholeNumber(*modeText) ? InstallModeFromNumber(DecimalValue(*modeText)) : std::nullopt;
        if (!mode) return badMode(*modeText);
        o.SetInstallMode(*mode);
    }
    // Looks for the key in the other sections first, so that a key placed under the wrong heading
    // is reported with the section it was found in.
    const auto missingMode = [&] {
        const std::vector<std::string> elsewhere = profile.SectionsWith("INSTALLMODE");
        if (!elsewhere.empty())
            return refuse(path + ": INSTALLMODE is in [" + elsewhere.front() + "], not in [" + kOptionsSection + "]");
        return refuse(path + ": INSTALLMODE is missing (1, 2 or 3 in [" + kOptionsSection + "])");
    };
    if (const auto v = get("INSTALLDIR")) {
        // A relative folder would be stored as it is and resolved against
        // whatever folder a later run starts in.
        if (v->front() != '/') return refuse(path + ": INSTALLDIR \"" + *v + "\" is not an absolute folder");
        o.SetInstallDir(*v);
    }

    // A missing REGION is accepted and leaves the region as it was. False therefore means that the
    // key had a value, which is why the messages below can dereference get("REGION").
    const auto readRegion = [&]() {
        const auto v = get("REGION");
        return !v || o.SetRegionByName(*v);
    };
    switch (o.installMode()) {
    case kModeSingleWorkspace:
        if (!readRegion()) return refuse(path + ": REGION \"" + *get("REGION") + "\" is not a region");
        if (const auto v = get("PROGRAMDATADIR")) o.SetProgramDataDir(*v);
        break;
    case kModeNetworkClient:
        if (const auto v = get("SERVERNAME")) o.SetServerName(*v);
        // A client is nothing without its server: an empty name would install
        // one that points at no server.
        else if (profile.HasKey(kOptionsSection, "SERVERNAME"))
            return refuse(path + ": SERVERNAME is empty: a network client (INSTALLMODE 2) needs its server");
        break;
    case kModeNetworkServer:
        if (!readRegion()) return refuse(path + ": REGION \"" + *get("REGION") + "\" is not a region");
        if (const auto v = get("PROGRAMDATADIR")) o.SetProgramDataDir(*v);
        if (const auto v = get("SERVERADDRESS")) o.SetServerAddress(*v);
        if (const auto v = get("SERVERURL")) o.SetServerUrl(*v);
        if (const auto v = get("SQLEXPRESS")) {
            if (DecimalValue(*v) == 1) {
                o.sqlExpress = true;
                // With computer "PC1" the server becomes "PC1\TALDRIN". A SQLEXPRESS number other
                // than 0 and 1 leaves the choice as it was.
                o.SetServerName(LocalInstanceName(facts_.computerName));
            } else if (DecimalValue(*v) == 0) {
                o.sqlExpress = false;
            }
        }
        // Read after SQLEXPRESS on purpose: a named server replaces the local instance and
        // switches it off, even when the file also has SQLEXPRESS 1.
        if (const auto v = get("SERVERNAME")) {
            o.SetServerName(*v);
            o.sqlExpress = false;
        }
        // Both lists fill the same map, keyed by name, and the revokes come second. A name found
        // in both lists ends up as a revoke.
        for (const auto& [key, action] : {std::pair{"GRANTACCESS", 1}, std::pair{"REVOKEACCESS", 2}})
            if (const auto v = get(key))
                for (std::string name : SplitNames(*v)) {
                    // An account is granted as the role of its own name, the
                    // name it signs in with: "COMPUTER\name" gives "name".
                    // A revoke names an existing role as it is.
                    if (const std::size_t backslash = name.rfind('\\'); action == 1 && backslash != std::string::npos)
                        name.erase(0, backslash + 1);
                    // Cutting the computer part can leave nothing, as with "PC1\", and an empty
                    // name is no account.
                    if (name.empty()) continue;
                    o.accessList[name] = std::make_shared<CSQLLogin>(CSQLLogin{name, name, 0, action, 0});
                }
        break;
    default:
        // Reached when no valid mode is set. A file without INSTALLMODE gets this far, and passes
        // if the options already held a mode.
        if (!modeText) return missingMode();
        return badMode(*modeText);
    }
    // A network client has no database of its own in these options, so migration keys in its file
    // are ignored. For the other modes a later key wins: MIGRATEFROMSQL replaces MIGRATEFROM, and
    // MIGRATEPREVIOUSRELEASE 1 replaces the kind of both.
    if (o.installMode() != kModeNetworkClient) {
        if (const auto v = get("MIGRATEFROM")) {
            o.migrationKind = kMigrateFromFolder;
            o.SetMigrationSource(*v);
        }
        if (const auto v = get("MIGRATEFROMSQL")) {
            o.migrationKind = kMigrateFromSql;
            o.SetMigrationSource(*v);
        }
        if (const auto v = get("MIGRATEPREVIOUSRELEASE"); v && DecimalValue(*v) == 1) o.migrationKind = kMigratePrevious;
        if (const auto v = get("CREATEBACKUP")) {
            // The file's 1 and 0 become 1 and 2, because 0 in the options means that the user is
            // still to be asked.
            if (DecimalValue(*v) == 1) o.createBackup = 1;
            else if (DecimalValue(*v) == 0) o.createBackup = 2;
        }
    }
    // The steps a run stopped for a reboot left, in the run folder's file.
    ResumeRecord record;
    if (resuming_) {
        const auto action = [&](const char* key) -> std::optional<PackageAction> {
            const auto v = profile.Get(kResumeSection, key);
            return v ? PackageActionFromNumber(DecimalValue(*v)) : std::nullopt;
        };
        record.productAction = action("PRODUCTACTION");
        record.optionAction = action("OPTIONACTION");
        if (const auto v = profile.Get(kResumeSection, "STEPS")) record.steps = SplitNames(*v);
        // The two actions count only as a pair. If one is missing or not a known number, the steps
        // are dropped with it and the run has no resume record.
        if (!record.productAction || !record.optionAction) record = {};
    }
    // Everything is taken over here, after the last possible refusal. A file read by a run that is
    // not resuming clears any earlier record.
    resumeRecord_ = std::move(record);
    options_ = std::move(o);
    configError_.clear();
    return true;
}

bool CSetupApp::WriteConfigFile() {
    const std::string path = GetLogFolder() + "/config.ini";
    const auto fail = [&](std::string reason) {
        configError_ = std::move(reason);
        LogFormat("Error writing answer file: %s", configError_.c_str());
        SetError(1603);
        return false;
    };
    if (!CreateLogFolder()) return fail(GetLogFolder() + ": the folder cannot be created");

    // The file holds exactly this run's options (no keys of an earlier
    // write are left to override them).  The SQL login and password are
    // never written.
    const SetupOptions& o = options_;
    sys::Profile profile;
    std::string error;
    bool ok = true;
    // After the first failure the remaining keys are skipped, so error keeps the reason of that
    // first failure until it is reported at the end.
    const auto set = [&](const char* key, const std::string& value) {
        ok = ok && profile.Set(kOptionsSection, key, value, error);
    };
    set("LANGUAGE", std::to_string(o.language));
    set("INSTALLMODE", std::to_string(int(o.installMode())));
    set("INSTALLDIR", o.installDir);
    switch (o.installMode()) {
    case kModeSingleWorkspace:
        set("REGION", o.GetRegionName());
        set("PROGRAMDATADIR", o.programDataDir);
        break;
    case kModeNetworkClient:
        set("SERVERNAME", o.GetServerNameText());
        break;
    case kModeNetworkServer: {
        set("REGION", o.GetRegionName());
        set("PROGRAMDATADIR", o.programDataDir);
        set("SERVERADDRESS", o.serverAddress);
        set("SERVERURL", o.serverUrl);
        // Both choices are written: a missing SQLEXPRESS reads back as the
        // default, the local cluster, also when no server is named yet.
        set("SQLEXPRESS", o.sqlExpress ? "1" : "0");
        // Written only without the local instance: on reading, any SERVERNAME switches sqlExpress
        // off, so writing both would lose the choice.
        if (!o.sqlExpress) set("SERVERNAME", o.GetServerNameText());
        for (const auto& [key, action] : {std::pair{"GRANTACCESS", 1}, std::pair{"REVOKEACCESS", 2}})
            if (const std::string names = JoinAccessNames(o, action); !names.empty()) set(key, names);
        break;
    }
    // A mode that was never set has no keys of its own, and ReadConfigFile would refuse the file.
    // Leaving here, before Save, keeps an existing file as it is.
    default:
        return fail(path + ": INSTALLMODE " + std::to_string(int(o.installMode())) + " leaves nothing to resume");
    }
    if (o.installMode() != kModeNetworkClient) {
        // The reverse of the reading side: 1 is written as 1 and 2 as 0. The undecided 0 writes no
        // key, so a resumed run is undecided too.
        const auto createBackup = [&]() {
            if (o.createBackup == 1) set("CREATEBACKUP", "1");
            else if (o.createBackup == 2) set("CREATEBACKUP", "0");
        };
        if (o.migrationKind == kMigratePrevious) {
            set("MIGRATEPREVIOUSRELEASE", "1");
            // For a previous release below 4 the backup choice is left out of the file, even if
            // one was made.
            if (o.previousRelease >= 4) createBackup();
        } else if (o.migrationKind == kMigrateFromSql) {
            set("MIGRATEFROMSQL", o.migrationSource);
            createBackup();
        } else if (o.migrationKind == kMigrateFromFolder) {
            set("MIGRATEFROM", o.migrationSource);
        }
    }
    if (resumeRecord_.productAction && resumeRecord_.optionAction) {
        std::string steps;
        // Steps "a" and "b" become "a;b". SplitNames takes them apart on resuming, so a step name
        // must not contain ";" and an empty one would be lost.
        for (const std::string& step : resumeRecord_.steps) steps += (steps.empty() ? "" : ";") + step;
        const std::string productAction = std::to_string(int(*resumeRecord_.productAction));
        const std::string optionAction = std::to_string(int(*resumeRecord_.optionAction));
        ok = ok && profile.Set(kResumeSection, "PRODUCTACTION", productAction, error) &&
             profile.Set(kResumeSection, "OPTIONACTION", optionAction, error) &&
             (steps.empty() || profile.Set(kResumeSection, "STEPS", steps, error));
    }
    // Save is reached only when every key was accepted, so a refused value does not touch the file
    // on disk.
    if (!ok || !profile.Save(path, error)) return fail(path + ": " + error);
    return true;
}

int CSetupApp::OutcomeCode() const {
    switch (GetState()) {
    case kStateResume:
    case kStateReboot: return 3010;
    case kStateCancelled: return 1602;
    // SetError stores the code before the state, so a thread that sees the failed state here also
    // reads the code belonging to it.
    case kStateFailed: return GetExitCode();
    default: return 0;
    }
}

// ---- Log ----

bool CSetupApp::LogFormat(const char* format, ...) {
    // The format is read in printf style, so text from files or users belongs in the arguments,
    // where a "%" in it is harmless, or goes to LogLine as it is.
    va_list args;
    va_start(args, format);
    const std::string text = FormatStringV(format, args);
    va_end(args);
    return LogLine(text);
}

bool CSetupApp::LogResourceText(int id, ...) {
    // The format comes from the string table at run time, so the compiler cannot check the
    // arguments. Whoever edits such a text must keep its placeholders in step with the callers.
    const std::string format = LoadSetupString(id);
    va_list args;
    va_start(args, id);
    const std::string text = FormatStringV(format.c_str(), args);
    va_end(args);
    return LogLine(text);
}

// ---- Operating system ----

bool CSetupApp::IsOsAtLeast(std::string_view platform, int major, int minor, int patch) const {
    const sys::OsRelease& os = facts_.os;
    if (os.id != platform) return false;
    // The first part that differs decides. Asked for 22.4.1, a system at 22.10.0 passes on the
    // minor number whatever its patch level, 22.4.0 fails on the patch level, and 21.9.9 fails on
    // the major number.
    if (os.major != major) return os.major > major;
    if (os.minor != minor) return os.minor > minor;
    return os.patch >= patch;
}

bool CSetupApp::IsOsExactly(std::string_view platform, int major, int minor, int patch) const {
    const sys::OsRelease& os = facts_.os;
    return os.id == platform && os.major == major && os.minor == minor && os.patch >= patch;
}

bool CSetupApp::IsNetworkPath(std::string_view path) const {
    const std::string text(path);
    // rfind with position 0 tests only the start of the text. A "//" path already names a network
    // place and goes on unchanged; any other path is first turned into its place under the setup
    // root.
    return sys::IsNetworkPath(sys::Current<sys::VolumeInfo>(), text.rfind("//", 0) == 0 ? text : sys::RootedPath(text));
}

// ---- Firewall ----

void CSetupApp::LogFirewallError(const char* format, std::string_view name, const std::string& error) {
    // The view need not end in a zero byte, which "%s" requires, so it is copied into a string
    // first. The format must contain exactly one "%s" for the name.
    LogFormat(format, std::string(name).c_str());
    if (!error.empty()) LogLine(error);
}

int CSetupApp::AddFirewallRule(std::string_view applicationPath, std::string_view ruleName,
                               std::string_view grouping, int protocol, int direction) {
    const sys::FirewallRule rule{std::string(ruleName), std::string(applicationPath), std::string(grouping),
                                 protocol, direction, sys::kAllFirewallProfiles, true};
    std::string error;
    const int code = sys::AddFirewallRule(sys::Current<sys::FirewallStore>(), rule, error);
    // A store that cannot be read fails the removal of the old rule; one
    // that cannot be written fails the addition.
    if (code == sys::kFirewallFileDamaged) LogFirewallError("Error removing rule \"%s\".", ruleName, error);
    else if (code != 0) LogFirewallError("Error adding rule \"%s\".", ruleName, error);
    return code;
}

// The store's code is returned as it is; a caller that wants a failed removal to end the run has
// to call SetError itself.
int CSetupApp::RemoveFirewallRule(std::string_view ruleName) {
    std::string error;
    const int code = sys::RemoveFirewallRule(sys::Current<sys::FirewallStore>(), ruleName, error);
    if (code != 0) LogFirewallError("Error removing rule \"%s\".", ruleName, error);
    return code;
}

int CSetupApp::GetFirewallProfile(int& profile) const {
    // The profile is a fixed value and the rule store is not asked, so this call cannot fail. The
    // int result only matches the other firewall methods.
    profile = sys::kCurrentFirewallProfile;
    return 0;
}

int CSetupApp::IsAuthorizedApplication(int profile, std::string_view applicationPath, bool& authorized) {
    std::string error;
    const int code =
        sys::IsAuthorizedApplication(sys::Current<sys::FirewallStore>(), profile, applicationPath, authorized, error);
    // On failure the code says that the question was not answered, so callers must check it before
    // they use authorized.
    if (code != 0) LogLine(error);
    return code;
}

int CSetupApp::AddAuthorizedApplication(int profile, std::string_view applicationPath, std::string_view name) {
    std::string error;
    const int code =
        sys::AddAuthorizedApplication(sys::Current<sys::FirewallStore>(), profile, applicationPath, name, error);
    if (code != 0) LogLine(error);
    return code;
}

int CSetupApp::RemoveAuthorizedApplication(int profile, std::string_view applicationPath) {
    std::string error;
    const int code =
        sys::RemoveAuthorizedApplication(sys::Current<sys::FirewallStore>(), profile, applicationPath, error);
    if (code != 0) LogLine(error);
    return code;
}

}  // namespace setup

/*
 * Turns the final state of a run into its exit code and, when the run goes on after a restart,
 * registers the program to start again. FinishRun writes the config file, registers the resume and
 * only then asks for the restart, because nothing after a restart can be relied on to run.
 * Registration and removal both get the entry's path from AutostartEntryPath, so they meet at the
 * same file only while the environment names the same user.
 */
#include "run_end.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "power.h"
#include "settings_store.h"
#include "setup_root.h"
#include "setup_strings.h"
#include "text_file.h"
#include "utilities.h"

namespace setup {
namespace sys = platform::sys;
namespace fs = std::filesystem;
namespace {

// A desktop entry's Exec argument: quoted when it holds a blank or a
// reserved character, with ", `, $ and \ escaped; "%" is doubled.
std::string ExecArgument(const std::string& argument) {
    std::string out;
    const bool quote = argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
    if (quote) out += '"';
    for (char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    if (quote) out += '"';
    // The entry's string value escapes each backslash once more.
    std::string value;
    // Inside quotes a "$" has become \$ and now becomes \\$; a single backslash ends up as four.
    for (char c : out) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

// The desktop user who started setup; null for root.
const struct passwd* DesktopUser() {
    // An unset or unknown SUDO_USER falls through to PKEXEC_UID. The result points to storage
    // owned by the C library that a later lookup may overwrite, so use it at once.
    const struct passwd* user = nullptr;
    if (const char* name = std::getenv("SUDO_USER"); name && *name) user = ::getpwnam(name);
    if (!user)
        if (const char* uid = std::getenv("PKEXEC_UID"); uid && *uid) user = ::getpwuid(uid_t(std::atol(uid)));
    return user && user->pw_dir && user->pw_dir[0] == '/' ? user : nullptr;
}

}  // namespace

std::string AutostartEntryPath() {
    const struct passwd* user = DesktopUser();
    const std::string home = user ? user->pw_dir : "/root";
    return sys::RootedPath(home + "/.config/autostart/" + kAutostartName);
}

std::string AutostartEntryText(const std::string& program, const std::string& runName) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + FormatResourceString(1, kProductFamily) + "\n"
           "Exec=pkexec " + ExecArgument(program) + " " + ExecArgument("/resume=" + runName) + "\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

void RegisterResume(CSetupApp& app, const std::string& program) {
    sys::SettingsStore& store = sys::Current<sys::SettingsStore>();
    sys::SettingsTree tree;
    sys::FileError readError;
    std::string writeError;
    // Stops at the first failure. A damaged store is never written, so its contents are not
    // replaced by a tree holding just this value.
    const bool written =
        store.Read(sys::Hive::User, tree, readError) != sys::ReadStatus::Damaged &&
        tree.Set(sys::View::Default, kRunOnceKey, kRunOnceValue,
                 sys::SettingValue::Text("\"" + program + "\" /resume=" + app.GetRunName())) &&
        store.Write(sys::Hive::User, tree, writeError);
    if (!written) app.LogLine("Error creating RunOnce command.");

    const std::string entry = AutostartEntryPath();
    // Setup runs as root: what it makes in the desktop user's home is given
    // to that user, so the user's own desktop can use and change it.
    const struct passwd* user = DesktopUser();
    const auto giveToUser = [&](const fs::path& path) {
        if (user && ::chown(path.c_str(), user->pw_uid, user->pw_gid) != 0)
            app.LogFormat("Cannot give %s to %s.", path.c_str(), user->pw_name);
    };
    std::vector<fs::path> made;
    std::error_code ignored;
    // Collects the missing folders before they are created, since afterwards new and old look
    // alike. If .config exists and autostart does not, only autostart changes owner.
    for (fs::path folder = fs::path(entry).parent_path(); !folder.empty() && !fs::exists(folder, ignored);
         folder = folder.parent_path())
        made.push_back(folder);
    fs::create_directories(fs::path(entry).parent_path(), ignored);
    for (const fs::path& folder : made) giveToUser(folder);
    std::string error;
    if (!sys::ReplaceFile(entry, AutostartEntryText(program, app.GetRunName()), error))
        app.LogFormat("Error creating the autostart entry %s.", entry.c_str());
    else giveToUser(entry);
}

void RemoveResumeRegistration() {
    sys::SettingsStore& store = sys::Current<sys::SettingsStore>();
    sys::SettingsTree tree;
    sys::FileError readError;
    std::string writeError;
    // Writes only after a good read and a successful delete, so a store without the value is left
    // untouched.
    if (store.Read(sys::Hive::User, tree, readError) == sys::ReadStatus::Ok &&
        tree.DeleteValue(sys::View::Default, kRunOnceKey, kRunOnceValue))
        store.Write(sys::Hive::User, tree, writeError);
    std::error_code ignored;
    fs::remove(AutostartEntryPath(), ignored);
}

int FinishRun(CSetupApp& app, const std::string& resumeProgram) {
    int result = 0;
    switch (app.GetState()) {
    case kStateResume:
        // Without the file a resumed run could not continue, so a failed write skips both the
        // registration and the restart.
        if (!app.WriteConfigFile()) {
            result = app.GetExitCode();
            break;
        }
        RegisterResume(app, resumeProgram);
        [[fallthrough]];
    case kStateReboot:
        // 1641 needs both the request and a successful Reboot call; if either is missing, 3010
        // tells the caller that a restart is still due.
        result = app.IsRebootNow() && sys::Current<sys::Power>().Reboot() ? 1641 : 3010;
        break;
    case kStateCancelled: result = 1602; break;
    case kStateFailed: result = app.GetExitCode(); break;
    default: result = 0; break;
    }
    app.LogFormat("Exit code: %i", result);
    std::fprintf(stderr, "Exit code: %i\n", result);
    return result;
}

}  // namespace setup

/*
 * Registers services as systemd unit files and runs them through one of two backends.
 * UnitFileServices writes and removes the files and calls Reload after each change, which
 * SystemdServices turns into a daemon-reload. SystemdServices passes the rest to systemctl, while
 * SupervisorServices reads the program and account back from the unit text, starts the program
 * detached and finds it again through its pid file. The unit file is the shared state: in both
 * backends Query, Start, Stop and Delete first check that it exists.
 */
#include "service_manager.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "process_output.h"
#include "setup_root.h"
#include "text_file.h"

namespace platform::sys {
namespace {

// One argument of a unit's command line: double-quoted with `\` and `"`
// escaped, and the specifier and variable signs doubled.
std::string UnitQuote(std::string_view text) {
    // `/opt/50% "x"` becomes `"/opt/50%% \"x\""`. UnitProgram undoes this, so the two have to
    // change together.
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') quoted += '\\';
        if (c == '%' || c == '$') quoted += c;
        quoted += c;
    }
    return quoted + "\"";
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string PidFilePath(std::string_view name) { return RootedPath(std::string(kRunFolder) + std::string(name) + ".pid"); }

}  // namespace

std::string UnitFileText(const ServiceConfig& c) {
    std::string text = "# " + c.description + "\n[Unit]\nDescription=" + c.displayName +
                       "\nAfter=network.target\n\n[Service]\nType=simple\nExecStart=" + UnitQuote(c.program) + "\n";
    if (!c.user.empty()) text += "User=" + c.user + "\n";
    return text + "\n[Install]\nWantedBy=multi-user.target\n";
}

std::string UnitProgram(std::string_view unitText) {
    const std::string key = "\nExecStart=";
    // The added line break lets a key on the first line match while still requiring it to start a
    // line, so `#ExecStart=` is passed over.
    const std::string text = "\n" + std::string(unitText);
    const std::size_t start = text.find(key);
    if (start == std::string::npos) return {};
    std::size_t i = start + key.size();
    std::string program;
    if (i < text.size() && text[i] == '"') {
        for (++i; i < text.size() && text[i] != '"'; ++i) {
            // An escape moves i onto its second character, which is then appended once: `%%` gives
            // `%`, and `\"` gives `"` without ending the string.
            if (text[i] == '\\' && i + 1 < text.size()) ++i;
            else if ((text[i] == '%' || text[i] == '$') && i + 1 < text.size() && text[i + 1] == text[i]) ++i;
            program += text[i];
        }
        return program;
    }
    while (i < text.size() && text[i] != ' ' && text[i] != '\n') program += text[i++];
    return program;
}

std::string UnitUser(std::string_view unitText) {
    const std::string text = "\n" + std::string(unitText);
    const std::size_t start = text.find("\nUser=");
    if (start == std::string::npos) return {};
    const std::size_t end = text.find('\n', start + 1);
    // 6 is the length of "\nUser=": in "\nUser=abc\n" start is 0 and end is 9, which leaves 9 - 0
    // - 6 = 3 characters.
    return text.substr(start + 6, end == std::string::npos ? std::string::npos : end - start - 6);
}

std::string UnitFilePath(std::string_view name) {
    return RootedPath("/etc/systemd/system/" + std::string(name) + ".service");
}

// ---- Unit files ----

bool UnitFileServices::Registered(const std::string& name) const {
    struct stat s {};
    return stat(UnitFilePath(name).c_str(), &s) == 0;
}

int UnitFileServices::Write(const ServiceConfig& config) {
    std::string error;
    // EIO is the fallback when errno is 0, so that a failed write is not reported as success.
    if (!ReplaceFile(UnitFilePath(config.name), UnitFileText(config), error)) return errno ? errno : EIO;
    Reload();
    return 0;
}

int UnitFileServices::Create(const ServiceConfig& config) {
    if (Registered(config.name)) return kServiceExists;
    // The service's account is a system user of the machine; on a test
    // root no account is made, since nothing outside the root changes.
    if (!config.user.empty() && !getpwnam(config.user.c_str()) && SetupRoot() == "/") {
        std::string output, error;
        RunForOutput(Current<ProcessLauncher>(),
                     {"useradd", {"--system", "--no-create-home", "--home-dir", "/nonexistent", "--shell",
                                  "/usr/sbin/nologin", config.user}},
                     output, error);
    }
    return Write(config);
}

int UnitFileServices::ChangeConfig(const ServiceConfig& config) {
    return Registered(config.name) ? Write(config) : kServiceDoesNotExist;
}

int UnitFileServices::Delete(const std::string& name) {
    if (!Registered(name)) return kServiceDoesNotExist;
    if (unlink(UnitFilePath(name).c_str()) != 0) return errno;
    Reload();
    return 0;
}

// ---- systemd ----

namespace {
int Systemctl(std::vector<std::string> arguments, std::string& output) {
    std::string error;
    const ProcessExit end = RunForOutput(Current<ProcessLauncher>(), {"systemctl", std::move(arguments)}, output, error);
    // -1 lies outside the 0 to 255 of an exit status, so a systemctl that could not start or was
    // killed by a signal matches no real result.
    return end.kind == ProcessExit::Kind::Exited ? end.code : -1;
}
}  // namespace

int SystemdServices::Open() {
    std::string output;
    return Systemctl({"--version"}, output) == 0 ? 0 : ENOSYS;
}

void SystemdServices::Reload() {
    std::string output;
    Systemctl({"daemon-reload"}, output);
}

int SystemdServices::Query(const std::string& name, ServiceState& state) {
    if (!Registered(name)) return kServiceDoesNotExist;
    std::string output;
    // is-active also exits with a nonzero status for a unit that is not active, so the status is
    // ignored and the printed word decides. Words not listed below, such as "inactive" and
    // "failed", count as Stopped.
    Systemctl({"is-active", name + ".service"}, output);
    const std::string_view s = Trim(output);
    state = s == "active" ? ServiceState::Running
            : s == "activating" || s == "reloading" ? ServiceState::StartPending
            : s == "deactivating" ? ServiceState::StopPending
                                  : ServiceState::Stopped;
    return 0;
}

int SystemdServices::Start(const std::string& name) {
    ServiceState state;
    if (const int rc = Query(name, state)) return rc;
    if (state == ServiceState::Running) return kServiceAlreadyRunning;
    std::string output;
    // Enabling has the service start at boot, and start runs it now. With --no-block systemctl
    // returns once the job is queued, so 0 means accepted, not yet running; Query tells the rest.
    Systemctl({"enable", name + ".service"}, output);
    return Systemctl({"start", "--no-block", name + ".service"}, output) == 0 ? 0 : kServiceNotActive;
}

int SystemdServices::Stop(const std::string& name) {
    ServiceState state;
    if (const int rc = Query(name, state)) return rc;
    if (state == ServiceState::Stopped) return kServiceNotActive;
    std::string output;
    return Systemctl({"stop", "--no-block", name + ".service"}, output) == 0 ? 0 : kServiceNotActive;
}

int SystemdServices::Delete(const std::string& name) {
    if (!Registered(name)) return kServiceDoesNotExist;
    std::string output;
    // Disabling comes first, while the unit file with its [Install] section is still there, to
    // take away the boot links that enabling made.
    Systemctl({"disable", name + ".service"}, output);
    return UnitFileServices::Delete(name);
}

// ---- Supervisor ----

int SupervisorServices::RunningPid(const std::string& name) const {
    // A missing pid file reads as an empty text, which atoi turns into 0, so it counts as not
    // running. Signal 0 delivers nothing and only tests whether the pid can be signalled.
    const int pid = std::atoi(ReadWhole(PidFilePath(name)).c_str());
    if (pid <= 0 || kill(pid, 0) != 0) return 0;
    // The pid is the service only while it still runs the unit's program
    // (a pid can be reused) and has not ended (a zombie is gone).
    const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
    // The name in parentheses may itself hold blanks and parentheses, so the last ")" is sought:
    // in `42 (a) b) S 1` the state `S` stands two characters after it.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z') return 0;
    char exe[PATH_MAX];
    // readlink adds no terminating null, hence the string built from n below. The exe link gives a
    // resolved path, so the unit's program goes through realpath before the two are compared; a
    // null from realpath, as for a missing file, counts as no match.
    const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe - 1);
    char* wanted = realpath(RootedPath(UnitProgram(ReadWhole(UnitFilePath(name)))).c_str(), nullptr);
    const bool same = n > 0 && wanted && std::string(exe, std::size_t(n)) == wanted;
    std::free(wanted);
    return same ? pid : 0;
}

int SupervisorServices::Query(const std::string& name, ServiceState& state) {
    if (!Registered(name)) return kServiceDoesNotExist;
    state = RunningPid(name) ? ServiceState::Running : ServiceState::Stopped;
    return 0;
}

// Three processes take part: setup, a short-lived child, and the service that the child forks. The
// pipe reports back to setup, which waits only until the exec has succeeded or failed, not until
// the service ends.
int SupervisorServices::Start(const std::string& name) {
    if (!Registered(name)) return kServiceDoesNotExist;
    if (RunningPid(name)) return kServiceAlreadyRunning;
    const std::string unit = ReadWhole(UnitFilePath(name));
    const std::string program = RootedPath(UnitProgram(unit));
    // The service runs as the unit's account, as under systemd, never as
    // setup's root.  A test root has no account of its own: there the
    // unprivileged "nobody" stands in for one the machine does not have.
    std::string account = UnitUser(unit);
    const struct passwd* user = account.empty() ? nullptr : getpwnam(account.c_str());
    if (!account.empty() && !user && SetupRoot() != "/") user = getpwnam("nobody");
    // An unknown account refuses the start; going on without a user would run the program under
    // setup's own account.
    if (!account.empty() && !user) return kServiceNotActive;
    // Switching is skipped when setup already runs as that account, since initgroups needs
    // privileges that an ordinary user lacks.
    const bool dropPrivileges = user && user->pw_uid != getuid();
    const uid_t uid = user ? user->pw_uid : 0;
    const gid_t gid = user ? user->pw_gid : 0;
    const std::string userName = user ? user->pw_name : "";
    const std::string log = RootedPath(std::string("/var/log/Kelvaran/") + name + ".log");
    CreateFolders(RootedPath("/var/log/Kelvaran"));
    CreateFolders(RootedPath(kRunFolder));
    int pipeFds[2];
    // Close-on-exec makes a successful execv close the service's write end, so setup reads an end
    // of file instead of an errno.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return errno;
    // A double fork: the service belongs to no process of setup, so it is
    // never left as setup's zombie and outlives setup.
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return errno;
    }
    if (child == 0) {
        setsid();
        const pid_t service = fork();
        if (service == 0) {
            const int in = open("/dev/null", O_RDONLY);
            // Opened before the account changes, so the log is created with setup's rights and not
            // those of the service's account.
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (in >= 0) dup2(in, 0);
            if (out >= 0) dup2(out, 1), dup2(out, 2);
            // The order matters: after setuid has given up root, setting the groups and the gid
            // would be refused.
            if (dropPrivileges &&
                (initgroups(userName.c_str(), gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
                const int failure = errno;
                (void)!write(pipeFds[1], &failure, sizeof failure);
                _exit(127);
            }
            char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
            execv(program.c_str(), argv);
            const int failure = errno;
            (void)!write(pipeFds[1], &failure, sizeof failure);
            _exit(127);
        }
        const int pid = int(service);
        (void)!write(pipeFds[1], &pid, sizeof pid);
        _exit(service > 0 ? 0 : 1);
    }
    // Setup's own write end has to go, or the second read would wait for an end of file that never
    // comes.
    close(pipeFds[1]);
    // The service's pid, then the end of the pipe once its exec closed it
    // (or the exec's errno): only then does the pid run the program.
    int pid = 0, failure = 0;
    const bool got = read(pipeFds[0], &pid, sizeof pid) == sizeof pid;
    // A second number in the pipe means that the service failed before or at its exec. The two
    // processes may write in either order; the count alone decides.
    const bool execFailed = got && read(pipeFds[0], &failure, sizeof failure) == sizeof failure;
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || pid <= 0 || execFailed) return kServiceNotActive;
    std::string error;
    if (!ReplaceFile(PidFilePath(name), std::to_string(pid) + "\n", error)) return EIO;
    return 0;
}

int SupervisorServices::Stop(const std::string& name) {
    if (!Registered(name)) return kServiceDoesNotExist;
    const int pid = RunningPid(name);
    if (!pid) return kServiceNotActive;
    // 0 means that the signal was sent, not that the service has ended. The pid file stays, and
    // RunningPid answers 0 for it once the process is gone.
    return kill(pid, SIGTERM) == 0 ? 0 : errno;
}

int SupervisorServices::Delete(const std::string& name) {
    const int rc = UnitFileServices::Delete(name);
    // If the unit could not be removed, the pid file stays, so that the still registered service
    // can be found.
    if (rc == 0) unlink(PidFilePath(name).c_str());
    return rc;
}

}  // namespace platform::sys

namespace platform {
template <>
sys::ServiceManager& RealBackend<sys::ServiceManager>() {
    static sys::SystemdServices systemd;
    static sys::SupervisorServices supervisor;
    // comm ends in a line break, hence the Trim. A setup root other than "/" gets the supervisor
    // even on a systemd machine, as systemctl would act on the machine's own units.
    const bool systemdRuns = sys::Trim(sys::ReadWhole("/proc/1/comm")) == "systemd" && sys::SetupRoot() == "/";
    return systemdRuns ? static_cast<sys::ServiceManager&>(systemd) : supervisor;
}
}  // namespace platform

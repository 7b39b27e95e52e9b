#include "prerequisites.h"

#include <stdlib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "debian_packages.h"
#include "firewall_rules.h"
#include "process.h"
#include "setup_app.h"
#include "setup_root.h"
#include "text_file.h"
#include "utilities.h"

namespace setup {
namespace sys = platform::sys;
namespace {

constexpr const char* kPostgresVersion = "15";
constexpr const char* kClusterName = "taldrin";

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The percent of a status line "<kind>:<id>:<percent>:<text>".
bool StatusPercent(const std::string& line, const char* kind, float& percent) {
    const std::size_t k = std::strlen(kind);
    if (line.compare(0, k, kind) != 0 || line.size() <= k || line[k] != ':') return false;
    const std::size_t first = line.find(':', k + 1);
    if (first == std::string::npos) return false;
    percent = std::strtof(line.c_str() + first + 1, nullptr);
    percent = std::clamp(percent, 0.0f, 100.0f);
    return true;
}

}  // namespace

// ---- CDebianPackage ----

CDebianPackage::CDebianPackage(CSetupApp& app, std::string packageName, std::vector<DebianRequirement> requirements,
                               int packageWeight)
    : CInstallPackage(app), requirements_(std::move(requirements)) {
    name = std::move(packageName);
    weight = packageWeight;
}

std::string CDebianPackage::GetSourcePath() const { return app.GetMediumFolder() + "/redist"; }

bool CDebianPackage::Detect() {
    DebianPackages& dpkg = sys::Current<DebianPackages>();
    missing_.clear();
    installedVersion.Clear();
    for (const DebianRequirement& r : requirements_) {
        const std::optional<std::string> version = dpkg.InstalledVersion(r.package);
        if (version && installedVersion.IsZero()) installedVersion = DottedVersion::Parse(*version);
        if (version && (r.minimumVersion.empty() || dpkg.CompareVersions(*version, r.minimumVersion) >= 0)) {
            app.LogFormat("Found installed package: %s, Version: %s", r.package.c_str(), version->c_str());
            continue;
        }
        missing_.push_back(r.package);
    }
    detected = missing_.empty();
    return true;
}

std::vector<std::string> CDebianPackage::InstallSources() const {
    std::vector<std::string> sources;
    const std::string redist = GetSourcePath();
    for (const std::string& package : missing_) {
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(redist, ec)) {
            const std::string file = entry.path().filename().string();
            if (file.rfind(package + "_", 0) == 0 && file.ends_with(".deb")) files.push_back(entry.path().string());
        }
        std::sort(files.begin(), files.end());
        sources.push_back(files.empty() ? package : files.back());
    }
    return sources;
}

void CDebianPackage::OnStatusLine(const std::string& line) {
    float percent = 0;
    if (StatusPercent(line, "dlstatus", percent)) downloaded_ = percent;
    else if (StatusPercent(line, "pmstatus", percent)) {
        downloaded_ = 100;
        installed_ = percent;
    } else {
        return;
    }
    // The download fills the first tenth of the package's share, the
    // installation the rest.
    const float w = float(weight);
    SetProgress(int(w * 0.1f * downloaded_ / 100.0f + w * 0.9f * installed_ / 100.0f));
}

bool CDebianPackage::Execute() {
    // A cancel that came before apt starts stops it from starting.
    if (IsCancelled()) return true;
    if (!missing_.empty() && !sys::Current<DebianPackages>().MayInstall()) {
        // On a test root nothing outside it changes: the machine's packages
        // are what the run can use.
        std::string list;
        for (const std::string& package : missing_) list += (list.empty() ? "" : ", ") + package;
        errorCode = 1603;
        errorText = "This computer lacks the Debian packages " + list +
                    ", which a run on a test root does not install.";
        app.LogFormat("Missing Debian packages: %s", list.c_str());
        return false;
    }
    if (!missing_.empty()) {
        app.CreateLogFolder();
        const std::vector<std::string> sources = InstallSources();
        std::vector<std::string> arguments = {"install", "-y", "--no-install-recommends", "-o", "APT::Status-Fd=3"};
        arguments.insert(arguments.end(), sources.begin(), sources.end());
        std::string list;
        for (const std::string& s : sources) list += (list.empty() ? "" : " ") + s;
        app.LogFormat("Installing Debian packages: %s", list.c_str());
        downloaded_ = installed_ = 0;
        const AptRun run = sys::Current<DebianPackages>().RunAptGet(
            arguments, app.GetLogFolder() + "/" + GetName() + ".log", [this](const std::string& line) { OnStatusLine(line); });
        if (!run.started) {
            errorCode = 1603;
            errorText = FormatResourceString(1022, GetName().c_str(), 0u, run.startError.c_str());
            app.LogFormat("Could not start apt-get: %s", run.startError.c_str());
            return false;
        }
        // apt ends with 0 also when dpkg reported a package as failed; that
        // is a failure too.
        if (run.exitCode != 0 || !run.lastError.empty()) {
            errorCode = 1603;
            errorText = FormatString("Exit code: %i", run.exitCode);
            if (!run.lastError.empty()) errorText += "\n" + run.lastError;
            app.LogFormat("apt-get failed: %s", errorText.c_str());
            return false;
        }
        SetProgress(weight);
    }
    errorCode = 0;
    return AfterInstall();
}

// ---- The rows ----

CVCRedistPackage::CVCRedistPackage(CSetupApp& app)
    : CDebianPackage(app, "Program runtime libraries (x64)",
                     {{"libstdc++6", "12"},
                      {"libqt6widgets6", "6.4"},
                      {"libqt6openglwidgets6", "6.4"},
                      {"libqt6printsupport6", "6.4"},
                      {"libqt6xml6", "6.4"},
                      {"qt6-qpa-plugins", "6.4"},
                      {"libglu1-mesa", ""},
                      {"fonts-liberation", ""}},
                     10000) {}

CSQLNativeClientPackage::CSQLNativeClientPackage(CSetupApp& app)
    : CDebianPackage(app, "Database client libraries", {{"libpq5", "15"}, {"unixodbc", ""}, {"odbc-mdbtools", ""}},
                     10000) {}

CSQLLocalDBPackage::CSQLLocalDBPackage(CSetupApp& app)
    : CDebianPackage(app, "SQLite 3 library", {{"libsqlite3-0", "3.33"}}, 20000) {}

CSambaPackage::CSambaPackage(CSetupApp& app) : CDebianPackage(app, "Samba file sharing", {{"samba", ""}}, 20000) {}

CSQLServerPackage::CSQLServerPackage(CSetupApp& app)
    : CDebianPackage(app, "PostgreSQL 15 server", {{"postgresql-15", "15"}, {"postgresql-common", ""}}, 100000) {}

std::string CSQLServerPackage::ClusterConfigurationRoot() {
    const char* root = getenv("PG_CLUSTER_CONF_ROOT");
    return root && *root == '/' ? root : sys::RootedPath("/etc/postgresql");
}

std::string CSQLServerPackage::ClusterFolder() {
    return ClusterConfigurationRoot() + "/" + kPostgresVersion + "/" + kClusterName;
}

// Beside the cluster's folder while setup makes the cluster: a cluster
// with it is one setup began and never finished.
std::string CSQLServerPackage::UnfinishedMarker() { return ClusterFolder() + ".setup-unfinished"; }

bool CSQLServerPackage::Detect() {
    CDebianPackage::Detect();
    detected = detected && Exists(ClusterFolder() + "/postgresql.conf") && !Exists(UnfinishedMarker());
    return true;
}

bool CSQLServerPackage::NeedsAction() { return !detected && app.Options().sqlExpress; }

namespace {

// Whether this run started the test root's cluster (and so stops it).
std::atomic<bool> testRootClusterStarted{false};

// A free TCP port of the loopback address; 0 when none can be had.
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

std::string ClusterDataFolder() {
    return sys::RootedPath(std::string("/var/lib/postgresql/") + kPostgresVersion + "/" + kClusterName);
}

std::string ClusterLogFile() {
    return sys::RootedPath(std::string("/var/log/postgresql/postgresql-") + kPostgresVersion + "-" + kClusterName + ".log");
}

// pg_ctl on the test root's cluster, as the server account (it refuses
// root), the configuration of the cluster's folder: the run's exit.
sys::ProcessExit ClusterControl(const std::vector<std::string>& action, const std::string& log, std::string& error) {
    std::vector<std::string> arguments = {"--reuid=postgres", "--regid=postgres", "--init-groups", "--",
                                          std::string("/usr/lib/postgresql/") + kPostgresVersion + "/bin/pg_ctl",
                                          "-D", ClusterDataFolder()};
    arguments.insert(arguments.end(), action.begin(), action.end());
    return sys::RunProcess(sys::Current<sys::ProcessLauncher>(), {"setpriv", std::move(arguments), {}, log}, error);
}

bool StartClusterBelowRoot(const std::string& log, std::string& error) {
    const sys::ProcessExit exit =
        ClusterControl({"-o", "-c config_file=\"" + CSQLServerPackage::ClusterFolder() + "/postgresql.conf\"", "-l",
                        ClusterLogFile(), "-w", "-t", "60", "start"},
                       log, error);
    if (!exit.Succeeded()) {
        if (error.empty()) error = FormatString("pg_ctl start failed. Exit code: %i", exit.code);
        return false;
    }
    testRootClusterStarted = true;
    return true;
}

}  // namespace

bool CSQLServerPackage::StartTestRootCluster(CSetupApp& app) {
    if (sys::SetupRoot() == "/" || !Exists(ClusterFolder() + "/postgresql.conf") || Exists(UnfinishedMarker()))
        return true;
    std::string error;
    const std::string log = sys::RootedPath("/var/log/postgresql/pg_ctl.log");
    // pg_ctl status: 0 running, 3 stopped.  Running at the start of a run,
    // it was left by a run cut off: this run takes it over and stops it.
    if (ClusterControl({"status"}, log, error).Succeeded()) {
        app.LogLine("The database cluster below the setup root was left running; it is stopped at the end of this run.");
        testRootClusterStarted = true;
        return true;
    }
    if (StartClusterBelowRoot(log, error)) return true;
    app.LogFormat("Cannot start the database cluster below the setup root: %s", error.c_str());
    return false;
}

void CSQLServerPackage::StopTestRootCluster(CSetupApp& app) {
    if (!testRootClusterStarted.exchange(false)) return;
    std::string error;
    if (!ClusterControl({"-m", "fast", "-w", "stop"}, sys::RootedPath("/var/log/postgresql/pg_ctl.log"), error).Succeeded())
        app.LogFormat("Cannot stop the database cluster below the setup root: %s", error.c_str());
}

void CSQLServerPackage::RemoveUnfinishedCluster(const std::string& log) {
    app.LogFormat("Removing the unfinished database cluster %s/%s", kPostgresVersion, kClusterName);
    std::string error;
    if (sys::SetupRoot() != "/") {
        // The server of a cluster made below a test root runs from its data
        // folder: stopped by it, whoever started it.
        if (Exists(ClusterDataFolder() + "/postmaster.pid"))
            ClusterControl({"-m", "immediate", "-w", "stop"}, log, error);
        testRootClusterStarted = false;
    } else {
        sys::RunProcess(sys::Current<sys::ProcessLauncher>(),
                        {"env", {"PG_CLUSTER_CONF_ROOT=" + ClusterConfigurationRoot(), "pg_dropcluster", "--stop",
                                 kPostgresVersion, kClusterName}, {}, log},
                        error);
    }
    // What is left of it: its folders were made by setup (the marker is
    // written only when neither existed).
    std::error_code ignored;
    std::filesystem::remove_all(ClusterFolder(), ignored);
    std::filesystem::remove_all(ClusterDataFolder(), ignored);
    std::filesystem::remove(UnfinishedMarker(), ignored);
}

bool CSQLServerPackage::AfterInstall() {
    sys::ProcessLauncher& launcher = sys::Current<sys::ProcessLauncher>();
    const std::string folder = ClusterFolder();
    const std::string log = app.GetLogFolder() + "/" + GetName() + ".log";
    // On a test root the cluster is made, configured and run below it and
    // listens on the loopback address only, so the run changes nothing of
    // the machine (no systemd unit, no socket or pid file in /run, no
    // address of the network).
    const bool testRoot = sys::SetupRoot() != "/";
    const auto fail = [&](const std::string& program, const sys::ProcessExit& exit, const std::string& error) {
        errorCode = 1603;
        errorText = exit.kind == sys::ProcessExit::Kind::NotStarted
                        ? FormatResourceString(1022, program.c_str(), 0u, error.c_str())
                        : FormatString("%s failed. Exit code: %i", program.c_str(), exit.code);
        app.LogFormat("%s", errorText.c_str());
        return false;
    };
    // The cluster tools find the clusters' configuration below the setup
    // root, never in the machine's own /etc/postgresql.
    const auto run = [&](const std::string& program, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"PG_CLUSTER_CONF_ROOT=" + ClusterConfigurationRoot(), program});
        std::string error;
        const sys::ProcessExit exit = sys::RunProcess(launcher, {"env", std::move(arguments), {}, log}, error);
        return exit.Succeeded() || fail(program, exit, error);
    };
    // A cluster an earlier run began and never finished (cut off while it
    // was made) is removed and made anew.
    if (Exists(UnfinishedMarker())) RemoveUnfinishedCluster(log);
    const bool create = !Exists(folder + "/postgresql.conf");
    // Making the cluster completes or is undone: the marker stands while it
    // is unfinished, a failure removes what was made, and a run cut off
    // leaves the marker to the next run.
    bool made = false;
    const auto unfinished = [&](bool ok) {
        if (!ok && made) RemoveUnfinishedCluster(log);
        return ok;
    };
    if (create) {
        if (!Exists(folder) && !Exists(ClusterDataFolder())) {
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ignored);
            std::string error;
            made = sys::ReplaceFile(UnfinishedMarker(), "pg_createcluster\n", error);
        }
        app.LogFormat("Creating the database cluster %s/%s", kPostgresVersion, kClusterName);
        std::vector<std::string> arguments = {"--start-conf=auto"};
        if (testRoot) {
            // A test root is a machine of its own: the cluster's data, log
            // and socket lie below it too, in folders the server account
            // owns, on a free port of the loopback address.
            const std::string data = sys::RootedPath(std::string("/var/lib/postgresql/") + kPostgresVersion);
            const std::string logs = sys::RootedPath("/var/log/postgresql");
            std::string socket = sys::RootedPath(sys::kTestRootClusterSocketFolder);
            socket.pop_back();
            std::error_code ignored;
            for (const std::string& f : {data, logs, socket}) {
                std::filesystem::create_directories(f, ignored);
                if (const struct passwd* owner = ::getpwnam("postgres")) ::chown(f.c_str(), owner->pw_uid, owner->pw_gid);
            }
            const int port = FreeLoopbackPort();
            if (port == 0) return unfinished(fail("pg_createcluster", {sys::ProcessExit::Kind::Exited, 1}, {}));
            arguments.insert(arguments.end(), {"-d", ClusterDataFolder(), "-l", ClusterLogFile(), "-s", socket, "-p",
                                               std::to_string(port), "-o", "listen_addresses=localhost"});
        } else {
            arguments.insert(arguments.end(), {"-o", "listen_addresses=*"});
        }
        arguments.insert(arguments.end(),
                         {kPostgresVersion, kClusterName, "--", "--auth-local=peer", "--auth-host=scram-sha-256"});
        if (!run("pg_createcluster", std::move(arguments))) return unfinished(false);
        // root administers the cluster, as the installing administrator
        // does on Windows; every other account connects as itself.
        // The two files are replaced whole and durably, keeping the owner
        // and mode the server reads them with: a power cut leaves the old
        // file or the new one, never a truncated one.
        const auto contents = [](const std::string& path) {
            std::ifstream in(path);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string ident = contents(folder + "/pg_ident.conf") + "taldrin root postgres\ntaldrin /^(.*)$ \\1\n";
        const std::string hba =
            std::string("local all all peer map=taldrin\n") +
            (testRoot ? "host all all 127.0.0.1/32 scram-sha-256\nhost all all ::1/128 scram-sha-256\n"
                      : "host all all 0.0.0.0/0 scram-sha-256\nhost all all ::/0 scram-sha-256\n") +
            contents(folder + "/pg_hba.conf");
        for (const auto& [name, bytes] : {std::pair{"pg_ident.conf", &ident}, std::pair{"pg_hba.conf", &hba}}) {
            std::string error;
            if (!sys::RewriteFile(folder + "/" + name, *bytes, error)) {
                errorCode = 1603;
                errorText = error;
                app.LogFormat("%s", errorText.c_str());
                return unfinished(false);
            }
        }
    }
    if (testRoot) {
        std::string error;
        StopTestRootCluster(app);
        if (!StartClusterBelowRoot(log, error))
            return unfinished(fail("pg_ctl", {sys::ProcessExit::Kind::Exited, 1}, error));
    } else if (!run("pg_ctlcluster", {kPostgresVersion, kClusterName, "restart"})) {
        return unfinished(false);
    }
    // The OS account that installs (root) connects as itself: a new
    // cluster gets its role, made through the map as the cluster's owner.
    if (create && !run("createuser", {"--cluster", std::string(kPostgresVersion) + "/" + kClusterName, "-U", "postgres",
                                      "--superuser", "root"}))
        return unfinished(false);
    if (made) {
        std::error_code ignored;
        std::filesystem::remove(UnfinishedMarker(), ignored);
    }
    return CreateFirewallRules();
}

bool CSQLServerPackage::CreateFirewallRules() {
    app.LogLine("Creating firewall rules");
    struct Rule {
        const char* program;
        const char* name;
        int protocol;
    };
    static constexpr Rule kRules[] = {
        {"/usr/lib/postgresql/15/bin/postgres", "Taldrin (SQLServer-In)", 256},
        {"/usr/sbin/avahi-daemon", "Taldrin (SQLBrowser-In)", 17},
    };
    for (const Rule& r : kRules) {
        const int result = app.AddFirewallRule(r.program, r.name, "Taldrin Server", r.protocol, sys::kDirectionIn);
        if (result < 0)
            app.LogFormat("Error (0x%08X). Failed to create firewall rule \"%s\"", unsigned(result), r.program);
    }
    return true;
}

}  // namespace setup

/*
 * Detects and installs the Debian packages that the product needs, and sets up a PostgreSQL
 * cluster for the server. Detect compares the requirements with the installed packages and leaves
 * the unmet ones in missing_, which Execute then hands to apt-get, so Detect has to run first.
 * Status lines from apt-get are turned into progress while it works. After a successful
 * installation Execute calls AfterInstall, where the server package creates its cluster, restarts
 * it, adds a role and asks for firewall rules. Failures are reported through errorCode and
 * errorText together with a false result.
 */
#include "prerequisites.h"

#include <stdlib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "debian_packages.h"
#include "firewall_rules.h"
#include "process.h"
#include "setup_app.h"
#include "setup_root.h"
#include "utilities.h"

namespace setup {
namespace sys = platform::sys;
namespace {

// Used for the cluster's paths and tool arguments. The package name "postgresql-15" and the server
// path in the firewall rules spell the number out themselves, so a change here must be made there
// too.
constexpr const char* kPostgresVersion = "15";
// The user map in pg_ident.conf and pg_hba.conf has the same name but is written out separately.
constexpr const char* kClusterName = "taldrin";

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The percent of a status line "<kind>:<id>:<percent>:<text>".
bool StatusPercent(const std::string& line, const char* kind, float& percent) {
    const std::size_t k = std::strlen(kind);
    if (line.compare(0, k, kind) != 0 || line.size() <= k || line[k] != ':') return false;
    // For kind "pmstatus", the line "pmstatus:samba:45.5:Unpacking" has its next colon after
    // "samba"; strtof reads 45.5 from there and stops at the following colon. Text that is no
    // number reads as 0.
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

// The result is in detected; the return value is true whether or not packages are missing. The
// list is rebuilt on each call, so a repeated detection does not add a package twice.
bool CDebianPackage::Detect() {
    DebianPackages& dpkg = sys::Current<DebianPackages>();
    missing_.clear();
    installedVersion.Clear();
    for (const DebianRequirement& r : requirements_) {
        const std::optional<std::string> version = dpkg.InstalledVersion(r.package);
        // The version shown for the whole row is that of the first requirement found installed,
        // even when it is too old to satisfy the minimum.
        if (version && installedVersion.IsZero()) installedVersion = DottedVersion::Parse(*version);
        // An empty minimum accepts whatever version is installed.
        if (version && (r.minimumVersion.empty() || dpkg.CompareVersions(*version, r.minimumVersion) >= 0)) {
            app.LogFormat("Found installed package: %s, Version: %s", r.package.c_str(), version->c_str());
            continue;
        }
        missing_.push_back(r.package);
    }
    detected = missing_.empty();
    return true;
}

// Chooses for each missing package a file from the medium, or its bare name when there is none,
// which apt-get then looks up in its configured package sources.
std::vector<std::string> CDebianPackage::InstallSources() const {
    std::vector<std::string> sources;
    const std::string redist = GetSourcePath();
    for (const std::string& package : missing_) {
        std::vector<std::string> files;
        std::error_code ec;
        // With the error code given, a missing folder makes an empty loop instead of an exception,
        // and the bare names are used.
        for (const auto& entry : std::filesystem::directory_iterator(redist, ec)) {
            const std::string file = entry.path().filename().string();
            // The underscore ends the package name in a Debian file name: "samba_" does not match
            // a file of "samba-common".
            if (file.rfind(package + "_", 0) == 0 && file.ends_with(".deb")) files.push_back(entry.path().string());
        }
        // Directory order is unspecified; sorting makes the choice among several files repeatable.
        std::sort(files.begin(), files.end());
        sources.push_back(files.empty() ? package : files.back());
    }
    return sources;
}

void CDebianPackage::OnStatusLine(const std::string& line) {
    float percent = 0;
    if (StatusPercent(line, "dlstatus", percent)) downloaded_ = percent;
    else if (StatusPercent(line, "pmstatus", percent)) {
        // Installation has begun, so the download share counts as full, also when local files left
        // nothing to download.
        downloaded_ = 100;
        installed_ = percent;
    } else {
        return;
    }
    // The download fills the first tenth of the package's share, the
    // installation the rest.
    const float w = float(weight);
    // With weight 10000, a finished download and an installation at 50 percent, this is 1000 +
    // 4500 = 5500.
    SetProgress(int(w * 0.1f * downloaded_ / 100.0f + w * 0.9f * installed_ / 100.0f));
}

bool CDebianPackage::Execute() {
    // A cancel that came before apt starts stops it from starting.
    if (IsCancelled()) return true;
    // Nothing may be missing here when only the server's cluster is absent; apt-get is then
    // skipped and AfterInstall still runs.
    if (!missing_.empty()) {
        app.CreateLogFolder();
        const std::vector<std::string> sources = InstallSources();
        // The descriptor number must stay 3, where RunWithPipes connects the status channel in the
        // child.
        std::vector<std::string> arguments = {"install", "-y", "--no-install-recommends", "-o", "APT::Status-Fd=3"};
        arguments.insert(arguments.end(), sources.begin(), sources.end());
        std::string list;
        for (const std::string& s : sources) list += (list.empty() ? "" : " ") + s;
        app.LogFormat("Installing Debian packages: %s", list.c_str());
        // A second run would otherwise start from the progress of the first.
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
            // With an exit status of 0 and a failed package, this line is what tells the cause.
            if (!run.lastError.empty()) errorText += "\n" + run.lastError;
            app.LogFormat("apt-get failed: %s", errorText.c_str());
            return false;
        }
        // The last status line may have stopped short of 100 percent.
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

// postgresql-common is listed because it brings the tools pg_createcluster and pg_ctlcluster that
// AfterInstall runs.
CSQLServerPackage::CSQLServerPackage(CSetupApp& app)
    : CDebianPackage(app, "PostgreSQL 15 server", {{"postgresql-15", "15"}, {"postgresql-common", ""}}, 100000) {}

std::string CSQLServerPackage::ClusterConfigurationRoot() {
    const char* root = getenv("PG_CLUSTER_CONF_ROOT");
    // A value that is unset, empty or not an absolute path is ignored in favour of the folder
    // under the setup root.
    return root && *root == '/' ? root : sys::RootedPath("/etc/postgresql");
}

std::string CSQLServerPackage::ClusterFolder() {
    return ClusterConfigurationRoot() + "/" + kPostgresVersion + "/" + kClusterName;
}

bool CSQLServerPackage::Detect() {
    CDebianPackage::Detect();
    // The packages alone are not enough: without this cluster's configuration the row stays
    // undetected, so that Execute can create it.
    detected = detected && Exists(ClusterFolder() + "/postgresql.conf");
    return true;
}

bool CSQLServerPackage::NeedsAction() { return !detected && app.Options().sqlExpress; }

// The steps depend on their order: the access files must be written before the restart that loads
// them, and createuser needs the server running with the new user map. A failed command ends the
// sequence, leaving the earlier steps in place.
bool CSQLServerPackage::AfterInstall() {
    sys::ProcessLauncher& launcher = sys::Current<sys::ProcessLauncher>();
    const std::string folder = ClusterFolder();
    const std::string log = app.GetLogFolder() + "/" + GetName() + ".log";
    // The cluster tools find the clusters' configuration below the setup
    // root, never in the machine's own /etc/postgresql.
    const auto run = [&](const std::string& program, std::vector<std::string> arguments) {
        // The command becomes "env PG_CLUSTER_CONF_ROOT=<root> pg_ctlcluster 15 taldrin restart",
        // which sets the variable for that child alone and leaves setup's own environment
        // unchanged.
        arguments.insert(arguments.begin(), {"PG_CLUSTER_CONF_ROOT=" + ClusterConfigurationRoot(), program});
        std::string error;
        const sys::ProcessExit exit = sys::RunProcess(launcher, {"env", std::move(arguments), {}, log}, error);
        if (exit.Succeeded()) return true;
        errorCode = 1603;
        errorText = exit.kind == sys::ProcessExit::Kind::NotStarted
                        ? FormatResourceString(1022, program.c_str(), 0u, error.c_str())
                        : FormatString("%s failed. Exit code: %i", program.c_str(), exit.code);
        app.LogFormat("%s", errorText.c_str());
        return false;
    };
    // Remembered now, because pg_createcluster makes this file and the role step below must still
    // know that the cluster is new. An existing cluster keeps its access files and roles and is
    // just restarted.
    const bool create = !Exists(folder + "/postgresql.conf");
    if (create) {
        app.LogFormat("Creating the database cluster %s/%s", kPostgresVersion, kClusterName);
        std::vector<std::string> arguments = {"--start-conf=auto"};
        if (sys::SetupRoot() != "/") {
            // A test root is a machine of its own: the cluster's data and
            // log lie below it too, in the folders the server account owns.
            const std::string data = sys::RootedPath(std::string("/var/lib/postgresql/") + kPostgresVersion);
            const std::string logs = sys::RootedPath("/var/log/postgresql");
            std::error_code ignored;
            for (const std::string& f : {data, logs}) {
                std::filesystem::create_directories(f, ignored);
                if (const struct passwd* owner = ::getpwnam("postgres")) ::chown(f.c_str(), owner->pw_uid, owner->pw_gid);
            }
            arguments.insert(arguments.end(), {"-d", data + "/" + kClusterName, "-l",
                                               logs + "/postgresql-" + kPostgresVersion + "-" + kClusterName + ".log"});
        }
        // Arguments after "--" are passed on to initdb; those before it belong to
        // pg_createcluster.
        arguments.insert(arguments.end(), {"-o", "listen_addresses=*", kPostgresVersion, kClusterName, "--",
                                           "--auth-local=peer", "--auth-host=scram-sha-256"});
        if (!run("pg_createcluster", std::move(arguments))) return false;
        // root administers the cluster, as the installing administrator
        // does on Windows; every other account connects as itself.
        std::ofstream(folder + "/pg_ident.conf", std::ios::app) << "taldrin root postgres\ntaldrin /^(.*)$ \\1\n";
        // The old rules are read completely before the file is truncated, so that they can be
        // written back after the new ones.
        std::string hba;
        {
            std::ifstream in(folder + "/pg_hba.conf");
            hba.assign(std::istreambuf_iterator<char>(in), {});
        }
        // PostgreSQL applies the first matching rule, so these lines must stand above the
        // generated ones. Local connections are checked by their system account through the map,
        // and TCP connections from other addresses by password.
        std::ofstream(folder + "/pg_hba.conf", std::ios::trunc)
            << "local all all peer map=taldrin\nhost all all 0.0.0.0/0 scram-sha-256\nhost all all ::/0 scram-sha-256\n"
            << hba;
    }
    if (!run("pg_ctlcluster", {kPostgresVersion, kClusterName, "restart"})) return false;
    // The OS account that installs (root) connects as itself: a new
    // cluster gets its role, made through the map as the cluster's owner.
    if (create && !run("createuser", {"--cluster", std::string(kPostgresVersion) + "/" + kClusterName, "-U", "postgres",
                                      "--superuser", "root"}))
        return false;
    return CreateFirewallRules();
}

// Reports success even when a rule could not be made: a failure is logged and the installation
// goes on.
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
        // Negative results are failures; the cast prints them as 32-bit hexadecimal, so -1 appears
        // as 0xFFFFFFFF.
        if (result < 0)
            app.LogFormat("Error (0x%08X). Failed to create firewall rule \"%s\"", unsigned(result), r.program);
    }
    return true;
}

}  // namespace setup

/*
 * Works out whether a migration has enough disk space and words the warning if not.
 * MeasureMigration fills the sizes from the source database, its data folder and the target
 * server; CheckMigrationSpace then assigns those sizes to the volumes involved and compares them
 * with the free space; SpaceWarningText turns the resulting list into a message. All sizes are
 * compared in whole megabytes. A measurement that fails leaves zero instead of stopping the run,
 * and unknown space on the target server is carried along as a flag.
 */
#include "migration_space.h"

#include <cstdlib>
#include <filesystem>

#include "database_steps.h"
#include "migrate_action.h"
#include "setup_root.h"
#include "setup_strings.h"
#include "sql_access.h"
#include "utilities.h"

namespace setup {
namespace {
namespace sys = platform::sys;
namespace fs = std::filesystem;

constexpr std::int64_t kMB = std::int64_t(1) << 20;
// Both measuring connections give up after this many seconds, their
// statements after kCommandTimeout.
constexpr int kConnectTimeout = 3;
constexpr int kCommandTimeout = 180;
// Volumes whose free and total space differ by at most this are taken
// for one.
constexpr std::int64_t kSameVolumeMB = 9;

// The path to hand the file system: a "//" path as it stands, any other
// below the setup root.
std::string FileSystemPath(const std::string& path) {
    return path.rfind("//", 0) == 0 ? path : sys::RootedPath(path);
}

// Drops trailing slashes but keeps a lone root: "/data//" becomes "/data" and "/" stays "/".
std::string WithoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// "/a/b" gives "/a", "/a" gives "/", and "/" gives itself; a name without a slash gives an empty
// string. The folder search below relies on the last two to know when to stop.
std::string Parent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

struct Volume {
    std::uint64_t id = 0;  // 0 when the folder cannot be read
    std::int64_t freeMB = 0, totalMB = 0;
    bool network = false;
    std::string root;
};

Volume ReadVolume(sys::VolumeInfo& volumes, const std::string& folder) {
    Volume v;
    const std::string path = FileSystemPath(WithoutSlash(folder));
    // Puts the id back to 0 in case the failed call wrote something into it.
    if (!volumes.VolumeId(path, v.id)) v.id = 0;
    sys::VolumeSpace space;
    // If the space cannot be read, both figures stay 0, so the volume counts as having nothing
    // free.
    if (volumes.Space(path, space)) {
        v.freeMB = std::int64_t(space.freeBytes / kMB);
        v.totalMB = std::int64_t(space.totalBytes / kMB);
    }
    v.network = sys::IsNetworkPath(volumes, path);
    if (const std::optional<sys::MountEntry> mount = volumes.MountOf(path)) v.root = mount->mountPoint;
    return v;
}

bool Near(std::int64_t a, std::int64_t b) { return std::llabs(a - b) <= kSameVolumeMB; }

// A need fits when a tenth more than it is available.
bool Fits(std::int64_t need, std::int64_t available) { return need + need / 10 <= available; }

// A connection text for the log, with the password's value hidden.
std::string WithoutPassword(std::string text) {
    const std::string key = "password='";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return text;
    // Looks for the closing quote and steps over a backslash together with the character after it,
    // so in password='a\'b' the escaped quote does not end the value. A text ending in a backslash
    // can push `end` one past the size, hence the std::min below. Without a closing quote,
    // everything to the end is hidden.
    std::size_t end = at + key.size();
    while (end < text.size() && text[end] != '\'') end += text[end] == '\\' ? 2 : 1;
    return text.replace(at + key.size(), std::min(end, text.size()) - at - key.size(), "***");
}

}  // namespace

// An empty result means everything fits. Otherwise the list holds every need, including those that
// fit by themselves, so the warning shows the whole picture.
std::vector<SpaceShortage> CheckMigrationSpace(const MigrationMeasures& m, InstallMode installMode,
                                               const std::string& programDataDir, sys::VolumeInfo& volumes) {
    // The target folder may not exist yet: its nearest existing folder is
    // measured.
    std::string probe = WithoutSlash(programDataDir);
    std::error_code error;
    // The error-code overload keeps an unreadable path from throwing; it simply counts as no
    // folder and the search moves up. It ends at the root, which is its own parent, or at a
    // relative name with no parent left.
    while (!fs::is_directory(FileSystemPath(probe), error)) {
        const std::string parent = Parent(probe);
        if (parent.empty() || parent == probe) break;
        probe = parent;
    }
    const Volume s = ReadVolume(volumes, m.sourceFolder), t = ReadVolume(volumes, probe);
    const std::int64_t tsf = m.targetServerFreeMB, tst = m.targetServerTotalMB;
    // Three places need room: the source folder's volume (s), the target folder's volume (t) and
    // the database server's volume (q). These flags say which of them coincide, so that needs on a
    // shared volume are added up instead of each being checked against the same free space.
    const bool st = s.id == t.id;
    // The server reports only sizes, not a volume id, so its volume is matched by free and total
    // space. With 50000 of 200000 MB free in the folder and 49995 of 200000 on the server, the two
    // count as one. A single workspace has its database on the target volume, so no match is
    // needed.
    const bool qt = installMode == kModeSingleWorkspace || (Near(t.freeMB, tsf) && Near(t.totalMB, tst));
    // Tested only when the other two do not hold, so at most one pairing with the server's volume
    // applies.
    const bool qs = !st && !qt && Near(s.freeMB, tsf) && Near(s.totalMB, tst);

    // A network folder is named by its path, a local one by the mount point of its volume.
    const std::string onT = t.network ? FormatResourceString(62, programDataDir.c_str())
                                      : FormatResourceString(63, t.root.c_str());
    const std::string onS = s.network ? FormatResourceString(62, m.sourceFolder.c_str())
                                      : FormatResourceString(63, s.root.c_str());
    const std::string onQ = FormatResourceString(64, m.targetInstance.c_str());
    const std::int64_t sdb = m.sourceDatabaseMB, sres = m.sourceReservedMB, spd = m.sourceProcessDataMB;
    struct Need {
        // Points at one of the three texts above, and the address also tells later which entry is
        // the server's.
        const std::string* location;
        std::int64_t need, available;
    };
    const bool serverUnknown = m.targetServerSpaceUnknown;
    std::vector<Need> needs;
    // With 1000 MB of database, 800 reserved and 200 of process data, one shared volume needs
    // 2000. With three separate volumes the source needs 800, the target 1000 and the server 1000:
    // the reserved size is counted on both the source and the target when they differ.
    if (st && qt) {
        needs = {{&onT, sdb + sres + spd, t.freeMB}};
    } else if (st) {
        needs = {{&onT, sres + spd, t.freeMB}, {&onQ, sdb, tsf}};
    } else if (qt) {
        needs = {{&onS, sres, s.freeMB}, {&onT, spd + sres + sdb, t.freeMB}};
    } else if (qs) {
        needs = {{&onS, sdb + sres, s.freeMB}, {&onT, sres + spd, t.freeMB}};
    } else {
        needs = {{&onS, sres, s.freeMB}, {&onT, spd + sres, t.freeMB}, {&onQ, sdb, tsf}};
    }
    bool fits = true;
    // The extra tenth is an integer division: a need of 100 requires 110, while a need of 9 fits
    // in exactly 9.
    for (const Need& n : needs) fits = fits && Fits(n.need, n.available);
    std::vector<SpaceShortage> shortages;
    if (!fits)
        for (const Need& n : needs)
            shortages.push_back({*n.location, int(n.need), int(n.available), serverUnknown && n.location == &onQ});
    return shortages;
}

std::string SpaceWarningText(const std::vector<SpaceShortage>& shortages) {
    std::string text = LoadSetupString(65) + "\n\n";
    for (const SpaceShortage& s : shortages) {
        // A need without a location text is listed by its figures alone.
        if (!s.location.empty()) text += s.location + "\n";
        text += FormatResourceString(66, s.required) + "\n" +
                (s.availableUnknown ? LoadSetupString(1044) : FormatResourceString(67, s.available)) + "\n\n";
    }
    return text + "\n" + LoadSetupString(68);
}

bool MigrationNeedsSpaceCheck(const SetupOptions& o) {
    // The release limit applies only to migrating from a previous release; a migration from an SQL
    // source is checked whatever the release number.
    return (o.migrationKind == kMigratePrevious && o.previousRelease >= 4) || o.migrationKind == kMigrateFromSql;
}

MigrationProbe DatabaseMigrationProbe(CSetupApp& app) {
    MigrationProbe probe;
    probe.open = [](const std::string& text, int timeout) { return server::OpenSqlConnection(text, timeout); };
    // Holds the application by reference, so the probe must not outlive it.
    probe.sourceConnection = [&app](const std::string& serverName, const std::string& database) {
        return server::SourceConnectionText(app, serverName, database);
    };
    return probe;
}

// Returns false only when the source cannot be identified: its release information is unreadable
// or the source text has no '@'. Failed connections and queries still return true, with the
// source's error passed to `sourceError` and the server's marked in the measures.
bool MeasureMigration(CSetupApp& app, const MigrationProbe& probe, MigrationMeasures& m,
                      const std::function<void(const std::string&)>& sourceError) {
    m = MigrationMeasures();
    const SetupOptions& o = app.Options();
    std::string serverName, database;
    if (o.migrationKind == kMigratePrevious) {
        migration::ReleaseInfo info;
        std::string errorText;
        if (!migration::ReadReleaseInfo(o.previousRelease, info, errorText, app)) return false;
        serverName = info.dataSource;
        // The database file takes precedence; the name is used only when no file is recorded.
        database = info.databaseFile.empty() ? info.databaseName : info.databaseFile;
        m.sourceFolder = info.processDataFolder;
    } else {
        // Splits at the first '@', so "srv@db" gives server "srv" and database "db", and any later
        // '@' stays in the database part.
        const std::size_t at = o.migrationSource.find('@');
        if (at == std::string::npos) return false;
        serverName = o.migrationSource.substr(0, at);
        database = o.migrationSource.substr(at + 1);
    }

    try {
        const std::unique_ptr<server::ISqlConnection> source =
            probe.open(probe.sourceConnection(serverName, database), kConnectTimeout);
        source->SetCommandTimeout(kCommandTimeout);
        // For a previous release the folder is already known from its release information; here
        // the source database has to be asked.
        if (o.migrationKind == kMigrateFromSql) {
            std::string location;
            if (server::GetProcessDataLocation(*source, location)) m.sourceFolder = location;
        }
        // The sizes arrive in kilobytes. If a later query throws, the values already stored are
        // kept and the remaining ones stay 0.
        m.sourceDatabaseMB = server::GetDatabaseFilesSize(*source) / 1024;
        m.sourceReservedMB = server::GetDatabaseReservedSize(*source) / 1024;
        if (!m.sourceFolder.empty())
            m.sourceProcessDataMB = migration::GetFolderSize(FileSystemPath(WithoutSlash(m.sourceFolder)), true) / kMB;
    } catch (const server::SqlException& e) {
        sourceError(server::SqlErrorText(e.error));
    }

    if (o.installMode() == kModeSingleWorkspace) {
        // The embedded database is its file: it exists when the file does,
        // and lies on the target folder's volume.
        m.targetInstance = server::kEmbeddedServerName;
        std::error_code error;
        m.targetExists = fs::exists(server::ProductDataFilePath(app), error);
        // No server is contacted for a single workspace. Its server figures stay 0, which is
        // harmless because the space check treats that mode as sharing the target volume without
        // looking at them.
        return true;
    }
    m.targetInstance = o.serverName;
    const std::string text = server::ServerConnectionText(app);
    app.LogFormat("Establishing connection (%s)", WithoutPassword(text).c_str());
    try {
        const std::unique_ptr<server::ISqlConnection> target = probe.open(text, kConnectTimeout);
        target->SetCommandTimeout(kCommandTimeout);
        m.targetExists = server::DatabaseExists(*target, "Taldrin2026");
        std::uint64_t available = 0, total = 0;
        // Until the product's database exists, the server is asked about "postgres" instead, since
        // the volume query needs a database name.
        if (server::GetVolumeSpace(*target, m.targetExists ? "Taldrin2026" : "postgres", available, total)) {
            m.targetServerFreeMB = std::int64_t(available / kMB);
            m.targetServerTotalMB = std::int64_t(total / kMB);
        } else {
            m.targetServerSpaceUnknown = true;
        }
    } catch (const server::SqlException&) {
        // `targetExists` is left alone, so an answer obtained before the failure survives. With
        // the space at 0 and marked unknown, a separate server entry with any database size fails
        // the check and is worded as unknown instead of as 0 MB.
        m.targetServerFreeMB = m.targetServerTotalMB = 0;
        m.targetServerSpaceUnknown = true;
    }
    return true;
}

}  // namespace setup

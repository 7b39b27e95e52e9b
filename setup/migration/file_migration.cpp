// The file phase of the migration: classifying, copying and converting the
// files of an earlier release's process data folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include "migrate_action.h"
#include "postprocess.h"
#include "setup_root.h"
#include "text_file.h"
#include "utilities.h"

namespace setup::migration {
namespace fs = std::filesystem;
namespace sys = platform::sys;

namespace {

// The size test comes first, so a text shorter than the prefix is simply no match. With "PP/" as
// prefix, "pp/a.dll" matches and "PP" does not.
bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && sys::EqualsIgnoringCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

// The loop stops at one character, so the root folder "/" survives, while "/data//" becomes
// "/data".
std::string TrimTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Folder part, stem and extension of a relative name.  A name ".", "..",
// one without "." and one whose only "." is its first character have no
// extension.
struct NameParts {
    std::string folder, stem, extension;
};
// Only the last "." of the file name counts: "DB/Parts.v2.mdb" gives folder "DB", stem "Parts.v2"
// and extension ".mdb". The extension keeps its dot, so comparisons have to include it. Dots in
// the folder part play no role, because the file name is cut off first.
NameParts SplitName(const std::string& relative) {
    NameParts parts;
    const std::size_t slash = relative.rfind('/');
    const std::string file = slash == std::string::npos ? relative : relative.substr(slash + 1);
    if (slash != std::string::npos) parts.folder = relative.substr(0, slash);
    const std::size_t dot = file.rfind('.');
    if (file == "." || file == ".." || dot == std::string::npos || dot == 0) {
        parts.stem = file;
    } else {
        parts.stem = file.substr(0, dot);
        parts.extension = file.substr(dot);
    }
    return parts;
}

bool IsExtension(const NameParts& parts, std::string_view extension) {
    return sys::EqualsIgnoringCase(parts.extension, extension);
}

// stat follows symbolic links, so a dangling link counts as not existing. Any other failure, such
// as a folder that may not be searched, also answers false.
bool ExistsPath(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Only A to Z are changed, independent of the locale. The bytes of a multi-byte UTF-8 character
// pass through untouched, so names that differ in the case of an accented letter stay different
// keys.
std::string FoldAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

// Names below the new process data folder looked up ignoring case, each
// folder read once, so a walk over many files stays linear.
class CMigrateAction::FolderNames {
public:
    // `relative` below `base` (with a trailing "/"), every name that
    // exists under another letter case taken as it exists.
    std::string Resolve(const std::string& base, const std::string& relative) {
        std::string at = base;
        std::size_t start = 0;
        while (start < relative.size()) {
            std::size_t end = relative.find('/', start);
            if (end == std::string::npos) end = relative.size();
            std::string name = relative.substr(start, end - start);
            // Empty parts are dropped, which collapses doubled slashes into one.
            if (!name.empty()) {
                const Listing& listing = Read(at);
                // An exact match wins over a folded one, so two names that differ only in case
                // each resolve to themselves.
                if (!listing.exact.count(name)) {
                    const auto folded = listing.folded.find(FoldAscii(name));
                    if (folded != listing.folded.end()) name = folded->second;
                }
                at += name;
                if (end < relative.size()) at += '/';
            }
            start = end + 1;
        }
        return at;
    }
    // `path` (below `base`) and the folders above it now exist.
    void Added(const std::string& base, const std::string& path) {
        std::size_t start = base.size();
        while (start < path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            Insert(Read(path.substr(0, start)), path.substr(start, end - start));
            start = end + 1;
        }
    }

private:
    struct Listing {
        std::unordered_set<std::string> exact;
        std::unordered_map<std::string, std::string> folded;
    };
    // When several names fold to the same key, emplace keeps the first one inserted, so a lookup
    // in a third spelling gets that one. The early return leaves a known name unchanged.
    static void Insert(Listing& listing, const std::string& name) {
        if (name.empty() || !listing.exact.insert(name).second) return;
        listing.folded.emplace(FoldAscii(name), name);
    }
    Listing& Read(const std::string& folder) {
        const auto found = listings_.find(folder);
        if (found != listings_.end()) return found->second;
        // The entry is made before the folder is opened, so a folder that cannot be read is cached
        // as empty and not tried again. The returned reference stays valid while further folders
        // are added, since an unordered_map does not move its elements on a rehash.
        Listing& listing = listings_[folder];
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") Insert(listing, name);
            }
            ::closedir(dir);
        }
        return listing;
    }
    std::unordered_map<std::string, Listing> listings_;
};

// ---- Walking folders ----

namespace {
template <class Visit>
void Walk(const std::string& folder, bool recursive, const Visit& visit) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        // lstat does not follow links, so a symbolic link is neither a folder nor a regular file
        // here and is passed over. That keeps the recursion from running in circles or leaving the
        // source folder. An entry that cannot be examined is skipped without a report.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (recursive) Walk(path, true, visit);
        } else if (S_ISREG(st.st_mode)) {
            visit(path, static_cast<std::int64_t>(st.st_size));
        }
    }
    ::closedir(dir);
}
}  // namespace

// Appends to `list` without clearing it. Sizes are rounded down to whole KB for each file, so a
// file of 1023 bytes counts as 0 and one of 2500 bytes as 2.
void ListFiles(const std::string& folder, bool recursive, std::vector<MigrationFile>& list) {
    Walk(folder, recursive, [&](const std::string& path, std::int64_t size) {
        list.push_back({path, static_cast<int>(size / 1024)});
    });
}

// Sums bytes and leaves the division to the caller, so small files still count together: three
// files of 512 bytes make 1536 bytes, while ListFiles would give each of them 0 KB. A folder that
// cannot be opened has size 0.
std::int64_t GetFolderSize(const std::string& folder, bool recursive) {
    std::int64_t total = 0;
    Walk(folder, recursive, [&](const std::string&, std::int64_t size) { total += size; });
    return total;
}

// ---- Classifying ----

bool CMigrateAction::MacroHasImage(const std::string& xslPath) {
    std::ifstream file(xslPath, std::ios::binary);
    // A missing or unreadable ".xsl" counts as having an image. Both callers then leave the ".bmp"
    // behind, so a bitmap is migrated only beside a macro that was read and does not contain the
    // text.
    if (!file) return true;
    std::string line;
    while (std::getline(file, line))
        if (line.find("kvx:Image") != std::string::npos) return true;
    return false;
}

// Decides from the relative name whether a file is migrated, and how through `kind`, which means
// something only when the answer is true. The tests run from the special folders to the general
// rule, and the first matching folder decides. GetMigratableSize and MigrateFiles both ask here,
// so the estimate follows the same selection as the copying.
bool CMigrateAction::ClassifyFile(const std::string& sourceFolder, const std::string& relative,
                                  const std::string& destination, FileKind& kind) {
    for (const char* left : {"Workspaces/", "IMP/BEVEL/", "TPRINT/", "Logs/"})
        if (StartsWithIgnoringCase(relative, left)) return false;
    kind = kFileCopy;
    const NameParts parts = SplitName(relative);
    if (StartsWithIgnoringCase(relative, std::string(kMacrosFolder) + "/")) {
        if (IsExtension(parts, ".bmp")) {
            // The companion ".xsl" of the same stem in the same folder.
            const std::string xsl = ResolveIgnoringCase(sys::RootedPath(sourceFolder), parts.folder + "/" + parts.stem + ".xsl");
            return !MacroHasImage(xsl);
        }
        return IsExtension(parts, ".xsl");
    }
    // A ".dll" already present in the new folder is kept; other files in this folder replace what
    // is there. `destination` must therefore already be resolved to the spelling on disk, or an
    // existing library in another case would be missed.
    if (StartsWithIgnoringCase(relative, "PP/")) return !IsExtension(parts, ".dll") || !ExistsPath(destination);
    // Has to stand before the "DB/" test, which would match these names too and treat nest
    // databases as ordinary ones. Only the stems nest and nesti pass: "DB/Straight/NEST.mdb"
    // becomes kFileNest, its ".db" is a plain copy, and "DB/Straight/other.mdb" is left out.
    if (StartsWithIgnoringCase(relative, "DB/Straight")) {
        const bool nest = sys::EqualsIgnoringCase(parts.stem, "nest");
        const bool nesti = sys::EqualsIgnoringCase(parts.stem, "nesti");
        if (IsExtension(parts, ".mdb")) {
            if (nest) kind = kFileNest;
            else if (nesti) kind = kFileNesti;
            return nest || nesti;
        }
        return IsExtension(parts, ".db") && (nest || nesti);
    }
    if (StartsWithIgnoringCase(relative, "DB/")) {
        // A Linux release's product database went through the database
        // phase: copying it would replace the migrated one.
        if (!embeddedFile_.empty() && sys::EqualsIgnoringCase(relative, kEmbeddedDatabaseFile)) return false;
        // Other Access databases are converted rather than copied, and ".db" files are copied as
        // they are. Files with another extension in this folder are left out.
        if (IsExtension(parts, ".mdb")) {
            // The database phase reads the parts library itself.
            if (sys::EqualsIgnoringCase(parts.stem, "PartLib") || sys::EqualsIgnoringCase(parts.stem, "ZephBevel Declarations"))
                return false;
            kind = kFileDatabase;
            return true;
        }
        return IsExtension(parts, ".db");
    }
    return true;
}

// Adds up the KB of the files MigrateFiles would take, without creating anything, so the listings
// need no call of Added. The sum is kept in 64 bits and capped at INT32_MAX for the int weights.
int CMigrateAction::GetMigratableSize(const std::string& sourceFolder) {
    const std::string trimmed = TrimTrailingSlashes(sys::RootedPath(sourceFolder));
    const std::string programData = sys::RootedPath(app_.Options().programDataDir);
    std::int64_t total = 0;
    std::vector<MigrationFile> files;
    ListFiles(trimmed, true, files);
    FolderNames names;
    for (const MigrationFile& file : files) {
        const std::string relative = file.path.substr(trimmed.size() + 1);
        FileKind kind = kFileCopy;
        if (ClassifyFile(sourceFolder, relative, names.Resolve(programData, relative), kind)) total += file.sizeKB;
    }
    return static_cast<int>(std::min<std::int64_t>(total, INT32_MAX));
}

// ---- Progress ----

void CMigrateAction::MoveFilesProgress(double doneKB) {
    if (filesTotalKB <= 0) {
        SetProgress(phaseBase + filesWeight);
        return;
    }
    const double share = doneKB * filesWeight / filesTotalKB;
    SetProgress(phaseBase + static_cast<int>(std::min<double>(filesWeight, share)));
}

// Handed to the updater as a plain pointer. It lives on the stack of MigrateFiles and is valid
// only while the update call runs. `span` is the part of the file's KB that the update may fill.
struct CMigrateAction::InplaceContext {
    CMigrateAction* step;
    int span;
};

// Moves the bar without changing filesDoneKB, which grows only once the file is finished. For a
// file of 800 KB the span is 400, so 30 of 60 steps show 200 KB beyond the files already done. The
// result is 0 after a cancel and 1 otherwise.
int CMigrateAction::OnInplaceProgress(int done, int total, void* context) {
    const InplaceContext& c = *static_cast<InplaceContext*>(context);
    if (c.step->IsCancelled()) return 0;
    if (total > 0) c.step->MoveFilesProgress(c.step->filesDoneKB + static_cast<double>(done) * c.span / total);
    return 1;
}

// ---- Files ----

std::string CMigrateAction::MakeTempFile(const char* extension) {
    std::string name = app_.GetTempFolder() + "temp_XXXXXX" + extension;
    // mkstemps needs the suffix length to find the six X characters, which must stand directly
    // before the suffix.
    const int fd = ::mkstemps(name.data(), static_cast<int>(std::strlen(extension)));
    if (fd < 0) return {};
    ::close(fd);
    return name;
}

// The copy goes in under a private name beside its place and is renamed in
// durably: a cut-off or a power cut leaves the old file or the whole new
// one, never a part of it.
bool CMigrateAction::CopyReplacing(const std::string& from, const std::string& to, int& errorNumber) {
    // Staying in the folder of `to` keeps both names on one filesystem, which a rename requires.
    // That folder must exist before the call.
    std::string temp = to + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        errorNumber = errno;
        return false;
    }
    std::error_code error;
    // overwrite_existing is needed because mkostemp has already created the empty file.
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, error);
    if (error) {
        errorNumber = error.value();
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (!sys::RenameDurably(fd, temp, to)) {
        errorNumber = errno;
        ::unlink(temp.c_str());
        return false;
    }
    errorNumber = 0;
    return true;
}

// The converter is created at the first use and kept in services_, so later databases share it.
// One supplied with the services is used instead.
ProcessDatabaseConverter& CMigrateAction::Converter() {
    if (!services_.converter) services_.converter = std::make_shared<ProcessDatabaseConverter>();
    return *services_.converter;
}

converter::ConversionSummary ProcessDatabaseConverter::Convert(const std::string& accessPath,
                                                               const std::string& sqlitePath) {
    return converter::ConvertAccessDatabase(accessPath, sqlitePath);
}

void ProcessDatabaseConverter::PostProcess(const std::string& sqlitePath) { converter::PostProcessDatabase(sqlitePath); }

// Converts into a temporary file and puts the result in place only after the post-processing, so a
// failure in either leaves the existing ".db" alone. `destination` still carries the ".mdb" name
// and must contain a "/": "DB/Foo.mdb" ends as "DB/Foo.db". Errors are logged, and the temporary
// file is removed on success and failure alike.
bool CMigrateAction::ConvertProcessDatabase(const std::string& source, const std::string& destination,
                                            const std::string& relative) {
    const std::string temp = MakeTempFile(".db");
    if (temp.empty()) {
        app_.LogFormat("Error %i migrating:\t%s", errno, relative.c_str());
        return false;
    }
    bool written = false;
    try {
        const converter::ConversionSummary summary = Converter().Convert(source, temp);
        Converter().PostProcess(temp);
        // The ".db" beside the destination, as the new folder spells it.
        const std::size_t slash = destination.rfind('/');
        const NameParts parts = SplitName(destination.substr(slash + 1));
        const std::string target = ResolveIgnoringCase(destination.substr(0, slash + 1), parts.stem + ".db");
        int errorNumber = 0;
        if (CopyReplacing(temp, target, errorNumber)) {
            app_.LogFormat("Migrated:\t%s", relative.c_str());
            // Rejected rows are counted apart, and the file is kept.
            app_.LogFormat("Rows:\t%s: %lld inserted, %lld rejected", relative.c_str(),
                           static_cast<long long>(summary.Inserted()), static_cast<long long>(summary.Rejected()));
            written = true;
        } else {
            app_.LogFormat("Error %i migrating:\t%s", errorNumber, relative.c_str());
        }
    } catch (const std::exception& error) {
        app_.LogFormat("Error converting:\t%s: %s", relative.c_str(), error.what());
    }
    ::unlink(temp.c_str());
    return written;
}

// A file that fails is logged and the loop goes on, so the result is true even then, and also
// after a cancel. Cancelling is noticed between files here and during an update through
// OnInplaceProgress.
bool CMigrateAction::MigrateFiles(const std::string& sourceFolder) {
    if (IsCancelled()) return true;
    app_.LogFormat("Migrating process data files from %s", sourceFolder.c_str());
    const std::string trimmed = TrimTrailingSlashes(sys::RootedPath(sourceFolder));
    const std::string programData = sys::RootedPath(app_.Options().programDataDir);
    std::vector<MigrationFile> files;
    ListFiles(trimmed, true, files);
    if (files.empty()) {
        // Nothing to copy: the bar moves to the end of the phase at once.
        phaseBase += filesWeight;
        SetProgress(phaseBase);
        return true;
    }
    FolderNames names;
    for (const MigrationFile& file : files) {
        if (IsCancelled()) return true;
        // The extra 1 skips the "/" that Walk puts between the folder and the name: "/old/DB/a.db"
        // under "/old" gives "DB/a.db".
        const std::string relative = file.path.substr(trimmed.size() + 1);
        const std::string destination = names.Resolve(programData, relative);
        FileKind kind = kFileCopy;
        if (!ClassifyFile(sourceFolder, relative, destination, kind)) {
            app_.LogFormat("Skipped:\t%s", relative.c_str());
            // Skipped files add nothing to filesDoneKB, just as GetMigratableSize leaves them out
            // of the total.
            continue;
        }
        std::error_code ignored;
        // The error is ignored because a folder that could not be made shows up in the copy that
        // follows, which logs its own error.
        fs::create_directories(fs::path(destination).parent_path(), ignored);
        // The names this file adds (a converted database adds its ".db",
        // which the next lookup of the folder's listing may not hold).
        names.Added(programData, destination);
        int errorNumber = 0;
        switch (kind) {
        case kFileCopy:
            if (CopyReplacing(file.path, destination, errorNumber)) app_.LogFormat("Migrated:\t%s", relative.c_str());
            else app_.LogFormat("Error %i migrating:\t%s", errorNumber, relative.c_str());
            break;
        case kFileDatabase:
            ConvertProcessDatabase(file.path, destination, relative);
            break;
        case kFileNest:
        case kFileNesti: {
            // Updated and converted on a copy, so the source stays as it was.
            const std::string temp = MakeTempFile(".mdb");
            if (temp.empty() || !CopyReplacing(file.path, temp, errorNumber)) {
                app_.LogFormat("Error %i migrating:\t%s", temp.empty() ? errno : errorNumber, relative.c_str());
            } else {
                // Conversion depends on this flag: it is set when the copy already has the right
                // version or was updated successfully. After a failed update or an exception it
                // stays false and the destination is not written.
                bool current = false;
                try {
                    std::unique_ptr<MigrationUpdater> updater = NewUpdater();
                    current = updater->CheckProcessDatabaseVersion(temp);
                    if (!current) {
                        // Half of the file's KB is given to the update. The rest is added after
                        // the switch, once the conversion is done.
                        InplaceContext context{this, file.sizeKB / 2};
                        if (updater->UpdateProcessDatabaseInplace(temp, kind == kFileNest ? 0 : 1, OnInplaceProgress, &context)) {
                            app_.LogFormat("Updated:\t%s", relative.c_str());
                            current = true;
                        } else {
                            const int code = updater->GetLastError();
                            // A failure without a code is still reported.
                            const std::string text = code != 0 && services_.updaterErrorText
                                                         ? services_.updaterErrorText(code)
                                                         : std::string("The updater gave no reason.");
                            app_.LogFormat("Error updating:\t%s: %s", relative.c_str(), text.c_str());
                        }
                    }
                } catch (const std::exception& error) {
                    app_.LogFormat("Error updating:\t%s: %s", relative.c_str(), error.what());
                }
                if (current) ConvertProcessDatabase(temp, destination, relative);
            }
            if (!temp.empty()) ::unlink(temp.c_str());
            break;
        }
        }
        // Counted whether or not the file succeeded, so that errors do not hold the bar back.
        filesDoneKB += file.sizeKB;
        MoveFilesProgress(filesDoneKB);
    }
    phaseBase += filesWeight;
    return true;
}

// Reads only the top level of the folder and takes ".xsl" files plus bitmaps whose macro has no
// image. It leaves phaseBase alone: MigrateFiles runs afterwards and moves it once for both, while
// filesDoneKB carries on from here.
bool CMigrateAction::MigrateMacros(const std::string& macrosFolder) {
    app_.LogFormat("Migrating macros from %s", macrosFolder.c_str());
    const std::string folder = TrimTrailingSlashes(sys::RootedPath(macrosFolder));
    std::vector<MigrationFile> files;
    ListFiles(folder, false, files);
    if (files.empty()) return true;
    const std::string target = ResolveIgnoringCase(sys::RootedPath(app_.Options().programDataDir), kMacrosFolder);
    // The new process data folder may not have a macros folder yet.
    std::error_code ignored;
    fs::create_directories(target, ignored);
    for (const MigrationFile& file : files) {
        const std::string relative = file.path.substr(folder.size() + 1);
        const NameParts parts = SplitName(relative);
        bool migrated = IsExtension(parts, ".xsl");
        if (IsExtension(parts, ".bmp")) migrated = !MacroHasImage(ResolveIgnoringCase(folder + "/", parts.stem + ".xsl"));
        if (!migrated) {
            app_.LogFormat("Skipped:\t%s", relative.c_str());
        } else {
            int errorNumber = 0;
            if (CopyReplacing(file.path, ResolveIgnoringCase(target + "/", relative), errorNumber))
                app_.LogFormat("Migrated:\t%s", relative.c_str());
            else
                app_.LogFormat("Error %i migrating:\t%s", errorNumber, relative.c_str());
        }
        // Skipped files count too, because the weight taken in Validate covers the whole size of
        // this folder.
        filesDoneKB += file.sizeKB;
        MoveFilesProgress(filesDoneKB);
    }
    return true;
}

}  // namespace setup::migration

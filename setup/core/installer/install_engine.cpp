// The installation itself: the property command line and the installed
// state decide which features are removed, installed or reinstalled; the
// changes are listed first (the script), then carried out with progress,
// and settled only when all of them have succeeded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "file_transaction.h"
#include "setup/core/installer/files_in_use.h"
#include "install_engine_internal.h"
#include "installer.h"
#include "message_box.h"
#include "package_file.h"
#include "product_store.h"
#include "property_line.h"
#include "settings_keys.h"
#include "settings_store.h"
#include "setup_root.h"
#include "text_file.h"

namespace setup::installer {
namespace sys = platform::sys;

// ---- Resolving a package ----

bool ResolveDirectories(const PackageTables& tables, const Properties& properties,
                        std::map<std::string, std::string>& targets, std::string& error) {
    // The pointers lead into tables.directories, which must stay unchanged during the call. Every
    // target stored below is absolute and ends with a slash, so callers can append a file name
    // directly.
    std::map<std::string, const DirectoryRow*> rows;
    for (const DirectoryRow& d : tables.directories) rows[d.directory] = &d;
    targets.clear();
    for (const DirectoryRow& d : tables.directories) {
        // Walk up to a folder already known or to a root; a chain longer
        // than the table is a loop.
        std::vector<const DirectoryRow*> chain;
        const DirectoryRow* at = &d;
        std::string base;
        while (at) {
            // Folders resolved for an earlier row end the walk, so the order of the rows does not
            // matter and shared parents are worked out once.
            if (const auto known = targets.find(at->directory); known != targets.end()) {
                base = known->second;
                break;
            }
            chain.push_back(at);
            // Without a loop the chain holds each folder at most once, so one entry more than
            // there are rows proves that a folder came up twice.
            if (chain.size() > rows.size()) {
                error = "the folder " + d.directory + " is its own parent";
                return false;
            }
            // A property named like the folder replaces its whole path, and the parents are not
            // looked at. The folders below it still follow: with the property set to "/srv/x", a
            // child "bin" becomes "/srv/x/bin/". An empty property counts as not set.
            const auto property = properties.find(at->directory);
            if (property != properties.end() && !property->second.empty()) {
                base = WithSlash(property->second);
                targets[at->directory] = base;
                // The target of this folder is already stored; left in the chain, its defaultDir
                // would be appended a second time below.
                chain.pop_back();
                break;
            }
            if (at->parent.empty()) {
                // Other folders are joined to their root, so a relative root would make every path
                // under it depend on the working directory.
                if (at->defaultDir.empty() || at->defaultDir.front() != '/') {
                    error = "the root folder " + at->directory + " has no absolute target";
                    return false;
                }
                base = WithSlash(at->defaultDir);
                targets[at->directory] = base;
                chain.pop_back();
                break;
            }
            const auto parent = rows.find(at->parent);
            if (parent == rows.end()) {
                error = "the folder " + at->directory + " has an unknown parent " + at->parent;
                return false;
            }
            at = parent->second;
        }
        // The chain runs from child to parent, so it is read backwards. From the base "/opt/", the
        // folders "app" and "lib" give "/opt/app/" and then "/opt/app/lib/". An empty defaultDir
        // leaves the folder equal to its parent.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            base = WithSlash(base + (*it)->defaultDir);
            targets[(*it)->directory] = base;
        }
    }
    return true;
}

// Leaves exactly one slash at the end: "/opt" and "/opt//" both become "/opt/", and "/" stays as
// it is. An empty text becomes "/" as well, so callers check for empty first where that matters.
std::string WithSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder != "/") folder += '/';
    return folder;
}

namespace {

// The engine's own properties, which are never kept with the product.
bool IsActionProperty(std::string_view name) {
    // These steer a single run and are read from command_ directly; ResolveInto and ProductRecord
    // both leave them out.
    return name == "ADDLOCAL" || name == "REMOVE" || name == "REINSTALL" || name == "TRANSFORMS";
}

// Only lower-case ASCII letters disqualify a name, so digits and underscores are fine:
// "INSTALL_DIR2" is public, "ProductName" is not.
bool IsPublicProperty(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// ---- The verbose log ----

class EngineLog {
public:
    explicit EngineLog(const std::string& path) {
        if (path.empty()) return;
        // Appends, so several runs can share one log, and closes the file on exec. When it cannot
        // be opened, file_ stays null and Line does nothing; a missing log never stops an
        // installation.
        file_ = std::fopen(path.c_str(), "ae");
    }
    ~EngineLog() {
        if (file_) std::fclose(file_);
    }
    // The format is argument 2 for the attribute because the hidden this pointer counts as
    // argument 1.
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!file_) return;
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
        std::fprintf(file_, "[%s] ", stamp);
        va_list args;
        va_start(args, format);
        std::vfprintf(file_, format, args);
        va_end(args);
        std::fputc('\n', file_);
    }

private:
    std::FILE* file_ = nullptr;
};

// ---- One installation ----

struct Operation {
    // The two value kinds use hive, view, key and name, and WriteValue also value; the others use
    // path. InstallFile needs package, fileKey and mode besides.
    enum class Kind { RemoveValue, RemoveFile, RemoveFolder, CreateFolder, InstallFile, WriteValue };
    Kind kind;
    // ExecuteScript compares this pointer, not the text, to see where a new action starts, so the
    // operations of one action must share the same pointer.
    const char* action;
    std::string path = {};  // machine path of a file or folder
    // Not owned. AddInstall points it at the package it is given, which must outlive the script.
    const PackageFile* package = nullptr;
    std::string fileKey = {};
    int mode = 0644;
    sys::Hive hive = sys::Hive::Machine;
    sys::View view = sys::View::Bits32;
    std::string key = {}, name = {}, value = {};
    // The operation's share of the progress bar; AddInstall raises it for larger files.
    long ticks = 1;
};

// A package with its tables and the properties it is resolved with.
struct ResolvedPackage {
    PackageFile file;
    PackageTables tables;
    Properties properties;
    std::map<std::string, std::string> targets;
    std::string error;

    // Open comes first, then the caller fills properties, then Resolve works out the targets. When
    // either step fails, the reason is in error.
    bool Open(const std::string& path) {
        return file.Open(path, error) && file.ReadTables(tables, error);
    }
    bool Resolve() { return ResolveDirectories(tables, properties, targets, error); }
    std::set<std::string> AllFeatures() const {
        std::set<std::string> all;
        for (const FeatureRow& f : tables.features) all.insert(f.feature);
        return all;
    }
    // Answers an empty text for a folder the package does not know, and for any folder before
    // Resolve has run.
    std::string Target(const std::string& directory) const {
        const auto it = targets.find(directory);
        return it == targets.end() ? std::string() : it->second;
    }
};

// A feature list ("Setup,Server", "ALL"); false for an unknown name.
bool ParseFeatures(std::string_view list, const std::set<std::string>& all, std::set<std::string>& features,
                   std::string& error) {
    features.clear();
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string name(sys::Trim(list.substr(0, comma)));
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
        // Empty names are skipped, so "Setup,,Server" and a trailing comma are accepted.
        if (name.empty()) continue;
        if (name == "ALL") {
            // Names read earlier are part of the full set already, and reading goes on so that an
            // unknown name after "ALL" is still reported.
            features = all;
            continue;
        }
        // The match is exact, including case. On failure the set holds the names read so far, so
        // callers must not use it.
        if (!all.count(name)) {
            error = "unknown feature \"" + name + "\"";
            return false;
        }
        features.insert(name);
    }
    return true;
}

// A root other than 1 means the machine's hive, and a view other than 2 the 32-bit one, so no
// number in a table is refused.
sys::Hive HiveOf(int root) { return root == 1 ? sys::Hive::User : sys::Hive::Machine; }
sys::View ViewOf(int view) { return view == 2 ? sys::View::Bits64 : sys::View::Bits32; }

// The changes that remove features of an installed package.
void AddRemoval(const ResolvedPackage& p, const std::set<std::string>& features,
                const std::set<std::string>& staying, const char* action, std::vector<Operation>& ops) {
    // Only lists the work; nothing is touched until Execute. Values come first, then files, then
    // folders, which can be empty only once their files are gone.
    for (const RegistryRow& r : p.tables.registry) {
        if (!features.count(r.feature)) continue;
        Operation op{Operation::Kind::RemoveValue, action};
        op.hive = HiveOf(r.root);
        op.view = ViewOf(r.view);
        // Here p carries the properties the features were installed with, so the key and name come
        // out as they did when they were written.
        op.key = FormatProperties(r.key, p.properties);
        op.name = FormatProperties(r.name, p.properties);
        ops.push_back(std::move(op));
    }
    for (const FileRow& f : p.tables.files) {
        if (!features.count(f.feature)) continue;
        Operation op{Operation::Kind::RemoveFile, action};
        op.path = p.Target(f.directory) + f.fileName;
        ops.push_back(std::move(op));
    }
    // Every folder of the package goes when it is empty, deepest first,
    // except the empty folders that staying features make.
    std::set<std::string> kept;
    // The staying features may want such a folder although nothing is in it, so being empty is no
    // reason to remove it.
    for (const CreateFolderRow& c : p.tables.createFolders)
        if (staying.count(c.feature)) kept.insert(p.Target(c.directory));
    std::vector<std::string> folders;
    for (const auto& [directory, target] : p.targets)
        if (!kept.count(target) && target != "/") folders.push_back(target);
    // A folder's path is longer than its parent's, so sorting by length puts children first:
    // "/opt/app/lib/" (13 characters) goes before "/opt/app/" (9), which can then be empty. Equal
    // lengths are ordered by text, which brings duplicates together for the next step.
    std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    // Several directory rows may lead to the same target, for example through an empty defaultDir.
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& folder : folders) ops.push_back({Operation::Kind::RemoveFolder, action, folder});
}

// The changes that install (or reinstall) features.
void AddInstall(const ResolvedPackage& p, const std::set<std::string>& features, std::vector<Operation>& ops) {
    // Folders come before files and values, so that the script shows them as three actions, each
    // in one run of operations.
    for (const CreateFolderRow& c : p.tables.createFolders)
        if (features.count(c.feature)) ops.push_back({Operation::Kind::CreateFolder, "CreateFolders", p.Target(c.directory)});
    for (const FileRow& f : p.tables.files) {
        if (!features.count(f.feature)) continue;
        Operation op{Operation::Kind::InstallFile, "InstallFiles", p.Target(f.directory) + f.fileName};
        op.package = &p.file;
        op.fileKey = f.file;
        // Keeps the permission, set-id and sticky bits and drops any file type bits of the table's
        // number.
        op.mode = f.mode & 07777;
        // One tick for the file and one for each full 64 KiB: 200000 bytes make 1 + 3 = 4 ticks,
        // an empty file makes 1.
        op.ticks = 1 + long(f.size / 65536);
        ops.push_back(std::move(op));
    }
    for (const RegistryRow& r : p.tables.registry) {
        if (!features.count(r.feature)) continue;
        Operation op{Operation::Kind::WriteValue, "WriteRegistryValues"};
        op.hive = HiveOf(r.root);
        op.view = ViewOf(r.view);
        op.key = FormatProperties(r.key, p.properties);
        op.name = FormatProperties(r.name, p.properties);
        op.value = FormatProperties(r.value, p.properties);
        ops.push_back(std::move(op));
    }
}

// A registry value text: "#n" is a number, "##" a text starting with "#".
sys::SettingValue SettingOf(const std::string& value) {
    // Tested before the number form, which also starts with "#": "##5" is the text "#5", while
    // "#5" is the number 5.
    if (value.size() >= 2 && value[0] == '#' && value[1] == '#') return sys::SettingValue::Text(value.substr(1));
    // The number is cut to 32 bits, so "#-1" becomes 4294967295; "#" with no digits after it
    // becomes 0.
    if (!value.empty() && value[0] == '#')
        return sys::SettingValue::Number(std::uint32_t(std::strtoll(value.c_str() + 1, nullptr, 10)));
    return sys::SettingValue::Text(value);
}

// A hive of the settings store, changed in memory and written when the
// installation is settled.
struct HiveChange {
    // Set only after a successful read; until then the trees below mean nothing.
    bool loaded = false;
    // Kept from the first read, because Missing decides later whether undoing means deleting the
    // hive or writing it back.
    sys::ReadStatus status = sys::ReadStatus::Missing;
    // original stays as read, for the comparison in WriteHives and for undoing; the operations
    // change tree.
    sys::SettingsTree original, tree;
    // Set after the store has taken the new tree, so that RestoreHives leaves alone the hives that
    // were not written.
    bool written = false;
};

// Puts a hive back as it was: one that did not exist goes again.
void RestoreHive(sys::Hive hive, bool missing, const sys::SettingsTree& original) {
    sys::SettingsStore& store = sys::Current<sys::SettingsStore>();
    // Undoing goes on with whatever comes next, so a failure here is not passed on.
    std::string ignored;
    if (missing && unlink(store.Location(hive).c_str()) == 0) return;
    store.Write(hive, original, ignored);
}

// The journal's note of a hive before the installation writes it:
// "setting <hive> missing" or "setting <hive> <its text quoted>".
std::string SettingNote(sys::Hive hive, const HiveChange& change) {
    // UndoSettingNote is the reader of this text and must be changed along with it. It takes 0 for
    // the machine's hive and 1 for the user's, so these enum values have to stay. A hive that did
    // not exist gives "setting 0 missing".
    return "setting " + std::to_string(int(hive)) + " " +
           (change.status == sys::ReadStatus::Missing ? std::string("missing") : sys::QuoteText(change.original.Text()));
}

// Puts back a hive a note of SettingNote describes.
void UndoSettingNote(std::string_view note) {
    constexpr std::string_view kPrefix = "setting ";
    // Three more characters are the least a note can have: the digit, a space and one character of
    // content. This also keeps the indexes below in range. Notes of another form are ignored.
    if (!note.starts_with(kPrefix) || note.size() < kPrefix.size() + 3) return;
    const char number = note[kPrefix.size()];
    if ((number != '0' && number != '1') || note[kPrefix.size() + 1] != ' ') return;
    const sys::Hive hive = number == '0' ? sys::Hive::Machine : sys::Hive::User;
    const std::string_view rest = note.substr(kPrefix.size() + 2);
    sys::SettingsTree original;
    if (rest == "missing") {
        RestoreHive(hive, true, original);
        return;
    }
    std::size_t pos = 0;
    std::string text;
    // A state that cannot be read back in full is not written: the hive then stays as it is on
    // disk.
    if (!sys::UnquoteText(rest, pos, text)) return;
    std::vector<std::string> lines;
    // Splits at line breaks without keeping them. Blank lines in the middle stay as empty lines,
    // while a final line break adds none: "a\nb\n" gives "a" and "b".
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    sys::FileError error;
    if (original.Parse(lines, error)) RestoreHive(hive, false, original);
}

// The private files a killed write of a hive left beside it: its name, "."
// and six letters or digits.
void RemoveHivePrivateFiles() {
    for (const sys::Hive hive : {sys::Hive::Machine, sys::Hive::User}) {
        const std::string location = sys::Current<sys::SettingsStore>().Location(hive);
        const std::size_t slash = location.rfind('/');
        if (slash == std::string::npos) continue;
        // The prefix is the hive's file name and a dot. For a hive file called "machine",
        // "machine.Ab12Cd" is removed and "machine.old" is kept.
        const std::string folder = location.substr(0, slash + 1), prefix = location.substr(slash + 1) + ".";
        // With the error code a folder that does not exist simply yields no entries.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
            if (std::all_of(name.begin() + long(prefix.size()), name.end(),
                            [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
                std::filesystem::remove(entry.path(), ec);
        }
    }
}

// The journal of the running installation, beside the product records.
std::string JournalPath() { return sys::RootedPath(std::string(kInstallerFolder) + "transaction.journal"); }

// One run for one package. Each phase reads what earlier ones left in the members, so an object
// serves a single Run. The phases up to CheckFilesInUse only decide and list; this installation's
// own changes begin in ExecuteScript, and once the journal has begun, failures and cancelling go
// through RollBack.
class Installation {
public:
    Installation(const InstallOptions& options) : options_(options), log_(options.logFile) {}
    int Run(const std::string& packagePath, std::string_view commandLine);

private:
    // The phases of Run, in order.  Each answers the result to end the
    // installation with, or nothing to go on.
    std::optional<int> Parse(const std::string& packagePath, std::string_view commandLine);
    std::optional<int> FindInstalled();
    std::optional<int> ResolveProperties();
    std::optional<int> ChooseFeatures();
    std::optional<int> BuildScript(const std::string& packagePath);
    std::optional<int> CheckFilesInUse();
    std::optional<int> ExecuteScript();
    int Settle(const std::string& packagePath);

    // The package's properties, then the language's, those kept from the
    // installed product and (with `withCommand`) the command line's.
    void ResolveInto(Properties& properties, bool withCommand) const;
    // The record of the product as this installation leaves it.
    InstalledProduct ProductRecord() const;

    // Without a handler every message is answered with 0.
    int Message(unsigned type, const Record* record) {
        return options_.handler ? options_.handler(type, record) : 0;
    }
    // A progress message; false when the answer cancels.
    bool Progress(int f1, int f2, int f3, int f4) {
        // As used here, f1 says what the message does: 0 starts a new total of f2 ticks, 1 opens
        // an action, 2 moves on by f2 ticks. With 0, f4 is 1 for the script phase and 0 for the
        // execution.
        Record r(4);
        r.SetInteger(1, f1);
        r.SetInteger(2, f2);
        r.SetInteger(3, f3);
        r.SetInteger(4, f4);
        // cancelled_ is never cleared, so a Cancel given to any earlier message also makes this
        // call answer false.
        if (Message(message::kProgress, &r) == sys::answer::kCancel) cancelled_ = true;
        return !cancelled_;
    }
    void Announce(const char* action) {
        Record r(2);
        r.SetString(1, action);
        r.SetString(2, action);
        r.SetString(0, "Action [1]: [2].");
        log_.Line("Action start: %s.", action);
        // Announce itself reports nothing back; the Cancel is noticed at the next Progress or
        // ActionData.
        if (Message(message::kActionStart, &r) == sys::answer::kCancel) cancelled_ = true;
    }
    bool ActionStart(const char* action) {
        Announce(action);
        // Each action reports its own ticks.
        return Progress(1, 0, 0, 0);
    }
    bool ActionData(const std::string& text) {
        Record r(1);
        r.SetString(1, text);
        r.SetString(0, "[1]");
        if (Message(message::kActionData, &r) == sys::answer::kCancel) cancelled_ = true;
        return !cancelled_;
    }
    // An error message; answers the handler's answer (Retry retries).
    int Error(const std::string& text, unsigned buttons) {
        // Logged before the handler is asked, so the log shows the error even when nobody answers
        // it.
        log_.Line("Error: %s", text.c_str());
        Record r(1);
        r.SetString(0, "[1]");
        r.SetString(1, text);
        return Message(message::kError | buttons | sys::box::kIconError, &r);
    }
    // Reports and answers the code, but undoes nothing. Once the journal has begun, callers
    // therefore write RollBack(Fail(...)).
    int Fail(const std::string& text) {
        Error(text, sys::box::kOk);
        return kFatalError;
    }
    bool AskToClosePrograms(const std::vector<std::string>& folders, int& result);
    bool Execute(Operation& op, std::string& error);
    HiveChange* Hive(sys::Hive hive, std::string& error);
    bool WriteHives(std::string& error);
    void RestoreHives();
    int RollBack(int result);

    // A reference: the caller's options must live as long as this object.
    const InstallOptions& options_;
    EngineLog log_;
    bool cancelled_ = false;
    // Set when programs were left running on their old files; Settle then answers kRebootRequired
    // instead of kSuccess.
    bool rebootNeeded_ = false;
    FileTransaction transaction_;
    // A map, because Hive hands out pointers to its entries and these must stay valid when the
    // other hive is loaded.
    std::map<sys::Hive, HiveChange> hives_;
    std::string productName_;
    // In WithSlash form, as the paths of the RemoveFolder operations are; Execute compares the two
    // as plain text.
    std::set<std::string> wantedFolders_;  // machine paths the installation makes

    // What the phases find, in the order they find it.
    Properties command_;
    // The InstallFile operations in ops_ point to its file.
    ResolvedPackage package_;
    std::string productCode_, upgradeCode_, version_;
    InstalledProduct installed_;
    // The same product code is installed already; older_ then stays empty.
    bool maintenance_ = false;
    std::vector<InstalledProduct> older_;  // earlier versions the installation replaces
    // packageProperties_ is the package's own set before anything is laid over it, so ResolveInto
    // can start from it more than once.
    Properties packageProperties_, kept_;
    // 0 when no language was chosen, which leaves the package's own; -1 marks a TRANSFORMS text
    // that could not be read as one.
    int language_ = 0;
    // after_ is the full set once the run is over, toInstall_ the part of it whose files and
    // values are written now, and removed_ what was there before and goes.
    std::set<std::string> after_, toInstall_, removed_;  // the features
    bool removing_ = false;
    std::vector<Operation> ops_;
    std::vector<std::unique_ptr<ResolvedPackage>> replaced_;
};

// Reads a hive at its first use and then hands out the same entry, so later operations see the
// changes of earlier ones. A hive that no operation asks for is never read or written.
HiveChange* Installation::Hive(sys::Hive hive, std::string& error) {
    HiveChange& change = hives_[hive];
    if (!change.loaded) {
        sys::FileError fileError;
        change.status = sys::Current<sys::SettingsStore>().Read(hive, change.original, fileError);
        if (change.status == sys::ReadStatus::Damaged) {
            error = fileError.Message();
            // Dropping the entry lets a Retry read the hive afresh, and keeps an unread hive from
            // WriteHives.
            hives_.erase(hive);
            return nullptr;
        }
        change.tree = change.original;
        change.loaded = true;
    }
    return &change;
}

bool Installation::Execute(Operation& op, std::string& error) {
    // The script holds machine paths, which are also what the user is shown; the transaction takes
    // file-system paths, so the root is put in front here.
    const std::string path = sys::RootedPath(op.path);
    switch (op.kind) {
    case Operation::Kind::RemoveFile: return transaction_.RemoveFile(path, error);
    case Operation::Kind::RemoveFolder:
        // A folder that the installation itself makes stays.
        if (!wantedFolders_.count(op.path)) transaction_.RemoveFolderOnCommit(path);
        return true;
    case Operation::Kind::CreateFolder: return transaction_.CreateFolder(path, error);
    case Operation::Kind::InstallFile: {
        std::string data;
        // The data is read completely before the path is touched, so a package that cannot be read
        // leaves the present file alone.
        return op.package->ReadFileData(op.fileKey, data, error) && transaction_.PlaceFile(path, data, mode_t(op.mode), error);
    }
    case Operation::Kind::RemoveValue:
    case Operation::Kind::WriteValue: {
        HiveChange* change = Hive(op.hive, error);
        if (!change) return false;
        // Both value kinds change only the tree in memory. The disk follows in WriteHives, so a
        // rollback before that has no settings to put back.
        if (op.kind == Operation::Kind::RemoveValue) {
            change->tree.DeleteValue(op.view, op.key, op.name);
            // Removing the last value may leave its key empty; without this, empty keys would
            // outlive the product.
            PruneEmptyKeys(change->tree, op.view, op.key);
            return true;
        }
        // A Retry repeats just this Set on the tree, which is harmless however often it is done.
        if (!change->tree.Set(op.view, op.key, op.name, SettingOf(op.value))) {
            error = "the value " + op.name + " of " + op.key + " is too long";
            return false;
        }
        return true;
    }
    }
    return false;
}

bool Installation::WriteHives(std::string& error) {
    // The journal keeps each hive as it was before any is written, so the
    // next run can put them back after a kill.
    for (auto& [hive, change] : hives_) {
        // A hive whose text comes out the same gets neither a note nor a write. The loop below
        // uses the same test, so each hive written has its note.
        if (change.tree.Text() == change.original.Text()) continue;
        if (!transaction_.JournalNote(SettingNote(hive, change), error)) return false;
    }
    for (auto& [hive, change] : hives_) {
        if (change.tree.Text() == change.original.Text()) continue;
        FaultPoint("store");
        // If the second hive fails here, the first is already on disk with written set; the
        // caller's RollBack restores it.
        if (!sys::Current<sys::SettingsStore>().Write(hive, change.tree, error)) return false;
        change.written = true;
    }
    return true;
}

void Installation::RestoreHives() {
    for (auto& [hive, change] : hives_)
        if (change.written) RestoreHive(hive, change.status == sys::ReadStatus::Missing, change.original);
}

int Installation::RollBack(int result) {
    log_.Line(result == kUserCancelled ? "Installation cancelled; rolling back." : "Installation failed; rolling back.");
    // The hives are not steps of the transaction, so they are put back here. They go first, while
    // the journal still exists: a kill in between leaves their notes for the next run.
    RestoreHives();
    // Read before the rollback, as the total of a progress bar that moves one tick for each change
    // undone.
    const int steps = int(transaction_.Size());
    Announce("Rollback");
    Record reset(4);
    reset.SetInteger(1, 0);
    reset.SetInteger(2, steps);
    reset.SetInteger(3, 1);
    reset.SetInteger(4, 0);
    // Sent past Progress, and the answer is dropped: a rollback cannot be cancelled.
    Message(message::kProgress, &reset);
    transaction_.Rollback([&] {
        Record step(2);
        step.SetInteger(1, 2);
        step.SetInteger(2, 1);
        Message(message::kProgress, &step);
    });
    log_.Line("Product: %s -- %s", productName_.c_str(),
              result == kUserCancelled ? "Installation cancelled by the user." : "Installation failed.");
    // Hands the code back, so that callers can undo and return in one statement.
    return result;
}

// Programs that hold files to be replaced or removed: first the question
// that offers to close them, then, for programs that outlive "close", the
// one that asks to close them by hand.
bool Installation::AskToClosePrograms(const std::vector<std::string>& folders, int& result) {
    // Answers true to go on. On false, result holds the code to end with; otherwise it is left
    // unchanged. An empty folder list finds no processes and asks nothing.
    std::vector<ProcessUse> processes = FindProcessesUsing(folders);
    if (processes.empty()) return true;
    const auto record = [](const std::vector<ProcessUse>& list) {
        Record r(unsigned(list.size() * 2));
        // Two fields for each process, counted from 1: the first has its name in field 1 and its
        // pid in 2, the second in 3 and 4.
        for (std::size_t i = 0; i < list.size(); ++i) {
            r.SetString(unsigned(2 * i + 1), list[i].name);
            r.SetInteger(unsigned(2 * i + 2), list[i].pid);
        }
        return r;
    };
    for (const ProcessUse& p : processes) log_.Line("File in use by %s (process %i).", p.name.c_str(), p.pid);
    const Record rm = record(processes);
    const int answer = Message(message::kRMFilesInUse, &rm);
    if (answer == sys::answer::kCancel) {
        result = kUserCancelled;
        return false;
    }
    if (answer == sys::answer::kIgnore) {  // leave them running: they keep the old files until restarted
        rebootNeeded_ = true;
        return true;
    }
    if (answer == sys::answer::kOk) {
        // From here on the list holds just the programs that did not end in time, and the next
        // question names only those.
        processes = CloseProcesses(processes, folders, options_.closeWaitMilliseconds);
        if (processes.empty()) return true;
    }
    for (;;) {
        // Built again in each round, because Retry brings a new list.
        const Record classic = record(processes);
        const int again = Message(message::kFilesInUse, &classic);
        if (again == sys::answer::kCancel) {
            result = kUserCancelled;
            return false;
        }
        if (again == sys::answer::kRetry) {
            // Searches all processes again, not just the earlier ones, so a program started in the
            // meantime is found too.
            processes = FindProcessesUsing(folders);
            if (processes.empty()) return true;
            continue;
        }
        rebootNeeded_ = true;  // Ignore (or no answer): replaced under the running programs
        return true;
    }
}

int Installation::Run(const std::string& packagePath, std::string_view commandLine) {
    if (const auto end = Parse(packagePath, commandLine)) return *end;
    if (const auto end = FindInstalled()) return *end;
    if (const auto end = ResolveProperties()) return *end;
    if (const auto end = ChooseFeatures()) return *end;
    if (const auto end = BuildScript(packagePath)) return *end;
    if (const auto end = CheckFilesInUse()) return *end;
    if (const auto end = ExecuteScript()) return *end;
    return Settle(packagePath);
}

// The command line and the package with its codes.
std::optional<int> Installation::Parse(const std::string& packagePath, std::string_view commandLine) {
    log_.Line("=== Verbose logging started: package \"%s\" ===", packagePath.c_str());
    log_.Line("Command line: %s", std::string(commandLine).c_str());
    // Must come before the installed products are read, since a run that was killed may have left
    // records that are about to be undone. When InstallProduct took the lock itself, this was done
    // there already and finds nothing.
    if (SettleInterruptedInstallation()) log_.Line("An installation that was stopped halfway has been settled.");
    std::string error;
    if (!ParsePropertyLine(commandLine, command_, error)) return Fail("Invalid command line: " + error);

    if (!package_.Open(packagePath)) {
        // Goes to the log only; the caller learns of it from the result code, without an error
        // message.
        log_.Line("Cannot open the package: %s", package_.error.c_str());
        return kPackageOpenFailed;
    }
    // Normalized so that two spellings of one code compare equal. A missing property reads as
    // empty here.
    productCode_ = NormalizeGuid(package_.tables.properties["ProductCode"]);
    upgradeCode_ = NormalizeGuid(package_.tables.properties["UpgradeCode"]);
    version_ = package_.tables.properties["ProductVersion"];
    productName_ = package_.tables.properties["ProductName"];
    if (productCode_.empty()) {
        log_.Line("The package has no valid ProductCode.");
        return kPackageOpenFailed;
    }
    return std::nullopt;
}

// The product as installed (maintenance) or the earlier versions of it
// (same upgrade code), which are replaced; a newer one is never overwritten
// by an older package.
std::optional<int> Installation::FindInstalled() {
    maintenance_ = ReadInstalledProduct(productCode_, installed_);
    if (!maintenance_ && !upgradeCode_.empty())
        for (InstalledProduct& p : InstalledProducts()) {
            if (NormalizeGuid(p.upgradeCode) != upgradeCode_) continue;
            // An equal version under another product code ends the installation too; only lower
            // ones are collected for replacement.
            if (CompareVersions(p.versionString, version_) >= 0)
                return Fail("A newer version of " + productName_ + " is already installed (" + p.versionString + ").");
            older_.push_back(std::move(p));
        }
    return std::nullopt;
}

// Properties: the package's, those the product was installed with (or
// the version it replaces), the language's, then the command line's.
std::optional<int> Installation::ResolveProperties() {
    packageProperties_ = package_.tables.properties;
    // With several earlier versions, the first one listed provides the properties, and likewise
    // the language and the features.
    if (maintenance_) kept_ = installed_.properties;
    else if (!older_.empty()) kept_ = older_.front().properties;
    language_ = maintenance_ ? installed_.language : older_.empty() ? 0 : older_.front().language;
    if (const auto t = command_.find("TRANSFORMS"); t != command_.end() && !t->second.empty()) {
        const std::string& text = t->second;
        // ":1031" chooses language 1031. A text without the colon, or the colon alone, gives -1,
        // and ":abc" gives 0; both are refused below.
        language_ = text.size() > 1 && text[0] == ':' ? std::atoi(text.c_str() + 1) : -1;
        const auto defaultLanguage = packageProperties_.find("ProductLanguage");
        // The package's own language needs no transform row, so naming it is accepted as well.
        const bool known =
            std::any_of(package_.tables.transforms.begin(), package_.tables.transforms.end(),
                        [&](const TransformRow& r) { return r.language == language_; }) ||
            (defaultLanguage != packageProperties_.end() && defaultLanguage->second == std::to_string(language_));
        if (language_ <= 0 || !known)
            return Fail("Cannot apply the transform \"" + text + "\".");
    }
    // The targets are worked out with the command line's properties, so a folder given there takes
    // effect for what is installed now.
    ResolveInto(package_.properties, true);
    if (!package_.Resolve()) return Fail(package_.error);
    return std::nullopt;
}

void Installation::ResolveInto(Properties& properties, bool withCommand) const {
    // Later assignments win: the package's value gives way to the language's, that to the kept
    // one, and that to the command line's. A folder chosen at the first installation thus survives
    // later runs unless the command line names another.
    properties = packageProperties_;
    for (const TransformRow& r : package_.tables.transforms)
        if (r.language == language_) properties[r.property] = r.value;
    for (const auto& [name, value] : kept_) properties[name] = value;
    if (withCommand)
        for (const auto& [name, value] : command_)
            if (!IsActionProperty(name)) properties[name] = value;
    // Set last, so a kept or given ProductLanguage cannot contradict the language in use. With 0
    // the value found above stays.
    if (language_ > 0) properties["ProductLanguage"] = std::to_string(language_);
}

// The features the product has after the installation, those installed
// (or reinstalled) by it and those it removes.
std::optional<int> Installation::ChooseFeatures() {
    const std::set<std::string> all = package_.AllFeatures();
    std::set<std::string> addLocal, remove, reinstall;
    std::string error;
    const auto list = [&](const char* name, std::set<std::string>& features) {
        const auto it = command_.find(name);
        // A property that was not given leaves its set empty and is no error.
        return it == command_.end() || ParseFeatures(it->second, all, features, error);
    };
    if (!list("ADDLOCAL", addLocal) || !list("REMOVE", remove) || !list("REINSTALL", reinstall)) return Fail(error);
    // Differs from an empty set: on a first installation, ADDLOCAL given with no names installs no
    // features, while leaving it out installs the default ones.
    const bool addGiven = command_.count("ADDLOCAL") != 0;

    std::set<std::string> before;
    if (maintenance_) {
        // Features that this package does not know are dropped from the record's list.
        for (const std::string& f : installed_.features)
            if (all.count(f)) before.insert(f);
        after_ = before;
        after_.insert(addLocal.begin(), addLocal.end());
        // Done after the adding, so REMOVE wins over ADDLOCAL. With Setup and Server installed,
        // ADDLOCAL=Docs REMOVE=Server leaves Setup and Docs, installs Docs and removes Server.
        for (const std::string& f : remove) after_.erase(f);
        // Features that stay are written again only when named. As the loop runs over after_, a
        // REINSTALL of a feature that is not installed does nothing.
        for (const std::string& f : after_)
            if (!before.count(f) || addLocal.count(f) || reinstall.count(f)) toInstall_.insert(f);
    } else {
        if (addGiven) {
            after_ = addLocal;
        } else if (!older_.empty()) {
            after_ = older_.front().features;  // the features of the version replaced, and the new ones
            std::set<std::string> oldFeatures;
            ResolvedPackage old;
            // The old package tells a new feature from one the user had left out. If it had A and
            // B with only A installed, and this package adds C, the result is A and C. If it
            // cannot be opened, BuildScript, which needs the same file, ends the installation.
            if (old.Open(sys::RootedPath(CachedPackagePath(older_.front().productCode)))) oldFeatures = old.AllFeatures();
            for (const FeatureRow& f : package_.tables.features)
                if (f.level > 0 && !oldFeatures.count(f.feature)) after_.insert(f.feature);
        } else {
            // Level 0 or below marks a feature that is installed only when asked for by name.
            for (const FeatureRow& f : package_.tables.features)
                if (f.level > 0) after_.insert(f.feature);
        }
        std::set<std::string> known;
        // Drops features of the earlier version that this package no longer has, and applies
        // REMOVE.
        for (const std::string& f : after_)
            if (all.count(f) && !remove.count(f)) known.insert(f);
        after_ = known;
        toInstall_ = after_;
    }
    // Only a maintenance run can be a removal; a first installation with no features left still
    // writes a product record.
    removing_ = maintenance_ && after_.empty();
    for (const std::string& f : before)
        if (!after_.count(f)) removed_.insert(f);
    return std::nullopt;
}

// The script: the earlier versions go, removed features go from where they
// were installed, then the features to install come.
std::optional<int> Installation::BuildScript(const std::string& packagePath) {
    for (const InstalledProduct& p : older_) {
        auto old = std::make_unique<ResolvedPackage>();
        // The copy kept at installation is used, as the package it was installed from need not be
        // there any more. Without it the files to remove are unknown, so the run ends before
        // anything is changed.
        if (!old->Open(sys::RootedPath(CachedPackagePath(p.productCode))))
            return Fail("The cached package of " + p.productName + " cannot be read: " + old->error);
        old->properties = old->tables.properties;
        // The properties in the record lead to the folders the old version really went into.
        for (const auto& [name, value] : p.properties) old->properties[name] = value;
        if (!old->Resolve()) return Fail(old->error);
        // No features stay, so all its folders are listed; those the new version makes are spared
        // in Execute through wantedFolders_.
        AddRemoval(*old, p.features, {}, "RemoveExistingProducts", ops_);
        replaced_.push_back(std::move(old));
    }
    if (!removed_.empty()) {
        // The package is opened a second time because package_ is resolved with the command line.
        // A new folder given there must not redirect the search for files already installed.
        ResolvedPackage& was = *replaced_.emplace_back(std::make_unique<ResolvedPackage>());
        if (!was.Open(packagePath)) return Fail(was.error);
        ResolveInto(was.properties, false);
        if (!was.Resolve()) return Fail(was.error);
        AddRemoval(was, removed_, after_, "RemoveFiles", ops_);
    }
    // After the removals, so a file that both versions have is removed and then placed, and the
    // new one remains.
    AddInstall(package_, toInstall_, ops_);
    // Runs over the finished script, because removals come earlier in it than the folders they
    // must spare.
    for (const Operation& op : ops_)
        if (op.kind == Operation::Kind::CreateFolder) wantedFolders_.insert(WithSlash(op.path));
    return std::nullopt;
}

// Programs that hold files about to be replaced or removed.
std::optional<int> Installation::CheckFilesInUse() {
    std::vector<std::string> busyFolders;
    for (const Operation& op : ops_) {
        if (op.kind != Operation::Kind::RemoveFile && op.kind != Operation::Kind::InstallFile) continue;
        struct stat st;
        const std::string path = sys::RootedPath(op.path);
        // A path with nothing there cannot be in use. A symbolic link counts by itself, whether or
        // not its target exists.
        if (lstat(path.c_str(), &st) != 0) continue;
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        // Many files share a folder, and each folder is looked for in every mapping of every
        // process, so it is listed once.
        if (std::find(busyFolders.begin(), busyFolders.end(), folder) == busyFolders.end()) busyFolders.push_back(folder);
    }
    int result = kSuccess;
    Announce("InstallValidate");
    // Nothing of this installation is on disk yet, so there is nothing to roll back.
    if (!AskToClosePrograms(busyFolders, result)) {
        log_.Line("Product: %s -- Installation cancelled by the user.", productName_.c_str());
        return result;
    }
    return std::nullopt;
}

// The script phase, then the execution.
std::optional<int> Installation::ExecuteScript() {
    if (!Progress(0, int(ops_.size()), 0, 1)) return RollBack(kUserCancelled);
    for (std::size_t i = 0; i < ops_.size(); ++i)
        if (!Progress(2, 1, 0, 0)) return RollBack(kUserCancelled);
    // The execution's total counts the script's ticks too, as the position
    // goes on from where the script left it.
    long total = long(ops_.size()) + 1;
    // Three operations with 1, 4 and 1 ticks: 3 for the script, 6 for the work and 1 for
    // RegisterProduct in Settle make 10.
    for (const Operation& op : ops_) total += op.ticks;
    if (!Progress(0, int(std::min<long>(total, 0x7FFFFFFF)), 0, 0)) return RollBack(kUserCancelled);
    // Every change from here on is journaled before it is made.
    std::string error;
    // No change has been made at this point, so the error is reported without a rollback.
    if (!transaction_.BeginJournal(JournalPath(), error)) return Fail(error);
    const char* action = nullptr;
    for (Operation& op : ops_) {
        if (op.action != action) {
            action = op.action;
            if (!ActionStart(action)) return RollBack(kUserCancelled);
        }
        // Operations on values have no path and show their key and name instead.
        if (!ActionData(op.path.empty() ? op.key + "\\" + op.name : op.path)) return RollBack(kUserCancelled);
        // Repeats one operation for as long as the handler answers Retry; any other answer undoes
        // the whole installation.
        for (;;) {
            std::string opError;
            if (Execute(op, opError)) break;
            if (Error(opError, sys::box::kRetryCancel) != sys::answer::kRetry) return RollBack(kFatalError);
        }
        // Counted after the work is done, so a Cancel given here undoes this operation too.
        if (!Progress(2, int(op.ticks), 0, 0)) return RollBack(kUserCancelled);
    }
    return std::nullopt;
}

// Settle: the cached package, the settings, and the product record
// last, after everything it describes.
int Installation::Settle(const std::string& packagePath) {
    if (!ActionStart("RegisterProduct")) return RollBack(kUserCancelled);
    std::string error;
    for (const InstalledProduct& p : older_) {
        // Both removals belong to the transaction, so a later failure brings the old product's
        // record and package back along with its files.
        if (!transaction_.RemoveFile(sys::RootedPath(ProductRecordPath(p.productCode)), error) ||
            !transaction_.RemoveFile(sys::RootedPath(CachedPackagePath(p.productCode)), error))
            return RollBack(Fail(error));
    }
    const std::string recordPath = sys::RootedPath(ProductRecordPath(productCode_));
    const std::string cachePath = sys::RootedPath(CachedPackagePath(productCode_));
    std::string recordText;
    if (removing_) {
        if (!transaction_.RemoveFile(recordPath, error) || !transaction_.RemoveFile(cachePath, error))
            return RollBack(Fail(error));
        // Takes effect only if the folder is empty at Commit, so the records of other products
        // keep it.
        transaction_.RemoveFolderOnCommit(sys::RootedPath(kInstallerFolder));
    } else {
        std::error_code ec;
        // A maintenance run may be started from the cached package itself, which then needs no
        // copy. If there is no cached package, the answer is false and the copy is made.
        const bool sameFile = std::filesystem::equivalent(packagePath, cachePath, ec);
        std::string bytes;
        if (!sameFile) {
            std::ifstream in(packagePath, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            // A file that could not be opened is neither good nor at its end.
            if (!in.good() && !in.eof()) return RollBack(Fail("Cannot read the package " + packagePath));
        }
        if (!sameFile && !transaction_.PlaceFile(cachePath, bytes, 0644, error)) return RollBack(Fail(error));
        // Made while failure is still cheap; it is placed only after the settings are written.
        recordText = ProductRecordText(ProductRecord());
    }
    // The last point where a Cancel is heeded. It comes before the hives, so cancelling never has
    // to take back settings.
    if (!Progress(2, 1, 0, 0)) return RollBack(kUserCancelled);
    if (!WriteHives(error)) return RollBack(Fail("Cannot write the settings: " + error));
    if (!removing_ && !transaction_.PlaceFile(recordPath, recordText, 0644, error)) return RollBack(Fail(error));
    // From here on the installation stands, and what follows only reports it.
    transaction_.Commit();
    for (const auto& p : package_.properties) log_.Line("Property(S): %s = %s", p.first.c_str(), p.second.c_str());
    log_.Line("Product: %s -- %s completed successfully.", productName_.c_str(),
              removing_ ? "Removal" : maintenance_ ? "Configuration" : "Installation");
    if (rebootNeeded_) log_.Line("Programs still hold replaced files; a restart completes the installation.");
    // Both codes mean success; the first asks for a restart because some programs still run from
    // the old files.
    return rebootNeeded_ ? kRebootRequired : kSuccess;
}

InstalledProduct Installation::ProductRecord() const {
    InstalledProduct record;
    record.productCode = productCode_;
    record.upgradeCode = upgradeCode_;
    record.productName = productName_;
    record.versionString = version_;
    record.packageCode = NormalizeGuid(package_.tables.packageCode);
    record.language = language_;
    // The complete set after the run, not just what was installed now; the next run starts from
    // it.
    record.features = after_;
    // Private names are left out, so the next run takes them from its own package. Those kept here
    // come back through kept_.
    for (const auto& [name, value] : package_.properties)
        if (IsPublicProperty(name) && !IsActionProperty(name)) record.properties[name] = value;
    return record;
}

}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
    const auto parts = [](std::string_view text) {
        std::vector<long> v;
        while (!text.empty()) {
            const std::size_t dot = text.find('.');
            // The parts are compared as numbers, so "1.10" is newer than "1.9". Reading stops at
            // the first character that is no digit: "3b" counts as 3, and a part without digits as
            // 0.
            v.push_back(std::atol(std::string(text.substr(0, dot)).c_str()));
            text.remove_prefix(dot == std::string_view::npos ? text.size() : dot + 1);
        }
        v.resize(4, 0);
        return v;
    };
    const std::vector<long> x = parts(a), y = parts(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

bool SettleInterruptedInstallation() {
    // Without the lock another setup may be in the middle of the journal's
    // installation: settling would roll it back from under it.
    if (!sys::HoldsSetupLock()) return false;
    // The notes are undone before the files, in the same order as in RollBack. When the journal
    // had reached its commit line, the settings stay as written.
    if (!FileTransaction::Recover(JournalPath(), UndoSettingNote)) return false;
    // Only after a journal was settled, when leftovers of a killed write can be expected.
    RemoveHivePrivateFiles();
    return true;
}

// The lock belongs to the caller and must live until its work is done. Settling comes after
// Acquire, because SettleInterruptedInstallation does nothing without the lock.
int BeginSetupRun(sys::SetupLock& lock, std::string& error) {
    switch (lock.Acquire(error)) {
    case sys::SetupLock::Result::Busy: return kInstallAlreadyRunning;
    case sys::SetupLock::Result::Failed: return kFatalError;
    case sys::SetupLock::Result::Held: break;
    }
    SettleInterruptedInstallation();
    return kSuccess;
}

int InstallProduct(const std::string& packagePath, std::string_view commandLine, const InstallOptions& options) {
    // Declared out here so that it is held until the function returns. It stays unused when this
    // process holds the lock already.
    sys::SetupLock lock;
    if (!sys::HoldsSetupLock()) {
        std::string error;
        const int begun = BeginSetupRun(lock, error);
        if (begun != kSuccess) {
            // The installation with its own log does not exist yet, so the refusal is written to
            // the same file through a short-lived one.
            EngineLog log(options.logFile);
            log.Line("%s", begun == kInstallAlreadyRunning ? "Another setup is running." : error.c_str());
            return begun;
        }
    }
    Installation installation(options);
    return installation.Run(packagePath, commandLine);
}

// ---- Package handles ----

struct PackageHandle::Data {
    PackageFile file;
    PackageTables tables;
    std::map<std::string, std::string> targets;
    // The targets may be read only while this is true; a failed attempt can leave them half
    // filled.
    bool costed = false;
};

PackageHandle::PackageHandle(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// Defined here, where Data is complete, because the unique_ptr needs the full type to delete it.
PackageHandle::~PackageHandle() = default;

std::unique_ptr<PackageHandle> PackageHandle::Open(const std::string& packagePath) {
    auto data = std::make_unique<Data>();
    std::string error;
    // The reason is not passed on; callers see just the null pointer.
    if (!data->file.Open(packagePath, error) || !data->file.ReadTables(data->tables, error)) return nullptr;
    return std::unique_ptr<PackageHandle>(new PackageHandle(std::move(data)));
}

int PackageHandle::DoAction(std::string_view action) {
    // All four names do the same work, so one of them is enough before GetTargetPath. Any other
    // action fails and leaves earlier targets as they were.
    if (action == "CostInitialize" || action == "FileCost" || action == "CostFinalize" || action == "InstallValidate") {
        std::string error;
        // Uses the package's own properties alone, without a command line or an installed product,
        // so the targets are the package's defaults.
        data_->costed = ResolveDirectories(data_->tables, data_->tables.properties, data_->targets, error);
        return data_->costed ? 0 : kFatalError;
    }
    return kFatalError;
}

bool PackageHandle::GetTargetPath(std::string_view folder, std::string& path) {
    if (!data_->costed) return false;
    const auto it = data_->targets.find(std::string(folder));
    if (it == data_->targets.end()) return false;
    // Written only on success; on false the caller's text is unchanged.
    path = it->second;
    return true;
}

bool PackageHandle::GetProperty(std::string_view name, std::string& value) const {
    return data_->file.GetProperty(name, value);
}

}  // namespace setup::installer

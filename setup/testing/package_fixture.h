// Test helpers for the package engine: packages built in code, a snapshot
// of everything below the test root, and a message handler that records
// the engine's messages and answers from a script.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installer.h"
#include "package_file.h"
#include "test_root.h"

namespace setup::installer::testing {

// A small product: Program (files in INSTALLDIR and its "lib" folder, a
// settings key) and Data (a file and an empty folder in DATADIR).
inline PackageContents SmallProduct(const std::string& version, const std::string& productCode,
                                    const std::string& upgradeCode = "{11111111-2222-3333-4444-555555555555}") {
    PackageContents c;
    PackageTables& t = c.tables;
    t.properties = {{"ProductName", "Small"}, {"ProductVersion", version}, {"ProductCode", productCode},
                    {"UpgradeCode", upgradeCode}, {"ProductLanguage", "1033"}, {"MODE", "1"}};
    t.packageCode = "{AAAAAAAA-0000-0000-0000-" + productCode.substr(25, 12) + "}";
    t.features = {{"Program", "", "Program", 1}, {"Data", "", "Data", 1}, {"Extra", "", "Extra", 0}};
    t.directories = {{"INSTALLDIR", "", "/opt/Small/"}, {"LIB", "INSTALLDIR", "lib"}, {"DATADIR", "", "/var/opt/Small data/"},
                     {"EMPTY", "DATADIR", "empty"}};
    t.files = {{"prog", "INSTALLDIR", "prog", "Program", 0755, 0}, {"lib", "LIB", "libsmall.so", "Program", 0644, 0},
               {"data", "DATADIR", "data.txt", "Data", 0644, 0}, {"extra", "INSTALLDIR", "extra.txt", "Extra", 0644, 0}};
    t.createFolders = {{"EMPTY", "Data"}};
    t.registry = {{"r1", 2, 1, "Software\\Small", "InstallDir", "[INSTALLDIR]", "Program"},
                  {"r2", 2, 1, "Software\\Small", "Mode", "#[MODE]", "Program"},
                  {"r3", 2, 2, "Software\\Small", "Url", "[URL]", "Data"},
                  {"r4", 2, 1, "Software\\Small\\Language", "Id", "#[ProductLanguage]", "Program"}};
    t.transforms = {{1031, "GREETING", "Hallo"}};
    c.fileData = {{"prog", "program " + version + std::string(200000, 'p')}, {"lib", "library " + version},
                  {"data", "data " + version}, {"extra", "extra"}};
    return c;
}

// Every file and folder below a root: relative path -> mode and contents.
inline std::map<std::string, std::string> Snapshot(const std::string& root, const std::string& skip = "var/log/") {
    std::map<std::string, std::string> tree;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::string relative = std::filesystem::relative(it->path(), root).string();
        if (relative.rfind(skip, 0) == 0 || skip.substr(0, skip.size() - 1) == relative) continue;
        // The setup lock (and the folders made for it) belongs to no run.
        if (relative == "run" || relative == "run/Kelvaran" || relative == "run/Kelvaran/TD26_SetupBootstrapper.lock")
            continue;
        struct stat st;
        lstat(it->path().c_str(), &st);
        std::string entry = std::to_string(st.st_mode) + ":";
        if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            entry.append(std::istreambuf_iterator<char>(in), {});
        }
        tree[relative] = entry;
    }
    return tree;
}

struct Message {
    unsigned type;
    std::vector<std::string> fields;  // fields 1..n as text
};

class RecordingHandler {
public:
    // Answer for a message (default: 1, or 0 for files in use).
    std::function<int(unsigned type, const Record* record)> answer;
    std::vector<Message> messages;

    MessageHandler Handler() {
        return [this](unsigned type, const Record* record) {
            Message m{type, {}};
            if (record)
                for (unsigned i = 1; i <= record->FieldCount(); ++i) m.fields.push_back(record->GetString(i));
            messages.push_back(m);
            if (answer) return answer(type, record);
            return 1;
        };
    }
    std::vector<Message> Of(unsigned type) const {
        std::vector<Message> picked;
        for (const Message& m : messages)
            if ((m.type & message::kTypeMask) == type) picked.push_back(m);
        return picked;
    }
};

class PackageTest : public platform::sys::testing::TestRoot {
protected:
    // Writes a package into the scratch folder (outside the snapshot's
    // interest: "media/") and answers its path.
    std::string Pack(const PackageContents& contents, const std::string& name) {
        const std::string path = Root() + "media/" + name;
        std::filesystem::create_directories(Root() + "media");
        std::string error;
        EXPECT_TRUE(WritePackage(path, contents, error)) << error;
        return path;
    }
    int Install(const std::string& package, const std::string& commandLine, RecordingHandler* handler = nullptr) {
        InstallOptions options;
        if (handler) options.handler = handler->Handler();
        options.closeWaitMilliseconds = 1500;
        options.logFile = Root() + "media/engine.log";
        return InstallProduct(package, commandLine, options);
    }
    std::string Machine(const std::string& path) const { return Root() + path.substr(1); }
    std::string Read(const std::string& machinePath) const { return ReadFile(Machine(machinePath)); }
    bool Exists(const std::string& machinePath) const { return std::filesystem::exists(Machine(machinePath)); }
    std::string Settings() const { return ReadFile(Root() + "etc/opt/Kelvaran/registry.reg"); }
    std::map<std::string, std::string> State() const { return Snapshot(Root(), "media/"); }
};

}  // namespace setup::installer::testing

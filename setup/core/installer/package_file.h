// The package file: a SQLite database with tables in the manner of an
// installer database.
//   Property (Property, Value)        ProductName, ProductVersion, ProductCode,
//                                     UpgradeCode and the folder defaults
//   Summary (PID, Value)              9: the package code
//   Directory (Directory, Directory_Parent, DefaultDir)
//                                     a folder without parent is a root; its
//                                     target is the property of its name, else
//                                     DefaultDir
//   Feature (Feature, Feature_Parent, Title, Level)   Level 0: not by default
//   File (File, Directory_, FileName, Feature_, Mode, FileSize, Data)
//   CreateFolder (Directory_, Feature_)  folders a feature makes, also empty
//   Registry (Registry, Root, View, Key, Name, Value, Feature_)
//                                     Root 1 user, 2 machine; View 1 32-bit,
//                                     2 64-bit; "[PROPERTY]" is replaced in
//                                     Key, Name and Value; a Value "#n" is a
//                                     number
//   Transform (Language, Property, Value)  per-language properties
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sqlite_handle.h"

namespace setup::installer {

struct DirectoryRow {
    std::string directory, parent, defaultDir;
};
struct FeatureRow {
    std::string feature, parent, title;
    int level = 1;
};
struct FileRow {
    std::string file, directory, fileName, feature;
    int mode = 0644;
    std::int64_t size = 0;
};
struct CreateFolderRow {
    std::string directory, feature;
};
struct RegistryRow {
    std::string registry;
    int root = 2;  // 1 user, 2 machine
    int view = 1;  // 1 32-bit, 2 64-bit
    std::string key, name, value, feature;
};
struct TransformRow {
    int language = 0;
    std::string property, value;
};

// The tables of a package, read whole except the file contents.
struct PackageTables {
    std::map<std::string, std::string> properties;
    std::string packageCode;
    std::vector<DirectoryRow> directories;
    std::vector<FeatureRow> features;
    std::vector<FileRow> files;
    std::vector<CreateFolderRow> createFolders;
    std::vector<RegistryRow> registry;
    std::vector<TransformRow> transforms;
};

// An open package, read-only.
class PackageFile {
public:
    PackageFile() = default;
    ~PackageFile();
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    // false with `error` when the file is missing or not a package.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return db_.IsOpen(); }
    void Close();

    // The package's Property query; false when no row has a text value.
    bool GetProperty(std::string_view name, std::string& value) const;
    // Summary information by property id (9: the package code).
    bool GetSummary(int pid, std::string& value) const;
    // Every table but the file contents.
    bool ReadTables(PackageTables& tables, std::string& error) const;
    // The contents of one File row.
    bool ReadFileData(std::string_view file, std::string& data, std::string& error) const;

private:
    SqliteDatabase db_;
};

// Writes a package (used by setup-pack and the tests).
struct PackageContents {
    PackageTables tables;
    // File row name -> contents.
    std::map<std::string, std::string> fileData;
};
bool WritePackage(const std::string& path, const PackageContents& contents, std::string& error);

}  // namespace setup::installer

// The package file reader on any bytes (a SQLite database): its tables and
// every file's contents; a package it reads is written again by the
// package builder and must read back the same.
#include <algorithm>
#include <vector>

#include "package_file.h"
#include "setup_fuzz.h"

using namespace setup::installer;

namespace {

// Every row of every table as text, each table's rows in sorted order
// (tables read without an order may come back in another one), the file
// sizes left out (the builder writes the size of the contents it is given).
std::string Dump(const PackageTables& t, const std::map<std::string, std::string>& data) {
    std::string out;
    std::vector<std::string> rows;
    std::string row;
    const auto add = [&](const std::string& field) { row += std::to_string(field.size()) + ":" + field + ";"; };
    const auto end = [&] {
        rows.push_back(std::move(row));
        row.clear();
    };
    const auto table = [&] {
        std::sort(rows.begin(), rows.end());
        for (const std::string& r : rows) out += r + "\n";
        out += "--\n";
        rows.clear();
    };
    for (const auto& [name, value] : t.properties) add(name), add(value), end();
    add(t.packageCode), end(), table();
    for (const DirectoryRow& d : t.directories) add(d.directory), add(d.parent), add(d.defaultDir), end();
    table();
    for (const FeatureRow& f : t.features) add(f.feature), add(f.parent), add(f.title), add(std::to_string(f.level)), end();
    table();
    for (const FileRow& f : t.files)
        add(f.file), add(f.directory), add(f.fileName), add(f.feature), add(std::to_string(f.mode)), end();
    table();
    for (const CreateFolderRow& c : t.createFolders) add(c.directory), add(c.feature), end();
    table();
    for (const RegistryRow& r : t.registry)
        add(r.registry), add(std::to_string(r.root)), add(std::to_string(r.view)), add(r.key), add(r.name), add(r.value),
            add(r.feature), end();
    table();
    for (const TransformRow& r : t.transforms) add(std::to_string(r.language)), add(r.property), add(r.value), end();
    table();
    for (const auto& [file, bytes] : data) add(file), add(bytes), end();
    table();
    return out;
}

// The tables and file contents of a package; false when it is refused.
bool ReadPackage(const std::string& path, PackageContents& contents) {
    PackageFile package;
    std::string error, value;
    if (!package.Open(path, error)) return false;
    package.GetProperty("ProductCode", value);
    if (!package.ReadTables(contents.tables, error)) return false;
    // A file whose contents cannot be read is built with none, as the
    // builder does for a file without contents.
    for (const FileRow& f : contents.tables.files) package.ReadFileData(f.file, contents.fileData[f.file], error);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::getenv("PLENIX_FUZZ_SEEDS")) return 0;
    PackageContents seed;
    PackageTables& t = seed.tables;
    t.properties = {{"ProductName", "Small"}, {"ProductVersion", "1.0.0"},
                    {"ProductCode", "{10000000-0000-0000-0000-000000000001}"}};
    t.packageCode = "{AAAAAAAA-0000-0000-0000-000000000001}";
    t.features = {{"Program", "", "Program", 1}, {"Extra", "Program", "Extra", 0}};
    t.directories = {{"INSTALLDIR", "", "/opt/Small/"}, {"LIB", "INSTALLDIR", "lib"}};
    t.files = {{"prog", "INSTALLDIR", "prog", "Program", 0755, 0}, {"lib", "LIB", "libsmall.so", "Extra", 0644, 0}};
    t.createFolders = {{"LIB", "Extra"}};
    t.registry = {{"r1", 2, 1, "Software\\Small", "InstallDir", "[INSTALLDIR]", "Program"}};
    t.transforms = {{1031, "GREETING", "Hallo"}};
    seed.fileData = {{"prog", "program"}, {"lib", "library"}};
    std::string error;
    WritePackage(std::string(std::getenv("PLENIX_FUZZ_SEEDS")) + "/small.pkg", seed, error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PackageContents read;
    if (!ReadPackage(fuzz::WriteSetupFile("input.pkg", data, size), read)) return 0;
    const std::string written = fuzz::SetupTempPath("written.pkg");
    std::string error;
    // Rows the builder's keys refuse (two of one name) are no round trip.
    if (!WritePackage(written, read, error)) return 0;
    PackageContents again;
    fuzz::RoundTrip(ReadPackage(written, again), "a written package is refused");
    fuzz::RoundTrip(Dump(again.tables, again.fileData) == Dump(read.tables, read.fileData), "the package reads back otherwise");
    std::remove(written.c_str());
    return 0;
}

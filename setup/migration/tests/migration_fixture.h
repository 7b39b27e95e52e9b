// Test helpers for the migration: an application on a test root with its
// temporary folder there, an updater double that records its calls and
// answers as told, a converter over the fake ODBC driver, and a step
// run through the sequence so its progress reaches a handler.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "environment.h"
#include "fake_odbc.h"
#include "migrate_action.h"
#include "setup_root.h"

namespace setup::migration::testing {

// Shared by reference between a test and its updater doubles: the test sets the answers before the
// step runs and reads the calls afterwards. The defaults describe a database that is not current,
// whose update and migration succeed without progress reports.
struct UpdaterScript {
    bool current = false;           // CheckProcessDatabaseVersion
    bool updateSucceeds = true;
    int lastError = 0;
    bool migrateSucceeds = true;
    std::string currency;           // "CurrencySymbol" as stored
    // Progress reports sent during MigrateProductionDatabase (kind, current,
    // count, overallDone) and MigrateDatabase (done, total).
    std::vector<std::vector<int>> itemReports;
    std::vector<std::pair<int, int>> databaseReports;
    // In call order, one line for each operation; the two error getters leave no line.
    std::vector<std::string> calls;
};

// Keeps a reference to the script and no state of its own, so several updaters made in one test
// append to the same list. The script must outlive them.
class RecordingUpdater : public MigrationUpdater {
public:
    explicit RecordingUpdater(UpdaterScript& s) : s_(s) {}
    bool SetUnits(int units) override { return Call("SetUnits " + std::to_string(units)); }
    bool SetProcessDataFolder(const std::string& folder) override { return Call("SetProcessDataFolder " + folder); }
    bool ConnectProductionDatabase(const std::string& connection) override { return Call("Connect " + connection); }
    bool SetConfiguration(const std::string& location, const std::string& region) override {
        return Call("SetConfiguration " + location + " " + region);
    }
    // Answers true even when no currency is stored, so a missing symbol shows as an empty value
    // and not as a failed call. The section is not recorded.
    bool GetConfigParameter(const std::string&, const std::string& name, std::string& value) override {
        Call("Get " + name);
        value = s_.currency;
        return true;
    }
    bool SetConfigParameter(const std::string&, const std::string& name, const std::string& value) override {
        return Call("Set " + name + "=" + value);
    }
    int GetLastError() override { return s_.lastError; }
    // Code 0 gives an empty message and any other code a text: lastError 5 reads "updater error
    // 5".
    bool GetLastErrorMessage(std::string& message) override {
        message = s_.lastError ? "updater error " + std::to_string(s_.lastError) : "";
        return true;
    }
    int GetMigrationItemsCount(const std::string& source) override {
        Call("Count " + source);
        return 10;
    }
    bool MigrateProductionDatabase(const std::string& source, const std::string& folder, int units, int region,
                                   Progress4 progress, void* context) override {
        Call("MigrateProduction " + source + " " + folder + " " + std::to_string(units) + " " + std::to_string(region));
        // The four numbers are read by index without a check, so a shorter entry is not allowed;
        // {1, 2, 10, 0} becomes progress(1, 2, 10, 0). A false from the handler ends the migration
        // with false, whatever migrateSucceeds says.
        for (const auto& r : s_.itemReports)
            if (!progress(r[0], r[1], r[2], r[3], context)) return false;
        return s_.migrateSucceeds;
    }
    bool MigrateDatabase(const std::string& source, const std::string& target, const std::string& location,
                         bool backup, std::string& backupName, Progress3 progress, void* context) override {
        Call("MigrateDatabase " + source + " -> " + target + " at " + location + (backup ? " with backup" : ""));
        for (const auto& [done, total] : s_.databaseReports)
            if (!progress(done, total, context)) return false;
        // Set whether or not a backup was asked for, and also when the scripted answer is failure;
        // only a stopped report leaves the name untouched.
        backupName = "Taldrin2025_backup";
        return s_.migrateSucceeds;
    }
    bool CheckProcessDatabaseVersion(const std::string&) override {
        Call("Check");
        return s_.current;
    }
    bool UpdateProcessDatabaseInplace(const std::string& path, int mode, Progress3 progress, void* context) override {
        Call("Update " + std::to_string(mode));
        // Both answers of the callback are ignored, so a cancel during these reports does not stop
        // this double.
        progress(1, 2, context);
        progress(0, 0, context);  // a report without a total
        // Appending marks the file that was updated: "old" becomes "old+updated", which a test can
        // tell from an untouched copy. A scripted failure leaves the bytes as they were.
        if (s_.updateSucceeds) std::ofstream(path, std::ios::app) << "+updated";
        return s_.updateSucceeds;
    }

private:
    // Answers true so that an operation can record and succeed in one expression; the setters that
    // return it therefore cannot be told to fail.
    bool Call(std::string call) {
        s_.calls.push_back(std::move(call));
        return true;
    }
    UpdaterScript& s_;
};

// Converts through the fake driver; a source whose bytes begin with "bad"
// fails as the driver would.
class FakeSourceConverter : public ProcessDatabaseConverter {
public:
    converter::ConversionSummary Convert(const std::string& access, const std::string& sqlite) override {
        std::ifstream in(access, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Recorded before the check for "bad", so a failed conversion is listed too. A source that
        // cannot be opened reads as empty bytes and goes on to convert.
        converted.push_back(bytes);
        if (bytes.rfind("bad", 0) == 0) throw std::runtime_error("Failed to connect to .mdb file");
        converter::testing::FakeOdbc odbc;
        // The second row clashes with the first one's key: SQLite refuses it.
        odbc.tables = {{"MaterialGroups", {{"ID", 12}, {"Name", 12}}, {{"1", "Steel"}, {"2", "Alu"}, {"1", "again"}}}};
        // The real conversion code runs here and only the driver beneath it is replaced.
        return converter::ConvertAccessDatabase(access, sqlite, {}, converter::ConverterOutput{}, odbc);
    }
    void PostProcess(const std::string&) override { ++postProcessed; }
    std::vector<std::string> converted;  // the source bytes, in order
    int postProcessed = 0;
};

class MigrationTest : public setup::testing::CoreTest {
protected:
    // The base set-up must come first, because the lines after it use the test root and the
    // application.
    void SetUp() override {
        CoreTest::SetUp();
        platform::sys::FixedEnvironment environment;
        environment.facts.tempFolder = Root() + "tmp/";
        environment.facts.currencySymbol = "€";
        std::filesystem::create_directories(environment.facts.tempFolder);
        app->ReadEnvironment(environment);
        // The options hold the path as the product sees it, while the folder on disk is made below
        // the test root through Machine().
        app->Options().SetProgramDataDir(kProgramData);
        std::filesystem::create_directories(Machine(kProgramData));
    }
    static std::string Machine(const std::string& path) { return platform::sys::RootedPath(path); }
    // The updater factory captures the fixture, so the services must not outlive it. Each call
    // makes a new updater over the one script, and the converter is the fixture's own object,
    // whose record a test can read after the run.
    MigrationServices Services() {
        MigrationServices s;
        s.makeUpdater = [this] { return std::make_unique<RecordingUpdater>(updater); };
        s.updaterErrorText = [](int code) { return "updater code " + std::to_string(code); };
        s.productConnection = [] { return std::string("product"); };
        s.converter = converter;
        return s;
    }
    // Runs the step through the sequence; answers the outcome code.
    int RunStep(std::shared_ptr<CInstallAction> step) {
        // Dropping earlier steps lets one test run several steps in turn without repeating the
        // first.
        app->GetSequence().Clear();
        app->GetSequence().Add(std::move(step));
        app->GetSequence().Run(handler);
        return app->OutcomeCode();
    }
    // Every file below a folder with its bytes.
    static std::map<std::string, std::string> Tree(const std::string& folder) {
        // Keys are the paths with the folder's length cut off: for "/a/" the file "/a/b/c" gets
        // "b/c", for "/a" it gets "/b/c". Two trees compare equal only if both folders are written
        // alike. Folders without files leave no entry, and a missing folder throws.
        std::map<std::string, std::string> tree;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file()) tree[e.path().string().substr(folder.size())] = ReadFile(e.path().string());
        return tree;
    }
    static constexpr const char* kProgramData = "/var/opt/Kelvaran/Taldrin ProcessData 2026/";
    UpdaterScript updater;
    std::shared_ptr<FakeSourceConverter> converter = std::make_shared<FakeSourceConverter>();
    setup::testing::RecordingHandler handler;
};

}  // namespace setup::migration::testing

// figure_bad_values [<shard> <shards>]: the table of bad values over every
// plug-in in the output folder's plug-in folder (those of shard k of n, by
// name order, when given), each loaded with its generated description file
// through the host's plug-in road.
//
// Each case changes one record of the defaults (or shortens a table) and runs
// the check and every export: each value at 0, -1, NaN, +-inf, 1e300 and
// 1e-300; each integer at 0, -1 and the int limits; each listing at -1, its
// number of choices and the int limits; each table shortened to one record
// less, to half and to none; all of it with the options as the file gives
// them and with every switch on (each option listing at its second choice).
// The divisions per quarter stay at 2 unless the case sets them, so the table
// stays quick.  An integer at INT_MAX (a count then clamped to its bound)
// runs the whole calculation with the file's options for one plug-in in
// eight, taking turns, and the check alone otherwise; with "--bounds" every
// integer at INT_MAX runs the whole calculation with every switch on, for
// every plug-in of the shard.
//
// Fails (exit 1) when a result holds a number that is not finite, or when the
// check gives "all conditions hold" for an input with a value out of range;
// a crash, an out-of-bounds access or a leak is the sanitizers' to report.
// A watchdog ends the run (exit 1) when one case calculates for longer than
// PLENIX_CASE_SECONDS (600 unless set), far beyond what a case takes on a
// loaded machine, so that a hang fails rather than stalls.
#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "calc_state.h"
#include "calc_input_builder.h"
#include "figures/common/conditions.h"
#include "description_file.h"
#include "finite_results.h"
#include "plugin_library.h"
#include "text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOptionDivisions = 17;
constexpr int kTableDivisions = 2;

using Table = fig::test::Input;

// Ends the process when a case runs past its time: Arm before the case,
// Disarm after it.
class Watchdog {
public:
    explicit Watchdog(double seconds) : limit_(std::chrono::duration<double>(seconds)) {
        thread_ = std::thread([this] { Watch(); });
    }
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Arm(std::string what) {
        const std::lock_guard<std::mutex> lock(mutex_);
        what_ = std::move(what);
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit_);
        armed_ = true;
        wake_.notify_all();
    }
    void Disarm() {
        const std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
    }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            const auto deadline = deadline_;
            if (wake_.wait_until(lock, deadline) == std::cv_status::timeout && armed_ && deadline_ == deadline) {
                std::fprintf(stderr, "%s: still calculating after %.0f s\n", what_.c_str(), limit_.count());
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    std::chrono::duration<double> limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string what_;
    std::chrono::steady_clock::time_point deadline_{};
    bool armed_ = false;
    bool stop_ = false;
    std::thread thread_;
};

struct Outcome {
    int check = 0;
    bool finite = true;
};

// The check, then plane, technology and space as the host calls them; the
// results go back to the plug-in's free export.
Outcome Run(const host::PluginExports& ex, Table& t, bool checkOnly) {
    Outcome o;
    o.check = ex.check(&t.in);
    if (checkOnly) return o;
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    fw::SpaceResult space{};
    ex.plane(&t.in, &plane);
    o.finite = fig::AllFinite(plane);
    ex.tech(&t.in, &plane, &tech);
    ex.space(&t.in, &space);
    o.finite = o.finite && fig::AllFinite(tech) && fig::AllFinite(space);
    ex.release(&space, nullptr, &plane, &tech);
    return o;
}

int ChoiceCount(const char16_t* choices) {
    int n = 0;
    for (const char16_t* c = choices; c && *c; ++c) n += *c == u'|';
    return n;
}

bool IsDecimal(int32_t type) { return type == fw::DECIMAL || type == fw::PRCDECM; }
bool IsInteger(int32_t type) { return type == fw::INTEGER || type == fw::PRCINTG; }
bool IsListing(int32_t type) { return type == fw::LISTING || type == fw::PRCLIST || type == fw::PRCDIAG; }

class Figure {
public:
    Figure(const std::string& code, const host::PluginExports& ex, size_t turn, Watchdog& watchdog)
        : code_(code), ex_(ex), turn_(turn), watchdog_(watchdog) {}

    int failures = 0;
    int cases = 0;
    double slowest = 0;  // seconds of the slowest case
    std::string slowestCase;

    void Case(const std::string& what, Table& t, bool checkOnly = false) {
        ++cases;
        const bool outOfRange = !fig::ValuesInRange(&t.in);
        watchdog_.Arm(code_ + ", " + what);
        const auto start = std::chrono::steady_clock::now();
        const Outcome o = Run(ex_, t, checkOnly);
        watchdog_.Disarm();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > slowest) {
            slowest = seconds;
            slowestCase = what;
        }
        if (!o.finite) Fail(what, "a result holds a number that is not finite");
        if (o.check == fw::kConditionsHold && outOfRange) Fail(what, "all conditions hold with a value out of range");
    }

    // Every record of one table at each bad value of its kind.
    // `limits`: whether integers at INT_MAX may run the whole calculation.
    template <typename Record>
    void Records(const Table& base, std::vector<Record> Table::*records, const char* kind, bool limits) {
        const double doubles[] = {0, -1, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), 1e300, 1e-300};
        const std::vector<Record>& rs = base.*records;
        for (size_t k = 0; k < rs.size(); ++k) {
            const int32_t type = rs[k].fieldType;
            const std::string at = std::string(kind) + " " + std::to_string(k);
            if (IsDecimal(type)) {
                for (double v : doubles) {
                    Table t(base);
                    (t.*records)[k].value = v;
                    Case(at + " = " + std::to_string(v), t);
                }
            } else if (IsInteger(type)) {
                for (int v : {0, -1, INT_MIN, INT_MAX}) {
                    Table t(base);
                    (t.*records)[k].intValue = v;
                    // A count at INT_MAX is clamped to its bound: the whole
                    // calculation for one plug-in in eight.
                    const bool whole = v != INT_MAX || (limits && (turn_ + k) % 8 == 0);
                    Case(at + " = " + std::to_string(v), t, !whole);
                }
            } else if (IsListing(type)) {
                for (int v : {-1, ChoiceCount(rs[k].choices), INT_MIN, INT_MAX}) {
                    Table t(base);
                    (t.*records)[k].choiceIndex = v;
                    Case(at + " choice " + std::to_string(v), t);
                }
            }
        }
    }

    // Each table one record short, half as long and empty, and all three
    // empty together.
    void ShortTables(const Table& base) {
        auto shorten = [&](const char* what, auto member) {
            const size_t n = (base.*member).size();
            for (size_t keep : {n > 0 ? n - 1 : 0, n / 2, size_t(0)}) {
                Table cut(base);
                (cut.*member).resize(keep);
                Table t(cut);  // blocks exactly as long, so that a read past them is seen
                Case(std::string(what) + " cut to " + std::to_string(keep), t);
            }
        };
        shorten("parameters", &Table::params);
        shorten("options", &Table::options);
        shorten("conditions", &Table::conditions);
        Table none(base);
        none.params.clear();
        none.options.clear();
        none.conditions.clear();
        none.Sync();
        Case("no records", none);
    }

private:
    void Fail(const std::string& what, const char* why) {
        ++failures;
        std::fprintf(stderr, "%s, %s: %s\n", code_.c_str(), what.c_str(), why);
    }

    std::string code_;
    const host::PluginExports& ex_;
    size_t turn_;
    Watchdog& watchdog_;
};

// The counts of a table at their bounds (INT_MAX, clamped), every other
// record as it is.
void CountsAtBounds(Figure& f, const Table& base) {
    for (size_t k = 0; k < base.params.size(); ++k)
        if (base.params[k].fieldType == fw::INTEGER) {
            Table t(base);
            t.params[k].intValue = INT_MAX;
            f.Case("parameter " + std::to_string(k) + " at its bound", t);
        }
    for (size_t k = 0; k < base.options.size(); ++k)
        if (base.options[k].fieldType == fw::INTEGER) {
            Table t(base);
            t.options[k].intValue = INT_MAX;
            f.Case("option " + std::to_string(k) + " at its bound", t);
        }
}

}  // namespace

int main(int argc, char** argv) {
    size_t shard = 0, shards = 1;
    bool bounds = false;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--bounds") {
        bounds = true;
        args.erase(args.begin());
    }
    if (args.size() == 2) {
        shard = size_t(std::atoi(args[0].c_str()));
        shards = size_t(std::max(1, std::atoi(args[1].c_str())));
    }
    const char* limit = std::getenv("PLENIX_CASE_SECONDS");
    Watchdog watchdog(limit && std::atof(limit) > 0 ? std::atof(limit) : 600.0);
    const fs::path out = PLENIX_OUTPUT_DIR;
    std::vector<fs::path> plugins;
    for (const auto& e : fs::directory_iterator(out / "Resources - Calculate libraries"))
        if (e.path().extension() == ".so" && e.path().stem().string().rfind("calc", 0) == 0)
            plugins.push_back(e.path());
    std::sort(plugins.begin(), plugins.end());
    if (plugins.empty()) {
        std::fprintf(stderr, "no plug-ins in %s\n", out.c_str());
        return 1;
    }
    int failures = 0, cases = 0, figures = 0;
    for (size_t i = shard; i < plugins.size(); i += shards) {
        const auto start = std::chrono::steady_clock::now();
        double slowest = 0;
        std::string slowestCase;
        const std::string code = plugins[i].stem().string().substr(4);
        fw::CalcInput input{};
        host::CFileCaseInformation file(input);
        const fs::path description = out / "Figures" / (code + ".txt");
        if (file.OpenDescriptionFile(platform::FromUtf8(description.string())) != 1 ||
            file.ReadDescriptionFile() != 1) {
            std::fprintf(stderr, "%s: no description file %s\n", code.c_str(), description.c_str());
            ++failures;
            host::FreeCalcInput(input);
            continue;
        }
        {
            const host::PluginLibrary library(plugins[i].string());
            if (!library.Loaded() || !library.Exports().Complete()) {
                std::fprintf(stderr, "%s: not loaded: %s\n", code.c_str(), library.Error().c_str());
                ++failures;
            } else {
                Figure f(code, library.Exports(), i, watchdog);
                Table base(input);
                if (int(base.options.size()) > kOptionDivisions)
                    base.options[kOptionDivisions].intValue = kTableDivisions;
                // Once as the file gives them, once with every option listing
                // at its second choice (every switch on).
                Table on(base);
                for (fw::OptionRecord& o : on.options)
                    if (IsListing(o.fieldType) && ChoiceCount(o.choices) >= 2) o.choiceIndex = 1;
                if (bounds) {
                    // The counts at their bounds as the file's other values
                    // and its divisions give them, every "No|Yes" switch on.
                    Table switchesOn(input);
                    for (fw::OptionRecord& o : switchesOn.options)
                        if (o.fieldType == fw::LISTING && o.choices && std::u16string_view(o.choices) == u"No|Yes|")
                            o.choiceIndex = 1;
                    CountsAtBounds(f, switchesOn);
                } else {
                    for (const Table* t : {&base, &on}) {
                        Table defaults(*t);
                        f.Case("defaults", defaults);
                        f.Records(*t, &Table::params, "parameter", t == &base);
                        f.Records(*t, &Table::options, "option", t == &base);
                    }
                    f.ShortTables(on);
                }
                failures += f.failures;
                cases += f.cases;
                slowest = f.slowest;
                slowestCase = f.slowestCase;
                ++figures;
            }
        }
        host::FreeCalcInput(input);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: %.0f ms, slowest case %.0f ms (%s)\n", code.c_str(), ms, 1e3 * slowest, slowestCase.c_str());
    }
    std::printf("%d figures, %d cases, %d failures\n", figures, cases, failures);
    return failures == 0 ? 0 : 1;
}

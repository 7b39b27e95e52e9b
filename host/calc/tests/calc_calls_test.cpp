/*
 * Runs the condition check, the space geometry and the development against a recording plug-in and
 * compares the exact order of the calls. The loader, the wait dialog and the plug-in append to one
 * log file, so loading, exports, releasing and dialog show up in a single sequence. Calls() hands
 * out what was logged since it was last asked, which lets a test check one step after another. The
 * tests also follow the change flags: a success clears them, a failure leaves them and the old
 * results alone.
 */
#include "calc_calls.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "library.h"
#include "results.h"
#include "scratch_folder.h"

namespace host {
namespace {

using Log = std::vector<std::string>;

// Loads libraries with the system loader and notes each load and release
// in the call log, next to the lines the recording plug-in writes.  An
// export can be hidden, as if the plug-in lacked it.
class RecordingLoader final : public platform::LibraryLoader {
public:
    explicit RecordingLoader(std::string log) : log_(std::move(log)) {}
    // Opens, appends and closes for each line, so the line is in the file before another writer
    // adds its own. Append mode keeps the lines of the others.
    void Note(const std::string& line) const { std::ofstream(log_, std::ios::app) << line << "\n"; }
    void Hide(std::string name) { hidden_ = std::move(name); }

    std::unique_ptr<platform::Library> Load(const std::string& path, std::string* error) override {
        // Noted before the attempt, so a loading that fails leaves a "load" without an "unload".
        Note("load");
        // Goes to the real backend directly: this object is the installed loader during a test,
        // and asking the installed one would lead back here.
        auto lib = platform::RealBackend<platform::LibraryLoader>().Load(path, error);
        if (!lib) return nullptr;
        return std::make_unique<Noted>(std::move(lib), *this);
    }

private:
    // Wraps a loaded library to catch its lookups and its release. It keeps a reference to the
    // loader, which must therefore outlive every library it handed out.
    class Noted final : public platform::Library {
    public:
        Noted(std::unique_ptr<platform::Library> lib, const RecordingLoader& owner)
            : lib_(std::move(lib)), owner_(owner) {}
        ~Noted() override {
            // Released by hand before the note. Left to the member's own destruction, the library
            // would go after this body had run, and "unload" would be logged too early.
            lib_.reset();
            owner_.Note("unload");
        }
        void* Find(const char* name) const override {
            // The null test comes first because comparing a std::string with a null pointer is
            // undefined. The hidden name is read at each lookup, so Hide also affects libraries
            // that are already loaded.
            return name && owner_.hidden_ == name ? nullptr : lib_->Find(name);
        }

    private:
        std::unique_ptr<platform::Library> lib_;
        const RecordingLoader& owner_;
    };
    std::string log_;
    std::string hidden_;
};

// Logs through the loader, so a test can tell that the dialog opens before the loading and closes
// after the release.
class NotedWaitDialog final : public WaitDialog {
public:
    explicit NotedWaitDialog(const RecordingLoader& loader) : loader_(loader) {}
    void Open() override { loader_.Note("wait open"); }
    void Close() override { loader_.Note("wait close"); }

private:
    const RecordingLoader& loader_;
};

// The recording plug-in with one parameter, nine options (0: leads off;
// 1 and 3: linked lead lengths; 7: the surface choice) and two conditions.
class CalcCallsTest : public ::testing::Test {
protected:
    // Relies on the order in which the members are declared: the folder must exist before the
    // loader takes its path, and the loader before the dialog takes its reference.
    CalcCallsTest() : loader_(dir_.Path() + "calls.log"), wait_(loader_) {}

    void SetUp() override {
        ::setenv("PLENIX_CALL_LOG", (dir_.Path() + "calls.log").c_str(), 1);
        platform::Install<platform::LibraryLoader>(&loader_);
        SetPlugin(u"plugins\\calc999998.dll");
        parameters_[0].value = 1.0;
        // The shared id links options 1 and 3. Both start at 30, so a 0 found in them later must
        // have been written by the calculation.
        options_[1].id = options_[3].id = 0x12;
        options_[1].value = options_[3].value = 30;
        options_[7].choiceIndex = 1;
        conditions_[1].ok = 1;  // left over from an earlier check
        input_.parameterCount = 1;
        input_.parameters = parameters_;
        input_.optionCount = 9;
        input_.options = options_;
        input_.conditionCount = 2;
        input_.conditions = conditions_;
    }
    void TearDown() override {
        FreeResults();
        // Takes the loader out before the fixture is destroyed; otherwise the installed pointer
        // would outlive loader_.
        platform::Install<platform::LibraryLoader>(nullptr);
        ::unsetenv("PLENIX_CALL_LOG");
    }
    // Also called in the middle of a test and then again by TearDown, so it counts on the two free
    // functions leaving results that can be filled or freed once more.
    void FreeResults() {
        fw::FreeTechResult(&tech_);
        fw::FreeSpaceDrawing(&space_);
    }
    void SetPlugin(std::u16string path) {
        // The input only points at the characters, which path_ owns. Both are set together because
        // a new string may live in another buffer. An empty path becomes a pointer to the
        // terminator, not null.
        path_ = std::move(path);
        input_.pluginPath = path_.data();
    }
    // The log lines written since the last call.
    Log Calls() {
        // Reads the whole file again and drops the lines already handed out: after 3 lines earlier
        // and 6 now, the last 3 come back. A missing file gives an empty list. Tests also call
        // this just to discard what was logged so far.
        std::ifstream in(dir_.Path() + "calls.log");
        Log lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        Log fresh(lines.begin() + std::min(seen_, lines.size()), lines.end());
        seen_ = lines.size();
        return fresh;
    }

    platform::testing::ScratchFolder dir_;
    RecordingLoader loader_;
    NotedWaitDialog wait_;
    std::u16string path_;
    fw::ParameterRecord parameters_[1]{};
    fw::OptionRecord options_[9]{};
    fw::ConditionRecord conditions_[2]{};
    fw::CalcInput input_{};
    // The results the recalculations replace.
    fw::TechResult tech_{};
    fw::SpaceDrawing space_{};
    size_t seen_ = 0;
};

// The second condition starts at 1 and must end at 0, so a mark from an earlier check does not
// survive. The result is still kHolds with the marks 1 and 0; it turns to kFailed once the first
// mark is 0 too.
TEST_F(CalcCallsTest, ConditionCheckIsOneCallInOneLoading) {
    EXPECT_EQ(CheckConditions(input_), ConditionCheck::kHolds);
    EXPECT_EQ(Calls(), (Log{"load", "check", "unload"}));
    EXPECT_EQ(conditions_[0].ok, 1);
    EXPECT_EQ(conditions_[1].ok, 0);

    parameters_[0].value = -1;
    EXPECT_EQ(CheckConditions(input_), ConditionCheck::kFailed);
    EXPECT_EQ(conditions_[0].ok, 0);
    EXPECT_EQ(Calls(), (Log{"load", "check", "unload"}));

    // Without a path not even a loading is tried, while an unusable plug-in gives the same kNotRun
    // after a "load".
    SetPlugin(u"");
    EXPECT_EQ(CheckConditions(input_), ConditionCheck::kNotRun);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CalcCallsTest, SpaceGeometryIsConvertedCentredAndFreedInOneLoading) {
    int dirty = 1;
    double scale = 0;
    EXPECT_TRUE(RecalculateSpace(input_, space_, dirty, scale, &wait_));
    // The plug-in's drawing is given back through its own export while the library is still
    // loaded. The checks below read space_ after the unloading, so it must hold a copy of the
    // host's own.
    EXPECT_EQ(Calls(), (Log{"wait open", "load", "space", "free space", "unload", "wait close"}));
    EXPECT_EQ(dirty, 0);
    // The drawing's size is its y extent, 4.
    EXPECT_DOUBLE_EQ(scale, 0.25);
    ASSERT_EQ(space_.bodies.count, 1);
    ASSERT_EQ(space_.bodies.items[0].faces.count, 1);
    const fw::DrawingTriangle& t = space_.bodies.items[0].faces.items[0].triangles.items[0];
    // Centring puts the middle of each range on 0, so the y extent of 4 runs from -2 to 2 and this
    // corner sits at its lower end.
    EXPECT_DOUBLE_EQ(t.a.x, -1);
    EXPECT_DOUBLE_EQ(t.a.y, -2);
    EXPECT_DOUBLE_EQ(t.c.z, -0.5);

    // Without a change nothing is called, however often the view is drawn.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(RecalculateSpace(input_, space_, dirty, scale, &wait_));
    EXPECT_TRUE(Calls().empty());
}

// The plane geometry is input to the technology pass, so it is freed only after that pass. The
// options are changed through the pointer in the input, which is why the test finds the new values
// in its own array.
TEST_F(CalcCallsTest, DevelopmentRunsGeometryDespikingAndTechnologyInOneLoading) {
    int geometry = 1, technology = 1;
    EXPECT_TRUE(RecalculateDevelopment(input_, tech_, geometry, technology, &wait_));
    // The technology pass saw the first group with its spike removed.
    EXPECT_EQ(Calls(), (Log{"wait open", "load", "plane", "technology 3", "free plane",
                            "free technology", "unload", "wait close"}));
    EXPECT_EQ(geometry, 0);
    EXPECT_EQ(technology, 0);
    ASSERT_EQ(tech_.sheets.count, 1);
    const fw::TechSheet& sheet = tech_.sheets.items[0];
    ASSERT_EQ(sheet.outline.count, 3);
    EXPECT_DOUBLE_EQ(sheet.outline.items[2].y, -0.1);
    EXPECT_EQ(tech_.surface, 1);
    // The pass cleared option 1; its linked option 3 follows.
    EXPECT_EQ(options_[1].value, 0);
    EXPECT_EQ(options_[3].value, 0);

    // Both flags are 0 now, so the call returns before the dialog is opened or a library loaded.
    EXPECT_FALSE(RecalculateDevelopment(input_, tech_, geometry, technology, &wait_));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CalcCallsTest, TheJobNameOutlivesARecalculation) {
    int geometry = 1, technology = 1;
    ASSERT_TRUE(RecalculateDevelopment(input_, tech_, geometry, technology));
    const std::u16string job = u"AUFTRAG7";
    // Allocated with fw::AllocArray because the name is released together with the result. The 8
    // characters need 9 places; the copy fills only 8, so the comparison below depends on the last
    // one coming zeroed from the allocation.
    tech_.jobName =
        static_cast<char16_t*>(fw::AllocArray(int64_t(job.size()) + 1, sizeof(char16_t)));
    std::copy(job.begin(), job.end(), tech_.jobName);
    geometry = 1;
    ASSERT_TRUE(RecalculateDevelopment(input_, tech_, geometry, technology));
    ASSERT_NE(tech_.jobName, nullptr);
    EXPECT_EQ(std::u16string(tech_.jobName), job);
}

TEST_F(CalcCallsTest, AnUnusablePluginKeepsFlagsAndResults) {
    int geometry = 1, technology = 1;
    ASSERT_TRUE(RecalculateDevelopment(input_, tech_, geometry, technology));
    // The address is kept, not the contents: finding the same pointer later shows that the list
    // was not replaced.
    const fw::TechSheet* kept = tech_.sheets.items;
    Calls();

    // A library that is no plug-in: loaded, found wanting, released.
    Dl_info info{};
    // Looks up the file that holds cos, which gives a loadable library without plug-in exports and
    // without a fixed path in the test.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&::cos), &info), 0);
    const std::string libm = info.dli_fname;
    // Widens byte by byte, which keeps the path intact as long as it is plain ASCII.
    SetPlugin(std::u16string(libm.begin(), libm.end()));
    geometry = 1;
    EXPECT_FALSE(RecalculateDevelopment(input_, tech_, geometry, technology, &wait_));
    EXPECT_EQ(Calls(), (Log{"wait open", "load", "unload", "wait close"}));
    EXPECT_EQ(geometry, 1);  // as they were
    EXPECT_EQ(technology, 0);
    EXPECT_EQ(tech_.sheets.items, kept);
    int space = 1;
    // An arbitrary value, there to show that a failed recalculation does not write the scale.
    double scale = 7;
    EXPECT_FALSE(RecalculateSpace(input_, space_, space, scale));
    EXPECT_EQ(space, 1);
    EXPECT_EQ(scale, 7);
    EXPECT_EQ(CheckConditions(input_), ConditionCheck::kNotRun);

    // A plug-in that is not there; the next draw tries again and succeeds.
    SetPlugin(u"plugins\\calc000000.dll");
    EXPECT_FALSE(RecalculateDevelopment(input_, tech_, geometry, technology));
    EXPECT_EQ(geometry, 1);
    SetPlugin(u"plugins\\calc999998.dll");
    Calls();
    // The flag is not set again here: the failures left it at 1, and that alone makes this call
    // recalculate.
    EXPECT_TRUE(RecalculateDevelopment(input_, tech_, geometry, technology));
    EXPECT_EQ(Calls().front(), "load");
}

// The three columns of the table say which sequences need the hidden export. A sequence that needs
// it must fail with its flag still at 1, and the others must succeed with theirs cleared. The
// condition check is run only where it is expected to fail.
TEST_F(CalcCallsTest, AMissingExportStopsTheSequenceBeforeAnyCall) {
    // Each sequence with each export it needs hidden in turn.
    struct Case {
        const char* hidden;
        bool check, space, development;
    };
    const Case cases[] = {
        {fw::kExportErrorChecking, true, false, false},
        {fw::kExportSpaceGeometry, false, true, false},
        {fw::kExportPlaneGeometry, false, false, true},
        {fw::kExportPlaneTechnology, false, false, true},
        {fw::kExportFreeAllocation, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        loader_.Hide(c.hidden);
        Calls();
        if (c.check) {
            EXPECT_EQ(CheckConditions(input_), ConditionCheck::kNotRun);
        }
        int space = 1;
        double scale = 7;
        EXPECT_EQ(RecalculateSpace(input_, space_, space, scale), !c.space);
        EXPECT_EQ(space, c.space ? 1 : 0);
        // Only the geometry is marked as changed, yet the fourth case expects a failure with just
        // the technology export hidden: new geometry needs the technology pass as well.
        int geometry = 1, technology = 0;
        EXPECT_EQ(RecalculateDevelopment(input_, tech_, geometry, technology), !c.development);
        EXPECT_EQ(geometry, c.development ? 1 : 0);
        // Only the loadings (and the other sequences' calls) in the log.
        for (const std::string& line : Calls()) {
            if (c.check) {
                EXPECT_NE(line, "check");
            }
            if (c.space) {
                EXPECT_NE(line, "space");
            }
            if (c.development) {
                EXPECT_NE(line, "plane");
                // The logged line goes on with a number, so only its beginning is compared; rfind
                // from position 0 returns 0 exactly when the line starts with the word.
                EXPECT_NE(line.rfind("technology", 0), 0u) << line;
            }
        }
        // Lets the next case start from empty results.
        FreeResults();
    }
}

// Two results are filled from one input, with only the surface choice changed in between, so each
// call must read the options anew and write nowhere but into its own result.
TEST_F(CalcCallsTest, SequencesFillOnlyTheResultsTheyAreGiven) {
    fw::TechResult inner{}, outer{};
    const std::u16string job = u"AUFTRAG7";
    outer.jobName = static_cast<char16_t*>(fw::AllocArray(int64_t(job.size()) + 1, sizeof(char16_t)));
    std::copy(job.begin(), job.end(), outer.jobName);
    options_[7].choiceIndex = 0;
    ASSERT_TRUE(CalculateDevelopment(input_, true, inner));
    options_[7].choiceIndex = 1;
    ASSERT_TRUE(CalculateDevelopment(input_, true, outer));
    EXPECT_EQ(Calls(), (Log{"load", "plane", "technology 3", "free plane", "free technology", "unload",
                            "load", "plane", "technology 3", "free plane", "free technology", "unload"}));
    EXPECT_EQ(inner.surface, 0);
    EXPECT_EQ(outer.surface, 1);
    EXPECT_EQ(std::u16string(outer.jobName), job);
    EXPECT_EQ(inner.jobName, nullptr);
    ASSERT_EQ(inner.sheets.count, 1);
    ASSERT_NE(inner.sheets.items, outer.sheets.items);
    // Freed before the inner result is read, which would fail if the two shared memory.
    fw::FreeTechResult(&outer);
    EXPECT_EQ(inner.sheets.items[0].outline.count, 3);  // a copy of its own

    fw::SpaceDrawing drawing{};
    ASSERT_TRUE(CalculateSpace(input_, drawing));
    ASSERT_EQ(drawing.bodies.count, 1);
    // As the plug-in made it: not centred, unlike the host's drawing.
    EXPECT_DOUBLE_EQ(drawing.bodies.items[0].faces.items[0].triangles.items[0].c.y, 4);
    // These results are locals that TearDown does not know, so the test frees them itself.
    fw::FreeTechResult(&inner);
    fw::FreeSpaceDrawing(&drawing);
}

}  // namespace
}  // namespace host

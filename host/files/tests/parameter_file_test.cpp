/*
 * Pins down byte for byte how a figure's values are stored in a file, and which files may be
 * loaded back into it. The tests build inputs from a small seed, write one, and read its bytes,
 * intact or altered, into an input of another seed, so a value that was not transferred shows up.
 * A refused file has to leave the receiving input as it was. The later tests do the same through
 * the last-used file in the temporary folder, which a fixture redirects with TMPDIR. Inputs own
 * raw allocations: the fixture frees its two, the tests free the others they make.
 */
#include "parameter_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_size_limit.h"
#include "scratch_folder.h"
#include "text.h"

namespace host {
namespace {

// 46 characters, so this path fills bytes 0 to 91 of a file and zeros follow. Letter case counts
// when a file is matched, so tests that expect a match use this constant unchanged.
constexpr const char16_t* kPlugin = u"Resources - Calculate libraries\\calc001000.dll";

// A figure with `np` parameters and `no` options whose values are all
// derived from `seed`.
fw::CalcInput MakeInput(int np, int no, int nc, std::u16string_view plugin, int seed) {
    fw::CalcInput in{};
    in.pluginPath = platform::NewText(kPathChars, plugin);
    in.parameterCount = np;
    // The () value-initialises the records; without it, plain members not set below would hold
    // indeterminate values. A count of zero leaves the pointer null.
    in.parameters = np ? new fw::ParameterRecord[np]() : nullptr;
    in.optionCount = no;
    in.options = no ? new fw::OptionRecord[no]() : nullptr;
    in.conditionCount = nc;
    in.conditions = nc ? new fw::ConditionRecord[nc]() : nullptr;
    for (int i = 0; i < np; ++i) {
        in.parameters[i].intValue = seed * 100 + i;
        // Thirds here and steps of 1e-7 in the options have no exact short form, so a file that
        // rounded its values would fail the exact comparison.
        in.parameters[i].value = seed * 1.25 + i / 3.0;
        in.parameters[i].choiceIndex = -seed - i;
    }
    for (int i = 0; i < no; ++i) {
        in.options[i].intValue = -(seed * 100 + i);
        in.options[i].value = -seed * 0.5 - i * 1e-7;
        in.options[i].choiceIndex = seed + i;
    }
    return in;
}

void ExpectSameValues(const fw::CalcInput& a, const fw::CalcInput& b) {
    // The loops below index both inputs with the counts of a, so differing counts must stop here.
    // ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(a.parameterCount, b.parameterCount);
    ASSERT_EQ(a.optionCount, b.optionCount);
    for (int i = 0; i < a.parameterCount; ++i) {
        EXPECT_EQ(a.parameters[i].intValue, b.parameters[i].intValue) << i;
        // No tolerance is needed: the file holds the eight bytes of the double, so a round trip
        // gives back the same value.
        EXPECT_EQ(a.parameters[i].value, b.parameters[i].value) << i;
        EXPECT_EQ(a.parameters[i].choiceIndex, b.parameters[i].choiceIndex) << i;
    }
    for (int i = 0; i < a.optionCount; ++i) {
        EXPECT_EQ(a.options[i].intValue, b.options[i].intValue) << i;
        EXPECT_EQ(a.options[i].value, b.options[i].value) << i;
        EXPECT_EQ(a.options[i].choiceIndex, b.options[i].choiceIndex) << i;
    }
}

class ParameterFileTest : public ::testing::Test {
protected:
    ~ParameterFileTest() override {
        FreeCalcInput(written);
        FreeCalcInput(target);
    }

    // Calls with the default name reuse one file, so tests work on the returned copy of the bytes.
    // The copy is taken before `file` is destroyed, so WriteParameterValues must have put the
    // bytes on disk by the time it returns.
    std::string WriteFile(fw::CalcInput& in, const std::string& name = "values.QMinf") {
        CFileGeometryTechnology file(in);
        EXPECT_TRUE(file.Open(scratch.Path() + name, platform::File::Mode::Create));
        EXPECT_EQ(file.WriteParameterValues(), 1);
        return scratch.Read(name);
    }
    // Hands back the result, 1 for loaded and 0 for refused, instead of checking it, because
    // refusals are tested through here too.
    int ReadFile(const std::string& bytes, fw::CalcInput& into) {
        scratch.Write("in.QMinf", bytes);
        CFileGeometryTechnology file(into);
        EXPECT_TRUE(file.Open(scratch.Path() + "in.QMinf", platform::File::Mode::Read));
        return file.ReadParameterValues();
    }

    platform::testing::ScratchFolder scratch;
    // Both inputs have the same shape, so a file of one fits the other, but different seeds: with
    // equal ones a read that did nothing would pass as a round trip.
    fw::CalcInput written = MakeInput(3, 2, 1, kPlugin, 7);
    fw::CalcInput target = MakeInput(3, 2, 1, kPlugin, 1);
};

// 603 is 511 bytes of path, 12 bytes for three counts and 5 records of 16 bytes: a 4-byte int, an
// 8-byte double and a 4-byte choice. Conditions add to the counts but have no records.
TEST_F(ParameterFileTest, ThreeParametersAndTwoOptionsMake603ExactBytes) {
    const std::string bytes = WriteFile(written);
    ASSERT_EQ(bytes.size(), 603u);
    EXPECT_EQ(ParameterFileLength(written), 603);
    // The path as UTF-16LE, zero-filled to byte 511.
    EXPECT_EQ(bytes.compare(0, 6, std::string("R\0e\0s\0", 6)), 0);
    const std::size_t pathBytes = 2 * std::u16string_view(kPlugin).size();
    EXPECT_EQ(bytes.substr(pathBytes, 511 - pathBytes), std::string(511 - pathBytes, '\0'));
    // Counts 3, 2, 1, then the first parameter: int 700, double 8.75, choice -7.
    EXPECT_EQ(bytes.substr(511, 12), std::string("\3\0\0\0\2\0\0\0\1\0\0\0", 12));
    // 700 is 0x2BC, lowest byte first. The literals hold zero bytes, so their lengths are passed;
    // a string built from the pointer alone would end at the first zero.
    EXPECT_EQ(bytes.substr(523, 4), std::string("\xBC\x02\0\0", 4));
    EXPECT_EQ(bytes.substr(527, 8), std::string("\0\0\0\0\0\x80\x21\x40", 8));
    // -7 in two's complement is 0xFFFFFFF9.
    EXPECT_EQ(bytes.substr(535, 4), std::string("\xF9\xFF\xFF\xFF", 4));

    ASSERT_EQ(ReadFile(bytes, target), 1);
    ExpectSameValues(target, written);
}

// The file with the value of record k (parameters, then options) replaced.
std::string WithValue(std::string bytes, int k, double value) {
    unsigned char v[8];
    std::memcpy(v, &value, 8);  // little-endian, as the file stores it
    // Skips the 523-byte head, k records and the int in front of the double. For k = 4, the second
    // option, that is 523 + 64 + 4 = 591. The length stays the same, so only a check of the value
    // itself can refuse the result.
    bytes.replace(523 + 16 * size_t(k) + 4, 8, reinterpret_cast<const char*>(v), 8);
    return bytes;
}

TEST_F(ParameterFileTest, AFileForAnotherFigureCutShortOrDamagedChangesNothing) {
    const std::string good = WriteFile(written);
    fw::CalcInput lowerCase = MakeInput(3, 2, 1, u"resources - calculate libraries\\calc001000.dll", 7);
    fw::CalcInput longerPath = MakeInput(3, 2, 1, u"Resources - Calculate libraries\\calc001000.dllx", 7);
    // 4 + 1 records take as much room as 3 + 2, so the length cannot give this file away; the
    // counts have to be compared one by one.
    fw::CalcInput moreParameters = MakeInput(4, 1, 1, kPlugin, 7);  // same length
    fw::CalcInput moreConditions = MakeInput(3, 2, 2, kPlugin, 7);
    fw::CalcInput fewerOptions = MakeInput(3, 1, 1, kPlugin, 7);
    struct Case {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"path differs in letter case", WriteFile(lowerCase)},
        {"path longer", WriteFile(longerPath)},
        {"other split of the same length", WriteFile(moreParameters)},
        {"one condition more", WriteFile(moreConditions)},
        {"one option fewer", WriteFile(fewerOptions)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one record short, counts unchanged", good.substr(0, good.size() - 16)},
        {"one byte more", good + '\0'},
        {"empty", ""},
        {"a parameter value of NaN", WithValue(good, 0, std::nan(""))},
        {"an option value of +inf", WithValue(good, 4, HUGE_VAL)},
        {"the last value -inf", WithValue(good, 4, -HUGE_VAL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The target was built from seed 1 as well, so a fresh input of that seed shows what it
        // must still hold. The cases that damage only the last record demand that the values are
        // checked before the first one is stored.
        fw::CalcInput before = MakeInput(3, 2, 1, kPlugin, 1);
        EXPECT_EQ(ReadFile(c.bytes, target), 0);
        ExpectSameValues(target, before);
        FreeCalcInput(before);
    }
    for (fw::CalcInput* in : {&lowerCase, &longerPath, &moreParameters, &moreConditions, &fewerOptions})
        FreeCalcInput(*in);
}

// A refused file says why, so that the load command can tell the user.
TEST_F(ParameterFileTest, ARefusedFileTellsWhy) {
    using V = ParameterFileVerdict;
    const std::string good = WriteFile(written);
    // This one keeps the counts and changes the path, the next keeps the path and changes a count.
    // Both files are 603 bytes long, so the two verdicts rest on the head alone.
    fw::CalcInput other = MakeInput(3, 2, 1, u"Resources - Calculate libraries/calc022000.so", 7);
    fw::CalcInput moreConditions = MakeInput(3, 2, 2, kPlugin, 7);
    std::string controlInPath = good;
    // Offset 2 is the low byte of the second character. Its high byte is 0, so the character
    // becomes a line feed.
    controlInPath[2] = '\n';
    std::string junkAfterPath = good;
    // The path ends at byte 92, so this lands in the zero fill behind it.
    junkAfterPath[500] = 'x';
    std::string negativeCount = good;
    // The parameter count starts at byte 511; with all bits set it reads as -1.
    negativeCount.replace(511, 4, "\xFF\xFF\xFF\xFF", 4);
    struct Case {
        const char* why;
        std::string bytes;
        V verdict;
        std::u16string filePlugin;  // what the file names; empty when its head is unreadable
    } cases[] = {
        {"its own file", good, V::kLoaded, kPlugin},
        {"another figure's file", WriteFile(other), V::kOtherFigure,
         u"Resources - Calculate libraries/calc022000.so"},
        {"another version of the figure", WriteFile(moreConditions), V::kOtherVersion, kPlugin},
        {"one record short", good.substr(0, good.size() - 16), V::kDamaged, kPlugin},
        {"one byte more", good + '\0', V::kDamaged, kPlugin},
        {"a value of NaN", WithValue(good, 1, std::nan("")), V::kDamaged, kPlugin},
        {"empty", "", V::kNotParameterFile, u""},
        {"shorter than the head", good.substr(0, 522), V::kNotParameterFile, u""},
        {"a text file", std::string(600, 'a'), V::kNotParameterFile, u""},
        {"a control character in the path", controlInPath, V::kNotParameterFile, u""},
        {"bytes after the path", junkAfterPath, V::kNotParameterFile, u""},
        {"a negative count", negativeCount, V::kNotParameterFile, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets its own input, because the one that loads overwrites the values.
        fw::CalcInput into = MakeInput(3, 2, 1, kPlugin, 1);
        scratch.Write("in.QMinf", c.bytes);
        CFileGeometryTechnology file(into);
        ASSERT_TRUE(file.Open(scratch.Path() + "in.QMinf", platform::File::Mode::Read));
        std::u16string filePlugin;
        // The plug-in is reported for refused files too, as long as the head can be read: the file
        // that is one record short still yields kPlugin.
        EXPECT_EQ(file.LoadParameterValues(&filePlugin), c.verdict);
        EXPECT_EQ(platform::ToUtf8(filePlugin), platform::ToUtf8(c.filePlugin));
        if (c.verdict == V::kLoaded) ExpectSameValues(into, written);
        FreeCalcInput(into);
    }
    FreeCalcInput(other);
    FreeCalcInput(moreConditions);
}

// Both kinds of slash end the folder part. The extension goes first, then a leading "calc", unless
// nothing would remain: "calc" stays "calc". A name without that prefix, such as "rohr.so", only
// loses its extension.
TEST(FigureOfPlugin, IsTheFileNameWithoutCalcAndExtension) {
    struct Case {
        const char16_t* path;
        const char16_t* figure;
    } cases[] = {
        {u"Resources - Calculate libraries/calc014000.so", u"014000"},
        {u"Resources - Calculate libraries\\calc001000.dll", u"001000"},
        {u"calc022000", u"022000"},
        {u"rohr.so", u"rohr"},
        {u"calc", u"calc"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ToUtf8(FigureOfPlugin(c.path)), platform::ToUtf8(c.figure));
}

TEST_F(ParameterFileTest, PathOf255CharactersAndEmptyTablesRoundTrip) {
    const std::u16string longest(255, u'p');
    // 255 characters take 510 of the 511 path bytes, so only the low byte of the terminator still
    // fits. With a single option the file has 523 + 16 = 539 bytes.
    fw::CalcInput a = MakeInput(0, 1, 0, longest, 3);
    fw::CalcInput b = MakeInput(0, 1, 0, longest, 4);
    const std::string bytes = WriteFile(a);
    ASSERT_EQ(bytes.size(), 539u);
    EXPECT_EQ(bytes[509], '\0');  // high byte of unit 254
    EXPECT_EQ(bytes[510], '\0');  // low byte of the terminator
    ASSERT_EQ(ReadFile(bytes, b), 1);
    ExpectSameValues(b, a);
    FreeCalcInput(a);
    FreeCalcInput(b);

    // A figure without a plug-in path, parameters or options.
    fw::CalcInput empty{};
    // Null tables leave just the head of 523 bytes.
    ASSERT_EQ(WriteFile(empty).size(), 523u);
    EXPECT_EQ(ReadFile(WriteFile(empty), empty), 1);
}

// Points the temporary folder at a scratch folder for one test.
class LastUsedTest : public ::testing::Test {
protected:
    LastUsedTest() {
        const char* old = getenv("TMPDIR");
        // The value is copied because the setenv below may invalidate the pointer that getenv
        // returned.
        if (old) saved_ = old, hadTmp_ = true;
        setenv("TMPDIR", scratch.Path().c_str(), 1);
    }
    // This body runs before the scratch folder is destroyed, so TMPDIR has its old state back by
    // then. A variable that was unset is removed again, since an empty value would not be the
    // same; hadTmp_ keeps the two apart.
    ~LastUsedTest() override {
        if (hadTmp_)
            setenv("TMPDIR", saved_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    platform::testing::ScratchFolder scratch;

private:
    std::string saved_;
    bool hadTmp_ = false;
};

TEST_F(LastUsedTest, NameDropsTheExtensionAndFlattensFolders) {
    // Slashes, backslashes and the colon turn into "_", so "C:\\" becomes "C__". The extension is
    // looked for behind the last separator: in "../rohr" the dots belong to the folder, and
    // nothing is cut off.
    const std::string base = scratch.Path() + "Plenix_Last_Used_Parameters_";
    struct Case {
        const char16_t* description;
        std::string expected;  // empty: no last-used file
    } cases[] = {
        {u"rohr.inf", base + "rohr.QMtmp"},
        {u"rohr", base + "rohr.QMtmp"},
        {u"a.b.inf", base + "a.b.QMtmp"},
        {u".inf", base + ".inf.QMtmp"},  // a leading "." is no extension
        {u"Röhre.inf", base + "R\xC3\xB6hre.QMtmp"},
        // Folders stay inside the temporary folder; the extension is the
        // file name's own.
        {u"figures/rohr.inf", base + "figures_rohr.QMtmp"},
        {u"../rohr.inf", base + ".._rohr.QMtmp"},
        {u"../rohr", base + ".._rohr.QMtmp"},
        {u"figures.d/rohr", base + "figures.d_rohr.QMtmp"},
        {u"figures/.inf", base + "figures_.inf.QMtmp"},
        {u"C:\\Plenix\\rohr.inf", base + "C__Plenix_rohr.QMtmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastUsedParametersPath(c.description), c.expected) << platform::ToUtf8(c.description);

    // Only a name is built, so the folder need not exist. 1 + 218 + 1 = 220 characters still give
    // a path, one more gives an empty string. The fixture restores TMPDIR afterwards.
    setenv("TMPDIR", ("/" + std::string(218, 't') + "/").c_str(), 1);  // 220 characters
    EXPECT_FALSE(LastUsedParametersPath(u"rohr.inf").empty());
    setenv("TMPDIR", ("/" + std::string(219, 't') + "/").c_str(), 1);
    EXPECT_TRUE(LastUsedParametersPath(u"rohr.inf").empty());
}

TEST_F(LastUsedTest, WritesReadsAndDeletesAStaleFile) {
    fw::CalcInput used = MakeInput(3, 2, 1, kPlugin, 5);
    fw::CalcInput fresh = MakeInput(3, 2, 1, kPlugin, 0);
    {
        CFileGeometryTechnology file(used);
        // The second argument picks the direction: 0 saves the values, 1 loads them. The braces
        // destroy one file object before the next opens the same file.
        ASSERT_EQ(file.OpenLastUsedParameters(u"rohr.inf", 0), 1);
    }
    // Without its extension the description leads to the same file as "rohr.inf" above.
    const std::string path = LastUsedParametersPath(u"rohr");
    EXPECT_EQ(scratch.Read("Plenix_Last_Used_Parameters_rohr.QMtmp").size(), 603u);
    {
        CFileGeometryTechnology file(fresh);
        ASSERT_EQ(file.OpenLastUsedParameters(u"rohr.inf", 1), 1);
    }
    ExpectSameValues(fresh, used);

    // The figure changed its plug-in: the file is rejected and deleted.
    fw::CalcInput changed = MakeInput(3, 2, 1, u"calc001001.dll", 0);
    {
        CFileGeometryTechnology file(changed);
        EXPECT_EQ(file.OpenLastUsedParameters(u"rohr.inf", 1), 0);
    }
    // Seed 0 made this 0, while the file holds 500, so a load despite the other plug-in would show
    // here.
    EXPECT_EQ(changed.parameters[0].intValue, 0);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    {
        CFileGeometryTechnology file(changed);
        EXPECT_EQ(file.OpenLastUsedParameters(u"rohr.inf", 1), 0);  // missing: silently 0
    }
    // A figure named with a folder keeps its values too, inside the
    // temporary folder.
    {
        CFileGeometryTechnology file(used);
        EXPECT_EQ(file.OpenLastUsedParameters(u"dir/rohr.inf", 0), 1);
    }
    EXPECT_EQ(access(LastUsedParametersPath(u"dir/rohr.inf").c_str(), F_OK), 0);
    // Searching backwards from position 0 can only match at the start, so this tests that the path
    // begins with the scratch folder.
    EXPECT_EQ(LastUsedParametersPath(u"dir/rohr.inf").rfind(scratch.Path(), 0), 0u);
    FreeCalcInput(used);
    FreeCalcInput(fresh);
    FreeCalcInput(changed);
}

TEST_F(LastUsedTest, NeverWritesThroughALinkInTheTemporaryFolder) {
    const std::string victim = scratch.Path() + "victim";
    scratch.Write("victim", "keep");
    const std::string path = LastUsedParametersPath(u"rohr.inf");
    ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
    fw::CalcInput in = MakeInput(1, 0, 0, kPlugin, 2);
    CFileGeometryTechnology file(in);
    // The link is replaced by the file, never followed.
    EXPECT_EQ(file.OpenLastUsedParameters(u"rohr.inf", 0), 1);
    EXPECT_EQ(scratch.Read("victim"), "keep");
    struct stat st {};
    // lstat describes the name itself. stat would follow a link and report the victim, a regular
    // file too.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the temporary folder is shared
    FreeCalcInput(in);
}

// A full disk (or a kill) while the values are written leaves the values of
// the last time, and a first file is not created half; private files of
// killed earlier writes are removed by the next one.
TEST_F(LastUsedTest, AFailedWriteKeepsTheValuesOfTheLastTime) {
    // The seeds tell the outcomes apart: 5 is the saved state, 9 the write that fails, 0 the input
    // that receives the values.
    fw::CalcInput last = MakeInput(3, 2, 1, kPlugin, 5);
    fw::CalcInput now = MakeInput(3, 2, 1, kPlugin, 9);
    fw::CalcInput read = MakeInput(3, 2, 1, kPlugin, 0);
    const std::string name = "Plenix_Last_Used_Parameters_rohr.QMtmp";
    {
        CFileGeometryTechnology file(last);
        ASSERT_EQ(file.OpenLastUsedParameters(u"rohr.inf", 0), 1);
    }
    const std::string before = scratch.Read(name);
    const std::string killed = scratch.Write("." + name + ".Ab3xY9", before.substr(0, 100));
    // The first entry leaves the access time alone, the second moves the modification time back an
    // hour, so the planted file is old when the next write runs.
    const timespec anHourAgo[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, killed.c_str(), anHourAgo, 0), 0);
    {
        // Only 100 of the 603 bytes fit, so the write fails partway. The limit ends with this
        // block.
        platform::testing::FileSizeLimit full(100);
        CFileGeometryTechnology file(now);
        EXPECT_EQ(file.OpenLastUsedParameters(u"rohr.inf", 0), 0);
        // "other.inf" has no values from an earlier time, so this covers the first file that must
        // not appear half written.
        CFileGeometryTechnology other(now);
        EXPECT_EQ(other.OpenLastUsedParameters(u"other.inf", 0), 0);
    }
    EXPECT_EQ(scratch.Read(name), before);
    {
        CFileGeometryTechnology file(read);
        ASSERT_EQ(file.OpenLastUsedParameters(u"rohr.inf", 1), 1);
    }
    ExpectSameValues(read, last);
    // Nothing else is left: no partial new file, no private file.
    std::vector<std::string> left;
    // No write has succeeded since the private file was planted, so failed attempts must not keep
    // it from being removed. The exact comparison below also rules out a leftover of "other.inf".
    for (const auto& e : std::filesystem::directory_iterator(scratch.Path()))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{name});
    FreeCalcInput(last);
    FreeCalcInput(now);
    FreeCalcInput(read);
}

}  // namespace
}  // namespace host

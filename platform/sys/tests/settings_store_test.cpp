// The settings store: hive files, views, types, damage, and writes.
#include <gtest/gtest.h>

#include "settings_store.h"
#include "test_root.h"

namespace platform::sys {
namespace {

class SettingsStoreTest : public testing::TestRoot {
protected:
    // The machine hive as the store finds it under the setup root. Tests write and read this file
    // directly, to check the store against the bytes on disk.
    std::string MachineFile() const { return Root() + "etc/opt/Kelvaran/registry.reg"; }
    FileSettingsStore store;
};

// The first part of a key's path names its view. "@" is the value without a name, dword digits are
// hexadecimal, and a backslash escapes quotes inside a text. The header comment is the same line
// the store writes into a file of its own.
constexpr const char* kHive =
    "; Kelvaran settings\n"
    "[32-bit\\Software\\Kelvaran\\Taldrin 2026]\n"
    "\"InstallDir\"=\"/opt/Kelvaran/Taldrin 2026/\"\n"
    "\"InstallMode\"=dword:00000003\n"
    "@=\"default \\\"quoted\\\"\"\n"
    "\n"
    "[64-bit\\Software\\Kelvaran\\Ferrowl]\n"
    "\"Path\"=\"/opt/Kelvaran/Ferrowl/\"\n";

TEST_F(SettingsStoreTest, ValuesAreFoundInTheirOwnViewWithTheirType) {
    WriteFile("etc/opt/Kelvaran/registry.reg", kHive);
    using T = SettingValue;
    // Backslashes at either end of a key do not count, and an empty name asks for the "@" value.
    // The value type is compared too: InstallMode must be the number 3, not the text "3".
    struct Case {
        View view;
        const char* key;
        const char* name;
        std::optional<SettingValue> value;
    } cases[] = {
        {View::Bits32, "Software\\Kelvaran\\Taldrin 2026", "InstallDir", T::Text("/opt/Kelvaran/Taldrin 2026/")},
        {View::Default, "software\\kelvaran\\taldrin 2026", "INSTALLMODE", T::Number(3)},  // case-blind, default = 32-bit
        {View::Bits32, "\\Software\\Kelvaran\\Taldrin 2026\\", "", T::Text("default \"quoted\"")},
        {View::Bits64, "Software\\Kelvaran\\Taldrin 2026", "InstallDir", std::nullopt},  // the other view
        {View::Bits64, "Software\\Kelvaran\\Ferrowl", "Path", T::Text("/opt/Kelvaran/Ferrowl/")},
        {View::Bits32, "Software\\Kelvaran\\Ferrowl", "Path", std::nullopt},
        {View::Bits32, "Software\\Kelvaran\\Taldrin 2026", "Missing", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadSetting(store, Hive::Machine, c.view, c.key, c.name), c.value) << c.key << " " << c.name;
    EXPECT_TRUE(SettingKeyExists(store, Hive::Machine, View::Bits64, "Software\\Kelvaran\\Ferrowl"));
    EXPECT_FALSE(SettingKeyExists(store, Hive::Machine, View::Bits32, "Software\\Kelvaran\\Ferrowl"));
    // No user hive was written, so its missing file must read as "no such key" and must not fall
    // back to the machine hive.
    EXPECT_FALSE(SettingKeyExists(store, Hive::User, View::Bits32, "Software\\Kelvaran\\Taldrin 2026"));
}

TEST_F(SettingsStoreTest, WritesReplaceTheFileAndReadBack) {
    std::string error;
    const std::string key = "Software\\Kelvaran\\Taldrin 2026";
    // No hive file exists yet, so this first write has to create it and its folders. The explicit
    // length 4 keeps the NUL inside the text, and the line break has to be escaped because the
    // hive is read line by line.
    ASSERT_TRUE(WriteSetting(store, Hive::Machine, View::Bits32, key, "Nul", SettingValue::Text(std::string("a\0b\n", 4)), error)) << error;
    // This is the largest value a dword can hold. It would not come back equal if it passed
    // through a signed or narrower type.
    ASSERT_TRUE(WriteSetting(store, Hive::Machine, View::Bits32, key + "\\Sub", "N", SettingValue::Number(0xFFFFFFFF), error));
    ASSERT_TRUE(WriteSetting(store, Hive::User, View::Bits64, key, "U", SettingValue::Text("user"), error));
    EXPECT_EQ(ReadSetting(store, Hive::Machine, View::Bits32, key, "nul"), SettingValue::Text(std::string("a\0b\n", 4)));
    EXPECT_EQ(ReadSetting(store, Hive::Machine, View::Bits32, key + "\\Sub", "N"), SettingValue::Number(0xFFFFFFFF));
    EXPECT_EQ(ReadSetting(store, Hive::User, View::Bits64, key, "U"), SettingValue::Text("user"));
    // Same view, key and name as the line above, but the other hive: the two must not share
    // values.
    EXPECT_EQ(ReadSetting(store, Hive::Machine, View::Bits64, key, "U"), std::nullopt);

    // One character over the limit of 2048: the write is refused, and the final file comparison
    // would show anything it left behind.
    EXPECT_FALSE(WriteSetting(store, Hive::Machine, View::Bits32, key, "Long", SettingValue::Text(std::string(2049, 'x')), error));
    ASSERT_TRUE(DeleteSetting(store, Hive::Machine, View::Bits32, key, "Nul", error));
    // Deleting a key takes everything below it along, here two levels down to "Sub", and the path
    // is matched without regard to case.
    ASSERT_TRUE(DeleteSettingsKey(store, Hive::Machine, View::Bits32, "software\\KELVARAN", error));
    EXPECT_FALSE(SettingKeyExists(store, Hive::Machine, View::Bits32, key + "\\Sub"));
    // With the last key gone the file stays, holding only its header comment.
    EXPECT_EQ(ReadFile(MachineFile()), "; Kelvaran settings\n");
    // The user hive lives in the user's configuration folder, under the root.
    EXPECT_EQ(store.Location(Hive::User).rfind(Root(), 0), 0u);
    EXPECT_NE(store.Location(Hive::User).find("Kelvaran/registry.reg"), std::string::npos);
}

TEST_F(SettingsStoreTest, ADamagedHiveIsNamedAndNeverOverwritten) {
    const std::string good = "[32-bit\\K]\n\"A\"=dword:1\n";
    // The last text repeats a name within one key. In a hive that is damage, unlike in an answer
    // file, where the first of equal keys counts.
    struct Case {
        std::string text;
        int line;
        std::string reason;
    } cases[] = {
        {good + "\"B\"=hex:01\n", 3, "neither a quoted text nor dword"},
        {good + "garbage\n", 3, "neither a key"},
        {"\"A\"=\"x\"\n", 1, "before the first key"},
        {"[Software\\K]\n", 1, "does not begin with"},
        {good + "\"C\"=\"" + std::string(2049, 'x') + "\"\n", 3, "longer than 2048"},
        {good + "\"D\"=\"\xFF\"\n", 3, "not UTF-8"},
        {good + "\"A\"=dword:2\n", 3, "appears twice"},
    };
    for (const Case& c : cases) {
        // One store serves all the cases, so each Read must look at the file as it is now and keep
        // nothing from the case before.
        const std::string path = WriteFile("etc/opt/Kelvaran/registry.reg", c.text);
        SettingsTree tree;
        // This entry is in no file. It shows whether a failed Read cleared or replaced the
        // caller's tree.
        tree.Set(View::Bits32, "Earlier", "E", SettingValue::Number(1));
        FileError error;
        EXPECT_EQ(store.Read(Hive::Machine, tree, error), ReadStatus::Damaged) << c.text;
        EXPECT_EQ(error.line, c.line) << error.Message();
        EXPECT_NE(error.Message().find(path), std::string::npos);
        EXPECT_NE(error.Message().find(c.reason), std::string::npos) << error.Message();
        EXPECT_NE(tree.Find(View::Bits32, "Earlier", "E"), nullptr);  // nothing half-loaded
        // Where the text begins with the good lines, "A" itself is valid, yet a damaged hive
        // yields no values at all.
        EXPECT_EQ(ReadSetting(store, Hive::Machine, View::Bits32, "K", "A"), std::nullopt);
        std::string failure;
        // A write must keep the other values, which it cannot do for a file it cannot read. So it
        // fails and names the file, and the bytes stay for someone to repair.
        EXPECT_FALSE(WriteSetting(store, Hive::Machine, View::Bits32, "K", "New", SettingValue::Number(5), failure));
        EXPECT_NE(failure.find(path), std::string::npos);
        EXPECT_EQ(ReadFile(path), c.text);
    }
}

TEST(SettingsTreeTest, TextRoundTripsEveryValue) {
    SettingsTree tree;
    // Tab, quote, backslash and carriage return each need an escape to survive in a quoted text.
    // The empty name takes the "@" form.
    tree.Set(View::Bits64, "A\\B", "", SettingValue::Text("tab\tquote\"back\\slash\rcr"));
    tree.Set(View::Bits32, "A", "Z", SettingValue::Number(42));
    // A key without values must still get its heading, or it would be lost on the way through the
    // text.
    tree.CreateKey(View::Bits32, "Empty");
    std::vector<std::string> lines;
    const std::string text = tree.Text();
    // Parse takes lines without their line ends. The split counts on Text() ending its last line
    // with '\n', so that each find has an end to answer and start moves past it.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    SettingsTree back;
    FileError error;
    ASSERT_TRUE(back.Parse(lines, error)) << error.Message();
    EXPECT_EQ(back.AllKeys(), tree.AllKeys());
}

}  // namespace
}  // namespace platform::sys

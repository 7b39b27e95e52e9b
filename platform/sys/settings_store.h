// The settings store that stands in for the registry: one text file per
// hive (machine: /etc/opt/Kelvaran/registry.reg; user:
// $XDG_CONFIG_HOME/Kelvaran/registry.reg, else ~/.config/...), under the
// setup root.  The 32-bit and the 64-bit view are the first component of
// every key, so a value in one view is not found in the other.  Keys and
// value names are found without regard to case; values are typed (text or
// 32-bit number).  A file is read whole or not at all, and every write
// replaces it atomically; a damaged file is never overwritten.
//
// File form:
//   [64-bit\Software\Kelvaran\Taldrin 2026]
//   "InstallDir"="/opt/Kelvaran/Taldrin 2026/"
//   "InstallMode"=dword:00000001
//   @="the key's default value"
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "backend.h"
#include "text_file.h"

namespace platform::sys {

enum class Hive { Machine, User };
// The registry views: 0 is the default view, which is the 32-bit view (the
// product family's keys live there, as they do for its Windows releases).
enum class View { Default = 0, Bits32 = 1, Bits64 = 2 };

struct SettingValue {
    enum class Type { Text, Number };
    Type type = Type::Text;
    std::string text;       // Text: may hold NUL characters
    std::uint32_t number = 0;

    static SettingValue Text(std::string value) { return {Type::Text, std::move(value), 0}; }
    static SettingValue Number(std::uint32_t value) { return {Type::Number, {}, value}; }
    bool operator==(const SettingValue&) const = default;
};

struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return LessIgnoringCase(a, b); }
};

// The contents of one hive.
class SettingsTree {
public:
    using Values = std::map<std::string, SettingValue, LessNoCase>;  // "" is the default value
    using Keys = std::map<std::string, Values, LessNoCase>;          // full key with its view

    // Parses a hive file; false with the line of the problem.
    bool Parse(const std::vector<std::string>& lines, FileError& error);
    std::string Text() const;

    bool KeyExists(View view, std::string_view key) const;
    const SettingValue* Find(View view, std::string_view key, std::string_view name) const;
    // false for a text longer than kMaxValueLength characters.
    bool Set(View view, std::string_view key, std::string_view name, SettingValue value);
    // Creates a key without values.
    void CreateKey(View view, std::string_view key);
    bool DeleteValue(View view, std::string_view key, std::string_view name);
    // Removes a key and every key below it.
    bool DeleteKey(View view, std::string_view key);

    const Keys& AllKeys() const { return keys_; }

    // "32-bit\key" or "64-bit\key".
    static std::string FullKey(View view, std::string_view key);

private:
    Keys keys_;
};

// Where the hives are kept.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Reads a hive: Ok (the tree filled), Missing (an empty tree) or Damaged
    // (the error; the tree unchanged).
    virtual ReadStatus Read(Hive hive, SettingsTree& tree, FileError& error) = 0;
    virtual bool Write(Hive hive, const SettingsTree& tree, std::string& error) = 0;
    // Where a hive is kept, for messages and dumps.
    virtual std::string Location(Hive hive) const = 0;
};

// The real backend: the hive files under the setup root.
class FileSettingsStore final : public SettingsStore {
public:
    ReadStatus Read(Hive hive, SettingsTree& tree, FileError& error) override;
    bool Write(Hive hive, const SettingsTree& tree, std::string& error) override;
    std::string Location(Hive hive) const override;
};

// Test backend: hives held in memory.
class MemorySettingsStore final : public SettingsStore {
public:
    ReadStatus Read(Hive hive, SettingsTree& tree, FileError& error) override;
    bool Write(Hive hive, const SettingsTree& tree, std::string& error) override;
    std::string Location(Hive hive) const override;
    std::map<Hive, SettingsTree> hives;
};

}  // namespace platform::sys

namespace platform {
template <>
sys::SettingsStore& RealBackend<sys::SettingsStore>();
}  // namespace platform

namespace platform::sys {

// Reading and writing single values through a store.  A read answers
// nullopt for a missing hive, key or value and for a damaged hive (then
// with `error` filled).  A write reads the hive, changes it and writes it
// back; it refuses a damaged hive.
std::optional<SettingValue> ReadSetting(SettingsStore& store, Hive hive, View view, std::string_view key,
                                        std::string_view name, FileError* error = nullptr);
bool SettingKeyExists(SettingsStore& store, Hive hive, View view, std::string_view key);
bool WriteSetting(SettingsStore& store, Hive hive, View view, std::string_view key, std::string_view name,
                  const SettingValue& value, std::string& error);
bool DeleteSetting(SettingsStore& store, Hive hive, View view, std::string_view key, std::string_view name,
                   std::string& error);
bool DeleteSettingsKey(SettingsStore& store, Hive hive, View view, std::string_view key, std::string& error);

}  // namespace platform::sys

/*
 * Turns the text of a settings hive into a tree of keys and typed values, looks up and edits that
 * tree, and renders it in the same form again. Lookups and edits go through FullKey, so the view
 * is part of the key itself, and Parse insists on the same first component. The free functions at
 * the end load a whole hive from a store into a local tree and work on that. A change is written
 * back as a whole tree, and only after the read did not report damage.
 */
#include "settings_store.h"

#include <cstdio>
#include <cstdlib>

#include "setup_root.h"

namespace platform::sys {
namespace {

constexpr std::string_view kView32 = "32-bit";
constexpr std::string_view kView64 = "64-bit";

// Lets "\Software\A\" and "Software\A" name the same key. The result points into the argument,
// which must outlive it.
std::string_view TrimBackslashes(std::string_view key) {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    return key;
}

// The view must fill the whole first component: "64-bit" and "64-BIT\A" pass, while "64-bitX\A"
// fails on the character after the view.
bool HasViewComponent(std::string_view key) {
    for (std::string_view view : {kView32, kView64})
        if (key.size() >= view.size() && EqualsIgnoringCase(key.substr(0, view.size()), view) &&
            (key.size() == view.size() || key[view.size()] == '\\'))
            return true;
    return false;
}

// dword:XXXXXXXX (one to eight hex digits).
bool ParseNumber(std::string_view text, std::uint32_t& number) {
    constexpr std::string_view prefix = "dword:";
    // The prefix has 6 characters, so only texts of 7 to 14 pass. With at most eight hex digits
    // the sum below cannot overflow 32 bits.
    if (text.size() <= prefix.size() || text.size() > prefix.size() + 8 ||
        !EqualsIgnoringCase(text.substr(0, prefix.size()), prefix))
        return false;
    std::uint32_t v = 0;
    for (char c : text.substr(prefix.size())) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        // For "dword:1F", v goes from 1 to 1 * 16 + 15 = 31.
        v = v * 16 + std::uint32_t(d);
    }
    // Set only once all digits have passed, so a failed parse leaves the caller's number as it
    // was.
    number = v;
    return true;
}

std::string UserHivePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // An empty or relative folder counts as unset, since RootedPath would attach it to the setup
    // root and not to the working folder.
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        // HOME is held to the same rule; without a usable one the file goes below /root/.config.
        folder = std::string(home && home[0] == '/' ? home : "/root") + "/.config";
    }
    if (folder.back() != '/') folder += '/';
    return RootedPath(folder + "Kelvaran/registry.reg");
}

}  // namespace

// Default falls in with Bits32: View::Default with "\Software\A\" gives "32-bit\Software\A".
std::string SettingsTree::FullKey(View view, std::string_view key) {
    return std::string(view == View::Bits64 ? kView64 : kView32) + "\\" + std::string(TrimBackslashes(key));
}

// Fills a local map and moves it into keys_ at the very end, so a failure on any line leaves the
// tree as it was.
bool SettingsTree::Parse(const std::vector<std::string>& lines, FileError& error) {
    Keys keys;
    // Points at the values of the latest key. Later insertions into a std::map do not move its
    // elements, so the pointer stays valid.
    Values* current = nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = Trim(lines[i]);
        const auto fail = [&](std::string reason) {
            error.line = int(i) + 1;
            error.reason = std::move(reason);
            return false;
        };
        // Comments are not kept in the tree, so Text() cannot write them back.
        if (text.empty() || text.front() == ';') continue;
        if (text.front() == '[') {
            // This also stops a lone "[", so the text has at least two characters when 2 is
            // subtracted below.
            if (text.back() != ']') return fail("a key lacks its closing \"]\"");
            const std::string key(TrimBackslashes(text.substr(1, text.size() - 2)));
            if (!HasViewComponent(key)) return fail("the key does not begin with \"32-bit\" or \"64-bit\"");
            // The map compares without case, so "64-bit\A" and "64-bit\a" count as the same key
            // and are refused, not merged.
            const auto [it, added] = keys.try_emplace(key);
            if (!added) return fail("the key " + key + " appears twice");
            current = &it->second;
            continue;
        }
        if (!current) return fail("a value stands before the first key");
        std::string name;
        std::size_t pos = 0;
        // "@" leaves the name empty, which is how the default value is stored.
        if (text.front() == '@') {
            pos = 1;
        } else if (!UnquoteText(text, pos, name)) {
            return fail("the line is neither a key, a value nor a comment");
        }
        const std::string_view rest = Trim(text.substr(pos));
        if (rest.empty() || rest.front() != '=') return fail("the value name is not followed by \"=\"");
        const std::string_view data = Trim(rest.substr(1));
        SettingValue value;
        if (!data.empty() && data.front() == '"') {
            std::size_t end = 0;
            // The quoted text must reach the end of the data, so anything after the closing quote
            // is an error.
            if (!UnquoteText(data, end, value.text) || end != data.size())
                return fail("the text value is not one quoted text");
            // The same limit as in Set, counted in characters and not in bytes.
            if (Utf8Length(value.text) > kMaxValueLength)
                return fail("the value " + name + " is longer than " + std::to_string(kMaxValueLength) +
                            " characters");
        } else if (ParseNumber(data, value.number)) {
            value.type = SettingValue::Type::Number;
        } else {
            return fail("the value " + name + " is neither a quoted text nor dword:XXXXXXXX");
        }
        // try_emplace does not overwrite, so a second name that differs only in case is reported
        // and the first value is not silently lost.
        if (!current->try_emplace(name, std::move(value)).second)
            return fail("the value " + name + " appears twice in its key");
    }
    keys_ = std::move(keys);
    return true;
}

// Keys and values come out in map order, so equal trees give equal text. A key without values
// still gets its bracketed line and so survives being saved.
std::string SettingsTree::Text() const {
    std::string text = "; Kelvaran settings\n";
    for (const auto& [key, values] : keys_) {
        text += "\n[";
        text += key;
        text += "]\n";
        for (const auto& [name, value] : values) {
            text += name.empty() ? std::string("@") : QuoteText(name);
            if (value.type == SettingValue::Type::Text) {
                text += '=';
                text += QuoteText(value.text);
                text += '\n';
            } else {
                char number[20];
                // The number is padded to eight digits: 1 becomes "=dword:00000001". With the line
                // break and the final NUL that takes 17 of the 20 bytes.
                std::snprintf(number, sizeof number, "=dword:%08x\n", unsigned(value.number));
                text += number;
            }
        }
    }
    return text;
}

// Only keys stored in their own right count: when the tree holds just "64-bit\A\B", the key "A"
// does not exist.
bool SettingsTree::KeyExists(View view, std::string_view key) const {
    return keys_.count(FullKey(view, key)) != 0;
}

// The pointer leads into the tree and is good only until the value is erased or the tree is
// replaced or destroyed.
const SettingValue* SettingsTree::Find(View view, std::string_view key, std::string_view name) const {
    const auto k = keys_.find(FullKey(view, key));
    if (k == keys_.end()) return nullptr;
    const auto v = k->second.find(name);
    return v == k->second.end() ? nullptr : &v->second;
}

bool SettingsTree::Set(View view, std::string_view key, std::string_view name, SettingValue value) {
    // Checked before keys_ is touched, so a refused value does not leave a new empty key behind.
    if (value.type == SettingValue::Type::Text && Utf8Length(value.text) > kMaxValueLength) return false;
    // Creates the key if needed. An existing key or name keeps its first spelling when the new one
    // differs only in case; just the value is replaced.
    keys_[FullKey(view, key)].insert_or_assign(std::string(name), std::move(value));
    return true;
}

// The index operator adds the key if it is missing and leaves the values of an existing one alone.
void SettingsTree::CreateKey(View view, std::string_view key) { keys_[FullKey(view, key)]; }

bool SettingsTree::DeleteValue(View view, std::string_view key, std::string_view name) {
    const auto k = keys_.find(FullKey(view, key));
    if (k == keys_.end()) return false;
    const auto v = k->second.find(name);
    if (v == k->second.end()) return false;
    // The key stays even when its last value goes.
    k->second.erase(v);
    return true;
}

// Tests every key and so does not rely on the subkeys lying next to their parent. With "64-bit\A"
// (8 characters), "64-bit\A\B" goes because a backslash follows at index 8, while "64-bit\AB"
// stays.
bool SettingsTree::DeleteKey(View view, std::string_view key) {
    const std::string full = FullKey(view, key);
    bool removed = false;
    for (auto it = keys_.begin(); it != keys_.end();) {
        const std::string& k = it->first;
        if (EqualsIgnoringCase(k, full) ||
            (k.size() > full.size() && k[full.size()] == '\\' &&
             EqualsIgnoringCase(std::string_view(k).substr(0, full.size()), full))) {
            it = keys_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

std::string FileSettingsStore::Location(Hive hive) const {
    return hive == Hive::Machine ? RootedPath(std::string(kMachineSettingsFolder) + "registry.reg") : UserHivePath();
}

ReadStatus FileSettingsStore::Read(Hive hive, SettingsTree& tree, FileError& error) {
    return ReadModelFile(Location(hive), tree, error);
}

bool FileSettingsStore::Write(Hive hive, const SettingsTree& tree, std::string& error) {
    return ReplaceFile(Location(hive), tree.Text(), error);
}

ReadStatus MemorySettingsStore::Read(Hive hive, SettingsTree& tree, FileError&) {
    const auto it = hives.find(hive);
    // A missing hive empties the caller's tree, so nothing from an earlier read remains in it.
    tree = it == hives.end() ? SettingsTree{} : it->second;
    return it == hives.end() ? ReadStatus::Missing : ReadStatus::Ok;
}

bool MemorySettingsStore::Write(Hive hive, const SettingsTree& tree, std::string&) {
    hives[hive] = tree;
    return true;
}

std::string MemorySettingsStore::Location(Hive hive) const {
    return hive == Hive::Machine ? "memory:machine" : "memory:user";
}

}  // namespace platform::sys

namespace platform {
template <>
sys::SettingsStore& RealBackend<sys::SettingsStore>() {
    // Built on first use and shared by all callers; the class has no data members, so they share
    // no state.
    static sys::FileSettingsStore store;
    return store;
}
}  // namespace platform

namespace platform::sys {

namespace {

// Reads a hive for a change; false (with the error) when it is damaged.
bool ReadForChange(SettingsStore& store, Hive hive, SettingsTree& tree, std::string& error) {
    FileError fileError;
    // A missing hive passes with an empty tree, which lets the first write create it.
    if (store.Read(hive, tree, fileError) != ReadStatus::Damaged) return true;
    error = fileError.Message();
    return false;
}

}  // namespace

std::optional<SettingValue> ReadSetting(SettingsStore& store, Hive hive, View view, std::string_view key,
                                        std::string_view name, FileError* error) {
    SettingsTree tree;
    FileError fileError;
    if (store.Read(hive, tree, fileError) != ReadStatus::Ok) {
        // Overwritten for a missing hive too, but left alone when the hive was read and merely
        // lacks the value.
        if (error) *error = fileError;
        return std::nullopt;
    }
    const SettingValue* value = tree.Find(view, key, name);
    // Copied because the pointer from Find dies with the local tree.
    return value ? std::optional<SettingValue>(*value) : std::nullopt;
}

// A damaged hive answers false just like a missing one, and its error is dropped.
bool SettingKeyExists(SettingsStore& store, Hive hive, View view, std::string_view key) {
    SettingsTree tree;
    FileError error;
    return store.Read(hive, tree, error) == ReadStatus::Ok && tree.KeyExists(view, key);
}

bool WriteSetting(SettingsStore& store, Hive hive, View view, std::string_view key, std::string_view name,
                  const SettingValue& value, std::string& error) {
    SettingsTree tree;
    if (!ReadForChange(store, hive, tree, error)) return false;
    // Length is the one reason Set refuses a value, so the message can name it outright.
    if (!tree.Set(view, key, name, value)) {
        error = "the value " + std::string(name) + " is longer than " + std::to_string(kMaxValueLength) +
                " characters";
        return false;
    }
    return store.Write(hive, tree, error);
}

bool DeleteSetting(SettingsStore& store, Hive hive, View view, std::string_view key, std::string_view name,
                   std::string& error) {
    SettingsTree tree;
    if (!ReadForChange(store, hive, tree, error)) return false;
    // When there was nothing to delete the call succeeds without writing, so a missing hive is not
    // created by a deletion.
    return !tree.DeleteValue(view, key, name) || store.Write(hive, tree, error);
}

bool DeleteSettingsKey(SettingsStore& store, Hive hive, View view, std::string_view key, std::string& error) {
    SettingsTree tree;
    if (!ReadForChange(store, hive, tree, error)) return false;
    // The key and its subkeys go in a single write, or in none when no key matched.
    return !tree.DeleteKey(view, key) || store.Write(hive, tree, error);
}

}  // namespace platform::sys

/*
 * Converts firewall records between lines of text and FirewallRules, and edits them through
 * whichever FirewallStore is passed in. Each changing operation loads the whole set into a local
 * copy, alters that copy and hands the whole set back, so an error before the write leaves the
 * store as it was. Parse and Text are a pair: they must agree on the order and number of fields.
 * The file backend stores the output of Text, while the memory backend copies the structure and
 * never goes through the text form.
 */
#include "firewall_rules.h"

#include <algorithm>
#include <charconv>

#include "setup_root.h"

namespace platform::sys {
namespace {

// Splits a record into its words: quoted texts or runs without blanks.
bool SplitRecord(std::string_view line, std::vector<std::string>& words) {
    // The loop header has no increment: each branch moves i itself, and UnquoteText has to leave
    // it behind the closing quote.
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            if (!UnquoteText(line, i, word)) return false;
            // A closing quote must be followed by a blank or the end of the line, so "a"b is
            // refused instead of being read as two words.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') return false;
        } else {
            // find_first_of answers npos for the last word, which min cuts down to the line's
            // length. A quote inside such a run is an ordinary character: ab"c is one word.
            const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
            word = line.substr(i, end - i);
            i = end;
        }
        words.push_back(std::move(word));
    }
    return true;
}

// The number must fill the whole word: "6" passes, while "6x", "+6", an empty word and a value too
// large for int are refused. Negative numbers pass.
bool ToInt(const std::string& word, int& value) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

bool ToFlag(const std::string& word, bool& flag) {
    if (word != "0" && word != "1") return false;
    flag = word == "1";
    return true;
}

// Reads the store for a change; a damaged file is never replaced.
int ReadRules(FirewallStore& store, FirewallRules& rules, std::string& error) {
    // Every status except Damaged counts as success, and the caller goes on with what `rules` then
    // holds; the operations below pass in an empty set.
    FileError fileError;
    if (store.Read(rules, fileError) != ReadStatus::Damaged) return 0;
    error = fileError.Message();
    return kFirewallFileDamaged;
}

int WriteRules(FirewallStore& store, const FirewallRules& rules, std::string& error) {
    return store.Write(rules, error) ? 0 : kFirewallWriteFailed;
}

// Profile and path must both match exactly, so one path may have an entry per profile. The
// iterator points into `rules` and is good only until its applications are changed.
auto FindApplication(FirewallRules& rules, int profile, std::string_view path) {
    return std::find_if(rules.applications.begin(), rules.applications.end(),
                        [&](const AuthorizedApplication& a) { return a.profile == profile && a.path == path; });
}

}  // namespace

bool FirewallRules::Parse(const std::vector<std::string>& lines, FileError& error) {
    // Records are gathered here and moved into *this only after the last line has passed, so a
    // failed parse leaves the old contents untouched.
    FirewallRules parsed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = Trim(lines[i]);
        if (text.empty() || text.front() == ';') continue;
        std::vector<std::string> w;
        bool ok = SplitRecord(text, w) && !w.empty();
        // Eight words are the keyword and its seven fields. Testing ok first matters, since w may
        // be empty after a failed split and w[0] must not be read then.
        if (ok && w[0] == "rule" && w.size() == 8) {
            // The braces fill name, application and grouping by their order of declaration, so
            // reordering these members would silently swap fields. The remaining members are set
            // by the conversions that follow.
            FirewallRule r{w[1], w[2], w[3]};
            ok = ToInt(w[4], r.protocol) && ToInt(w[5], r.direction) && ToInt(w[6], r.profiles) &&
                 ToFlag(w[7], r.enabled);
            if (ok) parsed.rules.push_back(std::move(r));
        } else if (ok && w[0] == "application" && w.size() == 5) {
            // The 0 only fills the place of profile, the first member; the entry is kept only once
            // ToInt has replaced it.
            AuthorizedApplication a{0, w[2], w[3]};
            ok = ToInt(w[1], a.profile) && ToFlag(w[4], a.enabled);
            if (ok) parsed.applications.push_back(std::move(a));
        } else {
            ok = false;
        }
        if (!ok) {
            // Counts from 1 and includes blank and comment lines, so the number matches the line's
            // place in the input.
            error.line = int(i) + 1;
            error.reason = "the line is not a \"rule\" or \"application\" record";
            return false;
        }
        // The record has already been added to `parsed`, but returning false discards that. Its
        // texts were copied out of w, not moved, so the words can still be measured here.
        for (const std::string& word : w)
            if (Utf8Length(word) > kMaxValueLength) {
                error.line = int(i) + 1;
                error.reason = "a value is longer than " + std::to_string(kMaxValueLength) + " characters";
                return false;
            }
    }
    *this = std::move(parsed);
    return true;
}

// Fields come out in the order Parse expects, with texts quoted because they may contain blanks.
// The heading starts with ';' so that Parse skips it.
std::string FirewallRules::Text() const {
    std::string text = "; Kelvaran firewall rules\n";
    for (const FirewallRule& r : rules)
        text += "rule " + QuoteText(r.name) + " " + QuoteText(r.application) + " " + QuoteText(r.grouping) + " " +
                std::to_string(r.protocol) + " " + std::to_string(r.direction) + " " + std::to_string(r.profiles) +
                (r.enabled ? " 1\n" : " 0\n");
    for (const AuthorizedApplication& a : applications)
        text += "application " + std::to_string(a.profile) + " " + QuoteText(a.path) + " " + QuoteText(a.name) +
                (a.enabled ? " 1\n" : " 0\n");
    return text;
}

std::string FileFirewallStore::Location() const {
    return RootedPath(std::string(kMachineSettingsFolder) + "firewall.rules");
}

ReadStatus FileFirewallStore::Read(FirewallRules& rules, FileError& error) {
    return ReadModelFile(Location(), rules, error);
}

bool FileFirewallStore::Write(const FirewallRules& rules, std::string& error) {
    // The whole text is generated anew from the rules. Comments and blank lines are not part of
    // FirewallRules, so any added to the file by hand are lost.
    return ReplaceFile(Location(), rules.Text(), error);
}

ReadStatus MemoryFirewallStore::Read(FirewallRules& rules, FileError&) {
    rules = contents;
    return ReadStatus::Ok;
}

bool MemoryFirewallStore::Write(const FirewallRules& rules, std::string& error) {
    // Tested before the assignment, so a refused write leaves `contents` as it was.
    if (failWrites) {
        error = "memory:firewall: writing is switched off";
        return false;
    }
    contents = rules;
    return true;
}

}  // namespace platform::sys

namespace platform {
template <>
sys::FirewallStore& RealBackend<sys::FirewallStore>() {
    // Created on the first call and shared by all later ones.
    static sys::FileFirewallStore store;
    return store;
}
}  // namespace platform

namespace platform::sys {

int AddFirewallRule(FirewallStore& store, const FirewallRule& rule, std::string& error) {
    FirewallRules rules;
    if (const int code = ReadRules(store, rules, error)) return code;
    // Erasing first and then appending moves a replaced rule to the end: with a, b, c stored,
    // adding b gives a, c, b. Several stored rules of that name shrink to one.
    std::erase_if(rules.rules, [&](const FirewallRule& r) { return r.name == rule.name; });
    rules.rules.push_back(rule);
    return WriteRules(store, rules, error);
}

int RemoveFirewallRule(FirewallStore& store, std::string_view name, std::string& error) {
    FirewallRules rules;
    if (const int code = ReadRules(store, rules, error)) return code;
    // With nothing erased the store is not written at all, so this case succeeds even where
    // writing would fail.
    if (std::erase_if(rules.rules, [&](const FirewallRule& r) { return r.name == name; }) == 0) return 0;
    return WriteRules(store, rules, error);
}

int IsAuthorizedApplication(FirewallStore& store, int profile, std::string_view path, bool& authorized,
                            std::string& error) {
    FirewallRules rules;
    if (const int code = ReadRules(store, rules, error)) return code;
    const auto it = FindApplication(rules, profile, path);
    // An entry that is listed but disabled also answers false.
    authorized = it != rules.applications.end() && it->enabled;
    return 0;
}

int AddAuthorizedApplication(FirewallStore& store, int profile, std::string_view path, std::string_view name,
                             std::string& error) {
    FirewallRules rules;
    if (const int code = ReadRules(store, rules, error)) return code;
    // The entry is always enabled, so adding a disabled application again switches it back on and
    // takes over the new name. Unlike a replaced rule, it keeps its position.
    const AuthorizedApplication entry{profile, std::string(path), std::string(name), true};
    const auto it = FindApplication(rules, profile, path);
    if (it != rules.applications.end()) *it = entry;
    else rules.applications.push_back(entry);
    return WriteRules(store, rules, error);
}

int RemoveAuthorizedApplication(FirewallStore& store, int profile, std::string_view path, std::string& error) {
    FirewallRules rules;
    if (const int code = ReadRules(store, rules, error)) return code;
    const auto it = FindApplication(rules, profile, path);
    // The end iterator must not reach erase; leaving here also spares a write that would change
    // nothing.
    if (it == rules.applications.end()) return 0;
    rules.applications.erase(it);
    return WriteRules(store, rules, error);
}

}  // namespace platform::sys

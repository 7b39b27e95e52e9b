/*
 * Parses profile text into sections of lines, answers lookups from them and writes them back. Each
 * line keeps its text beside the parsed key and value, so that Text returns untouched entries and
 * comments as they were read, while Set rebuilds only the line it changes. The first section has
 * no header and holds the lines before the first "[name]"; lookups skip it by its header flag.
 * Load and Set apply the same length limit and quote rule.
 */
#include "profile.h"

#include <iterator>

namespace platform::sys {
namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }

// One pair of matching quotes around a value is not part of it.
std::string_view StripQuotes(std::string_view value) {
    // The size check keeps a lone quote from counting as both ends: `"` stays, `"a"` becomes `a`,
    // and `"a'` is unchanged.
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

ReadStatus Profile::Load(const std::string& path, FileError& error) {
    std::vector<std::string> lines;
    const ReadStatus status = ReadTextLines(path, lines, error);
    if (status == ReadStatus::Missing) sections_.clear();
    if (status != ReadStatus::Ok) return status;

    // Parsing fills a local list that replaces sections_ only at the end, so a damaged line
    // halfway through does not touch what was loaded before.
    std::vector<Section> sections(1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = Trim(lines[i]);
        const auto fail = [&](std::string reason) {
            error.line = int(i) + 1;
            error.reason = std::move(reason);
            return ReadStatus::Damaged;
        };
        if (text.empty() || text.front() == ';' || text.front() == '#') {
            sections.back().lines.push_back({lines[i], {}, {}});
            continue;
        }
        if (text.front() == '[') {
            if (text.back() != ']') return fail("a section name lacks its closing \"]\"");
            // A lone "[" has already failed the check above, as its last character is not "]", so
            // size() - 2 cannot wrap.
            sections.push_back({std::string(Trim(text.substr(1, text.size() - 2))), true, {}});
            continue;
        }
        // The first "=" splits the line, so `a=b=c` has the key `a` and the value `b=c`.
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            return fail("the line is neither a section, a key=value pair nor a comment");
        const std::string_view key = Trim(text.substr(0, equals));
        if (key.empty()) return fail("a value has no key");
        const std::string_view value = StripQuotes(Trim(text.substr(equals + 1)));
        if (Utf8Length(value) > kMaxValueLength)
            return fail("the value of " + std::string(key) + " is longer than " +
                        std::to_string(kMaxValueLength) + " characters");
        sections.back().lines.push_back({lines[i], std::string(key), std::string(value)});
    }
    sections_ = std::move(sections);
    return ReadStatus::Ok;
}

// The search stops at the first match of both names: an empty first `key=` yields nullopt even if
// a later line gives the key a value.
std::optional<std::string> Profile::Get(std::string_view section, std::string_view key) const {
    for (const Section& s : sections_) {
        if (!s.header || !EqualsIgnoringCase(s.name, section)) continue;
        for (const Line& line : s.lines)
            if (!line.key.empty() && EqualsIgnoringCase(line.key, key))
                return line.value.empty() ? std::nullopt : std::optional<std::string>(line.value);
        return std::nullopt;  // only the first section of a name counts
    }
    return std::nullopt;
}

bool Profile::HasKey(std::string_view section, std::string_view key) const {
    for (const Section& s : sections_) {
        if (!s.header || !EqualsIgnoringCase(s.name, section)) continue;
        for (const Line& line : s.lines)
            if (!line.key.empty() && EqualsIgnoringCase(line.key, key)) return true;
        return false;
    }
    return false;
}

std::vector<std::string> Profile::SectionsWith(std::string_view key) const {
    std::vector<std::string> names;
    for (const Section& s : sections_)
        for (const Line& line : s.lines)
            if (s.header && !line.key.empty() && !line.value.empty() && EqualsIgnoringCase(line.key, key)) {
                names.push_back(s.name);
                // One matching line is enough; going on would list the section again for a
                // repeated key.
                break;
            }
    return names;
}

bool Profile::Set(std::string_view section, std::string_view key, std::string_view value, std::string& error) {
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        error = "the value of " + std::string(key) + " holds a line break";
        return false;
    }
    if (Utf8Length(value) > kMaxValueLength) {
        error = "the value of " + std::string(key) + " is longer than " + std::to_string(kMaxValueLength) +
                " characters";
        return false;
    }
    std::string written(value);
    // Load trims and strips one pair of quotes, so a value that this would alter gets an outer
    // pair: ` a` is written as `" a"`, and `"x"` as `""x""`, which reads back as `"x"`.
    if (Trim(value) != value || StripQuotes(value) != value) written = "\"" + written + "\"";
    Line line{std::string(key) + "=" + written, std::string(key), std::string(value)};

    for (Section& s : sections_) {
        if (!s.header || !EqualsIgnoringCase(s.name, section)) continue;
        for (Line& existing : s.lines) {
            if (!existing.key.empty() && EqualsIgnoringCase(existing.key, key)) {
                // The key keeps the spelling already in the file, whatever case the caller used.
                line.key = existing.key;
                line.text = existing.key + "=" + written;
                existing = std::move(line);
                return true;
            }
        }
        // After the section's last entry, before trailing blank lines.
        auto at = s.lines.end();
        while (at != s.lines.begin() && std::prev(at)->key.empty() && Trim(std::prev(at)->text).empty()) --at;
        // For `a=1` followed by two blank lines, the new entry goes in at index 1 and the blanks
        // stay below it, before the next section; in a section of blanks only, it goes first.
        s.lines.insert(at, std::move(line));
        return true;
    }
    // The headerless section has to come first, as after Load, even in a profile that starts out
    // empty.
    if (sections_.empty()) sections_.emplace_back();
    sections_.push_back({std::string(section), true, {std::move(line)}});
    return true;
}

std::string Profile::Text() const {
    std::string text;
    for (const Section& s : sections_) {
        if (s.header) text += "[" + s.name + "]\n";
        for (const Line& line : s.lines) text += line.text + "\n";
    }
    // Reading takes one leading byte-order mark as no part of the text, so a
    // text that itself begins with one (a key that starts with U+FEFF) is
    // written behind a mark of its own and reads back as it was.
    if (text.starts_with(kByteOrderMark)) text.insert(0, kByteOrderMark);
    return text;
}

bool Profile::Save(const std::string& path, std::string& error) const {
    return ReplaceFile(path, Text(), error);
}

}  // namespace platform::sys

// Profile files ("config.ini"): sections of key=value lines, read and
// written by the profile-string rules.  Files are UTF-8; sections and keys
// are found without regard to case (the first of equal names wins); blanks
// around keys and values are trimmed and one pair of quotes around a value
// is stripped; a key is present when its value is not empty; values hold at
// most kMaxValueLength characters.  A file is read whole or not at all, and
// a save replaces it atomically, keeping its comments and other lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_file.h"

namespace platform::sys {

class Profile {
public:
    // Reads a file.  Missing leaves the profile empty; Damaged (a line that
    // is no section, key or comment, a value that is too long, bytes that
    // are not UTF-8) names the line and leaves the profile as it was.
    ReadStatus Load(const std::string& path, FileError& error);

    // The value of a present key; nullopt when it is missing or empty.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // Whether the section has a line for the key, also one with an empty value.
    bool HasKey(std::string_view section, std::string_view key) const;
    // The names of the sections that hold a present key (as written).
    std::vector<std::string> SectionsWith(std::string_view key) const;

    // Sets a key, adding the section and key when they are missing.  A value
    // that would not read back as given (blanks or quotes at its ends) is
    // written in quotes.  false for a value that is too long or holds a line
    // break; the profile is then unchanged.
    bool Set(std::string_view section, std::string_view key, std::string_view value, std::string& error);

    // The file text, one "key=value" line per entry, lines ended by LF.
    std::string Text() const;
    bool Save(const std::string& path, std::string& error) const;

private:
    struct Line {
        std::string text;  // the line as read (kept for comments and blanks)
        std::string key;   // empty for a comment or blank line
        std::string value;
    };
    struct Section {
        std::string name;  // empty for the lines before the first section
        bool header = false;
        std::vector<Line> lines;
    };
    std::vector<Section> sections_;
};

}  // namespace platform::sys

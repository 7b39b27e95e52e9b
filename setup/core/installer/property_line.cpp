/*
 * Reads NAME=value settings into a property map and fills "[NAME]" references from such a map.
 * Both directions use IsNameCharacter, so a name accepted on a command line can also be referenced
 * in a formatted text.
 */
#include "property_line.h"

namespace setup::installer {
namespace {

bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Settings are added to what the map already holds, and those read before an error stay in it. For
// example, A=1 B="x y" C= sets A to 1, B to "x y" and C to an empty value.
bool ParsePropertyLine(std::string_view line, Properties& properties, std::string& error) {
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) return true;
        const std::size_t nameStart = i;
        while (i < line.size() && IsNameCharacter(line[i])) ++i;
        const std::string name(line.substr(nameStart, i - nameStart));
        if (name.empty() || i == line.size() || line[i] != '=') {
            // Extends to the next blank so that the message shows the whole offending word.
            std::size_t end = i;
            while (end < line.size() && !IsBlank(line[end])) ++end;
            error = "invalid setting \"" + std::string(line.substr(nameStart, end - nameStart)) + "\"";
            return false;
        }
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            if (!ReadDoubledQuoted(line, i, value)) {
                error = "unclosed quote in the value of " + name;
                return false;
            }
            // Without this check, A="x"B=1 would be read as two settings.
            if (i < line.size() && !IsBlank(line[i])) {
                error = "text after the quoted value of " + name;
                return false;
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) value += line[i++];
        }
        properties[name] = std::move(value);
    }
}

std::string FormatProperties(std::string_view text, const Properties& properties) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            std::size_t end = i + 1;
            while (end < text.size() && IsNameCharacter(text[end])) ++end;
            // With INSTALLDIR set to "/opt/x/", "[INSTALLDIR]bin" gives "/opt/x/bin". Names are
            // case-sensitive, and inserted values are not expanded again.
            if (end > i + 1 && end < text.size() && text[end] == ']') {
                const auto it = properties.find(std::string(text.substr(i + 1, end - i - 1)));
                if (it != properties.end()) out += it->second;
                i = end + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace setup::installer

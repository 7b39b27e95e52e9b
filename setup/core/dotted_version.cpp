/*
 * Packs, parses, compares and prints four-part version numbers.
 */
#include "dotted_version.h"

#include <cstdio>

namespace setup {

DottedVersion::DottedVersion(unsigned major, unsigned minor, unsigned build, unsigned revision)
    : value_((std::uint64_t(major & 0xFFFF) << 48) | (std::uint64_t(minor & 0xFFFF) << 32) |
             (std::uint64_t(build & 0xFFFF) << 16) | std::uint64_t(revision & 0xFFFF)) {}

DottedVersion DottedVersion::Parse(std::string_view text) {
    // sscanf stops at the first part it cannot read and leaves the rest untouched, so these zeros
    // stand for missing parts.
    int parts[4] = {0, 0, 0, 0};
    // The view need not end in a null character, which sscanf relies on.
    const std::string copy(text);
    std::sscanf(copy.c_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]);
    return DottedVersion(unsigned(parts[0]), unsigned(parts[1]), unsigned(parts[2]), unsigned(parts[3]));
}

int DottedVersion::CompareProductVersion(const DottedVersion& other) const {
    const std::uint64_t a = value_ >> 16, b = other.value_ >> 16;
    return a < b ? -1 : a > b ? 1 : 0;
}

std::string DottedVersion::Format(const char* format) const {
    char text[128];
    // A longer result is cut to 127 characters.
    std::snprintf(text, sizeof text, format, int(Major()), int(Minor()), int(Build()), int(Revision()));
    return text;
}

}  // namespace setup

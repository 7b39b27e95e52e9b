// A four-part version number major.minor.build.revision, each part 16 bits,
// held as one 64-bit value with major in the highest bits; 0 is no version.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace setup {

class DottedVersion {
public:
    DottedVersion() = default;
    explicit DottedVersion(std::uint64_t value) : value_(value) {}
    DottedVersion(unsigned major, unsigned minor, unsigned build, unsigned revision);

    // Up to four decimal numbers separated by "."; missing parts are 0 and
    // each part keeps its low 16 bits ("3.1" is 3.1.0.0, "19.0.0020" is
    // 19.0.20.0).
    static DottedVersion Parse(std::string_view text);

    unsigned Major() const { return unsigned(value_ >> 48) & 0xFFFF; }
    unsigned Minor() const { return unsigned(value_ >> 32) & 0xFFFF; }
    unsigned Build() const { return unsigned(value_ >> 16) & 0xFFFF; }
    unsigned Revision() const { return unsigned(value_) & 0xFFFF; }
    std::uint64_t Value() const { return value_; }
    bool IsZero() const { return value_ == 0; }

    // -1, 0 or 1 by major and minor, then build; the revision is ignored
    // (the rule for product versions).
    int CompareProductVersion(const DottedVersion& other) const;
    // A printf format filled with major, minor, build and revision
    // ("%i.%i.%04i" gives "19.0.0020").
    std::string Format(const char* format) const;
    void Clear() { value_ = 0; }

    auto operator<=>(const DottedVersion&) const = default;

private:
    std::uint64_t value_ = 0;
};

}  // namespace setup

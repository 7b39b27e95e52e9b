// Texts in double quotes in which a doubled quote stands for one quote
// character: the values of the package engine's property command lines
// (property_line.h) and the words of setup-pack's manifests (manifest.h).
// Both are written and read by these two, so the forms cannot drift apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace setup::installer {

// `text` in double quotes, each quote character doubled.
std::string QuoteDoubled(std::string_view text);

// Reads a quoted text that starts at text[pos] (a double quote): `out` is
// its content with each doubled quote made one, and pos is just past the
// closing quote.  false, with pos and out unchanged, when text[pos] is no
// double quote or the text has no closing quote.
bool ReadDoubledQuoted(std::string_view text, std::size_t& pos, std::string& out);

}  // namespace setup::installer

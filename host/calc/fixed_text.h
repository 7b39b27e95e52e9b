// Numbers as printf's "%.*f" writes them in the C locale (rounded to the
// nearest, ties to even, from the exact binary value), for the numbers of
// the DXF output.
#pragma once

#include <cstddef>

namespace host {

// Room that every text of WriteFixed fits in: -DBL_MAX with 6 digits has
// 317 characters.
constexpr std::size_t kFixedTextRoom = 400;

// Writes v with `precision` digits (0 .. 60) after the point into out,
// which has room for kFixedTextRoom characters, and returns the end.
char* WriteFixed(double v, int precision, char* out);

// The number of characters WriteFixed writes for v.
std::size_t FixedLength(double v, int precision);

}  // namespace host

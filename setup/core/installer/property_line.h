// Property command lines and formatted texts of the package engine.
//
// A command line is a list of NAME=value settings separated by blanks.  A
// value is either a word without blanks or a text in double quotes in which
// a doubled quote stands for one quote character (doubled_quotes.h, whose
// QuoteDoubled writes a value so that it is read back whole whatever it
// holds).  A name set twice keeps its last value.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "doubled_quotes.h"

namespace setup::installer {

using Properties = std::map<std::string, std::string>;

// false with `error` for a setting without "=", a name that is not
// letters, digits, "_" and ".", or an unclosed quote.
bool ParsePropertyLine(std::string_view line, Properties& properties, std::string& error);

// A formatted text: each "[NAME]" is replaced by the property's value (an
// unset property gives nothing); a "[" that does not open a property name
// stays as it is.
std::string FormatProperties(std::string_view text, const Properties& properties);

}  // namespace setup::installer

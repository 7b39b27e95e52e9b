/*
 * Makes names and values usable inside SQL and ODBC texts by doubling the closing delimiter, and
 * tests declared types against a fixed pattern for use without quotes.
 */
#include "setup/converter/source_quoting.h"

#include <regex>

namespace setup::converter {
namespace {

std::string Delimit(std::string_view name, char open, char close) {
    std::string text(1, open);
    for (char c : name) {
        // The closing character would end the name, so it alone is doubled: a]b becomes [a]]b].
        text += c;
        if (c == close) {
            text += c;
        }
    }
    text += close;
    return text;
}

}  // namespace

std::string BracketIdentifier(std::string_view name) { return Delimit(name, '[', ']'); }

std::string OdbcAttributeValue(std::string_view value) {
    bool plain = value.find_first_of(";{}") == std::string_view::npos &&
                 (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain) {
        return std::string(value);
    }
    std::string text = "{";
    for (char c : value) {
        text += c;
        if (c == '}') {
            text += c;
        }
    }
    text += '}';
    return text;
}

bool IsPlainDeclaredType(std::string_view type) {
    // NUMERIC(10, 2) matches; an empty type does not.
    static const std::regex kPlain(
        R"(^[A-Za-z][A-Za-z0-9_ ]*(\( *[+-]?[0-9]+ *(, *[+-]?[0-9]+ *)?\))?$)");
    return std::regex_match(type.begin(), type.end(), kPlain);
}

}  // namespace setup::converter

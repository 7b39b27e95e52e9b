// Connection texts and quoted names.  Every value that reaches a connection
// text goes through one helper, so a name, login or password typed by the
// user or read from an answer file cannot add or change a setting; every
// name written into a statement is a quoted identifier.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace setup::server {

// "name" with every `"` doubled: the identifier form of both backends and
// of the converter's SQLite statements.
std::string QuoteIdentifier(std::string_view name);

// A libpq conninfo value: single-quoted, with `\` and `'` escaped by a
// backslash.
std::string ConnInfoValue(std::string_view value);
// "key='value' key='value'" from the pairs, in order; pairs with an empty
// value are left out.
std::string ConnInfo(const std::vector<std::pair<std::string, std::string>>& settings);

// The SQLite URI of a database file: "file:" + the absolute path with
// every byte outside [A-Za-z0-9/._~-] percent-encoded, + "?mode=" + mode
// ("rw" or "rwc").
std::string SqliteUri(std::string_view path, std::string_view mode = "rwc");
// The file path of an SQLite URI (decoded, without the query); the text
// itself when it is no "file:" URI.
std::string SqliteUriPath(std::string_view uri);

}  // namespace setup::server

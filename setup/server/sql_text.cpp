/*
 * Builds quoted SQL names, connection strings and SQLite URIs from raw text, each in one pass over
 * the input with no shared state. ConnInfo leaves all value quoting to ConnInfoValue, and
 * SqliteUriPath reverses the percent-encoding done by SqliteUri.
 */
#include "setup/server/sql_text.h"

#include <cctype>
#include <cstdio>

namespace setup::server {

std::string QuoteIdentifier(std::string_view name) {
    std::string text = "\"";
    for (char c : name) {
        text += c;
        if (c == '"') text += c;
    }
    return text + "\"";
}

std::string ConnInfoValue(std::string_view value) {
    std::string text = "'";
    for (char c : value) {
        // The value it's becomes 'it\'s', so a quote inside it cannot end the value early.
        if (c == '\\' || c == '\'') text += '\\';
        text += c;
    }
    return text + "'";
}

std::string ConnInfo(const std::vector<std::pair<std::string, std::string>>& settings) {
    std::string text;
    for (const auto& [key, value] : settings) {
        // Skipped before the separator is added, so an empty value leaves no stray space.
        if (value.empty()) continue;
        if (!text.empty()) text += ' ';
        text += key + "=" + ConnInfoValue(value);
    }
    return text;
}

std::string SqliteUri(std::string_view path, std::string_view mode) {
    std::string text = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '~' || c == '-') {
            text += char(c);
        } else {
            // A percent sign, two hex digits and the terminator: "?" becomes "%3F", so the first
            // raw "?" starts the query.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            text += escaped;
        }
    }
    return text + "?mode=" + std::string(mode);
}

std::string SqliteUriPath(std::string_view uri) {
    if (uri.rfind("file:", 0) != 0) return std::string(uri);
    uri.remove_prefix(5);
    uri = uri.substr(0, uri.find('?'));
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // An incomplete escape such as a final "%4" is copied as it stands.
        if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
            path += char(std::stoi(std::string(uri.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

}  // namespace setup::server

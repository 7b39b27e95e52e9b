/*
 * One function writes the quoted form and the other undoes it, so reading QuoteDoubled's output
 * from its start returns the original text.
 */
#include "doubled_quotes.h"

#include <utility>

namespace setup::installer {

std::string QuoteDoubled(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

bool ReadDoubledQuoted(std::string_view text, std::size_t& pos, std::string& out) {
    if (pos >= text.size() || text[pos] != '"') return false;
    std::string value;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            value += text[i];
            continue;
        }
        // In "a""b" the quote at index 2 has a twin and yields one; the one at 5 closes.
        if (i + 1 < text.size() && text[i + 1] == '"') {
            value += '"';
            ++i;
            continue;
        }
        // Collecting in value until here keeps out untouched on failure.
        out = std::move(value);
        pos = i + 1;
        return true;
    }
    return false;
}

}  // namespace setup::installer

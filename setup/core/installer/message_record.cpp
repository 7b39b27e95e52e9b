/*
 * Stores and reads the numbered fields of a record and turns a whole record into text. A write
 * outside the record's range is dropped, and a read there answers as for an empty field.
 * FormatRecord builds on these readers, so a template may name a field that the record does not
 * have.
 */
#include "message_record.h"

#include <cstdlib>
#include <utility>

namespace setup::installer {

void Record::SetInteger(unsigned field, int value) {
    if (field < fields_.size()) fields_[field] = value;
}

void Record::SetString(unsigned field, std::string value) {
    if (field < fields_.size()) fields_[field] = std::move(value);
}

bool Record::IsNull(unsigned field) const {
    const Field* f = At(field);
    // A field set to an empty string is not null; the setters cannot make a field null again.
    return !f || std::holds_alternative<std::monostate>(*f);
}

int Record::GetInteger(unsigned field) const {
    const Field* f = At(field);
    // Text is not converted: a field holding the text "5" answers kNullInteger.
    return f && std::holds_alternative<int>(*f) ? std::get<int>(*f) : kNullInteger;
}

std::string Record::GetString(unsigned field) const {
    const Field* f = At(field);
    if (!f) return {};
    if (const int* i = std::get_if<int>(f)) return std::to_string(*i);
    if (const std::string* s = std::get_if<std::string>(f)) return *s;
    return {};
}

std::size_t Record::DataSize(unsigned field) const {
    const Field* f = At(field);
    if (!f) return 0;
    if (std::holds_alternative<int>(*f)) return sizeof(int);
    if (const std::string* s = std::get_if<std::string>(f)) return s->size();
    return 0;
}

std::string FormatRecord(const Record& record) {
    const std::string pattern = record.GetString(0);
    std::string out;
    if (pattern.empty()) {
        for (unsigned i = 1; i <= record.FieldCount(); ++i) {
            // With field 1 = 5, field 2 empty and field 3 = "a", the result is "1: 5 3: a".
            if (record.IsNull(i)) continue;
            if (!out.empty()) out += ' ';
            out += std::to_string(i) + ": " + record.GetString(i);
        }
        return out;
    }
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '[') {
            std::size_t end = i + 1;
            while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9') ++end;
            // Brackets without digits, such as "[]" or "[x]", fall through and are copied as they
            // stand. Inserted text is not scanned again, so a field holding "[2]" appears
            // literally.
            if (end > i + 1 && end < pattern.size() && pattern[end] == ']') {
                out += record.GetString(unsigned(std::atoi(pattern.substr(i + 1, end - i - 1).c_str())));
                i = end + 1;
                continue;
            }
        }
        out += pattern[i++];
    }
    return out;
}

}  // namespace setup::installer

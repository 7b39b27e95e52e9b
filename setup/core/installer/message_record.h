// The message records the package engine talks to its caller through.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace setup::installer {

// The integer a field answers when it holds no integer.
constexpr int kNullInteger = int(0x80000000u);

// A message record: fields 1 to FieldCount, each empty, an integer or a
// text; field 0 is the template that FormatRecord fills ("[1]" is field 1).
class Record {
public:
    explicit Record(unsigned fieldCount = 0) : fields_(fieldCount + 1) {}
    unsigned FieldCount() const { return unsigned(fields_.size() - 1); }
    void SetInteger(unsigned field, int value);
    void SetString(unsigned field, std::string value);
    bool IsNull(unsigned field) const;
    // kNullInteger when the field holds no integer.
    int GetInteger(unsigned field) const;
    // An integer as decimal text; empty for an empty field.
    std::string GetString(unsigned field) const;
    // 0 for an empty field; an integer counts 4.
    std::size_t DataSize(unsigned field) const;

private:
    using Field = std::variant<std::monostate, int, std::string>;
    const Field* At(unsigned field) const { return field < fields_.size() ? &fields_[field] : nullptr; }
    std::vector<Field> fields_;
};

// The text of a record: its template with "[n]" replaced by field n (an
// empty field gives nothing); without a template, "1: v1 2: v2 ..." for the
// fields that hold data.
std::string FormatRecord(const Record& record);

}  // namespace setup::installer

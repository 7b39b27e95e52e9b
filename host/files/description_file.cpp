/*
 * Turns a figure's description text into a filled CalcInput. ReadDescriptionFile cuts the opened
 * file into lines and feeds them to a Reader, which looks for a keyword in each line, converts the
 * value text behind it and stores it in an input of its own. Count lines create the tables, so
 * they must come before the content lines that fill them record by record. Inch lengths are
 * converted and the result handed to target_ only after the end checks pass, so a failed read
 * leaves the earlier input as it was.
 */
#include "description_file.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <type_traits>

#include "numbers.h"
#include "prompts.h"
#include "text.h"

namespace host {
namespace {

using platform::CopyText;
using platform::FreeText;
using platform::NewText;

// Keywords in the order they are searched for; a keyword's error code is its
// position (1-based), and its message id is the caption id plus the code.
constexpr const char* kKeywords[] = {
    "-PROGRAM:",         "-END OF INFORMATION:",   "-FILE BITMAP:",
    "-FILE CALCULATE:",  "-FILE HELP:",            "-COLORS:",
    "-NUMBER OF PARAMETERS:", "-NUMBER OF OPTIONS:", "-NUMBER OF CONDITIONS:",
    "-PARAMETER CONTENT:",    "-OPTION CONTENT:",    "-CONDITION CONTENT:",
};

// Codes 1 to 12 follow the order of kKeywords, because Line uses the index plus one; 13 to 16 come
// from Finish. A positive code is added to the caption id to choose the message, so a new code in
// the middle would shift the messages of those after it. A bad number of conditions, for example,
// shows caption id plus 9.
enum Code : int {
    kNoError = 0,
    kProgram = 1,
    kEnd = 2,
    kBitmap = 3,
    kCalculate = 4,
    kHelp = 5,
    kColors = 6,
    kParameterCount = 7,
    kOptionCount = 8,
    kConditionCount = 9,
    kParameterContent = 10,
    kOptionContent = 11,
    kConditionContent = 12,
    kFewerParameters = 13,
    kFewerOptions = 14,
    kFewerConditions = 15,
    kBlockOpen = 16,
    kSilentFailure = -1,  // over-long line or read error: no message
};

// Measured without carriage returns but with the keyword, which leaves at most 478 bytes for a
// value (510 - 32).
constexpr std::size_t kMaxLineBytes = 510;
constexpr std::size_t kMaxPendingBytes = 65536;
// Zero-based offset at which the value begins, however long the keyword is. A line of 32 bytes or
// fewer has an empty value.
constexpr std::size_t kValueColumn = 32;
// Counts outside 0..kMaxCount are a syntax error of their count line.
constexpr int kMaxCount = 10000;
// One less than the 256 characters of the name and rule buffers, which leaves room for the NUL.
constexpr std::size_t kFieldChars = 255;
// Inch to millimetre, in the single precision the figure files were made for.
constexpr double kInch = double(25.4f);

// Both spellings are listed because the search is case-sensitive; a mixed form such as Decimal
// matches neither.
struct TypeKeyword {
    const char16_t* upper;
    const char16_t* lower;
    fw::FieldType type;
};
constexpr TypeKeyword kTypes[] = {
    {u"NOFIELD", u"nofield", fw::NOFIELD}, {u"DECIMAL", u"decimal", fw::DECIMAL},
    {u"INTEGER", u"integer", fw::INTEGER}, {u"LISTING", u"listing", fw::LISTING},
    {u"PRCDECM", u"prcdecm", fw::PRCDECM}, {u"PRCINTG", u"prcintg", fw::PRCINTG},
    {u"PRCLIST", u"prclist", fw::PRCLIST}, {u"PRCDIAG", u"prcdiag", fw::PRCDIAG},
};

bool IsPrc(int32_t type) {
    return type == fw::PRCDECM || type == fw::PRCINTG || type == fw::PRCLIST || type == fw::PRCDIAG;
}
bool HasChoices(int32_t type) {
    return type == fw::LISTING || type == fw::PRCLIST || type == fw::PRCDIAG;
}

// A default value stored as an int: truncated toward zero.  Values outside
// the int range (or not a number) would make the conversion undefined, so
// they are clamped (NaN gives 0).
int32_t TruncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// The field type of a type field: the last keyword of the list that occurs
// in it, all upper or all lower case; 0 when none does.
int32_t FindFieldType(std::u16string_view field, bool option) {
    int32_t found = 0;
    for (const TypeKeyword& k : kTypes) {
        // PRCDIAG is accepted for options only. A parameter naming just this type gets 0, which
        // Content refuses.
        if (k.type == fw::PRCDIAG && !option) continue;
        if (field.find(k.upper) != std::u16string_view::npos ||
            field.find(k.lower) != std::u16string_view::npos)
            found = k.type;
    }
    return found;
}

// Replaces one of the three tables of `in` by `count` zeroed records.
template <typename Record>
void ReplaceTable(fw::CalcInput& in, int32_t fw::CalcInput::*count, Record* fw::CalcInput::*items,
                  int newCount) {
    // The old table moves into a temporary input, so that FreeCalcInput releases its texts along
    // with its array and the other two tables stay as they are. Until the new array exists, `in`
    // holds null and a count of 0; if new throws, the Reader can still be destroyed without
    // freeing the old table twice.
    fw::CalcInput old{};
    old.*count = in.*count;
    old.*items = in.*items;
    in.*count = 0;
    in.*items = nullptr;
    FreeCalcInput(old);
    if (newCount > 0) in.*items = new Record[newCount]();
    in.*count = newCount;
}

// Collects one figure in in_ and owns it until the caller has copied Result() and zeroed it;
// otherwise the destructor frees it. Each of the three read counters is the index of the next
// record to fill and does not exceed the count of its table.
class Reader {
public:
    ~Reader() { FreeCalcInput(in_); }

    // Handles one line (without its line feed); an error code or kNoError.
    int Line(std::string_view raw);
    // The end checks.
    int Finish() const;

    fw::CalcInput& Result() { return in_; }
    // The keyword of the line being handled, 0 between lines.
    int CurrentCode() const { return current_; }

private:
    int Path(char16_t*& path, std::u16string_view value, int code);
    int Colours(std::u16string_view value);
    int Count(std::u16string_view value, int code);
    template <typename Record>
    bool Content(Record& r, std::u16string_view value, bool parameter);
    bool Condition(fw::ConditionRecord& r, std::u16string_view value);

    int Dispatch(int code, const std::u16string& value);

    fw::CalcInput in_{};
    int current_ = 0;
    bool inBlock_ = false;
    int parametersRead_ = 0;
    int optionsRead_ = 0;
    int conditionsRead_ = 0;
};

int Reader::Line(std::string_view raw) {
    std::string line;
    line.reserve(raw.size());
    for (char c : raw)
        if (c != '\r') line += c;
    if (line.size() > kMaxLineBytes) return kSilentFailure;

    int code = 0;
    // The first keyword in table order wins, wherever it stands in the line. A line with no
    // keyword is skipped without an error.
    for (int k = 0; k < int(std::size(kKeywords)); ++k) {
        if (line.find(kKeywords[k]) != std::string::npos) {
            code = k + 1;
            break;
        }
    }
    if (code == 0) return kNoError;
    // Outside a block only -PROGRAM: has an effect, so text before it or after -END OF
    // INFORMATION: is ignored.
    if (!inBlock_ && code != kProgram) return kNoError;

    // Set before the conversion and the storing, since both may run out of memory. The exception
    // then skips the reset below, and ReadDescriptionFile can still ask which keyword was being
    // handled.
    current_ = code;
    const std::u16string value =
        line.size() > kValueColumn ? platform::FromWindows1252(line.substr(kValueColumn)) : u"";
    const int result = Dispatch(code, value);
    current_ = 0;
    return result;
}

int Reader::Dispatch(int code, const std::u16string& value) {
    switch (code) {
    case kProgram:
        // A further -PROGRAM: line starts over and drops what was read so far, so the last block
        // in the file is the one kept.
        FreeCalcInput(in_);
        inBlock_ = true;
        parametersRead_ = optionsRead_ = conditionsRead_ = 0;
        return kNoError;
    case kEnd:
        inBlock_ = false;
        return kNoError;
    case kBitmap:
        return Path(in_.bitmapPath, value, code);
    case kCalculate:
        return Path(in_.pluginPath, value, code);
    case kHelp:
        return Path(in_.helpPath, value, code);
    case kColors:
        return Colours(value);
    case kParameterCount:
    case kOptionCount:
    case kConditionCount:
        return Count(value, code);
    case kParameterContent:
        // This also refuses a content line that comes before its count line, as the count is still
        // 0 then. With a count of 2 the third content line gives code 10. The counter moves on
        // only once the record is stored.
        if (parametersRead_ >= in_.parameterCount) return code;
        if (!Content(in_.parameters[parametersRead_], value, true)) return code;
        ++parametersRead_;
        return kNoError;
    case kOptionContent:
        if (optionsRead_ >= in_.optionCount) return code;
        if (!Content(in_.options[optionsRead_], value, false)) return code;
        ++optionsRead_;
        return kNoError;
    case kConditionContent:
        if (conditionsRead_ >= in_.conditionCount) return code;
        if (!Condition(in_.conditions[conditionsRead_], value)) return code;
        ++conditionsRead_;
        return kNoError;
    }
    return kNoError;
}

int Reader::Finish() const {
    // Surplus content lines were already refused in Dispatch, so only a shortage can be left here.
    // The first one in this order decides the message, and an unclosed block is reported only if
    // all tables are full.
    if (parametersRead_ < in_.parameterCount) return kFewerParameters;
    if (optionsRead_ < in_.optionCount) return kFewerOptions;
    if (conditionsRead_ < in_.conditionCount) return kFewerConditions;
    if (inBlock_) return kBlockOpen;
    return kNoError;
}

// A path longer than its buffer would name another file once truncated, so
// it is refused with the message of its keyword.
int Reader::Path(char16_t*& path, std::u16string_view value, int code) {
    if (value.size() > kPathChars - 1) return code;
    FreeText(path);
    // Cleared before the allocation: if NewText throws, the Reader's destructor must not free the
    // old text again.
    path = nullptr;
    path = NewText(kPathChars, value);
    return kNoError;
}

// Expects three fields separated by commas, each with three decimal numbers, such as "255 0 0, 0
// 255 0, 0 0 255". A missing field is an error, while a number missing within a field stays 0.
int Reader::Colours(std::u16string_view value) {
    std::u16string field[3];
    for (int k = 0; k < 3; ++k)
        if (!CFileCaseInformation::SplitField(field[k], value, k + 1)) return kColors;
    fw::Rgb rgb[3] = {};
    for (int k = 0; k < 3; ++k) {
        int r = 0, g = 0, b = 0;
        platform::ScanC16(field[k], "%d %d %d", &r, &g, &b);
        rgb[k] = fw::Rgb{uint8_t(r), uint8_t(g), uint8_t(b)};
    }
    // The order in the file is not that of the member numbers: the first colour goes to colour2
    // and the second to colour1.
    in_.colour2 = rgb[0];
    in_.colour1 = rgb[1];
    in_.colour3 = rgb[2];
    return kNoError;
}

int Reader::Count(std::u16string_view value, int code) {
    int count = 0;
    if (platform::ScanC16(value, "%d", &count) != 1) return code;
    // A negative or huge count would size the arrays wrongly.
    if (count < 0 || count > kMaxCount) return code;
    switch (code) {
    case kParameterCount:
        ReplaceTable(in_, &fw::CalcInput::parameterCount, &fw::CalcInput::parameters, count);
        // A repeated count line discards the records read so far, so filling has to begin again at
        // index 0.
        parametersRead_ = 0;
        break;
    case kOptionCount:
        ReplaceTable(in_, &fw::CalcInput::optionCount, &fw::CalcInput::options, count);
        optionsRead_ = 0;
        break;
    default:
        ReplaceTable(in_, &fw::CalcInput::conditionCount, &fw::CalcInput::conditions, count);
        conditionsRead_ = 0;
        break;
    }
    return kNoError;
}

// Fills one record from the comma-separated fields of a content line. Only the rule (field 2) and
// a known type (field 3) are required; other missing fields become 0 or empty. These checks come
// before the first store, so a refused line leaves the record zeroed. Fields 7 to 11 place the
// label and are read for parameters only.
template <typename Record>
bool Reader::Content(Record& r, std::u16string_view value, bool parameter) {
    std::u16string f;
    int id = 0;
    CFileCaseInformation::SplitField(f, value, 1);
    // The id is hexadecimal: 1F gives 31.
    platform::ScanC16(f, "%x", &id);

    std::u16string rule;
    if (!CFileCaseInformation::SplitField(rule, value, 2)) return false;
    std::u16string typeField;
    if (!CFileCaseInformation::SplitField(typeField, value, 3)) return false;
    const int32_t type = FindFieldType(typeField, !parameter);
    if (type == 0) return false;
    int role = 0;
    // The role starts at offset 8, after a seven-letter keyword and one separator, and is
    // hexadecimal: "PRCDECM 1A" gives 26. Other types keep role 0.
    if (IsPrc(type) && typeField.size() > 8) platform::ScanC16(typeField.substr(8), "%x", &role);

    double defaultValue = 0;
    // Read as floating point for every type; integer and choice types truncate it below, so 2.7 is
    // stored as 2.
    if (CFileCaseInformation::SplitField(f, value, 4)) platform::ScanC16(f, "%lg", &defaultValue);
    std::u16string name;
    CFileCaseInformation::SplitField(name, value, 5);
    std::u16string sixth;
    CFileCaseInformation::SplitField(sixth, value, 6);

    r.fieldType = type;
    r.id = id;
    r.roleCode = role;
    switch (type) {
    case fw::DECIMAL:
    case fw::PRCDECM:
        r.value = defaultValue;
        break;
    case fw::INTEGER:
    case fw::PRCINTG:
        r.intValue = TruncateToInt(defaultValue);
        break;
    case fw::LISTING:
    case fw::PRCLIST:
    case fw::PRCDIAG:
        r.choiceIndex = TruncateToInt(defaultValue);
        break;
    default:
        break;
    }
    r.name = NewText(kNameChars, name);
    r.visibility = NewText(kRuleChars, rule);
    // Every record gets a unit buffer (empty for listings), so readers of
    // the unit never meet a null text.
    const bool listing = type == fw::LISTING || type == fw::PRCLIST;
    // Field 6 has two meanings: the choices for LISTING and PRCLIST, the unit for the other types.
    // PRCDIAG keeps it as its unit and gets an empty choices buffer.
    r.unit = NewText(kUnitChars, listing ? u"" : sixth);
    if (HasChoices(type)) r.choices = NewText(kChoicesChars, listing ? sixth : u"");

    if constexpr (std::is_same_v<Record, fw::ParameterRecord>) {
        int x = 0, y = 0, height = 0;
        double angle = 0;
        std::u16string face;
        if (CFileCaseInformation::SplitField(f, value, 7)) platform::ScanC16(f, "%d", &x);
        if (CFileCaseInformation::SplitField(f, value, 8)) platform::ScanC16(f, "%d", &y);
        if (CFileCaseInformation::SplitField(f, value, 9)) platform::ScanC16(f, "%lf", &angle);
        CFileCaseInformation::SplitField(face, value, 10);
        if (CFileCaseInformation::SplitField(f, value, 11)) platform::ScanC16(f, "%d", &height);
        r.labelX = x;
        r.labelY = y;
        r.labelAngle = angle;
        r.labelFontFace = NewText(kFontFaceChars, face);
        r.labelFontHeight = height;
    }
    return true;
}

// A missing text or help context is taken as empty or 0, so a condition line is refused only when
// its table has no record left.
bool Reader::Condition(fw::ConditionRecord& r, std::u16string_view value) {
    std::u16string text;
    CFileCaseInformation::SplitField(text, value, 1);
    std::u16string f;
    int context = 0;
    if (CFileCaseInformation::SplitField(f, value, 2)) platform::ScanC16(f, "%d", &context);
    r.text = NewText(kConditionChars, text);
    r.ok = 0;
    r.helpContext = context;
    return true;
}

// Widened before the negation, because the smallest int32_t has no positive counterpart in 32
// bits.
int64_t Magnitude(int32_t v) { return v < 0 ? -int64_t(v) : int64_t(v); }

// In inch mode the lengths of the file are inches: store them in millimetres.
void ConvertInchLengths(fw::CalcInput& in) {
    // The first option with the unit role decides, whatever the sign of its role code, and a
    // negative intValue means inches. The options may follow the parameters in the file, so this
    // has to wait until all lines are read.
    const fw::OptionRecord* units = nullptr;
    for (int i = 0; i < in.optionCount && !units; ++i)
        if (Magnitude(in.options[i].roleCode) == fw::kRoleUnitSystem) units = &in.options[i];
    if (!units || units->intValue >= 0) return;
    // A length is a decimal value whose unit text is exactly L*UNITY; 2 becomes about 50.8. A
    // second pass over the same input would scale it again.
    auto convert = [](auto& r) {
        if ((r.fieldType == fw::DECIMAL || r.fieldType == fw::PRCDECM) &&
            platform::TextView(r.unit) == u"L*UNITY")
            r.value *= kInch;
    };
    for (int i = 0; i < in.parameterCount; ++i) convert(in.parameters[i]);
    for (int i = 0; i < in.optionCount; ++i) convert(in.options[i]);
}

}  // namespace

// Returns 1 once the file is open for reading. On failure it shows a message and returns 0.
int CFileCaseInformation::OpenDescriptionFile(const std::u16string& path) {
    if (Open(platform::ToUtf8(path), Mode::Read)) return 1;
    platform::Current<platform::Prompts>().Show(kDescriptionErrorCaption, kDescriptionErrorCaption + 1);
    return 0;
}

int CFileCaseInformation::ReadDescriptionFile() {
    if (!IsOpen()) return 0;
    Reader reader;
    std::string pending;
    char chunk[4096];
    int code = kNoError;
    try {
        for (;;) {
            const int64_t n = Read(chunk, sizeof chunk);
            if (n < 0) {
                code = kSilentFailure;
                break;
            }
            pending.append(chunk, std::size_t(n));
            std::size_t start = 0;
            for (std::size_t lf; (lf = pending.find('\n', start)) != std::string::npos;
                 start = lf + 1) {
                code = reader.Line(std::string_view(pending).substr(start, lf - start));
                if (code != kNoError) break;
            }
            if (code != kNoError) break;
            // Keeps just the unfinished tail, which the next chunk continues, so a line split
            // across two reads still reaches Line whole.
            pending.erase(0, start);
            // Far beyond any line's length without a line feed: not a
            // description file; stop before buffering more of it.
            if (pending.size() > kMaxPendingBytes) {
                code = kSilentFailure;
                break;
            }
            if (n == 0) {
                // The last line may lack its line feed.
                if (!pending.empty()) code = reader.Line(pending);
                if (code == kNoError) code = reader.Finish();
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        // Out of memory: the message of the keyword being stored.
        code = reader.CurrentCode() > 0 ? reader.CurrentCode() : kSilentFailure;
    }
    if (code != kNoError) {
        if (code > 0)
            platform::Current<platform::Prompts>().Show(kDescriptionErrorCaption,
                                            kDescriptionErrorCaption + code);
        return 0;
    }
    ConvertInchLengths(reader.Result());
    // The old input is freed first, then the pointers are copied without their texts. Zeroing the
    // Reader's copy completes the change of owner; without it the Reader's destructor would free
    // what target_ now points to.
    FreeCalcInput(target_);
    target_ = reader.Result();
    reader.Result() = fw::CalcInput{};
    return 1;
}

// Copies field n (counted from 1) without its leading blanks and quotes, and returns 0 with an
// empty destination if there is no such field. In `7, "a,b", x` field 2 is a,b and field 4 is
// missing. Trailing blanks are kept.
int CFileCaseInformation::SplitField(std::u16string& destination, std::u16string_view text,
                                     int n) {
    destination.clear();
    if (n < 1) return 0;
    std::size_t pos = 0;
    for (int k = 1;; ++k) {
        while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t')) ++pos;
        std::u16string field;
        bool quoted = false;
        // A comma inside quotes does not end the field. Characters beyond kFieldChars are dropped,
        // but the scan goes on to the comma so that later fields keep their numbers.
        while (pos < text.size() && (quoted || text[pos] != u',')) {
            if (text[pos] == u'"')
                quoted = !quoted;
            else if (field.size() < kFieldChars)
                field += text[pos];
            ++pos;
        }
        if (k == n) {
            destination = std::move(field);
            return 1;
        }
        // Ending without a comma means no further field, whereas a comma at the very end still
        // opens an empty one: "a" has one field, "a," has two.
        if (pos >= text.size()) return 0;
        ++pos;  // the comma
    }
}

}  // namespace host

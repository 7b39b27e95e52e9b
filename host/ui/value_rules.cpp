/*
 * Derives from the raw records whether each one shows and what its row says. A visibility rule is
 * scanned into terms by TermsOf and ReadTerm, and TermHolds checks a term against the choice
 * indexes of the parameters or options it names. Record hands out a view whose pointers lead into
 * the calculation input, so a write through them changes the input itself; CopyToLinked then
 * brings the other records of the same id in line. The remaining functions turn stored values into
 * shown texts and typed texts back into values.
 */
#include "value_rules.h"

#include "notes.h"
#include "plugin_input.h"
#include "ui_text.h"

#include <QList>
#include <QStringList>

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace ui {

namespace {

struct Term {
    bool parameter;  // PAR: or OPT:
    int id;
    QString op;
    int value;
};

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }

// Reads "%x%s%d" from position i (at the "0x").  False when a part is missing.
bool ReadTerm(const QString& s, int i, Term& t) {
    const int n = int(s.size());
    i += 2;  // "0x"
    uint32_t id = 0;
    int digits = 0;
    for (; i < n; ++i, ++digits) {
        const char16_t c = s[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
        else break;
        // 0x1F reads as 1 * 16 + 15 = 31; unsigned arithmetic lets an id of more than eight digits
        // wrap without undefined behaviour.
        id = id * 16 + uint32_t(d);
    }
    (void)digits;  // "0x" alone reads as 0, as a hexadecimal scan does
    while (i < n && IsBlank(s[i])) ++i;
    // The operator runs up to the next blank, so it needs one before the value: "=3" is taken
    // whole as the operator, and the term fails for lack of a value.
    const int opStart = i;
    while (i < n && !IsBlank(s[i])) ++i;
    if (i == opStart) return false;
    t.op = s.mid(opStart, i - opStart);
    while (i < n && IsBlank(s[i])) ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    long long v = 0;
    int valueDigits = 0;
    // Digits are consumed but no longer added once v passes INT_MAX, so v cannot overflow before
    // the clamp below: 99999999999 ends as 2147483647.
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i, ++valueDigits)
        if (v <= INT_MAX) v = v * 10 + (s[i].unicode() - u'0');
    if (valueDigits == 0) return false;
    if (negative) v = -v;
    t.value = int(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    t.id = int(id);
    return true;
}

// Every readable term of a kind, in text order.
QList<Term> TermsOf(const QString& rule, const QString& prefix, bool parameter) {
    QList<Term> terms;
    for (qsizetype at = rule.indexOf(prefix); at >= 0; at = rule.indexOf(prefix, at + 1)) {
        Term t;
        t.parameter = parameter;
        if (ReadTerm(rule, int(at + prefix.size() - 2), t)) terms.push_back(t);
    }
    return terms;
}

// True when some record of the array with the id has a choice index for
// which `fails` is true.
template <typename R, typename F>
bool AnyWithId(const R* records, int count, int id, F fails) {
    if (!records) return false;
    for (int i = 0; i < count; ++i)
        if (records[i].id == id && fails(records[i].choiceIndex)) return true;
    return false;
}

// A term holds when no record with its id fails it, so a term whose id no record has holds as
// well. "#" means "not equal" only for a parameter term in an option's rule; any other term tests
// for equality, whatever its operator.
bool TermHolds(const fw::CalcInput& in, const Term& t, ListKind owner) {
    const bool notEqual = owner == ListKind::Options && t.parameter && t.op == u"#";
    auto fails = [&](int choice) { return notEqual ? choice == t.value : choice != t.value; };
    return t.parameter ? !AnyWithId(in.parameters, in.parameterCount, t.id, fails)
                       : !AnyWithId(in.options, in.optionCount, t.id, fails);
}

template <typename R>
void CopyLinked(R* records, int count, int k) {
    // Id 0 stands for no link; without this test all unlinked records would get the same value.
    if (!records || k < 0 || k >= count || records[k].id == 0) return;
    const R& src = records[k];
    for (int i = 0; i < count; ++i) {
        if (i == k || records[i].id != src.id) continue;
        records[i].value = src.value;
        records[i].intValue = src.intValue;
        records[i].choiceIndex = src.choiceIndex;
    }
}

}  // namespace

// A rule with no readable term, an empty one included, shows the record.
bool IsRuleVisible(const fw::CalcInput& in, const QString& rule, ListKind owner) {
    if (rule.contains(u"ALWAYS") || rule.contains(u"always")) return true;
    if (rule.contains(u"HIDDEN") || rule.contains(u"hidden")) return false;
    for (const Term& t : TermsOf(rule, QStringLiteral("PAR:0x"), true))
        if (!TermHolds(in, t, owner)) return false;
    for (const Term& t : TermsOf(rule, QStringLiteral("OPT:0x"), false))
        if (!TermHolds(in, t, owner)) return false;
    return true;
}

QString ChoiceText(int index, const QString& choices) {
    QString result;
    qsizetype start = 0;
    // Pieces are walked from the front and the first empty one ends the walk: "a|b|" gives nothing
    // for index 2, and no piece after an empty one can be reached.
    for (int j = 0; j <= index; ++j) {
        qsizetype end = choices.indexOf(u'|', start);
        if (end < 0) end = choices.size();
        QString piece = start < choices.size() ? choices.mid(start, end - start) : QString();
        const QString translated = TranslateListing(piece);
        // A translation of 511 characters or more is dropped and the untranslated piece kept.
        if (translated.size() < 511) piece = translated;
        if (piece.isEmpty()) return {};
        result = piece;
        start = end + 1;
    }
    return result;
}

int CountChoices(const QString& choices) {
    int n = 0;
    for (const QString& piece : choices.split(u'|')) {
        // "a|b|" splits into "a", "b" and an empty piece, so the count is 2.
        if (piece.isEmpty()) break;
        ++n;
    }
    return n;
}

int UnitSystem(const fw::CalcInput& in) {
    if (!in.options) return 0;
    for (int i = 0; i < in.optionCount; ++i)
        if (in.options[i].roleCode == 4 || in.options[i].roleCode == -4) return in.options[i].intValue;
    return 0;
}

bool IsDecimalType(int t) { return t == fw::DECIMAL || t == fw::PRCDECM; }
bool IsIntegerType(int t) { return t == fw::INTEGER || t == fw::PRCINTG; }
bool IsListingType(int t) { return t == fw::LISTING || t == fw::PRCLIST; }

double ConversionFactor(int unitSystem, int fieldType, const QString& unitText) {
    // With a negative unit system a stored length of 254 shows as 10.000; angles and other units
    // keep factor 1.
    return unitSystem < 0 && IsDecimalType(fieldType) && unitText == u"L*UNITY" ? kInchFactor : 1.0;
}

namespace {
template <typename... A>
QString ToChars(A... args) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, args...);
    return r.ec == std::errc() ? QString::fromLatin1(buf, int(r.ptr - buf)) : QString();
}
}  // namespace

QString FormatFixed3(double v) { return ToChars(v, std::chars_format::fixed, 3); }
QString FormatShort(double v) { return ToChars(v, std::chars_format::general, 6); }
QString FormatInt(int v) { return ToChars(v); }

bool ParseDecimal(const QString& text, double* value, double factor) {
    double v = 0;
    // The product is tested, not just the number, since the conversion can overflow; *value stays
    // untouched on failure.
    if (!views::ReadWholeDecimal(text, &v) || !std::isfinite(v * factor)) return false;
    *value = v * factor;
    return true;
}

bool ParseInteger(const QString& text, int* value) {
    std::string s = text.trimmed().toStdString();
    // std::from_chars accepts a minus but no plus, so a leading plus is removed first.
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    if (s.empty()) return false;
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    *value = v;
    return true;
}

namespace {
template <typename R>
RecordFields FieldsOf(R& r) {
    RecordFields f;
    f.name = FromRecord(r.name);
    f.unit = FromRecord(r.unit);
    f.fieldType = r.fieldType;
    f.value = &r.value;
    f.intValue = &r.intValue;
    f.choiceIndex = &r.choiceIndex;
    f.choices = FromRecord(r.choices);
    f.roleCode = r.roleCode;
    f.id = r.id;
    f.visibility = FromRecord(r.visibility);
    return f;
}
}  // namespace

int RecordCount(const fw::CalcInput& in, ListKind kind) {
    // A null array counts as empty, so loops up to this count never reach Record, which does no
    // check of its own.
    if (kind == ListKind::Parameters) return in.parameters ? in.parameterCount : 0;
    return in.options ? in.optionCount : 0;
}

RecordFields Record(fw::CalcInput& in, ListKind kind, int k) {
    return kind == ListKind::Parameters ? FieldsOf(in.parameters[k]) : FieldsOf(in.options[k]);
}

QString ValueColumnText(const RecordFields& r, int unitSystem) {
    if (IsDecimalType(r.fieldType)) return FormatFixed3(*r.value / ConversionFactor(unitSystem, r.fieldType, r.unit));
    if (IsIntegerType(r.fieldType)) return FormatInt(*r.intValue);
    if (IsListingType(r.fieldType)) return ChoiceText(*r.choiceIndex, r.choices);
    return {};
}

CountRange CountRangeOf(const RecordFields& r) {
    if (r.roleCode == 4 || r.roleCode == -4) return {INT_MIN, INT_MAX};
    return {0, fw::kMaxLoopCount};
}

void CopyToLinked(fw::CalcInput& in, ListKind kind, int k) {
    if (kind == ListKind::Parameters) CopyLinked(in.parameters, in.parameterCount, k);
    else CopyLinked(in.options, in.optionCount, k);
}

}  // namespace ui

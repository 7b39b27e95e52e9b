/*
 * Fills string-table texts with run-time words, sends them to the status bar as status-tip events,
 * and converts numbers to and from text. Both note builders go through FilledText, which uses up
 * its words in order, so each list must follow the order of the placeholders in its table text. An
 * empty text clears the note.
 */
#include "notes.h"

#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <string>

#include "numbers.h"
#include "string_table.h"

namespace views {

namespace {
constexpr int kIdNotANumber = 10131;
constexpr int kIdOutOfRange = 10132;
}  // namespace

QString FilledText(int id, const QStringList& words) {
    const QString format = QString::fromStdU16String(platform::StringText(id));
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // Once the words run out, further placeholders are copied as they stand.
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's' && next < words.size()) {
            out += words[next++];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

void ShowStatusNote(QWidget* from, const QString& text) {
    if (!from) return;
    // A main window shows a status tip in its status bar.
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(from->window(), &tip);
}

void ClearStatusNote(QWidget* from) { ShowStatusNote(from, QString()); }

QString NotANumberNote(const QString& typed, const QString& kept) {
    return FilledText(kIdNotANumber, {typed, kept});
}

QString OutOfRangeNote(const QString& typed, const QString& lowest, const QString& highest,
                       const QString& kept) {
    return FilledText(kIdOutOfRange, {typed, lowest, highest, kept});
}

bool ReadWholeDecimal(const QString& text, double* value) {
    std::string s = text.trimmed().toStdString();
    for (char& c : s)
        if (c == ',') c = '.';
    // std::from_chars accepts a leading minus but no plus.
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    if (s.empty()) return false;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // A parse that stops early is refused: "1.234,5" has become "1.234.5" and ends at the second
    // point. The finite check refuses "inf" and "nan", which from_chars reads. On failure `*value`
    // stays untouched.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

QString Fixed3(double v) { return QString::fromStdString(platform::FormatC("%.3f", v)); }

}  // namespace views

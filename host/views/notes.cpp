#include "notes.h"

#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QWidget>

#include "string_table.h"

namespace views {

namespace {
constexpr int kIdNotANumber = 10131;
}  // namespace

QString FilledText(int id, const QStringList& words) {
    const QString format = QString::fromStdU16String(platform::StringText(id));
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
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

QString NotANumberNote(const QString& typed, const QString& kept) {
    return FilledText(kIdNotANumber, {typed, kept});
}

}  // namespace views

// Texts of the string table filled with words known only at run time, and
// notes in the main window's status bar: what the program tells without a
// message box, so that typing never waits for a click.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace views {

// The string-table text of `id` with each "%s" replaced by the next of
// `words` (a word's own "%s" stays as it is).
QString FilledText(int id, const QStringList& words);

// Shows `text` in the status bar of the main window that `from` lies in;
// nothing when that window has no status bar.
void ShowStatusNote(QWidget* from, const QString& text);

// The note on a typed text that is no number and the value kept instead.
QString NotANumberNote(const QString& typed, const QString& kept);

}  // namespace views

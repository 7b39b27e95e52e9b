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

// Takes a note of ShowStatusNote away again (the next accepted edit, view
// change or calculation does, so that no note outlives what it told of).
void ClearStatusNote(QWidget* from);

// The note on a typed text that is no number and the value kept instead.
QString NotANumberNote(const QString& typed, const QString& kept);
// The note on a typed number outside the range a field takes, the range and
// the value kept instead.
QString OutOfRangeNote(const QString& typed, const QString& lowest, const QString& highest,
                       const QString& kept);

// Reads a whole decimal text ("," or "." as the decimal point, blanks around
// it allowed); false when the text is not one finite number.
bool ReadWholeDecimal(const QString& text, double* value);

// A number as the value lists show it, with three decimals.
QString Fixed3(double v);

}  // namespace views

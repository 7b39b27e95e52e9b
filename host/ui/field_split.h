// Comma-separated fields as the figure files and the command line write them.
#pragma once

#include <QString>

namespace ui {

// Field n (1-based) of a comma-separated text: blanks before a field are
// skipped, double quotes group text containing commas and are dropped, at
// most 255 characters are kept.  False when a field before the wanted one
// ends the text.
bool SplitField(QString& destination, const QString& text, int n);

}  // namespace ui

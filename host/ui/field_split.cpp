/*
 * Scans the text once from the left, building each field in turn and dropping it until the wanted
 * one is reached.
 */
#include "field_split.h"

namespace ui {

bool SplitField(QString& destination, const QString& text, int n) {
    int i = 0;
    const int size = int(text.size());
    for (int field = 1;; ++field) {
        while (i < size && text[i] == u' ') ++i;
        QString value;
        bool quoted = false;
        for (; i < size; ++i) {
            const QChar c = text[i];
            if (c == u'"') {
                quoted = !quoted;
                continue;
            }
            if (c == u',' && !quoted) break;
            if (value.size() < 255) value += c;
        }
        if (field == n) {
            destination = value;
            return true;
        }
        // For "a," field 2 is found and empty, while field 3 returns false and leaves destination
        // untouched.
        if (i >= size) return false;
        ++i;  // past the comma
    }
}

}  // namespace ui

/*
 * Shared helpers that tag Qt objects with a numeric id and build the common list style and font.
 */
#include "widgets_common.h"

#include <QVariant>

namespace ui {

void SetResourceId(QObject* object, int id) {
    object->setObjectName(QStringLiteral("id%1").arg(id));
    object->setProperty("resourceId", id);
}

// An object without the property gives 0, so 0 cannot be told from "no id set".
int ResourceId(const QObject* object) { return object->property("resourceId").toInt(); }

QString ListStyle(bool columnLines) {
    QString style = QStringLiteral("QTreeView::item { border-bottom: 1px solid #d0d0d0; %1 }"
                                   "QTreeView::item:selected:active { background: palette(highlight); color: palette(highlighted-text); }"
                                   "QTreeView::item:selected:!active { background: #d8d8d8; color: black; }");
    // Without column lines the placeholder is replaced by nothing, leaving the bottom border
    // alone.
    return style.arg(columnLines ? QStringLiteral("border-right: 1px solid #d0d0d0;") : QString());
}

QFont ArialFont(int pixelHeight, bool bold) {
    QFont f(QStringLiteral("Arial"));
    // A pixel size does not depend on the screen's resolution, unlike a point size; it must be
    // above zero.
    f.setPixelSize(pixelHeight);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

}  // namespace ui

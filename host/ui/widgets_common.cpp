#include "widgets_common.h"

#include <QVariant>

namespace ui {

void SetResourceId(QObject* object, int id) {
    object->setObjectName(QStringLiteral("id%1").arg(id));
    object->setProperty("resourceId", id);
}

int ResourceId(const QObject* object) { return object->property("resourceId").toInt(); }

QFont ArialFont(int pixelHeight, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelHeight);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

}  // namespace ui

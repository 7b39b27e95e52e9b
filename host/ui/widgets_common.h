// Small helpers every window of the frame uses.
#pragma once

#include <QFont>
#include <QObject>

namespace ui {

// Gives a control its resource id: objectName "id<number>" and the property
// "resourceId", by which tests and the frame find it.
void SetResourceId(QObject* object, int id);
int ResourceId(const QObject* object);

// "Arial" of the given character height in pixels, normal or bold.
QFont ArialFont(int pixelHeight, bool bold = false);

}  // namespace ui

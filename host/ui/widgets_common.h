// Small helpers every window of the frame uses.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>

namespace ui {

// Gives a control its resource id: objectName "id<number>" and the property
// "resourceId", by which tests and the frame find it.
void SetResourceId(QObject* object, int id);
int ResourceId(const QObject* object);

// Style of the report lists: grid lines (between columns too when
// `columnLines`), and a selection that stays visible while the list has no
// focus (as while its in-place editor is open).
QString ListStyle(bool columnLines);

// "Arial" of the given character height in pixels, normal or bold.
QFont ArialFont(int pixelHeight, bool bold = false);

}  // namespace ui

// The program's own icons and toolbar images, drawn once on first use.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui {

// Resource icons 1101 to 1108: condition states (32 x 16), the error tab
// images (16 x 16) and the two option-row images (16 x 16).
QIcon ResourceIcon(int id);

// Image `index` of toolbar bitmap 1201 (56 x 48): 0 scheme, 1 3D figure,
// 2 development, 8 hand-over.
QPixmap ToolbarImage(int index);

}  // namespace ui

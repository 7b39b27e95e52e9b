// The items of the worksheet tree: every element of the active 3D or 2D
// drawing as one record with its path, label, image and place in the tree,
// and the edits the tree's commands make at such a path.
//
// Every element takes an ordinal whether or not the display mode lists it,
// so an item's ordinal and path do not depend on the mode.
#pragma once

#include <string>
#include <vector>

#include "records.h"

namespace worksheet {

// Item kind codes.
enum ItemKind : int {
    kItemSpaceRoot = 1,
    kItemBody = 2,
    kItemFace = 4,
    kItemTriangle = 8,
    kItemCorner = 16,
    kItemPlaneRoot = 256,
    kItemSheet = 512,
    kItemPart = 1024,
    kItemContour = 2048,
    kItemGroup = 4096,
    kItemLine = 8192,
    kItemVertex = 16384,
};

// The path of one item; -1 where a level does not apply.  Under a line,
// vertexIndex is 0 for its start and 1 for its end.
struct WorksheetItem {
    int kind = 0;
    int bodyIndex = -1, faceIndex = -1, triangleIndex = -1, cornerIndex = -1;
    int sheetIndex = -1, partIndex = -1, contourIndex = -1, groupIndex = -1, lineIndex = -1,
        vertexIndex = -1;
};

// Display modes of the two trees.
enum SpaceDisplayMode : int { kSpaceStandard = 0, kSpaceComplete = 2 };
enum PlaneDisplayMode : int { kPlaneStandard = 0, kPlaneExtended = 1, kPlaneComplete = 2 };

// One possible item, in build order.
struct ItemEntry {
    WorksheetItem item;
    int parent = -1;        // ordinal of the parent, -1 for the root
    bool listed = true;     // the display mode inserts it (and its parent is listed)
    bool expanded = false;  // its record's tree state is set
    int image = 0;          // index into the 14 tree icons
    std::u16string label;
};

// The number of possible items of each tree (1 for an empty drawing).
int CountSpaceItems(const fw::SpaceDrawing& drawing);
int CountPlaneItems(const fw::TechResult& result);

// Every possible item of the tree, the root first.
std::vector<ItemEntry> BuildSpaceItems(fw::SpaceDrawing& drawing, int spaceDisplayMode);
std::vector<ItemEntry> BuildPlaneItems(fw::TechResult& result, int planeDisplayMode);

// The sheet's name as the lists show it: "Figur : <sheet name>", else
// "Figur : <drawing name> A-1", else "Figur A-1".
std::u16string SheetTitle(const fw::TechResult& result, const fw::TechSheet& sheet);

// ---- resolving paths -------------------------------------------------------

fw::TechSheet* SheetAt(fw::TechResult& result, const WorksheetItem& item);
fw::TechPart* PartAt(fw::TechResult& result, const WorksheetItem& item);
fw::Contour* ContourAt(fw::TechResult& result, const WorksheetItem& item);
fw::AnnotationGroup* GroupAt(fw::TechResult& result, const WorksheetItem& item);
fw::LineRecord* LineAt(fw::TechResult& result, const WorksheetItem& item);
// The vertex of a vertex item: of its contour, of its line (start or end) or
// of the outline of its part, else of its sheet.
fw::ContourVertex* VertexAt(fw::TechResult& result, const WorksheetItem& item);
// The element header of a sheet, part, contour or group item; null for any
// other item or a path that does not resolve.
fw::ElementHeader* ElementAt(fw::TechResult& result, const WorksheetItem& item);

fw::DrawingBody* BodyAt(fw::SpaceDrawing& drawing, const WorksheetItem& item);
fw::DrawingFace* FaceAt(fw::SpaceDrawing& drawing, const WorksheetItem& item);
fw::Point3* CornerAt(fw::SpaceDrawing& drawing, const WorksheetItem& item);

// ---- edits -----------------------------------------------------------------

// Sets the kind or the good side of the element of a sheet, part, contour or
// group item (only its own field, not its children's).  False for any other
// item or a path that does not resolve.
bool SetElementKind(fw::TechResult& result, const WorksheetItem& item, int kind);
bool SetElementGoodSide(fw::TechResult& result, const WorksheetItem& item, int goodSide);

// Removes and frees the element of the item: a sheet, part, contour, group,
// line or the vertex of a contour or outline.  A line's end vertices are not
// removed.  False when nothing was removed.
bool RemovePlaneElement(fw::TechResult& result, const WorksheetItem& item);
// Removes and frees a body or a face.
bool RemoveSpaceElement(fw::SpaceDrawing& drawing, const WorksheetItem& item);

// The name slot of a renamable item: the drawing's name for the roots, the
// element's name for bodies, faces, sheets, parts, contours and groups; null
// for any other item.
char16_t** PlaneNameSlot(fw::TechResult& result, const WorksheetItem& item);
char16_t** SpaceNameSlot(fw::SpaceDrawing& drawing, const WorksheetItem& item);

// What the label of an element without a name shows in the name's place:
// its position in its list for a body, face, part, contour or group, the
// code for a sheet (`result` is needed for sheets only); empty for the
// roots and any other item.
std::u16string ShownName(const fw::TechResult* result, const WorksheetItem& item);

// The tree state of the record of a root, body, face, sheet, part, contour
// or group item; null for any other item.
int* PlaneTreeState(fw::TechResult& result, const WorksheetItem& item);
int* SpaceTreeState(fw::SpaceDrawing& drawing, const WorksheetItem& item);

// Replaces a record's name with `text` in a block of the framework's
// allocator; an empty text leaves no name.
void SetRecordName(char16_t*& slot, std::u16string_view text);

}  // namespace worksheet

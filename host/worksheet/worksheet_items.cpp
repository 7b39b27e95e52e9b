/*
 * Turns a technology result or a 3D drawing into the flat list of entries behind a tree, and leads
 * an entry's path back to its record for edits. The builders walk depth-first and add each parent
 * before its children; an entry's position in the list is its ordinal and is the same in every
 * display mode. A path holds one index per level, and a part index of zero or more places a
 * contour, group or vertex inside that part instead of directly on the sheet. Removing an element
 * shifts the indexes of its later siblings, so paths and lists made before it no longer fit.
 */
#include "worksheet_items.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "remove.h"
#include "result_codes.h"
#include "database_output.h"
#include "extents.h"
#include "string_table.h"
#include "numbers.h"
#include "record_tree.h"
#include "technology.h"
#include "text.h"
#include "worksheet_strings.h"

namespace worksheet {
namespace {

std::u16string Str(int id) { return platform::StringText(id); }

// A label piece of the string table with its printf conversion filled in
// (numbers always with a full stop).
template <class... Args> std::u16string Fill(int id, Args... args) {
    // The table text must hold conversions that match the arguments in number and type; the
    // compiler cannot check this, as the format is only known at run time. The text passes through
    // UTF-8 because the formatter takes a narrow format string.
    const std::string format = platform::ToUtf8(Str(id));
    return platform::FromUtf8(platform::FormatC(format.c_str(), args...));
}

std::u16string Number(int n) { return platform::FormatC16("%d", n); }

// "<word> : <name or n>"
std::u16string Titled(int wordId, const char16_t* name, int position) {
    // An element's own name replaces its number: a second contour named "Loch" shows "Loch" and
    // not 2. The position counts from 1, so callers pass index + 1.
    const std::u16string_view own = platform::TextView(name);
    return Str(wordId) + u" : " + (own.empty() ? Number(position) : std::u16string(own));
}

// "; inkl. <count text>" or " - empty"
std::u16string Contents(int count, int countId) {
    if (count <= 0) return Str(kIdEmpty);
    return Str(kIdIncluding) + Fill(countId, count);
}

// A list without an array counts as empty whatever its count says, so loops bounded by this never
// touch a null array.
template <class T> int Count(const fw::List<T>& list) { return list.items ? list.count : 0; }

// Builds the entry list; the running path is the path of the last item added
// at each level.
class Builder {
public:
    // Entries refer to their parent by position and not by address, so growth of the vector does
    // not break the links.
    std::vector<ItemEntry> entries;

    // Returns the position of the new entry, which the caller passes as parent for the children.
    // The parent must therefore be added first; -1 stands for no parent.
    int Add(int parent, const WorksheetItem& path, bool insertable, int image,
            std::u16string label, int* treeState) {
        ItemEntry e;
        e.item = path;
        e.parent = parent;
        // An entry is listed only if its parent is too. In extended mode a flagged end of a line
        // is insertable by itself but stays unlisted, because its line is not listed.
        e.listed = insertable && (parent < 0 || entries[size_t(parent)].listed);
        // Items that keep no tree state in their record pass null and start collapsed.
        e.expanded = treeState && *treeState != 0;
        e.image = image;
        e.label = std::move(label);
        entries.push_back(std::move(e));
        return int(entries.size()) - 1;
    }
};

// Four decimals for each coordinate: x = 50 and y = 0 give " ( 50.0000, 0.0000 )" after the word.
std::u16string VertexLabel(int wordId, const fw::ContourVertex& v) {
    return Str(wordId) + platform::FormatC16(" ( %.4f,", v.x) + platform::FormatC16(" %.4f )", v.y);
}

int VertexImage(const fw::ContourVertex& v) { return v.flags != 0 ? 13 : 12; }

// Standard mode lists no vertex at all, extended mode those with flags set, complete mode all.
bool VertexListed(const fw::ContourVertex& v, int mode) {
    return mode == kPlaneComplete || (mode == kPlaneExtended && v.flags != 0);
}

void AddVertices(Builder& b, int parent, WorksheetItem path, const fw::List<fw::ContourVertex>& list,
                 int mode) {
    // The path is a copy, so the caller's stays as it is. The owner's indexes remain set in it and
    // later tell a contour's vertex from one of an outline.
    path.kind = kItemVertex;
    for (int i = 0; i < Count(list); ++i) {
        path.vertexIndex = i;
        const fw::ContourVertex& v = list.items[i];
        b.Add(parent, path, VertexListed(v, mode), VertexImage(v), VertexLabel(kIdVertex, v), nullptr);
    }
}

void AddContours(Builder& b, int parent, WorksheetItem path, fw::List<fw::Contour>& list, int mode) {
    for (int i = 0; i < Count(list); ++i) {
        fw::Contour& c = list.items[i];
        WorksheetItem p = path;
        p.kind = kItemContour;
        p.contourIndex = i;
        // The position is kept before the vertices are added, since they need it as their parent.
        const int me = b.Add(parent, p, true, 5,
                             Titled(kIdContour, c.name, i + 1) + Contents(Count(c.vertices), kIdPoints),
                             &c.treeState);
        AddVertices(b, me, p, c.vertices, mode);
    }
}

void AddGroups(Builder& b, int parent, WorksheetItem path, fw::List<fw::AnnotationGroup>& list,
               int mode) {
    for (int i = 0; i < Count(list); ++i) {
        fw::AnnotationGroup& g = list.items[i];
        WorksheetItem p = path;
        p.kind = kItemGroup;
        p.groupIndex = i;
        const int me = b.Add(parent, p, true, 8,
                             Titled(kIdGroup, g.name, i + 1) + Contents(Count(g.lines), kIdLines),
                             &g.treeState);
        // Each line takes three entries, itself and its two ends; the item count relies on this.
        for (int k = 0; k < Count(g.lines); ++k) {
            const fw::LineRecord& line = g.lines.items[k];
            WorksheetItem lp = p;
            lp.kind = kItemLine;
            lp.lineIndex = k;
            std::u16string label = Str(kIdLine) + u" : " + Number(k + 1);
            // A value within 1e-6 of zero counts as no bend and gets no angle. Otherwise one
            // decimal is shown, so 91.26 reads 91.3.
            if (std::fabs(line.value) > 1e-6)
                label += u", " + Str(kIdBendAngle) + u" = " + platform::FormatC16("%.1f", line.value);
            // Added even where the mode does not list lines. Leaving it out would shift the
            // positions of all later entries between modes.
            const int lineOrdinal = b.Add(me, lp, mode == kPlaneComplete, 11, label, nullptr);
            WorksheetItem vp = lp;
            vp.kind = kItemVertex;
            // Vertex index 0 is the start and 1 the end of the line; VertexAt reads them the same
            // way.
            vp.vertexIndex = 0;
            b.Add(lineOrdinal, vp, VertexListed(line.start, mode), VertexImage(line.start),
                  VertexLabel(kIdLineStart, line.start), nullptr);
            vp.vertexIndex = 1;
            b.Add(lineOrdinal, vp, VertexListed(line.end, mode), VertexImage(line.end),
                  VertexLabel(kIdLineEnd, line.end), nullptr);
        }
    }
}

// Names only what the part has: 2 groups, 1 contour and 3 outline points give all three pieces,
// while a part with only points gives just the last. With nothing in it the label ends in the
// "empty" text.
std::u16string PartLabel(const fw::TechPart& part, int position) {
    std::u16string label = Titled(kIdPart, part.name, position);
    const int counts[3] = {Count(part.annotationGroups), Count(part.contours), Count(part.outline)};
    const int ids[3] = {kIdGroups, kIdContours, kIdPoints};
    if (counts[0] + counts[1] + counts[2] == 0) return label + Str(kIdEmpty);
    label += Str(kIdIncluding);
    bool first = true;
    for (int i = 0; i < 3; ++i) {
        if (counts[i] <= 0) continue;
        // The comma goes before every piece but the first one shown, which need not be the groups.
        // The space after it comes with the count text.
        if (!first) label += u",";
        label += Fill(ids[i], counts[i]);
        first = false;
    }
    return label;
}

// Path lookups end here: a missing array, a negative index or one past the end gives null instead
// of a stray address. The pointer goes straight into the list's array and should not be kept
// across a removal.
template <class T> T* At(fw::List<T>& list, int index) {
    return list.items && index >= 0 && index < list.count ? &list.items[index] : nullptr;
}

}  // namespace

// ---- counting and building ---------------------------------------------------

int CountSpaceItems(const fw::SpaceDrawing& drawing) {
    // Starts with the root; each body and face adds one and each triangle four, itself and three
    // corners. One body with faces of 2, 1 and 0 triangles gives 1 + 1 + 3 + 12 = 17.
    int n = 1;
    for (int b = 0; b < Count(drawing.bodies); ++b) {
        const fw::DrawingBody& body = drawing.bodies.items[b];
        n += 1;
        for (int f = 0; f < Count(body.faces); ++f) n += 1 + 4 * Count(body.faces.items[f].triangles);
    }
    return n;
}

// One item for the result, and, for every list of vertices, one for its
// owner (a sheet, part or contour has exactly one) and one per vertex; for
// every list of lines, one for its group and three per line.
int CountPlaneItems(const fw::TechResult& result) {
    int n = 1;
    // The element type picks the rule at compile time, and other list types add nothing. A contour
    // of 5 vertices adds 6, a group of 4 lines adds 1 + 3 * 4 = 13. An empty list still adds the
    // one for its owner.
    auto add = [&]<class T>(const fw::List<T>& list) {
        if constexpr (std::is_same_v<T, fw::ContourVertex>) n += 1 + Count(list);
        if constexpr (std::is_same_v<T, fw::LineRecord>) n += 1 + 3 * Count(list);
        return true;
    };
    fw::AllLeafLists(result, add);
    return n;
}

std::vector<ItemEntry> BuildSpaceItems(fw::SpaceDrawing& drawing, int mode) {
    Builder b;
    // The count equals the number of entries added below, so the vector is allocated once.
    b.entries.reserve(size_t(CountSpaceItems(drawing)));
    WorksheetItem path;
    path.kind = kItemSpaceRoot;
    std::u16string rootLabel = Str(kIdSpaceRoot);
    if (!platform::TextView(drawing.name).empty())
        rootLabel += u": " + std::u16string(platform::TextView(drawing.name));
    const int root = b.Add(-1, path, true, 0, rootLabel, &drawing.treeState);
    const bool complete = mode == kSpaceComplete;
    for (int bi = 0; bi < Count(drawing.bodies); ++bi) {
        fw::DrawingBody& body = drawing.bodies.items[bi];
        // Each level copies the path of the level above and adds its own index, so an entry's path
        // holds all its ancestors and resolves without the list.
        WorksheetItem bp = path;
        bp.kind = kItemBody;
        bp.bodyIndex = bi;
        const int bo = b.Add(root, bp, true, 0,
                             Titled(kIdBody, body.name, bi + 1) + Contents(Count(body.faces), kIdFaces),
                             &body.treeState);
        for (int fi = 0; fi < Count(body.faces); ++fi) {
            fw::DrawingFace& face = body.faces.items[fi];
            WorksheetItem fp = bp;
            fp.kind = kItemFace;
            fp.faceIndex = fi;
            const int fo = b.Add(bo, fp, true, 0,
                                 Titled(kIdFace, face.name, fi + 1) +
                                     Contents(Count(face.triangles), kIdTriangles),
                                 &face.treeState);
            for (int ti = 0; ti < Count(face.triangles); ++ti) {
                const fw::DrawingTriangle& t = face.triangles.items[ti];
                WorksheetItem tp = fp;
                tp.kind = kItemTriangle;
                tp.triangleIndex = ti;
                // Triangles and corners get their entries in each mode, but are listed only in the
                // complete one.
                const int to = b.Add(fo, tp, complete, 3, Str(kIdTriangle) + u" : " + Number(ti + 1),
                                     nullptr);
                // The order a, b, c gives the corner indexes 0, 1, 2 that CornerAt expects.
                const fw::Point3* corners[3] = {&t.a, &t.b, &t.c};
                for (int ci = 0; ci < 3; ++ci) {
                    WorksheetItem cp = tp;
                    cp.kind = kItemCorner;
                    cp.cornerIndex = ci;
                    const fw::Point3& c = *corners[ci];
                    b.Add(to, cp, complete, 4,
                          Str(kIdCorner) + platform::FormatC16(" ( %.4f,", c.x) +
                              platform::FormatC16(" %.4f,", c.y) + platform::FormatC16(" %.4f )", c.z),
                          nullptr);
                }
            }
        }
    }
    // A member of a local object is not moved on return by itself; without the explicit move the
    // whole list would be copied.
    return std::move(b.entries);
}

std::u16string SheetTitle(const fw::TechResult& result, const fw::TechSheet& sheet) {
    return host::SheetDisplayName(result, sheet);
}

std::vector<ItemEntry> BuildPlaneItems(fw::TechResult& result, int mode) {
    Builder b;
    b.entries.reserve(size_t(CountPlaneItems(result)));
    WorksheetItem path;
    path.kind = kItemPlaneRoot;
    std::u16string rootLabel = Str(kIdPlaneRoot);
    if (!platform::TextView(result.name).empty())
        rootLabel += u": " + std::u16string(platform::TextView(result.name));
    const int root = b.Add(-1, path, true, 0, rootLabel, &result.treeState);
    for (int si = 0; si < Count(result.sheets); ++si) {
        fw::TechSheet& sheet = result.sheets.items[si];
        WorksheetItem sp = path;
        sp.kind = kItemSheet;
        sp.sheetIndex = si;
        // The size is the extent of the sheet, maximum minus minimum in x and y, so it does not
        // depend on where the sheet lies. Both numbers fill one text of the table.
        const std::u16string label =
            SheetTitle(result, sheet) +
            Fill(kIdSheetSize, fw::GetTechSheetMaxX(&sheet) - fw::GetTechSheetMinX(&sheet),
                 fw::GetTechSheetMaxY(&sheet) - fw::GetTechSheetMinY(&sheet));
        const int so = b.Add(root, sp, true, 0, label, &sheet.treeState);
        // The order of children is fixed: parts, then the sheet's own groups, contours and outline
        // vertices, and the same without parts inside a part. Changing it would change every
        // ordinal that follows.
        for (int pi = 0; pi < Count(sheet.parts); ++pi) {
            fw::TechPart& part = sheet.parts.items[pi];
            WorksheetItem pp = sp;
            pp.kind = kItemPart;
            pp.partIndex = pi;
            const int po = b.Add(so, pp, true, 0, PartLabel(part, pi + 1), &part.treeState);
            AddGroups(b, po, pp, part.annotationGroups, mode);
            AddContours(b, po, pp, part.contours, mode);
            AddVertices(b, po, pp, part.outline, mode);
        }
        AddGroups(b, so, sp, sheet.annotationGroups, mode);
        AddContours(b, so, sp, sheet.contours, mode);
        AddVertices(b, so, sp, sheet.outline, mode);
    }
    return std::move(b.entries);
}

// Gives the number, counted from 1, even where the element has a name of its own. Only a sheet
// needs the result, so null will do for the other kinds; roots, lines, vertices, triangles and
// corners give an empty text.
std::u16string ShownName(const fw::TechResult* result, const WorksheetItem& item) {
    switch (item.kind) {
        case kItemBody: return Number(item.bodyIndex + 1);
        case kItemFace: return Number(item.faceIndex + 1);
        case kItemPart: return Number(item.partIndex + 1);
        case kItemContour: return Number(item.contourIndex + 1);
        case kItemGroup: return Number(item.groupIndex + 1);
        case kItemSheet: {
            if (!result || item.sheetIndex < 0 || item.sheetIndex >= Count(result->sheets)) return {};
            return host::SheetLabel(result->sheets.items[item.sheetIndex]);
        }
        default: return {};
    }
}

// ---- resolving paths -----------------------------------------------------------

fw::TechSheet* SheetAt(fw::TechResult& result, const WorksheetItem& item) {
    return At(result.sheets, item.sheetIndex);
}

fw::TechPart* PartAt(fw::TechResult& result, const WorksheetItem& item) {
    fw::TechSheet* sheet = SheetAt(result, item);
    return sheet ? At(sheet->parts, item.partIndex) : nullptr;
}

fw::Contour* ContourAt(fw::TechResult& result, const WorksheetItem& item) {
    fw::TechSheet* sheet = SheetAt(result, item);
    if (!sheet) return nullptr;
    // A part index that leads nowhere gives null. It does not fall back to the sheet's contour of
    // the same index, which would be a different element.
    if (item.partIndex >= 0) {
        fw::TechPart* part = PartAt(result, item);
        return part ? At(part->contours, item.contourIndex) : nullptr;
    }
    return At(sheet->contours, item.contourIndex);
}

fw::AnnotationGroup* GroupAt(fw::TechResult& result, const WorksheetItem& item) {
    fw::TechSheet* sheet = SheetAt(result, item);
    if (!sheet) return nullptr;
    // Same rule as for contours: the part index alone decides whose group list is searched.
    if (item.partIndex >= 0) {
        fw::TechPart* part = PartAt(result, item);
        return part ? At(part->annotationGroups, item.groupIndex) : nullptr;
    }
    return At(sheet->annotationGroups, item.groupIndex);
}

fw::LineRecord* LineAt(fw::TechResult& result, const WorksheetItem& item) {
    // Goes through the group, so it finds lines of sheet groups and part groups alike.
    fw::AnnotationGroup* group = GroupAt(result, item);
    return group ? At(group->lines, item.lineIndex) : nullptr;
}

namespace {
// The vertex list of a contour or outline vertex item, null for a line end.
fw::List<fw::ContourVertex>* VertexListAt(fw::TechResult& result, const WorksheetItem& item) {
    // The ends of a line are fields of the line record and not members of a list, so they have no
    // list here and cannot be removed singly.
    if (item.kind != kItemVertex || item.lineIndex >= 0 || item.groupIndex >= 0) return nullptr;
    // The contour is tested before the part, because the vertex of a part's contour has both
    // indexes set and would otherwise be taken for one of the part's outline.
    if (item.contourIndex >= 0) {
        fw::Contour* c = ContourAt(result, item);
        return c ? &c->vertices : nullptr;
    }
    if (item.partIndex >= 0) {
        fw::TechPart* p = PartAt(result, item);
        return p ? &p->outline : nullptr;
    }
    fw::TechSheet* s = SheetAt(result, item);
    return s ? &s->outline : nullptr;
}
}  // namespace

fw::ContourVertex* VertexAt(fw::TechResult& result, const WorksheetItem& item) {
    if (item.kind != kItemVertex) return nullptr;
    // A line index means one of the line's two ends, and any vertex index other than 0 or 1 gives
    // null. Everything else is looked up in a vertex list.
    if (item.lineIndex >= 0) {
        fw::LineRecord* line = LineAt(result, item);
        if (!line) return nullptr;
        return item.vertexIndex == 0 ? &line->start : item.vertexIndex == 1 ? &line->end : nullptr;
    }
    fw::List<fw::ContourVertex>* list = VertexListAt(result, item);
    return list ? At(*list, item.vertexIndex) : nullptr;
}

fw::ElementHeader* ElementAt(fw::TechResult& result, const WorksheetItem& item) {
    // The four element records begin with the same header (see records.h).
    switch (item.kind) {
        // The casts hold only while the header stays at the very start of these records. A path
        // that does not resolve stays null through the cast, so callers need just one check.
        case kItemSheet: return reinterpret_cast<fw::ElementHeader*>(SheetAt(result, item));
        case kItemPart: return reinterpret_cast<fw::ElementHeader*>(PartAt(result, item));
        case kItemContour: return reinterpret_cast<fw::ElementHeader*>(ContourAt(result, item));
        case kItemGroup: return reinterpret_cast<fw::ElementHeader*>(GroupAt(result, item));
        // Roots, lines and vertices have no such header, so kind, good side and the like cannot be
        // set on them through this.
        default: return nullptr;
    }
}

fw::DrawingBody* BodyAt(fw::SpaceDrawing& drawing, const WorksheetItem& item) {
    return At(drawing.bodies, item.bodyIndex);
}

fw::DrawingFace* FaceAt(fw::SpaceDrawing& drawing, const WorksheetItem& item) {
    fw::DrawingBody* body = BodyAt(drawing, item);
    return body ? At(body->faces, item.faceIndex) : nullptr;
}

fw::Point3* CornerAt(fw::SpaceDrawing& drawing, const WorksheetItem& item) {
    // Checked first, since a face or triangle path could carry a corner index that means nothing.
    if (item.kind != kItemCorner) return nullptr;
    fw::DrawingFace* face = FaceAt(drawing, item);
    fw::DrawingTriangle* t = face ? At(face->triangles, item.triangleIndex) : nullptr;
    if (!t) return nullptr;
    switch (item.cornerIndex) {
        case 0: return &t->a;
        case 1: return &t->b;
        case 2: return &t->c;
        default: return nullptr;
    }
}

// ---- edits -------------------------------------------------------------------------

bool SetElementKind(fw::TechResult& result, const WorksheetItem& item, int kind) {
    // Writes the header of this one element only; contours and groups inside a part keep their own
    // kind.
    fw::ElementHeader* e = ElementAt(result, item);
    if (!e) return false;
    e->kind = kind;
    return true;
}

bool SetElementGoodSide(fw::TechResult& result, const WorksheetItem& item, int goodSide) {
    fw::ElementHeader* e = ElementAt(result, item);
    if (!e) return false;
    e->goodSide = goodSide;
    return true;
}

// Each case resolves its path before it calls the framework, so the owner handed over is never
// null. True means that the element was really removed; a path that does not resolve gives false
// and changes nothing.
bool RemovePlaneElement(fw::TechResult& result, const WorksheetItem& item) {
    switch (item.kind) {
        case kItemSheet:
            return SheetAt(result, item) && fw::RemoveTechSheet(&result, item.sheetIndex) == fw::kDone;
        case kItemPart: {
            fw::TechSheet* sheet = SheetAt(result, item);
            return PartAt(result, item) && fw::RemovePart(sheet, item.partIndex) == fw::kDone;
        }
        case kItemContour:
            if (!ContourAt(result, item)) return false;
            // Contours and groups of a part have their own removal call, chosen by the same part
            // index that resolved the path.
            if (item.partIndex >= 0) return fw::RemovePartContour(PartAt(result, item), item.contourIndex) == fw::kDone;
            return fw::RemoveContour(SheetAt(result, item), item.contourIndex) == fw::kDone;
        case kItemGroup:
            if (!GroupAt(result, item)) return false;
            if (item.partIndex >= 0)
                return fw::RemovePartAnnotationGroup(PartAt(result, item), item.groupIndex) == fw::kDone;
            return fw::RemoveAnnotationGroup(SheetAt(result, item), item.groupIndex) == fw::kDone;
        case kItemLine:
            // The two ends go with their line, so the tree loses three entries.
            return LineAt(result, item) && fw::RemoveLineRecord(GroupAt(result, item), item.lineIndex) == fw::kDone;
        case kItemVertex: {
            fw::List<fw::ContourVertex>* list = VertexListAt(result, item);
            // The call gets the addresses of both array pointer and count, as a removal has to
            // keep the two in step.
            return list && fw::RemoveVertex(&list->items, &list->count, item.vertexIndex) == fw::kDone;
        }
        default:
            return false;
    }
}

bool RemoveSpaceElement(fw::SpaceDrawing& drawing, const WorksheetItem& item) {
    switch (item.kind) {
        case kItemBody:
            return BodyAt(drawing, item) && fw::RemoveDrawingBody(&drawing, item.bodyIndex) == fw::kDone;
        case kItemFace:
            return FaceAt(drawing, item) &&
                   fw::RemoveDrawingFace(BodyAt(drawing, item), item.faceIndex) == fw::kDone;
        // Only whole bodies and faces can be removed; a triangle or corner is refused.
        default:
            return false;
    }
}

char16_t** PlaneNameSlot(fw::TechResult& result, const WorksheetItem& item) {
    // The result itself is no element with a header, so its name is reached separately. Callers
    // get the address of the pointer, not the text, so that SetRecordName can exchange the string.
    if (item.kind == kItemPlaneRoot) return &result.name;
    fw::ElementHeader* e = ElementAt(result, item);
    return e ? &e->name : nullptr;
}

char16_t** SpaceNameSlot(fw::SpaceDrawing& drawing, const WorksheetItem& item) {
    switch (item.kind) {
        case kItemSpaceRoot: return &drawing.name;
        case kItemBody: {
            fw::DrawingBody* b = BodyAt(drawing, item);
            return b ? &b->name : nullptr;
        }
        case kItemFace: {
            fw::DrawingFace* f = FaceAt(drawing, item);
            return f ? &f->name : nullptr;
        }
        // Triangles and corners carry no name.
        default: return nullptr;
    }
}

int* PlaneTreeState(fw::TechResult& result, const WorksheetItem& item) {
    // The field returned is the one the builder reads for the expanded flag, so a non-zero value
    // written here opens the node in the next list.
    if (item.kind == kItemPlaneRoot) return &result.treeState;
    fw::ElementHeader* e = ElementAt(result, item);
    return e ? &e->treeState : nullptr;
}

int* SpaceTreeState(fw::SpaceDrawing& drawing, const WorksheetItem& item) {
    switch (item.kind) {
        case kItemSpaceRoot: return &drawing.treeState;
        case kItemBody: {
            fw::DrawingBody* b = BodyAt(drawing, item);
            return b ? &b->treeState : nullptr;
        }
        case kItemFace: {
            fw::DrawingFace* f = FaceAt(drawing, item);
            return f ? &f->treeState : nullptr;
        }
        // Null tells the caller that the item has no place to keep its state, as with triangles
        // and corners.
        default: return nullptr;
    }
}

void SetRecordName(char16_t*& slot, std::u16string_view text) {
    // The old name is released first, so the new text must not be a view into it. From here on the
    // slot is null until the new string is complete, which is also how it stays for an empty text
    // or a failed allocation.
    if (slot) fw::ReleaseArray(slot);
    slot = nullptr;
    if (text.empty()) return;
    // One unit more than the text, as names are read as zero-terminated strings. The record owns
    // the block, and the next rename releases it.
    auto* block = static_cast<char16_t*>(fw::AllocArray(int64_t(text.size()) + 1, sizeof(char16_t)));
    if (!block) return;
    std::memcpy(block, text.data(), text.size() * sizeof(char16_t));
    slot = block;
}

}  // namespace worksheet

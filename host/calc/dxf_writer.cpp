#include "dxf_writer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <numbers>

#include "fixed_text.h"
#include "numbers.h"
#include "parallel.h"
#include "process_info.h"

namespace host {
namespace {

constexpr double kMmPerInch = 25.4;

// The fixed file header: group code (right-aligned to three characters) and
// value line of each pair.
struct HeaderPair {
    const char* code;
    const char* value;
};
constexpr HeaderPair kHeader[] = {
    {"  0", "SECTION"}, {"  2", "HEADER"},
    {"  9", "$ACADVER"}, {"  1", "AC1009"},
    {"  9", "$USERI1"}, {" 70", "     3"},
    {"  9", "$USERI2"}, {" 70", "     3"},
    {"  9", "$USERI3"}, {" 70", "     8"},
    {"  9", "$USERI4"}, {" 70", "     8"},
    {"  9", "$USERI5"}, {" 70", "     4"},
    {"  0", "ENDSEC"},
    {"  0", "SECTION"}, {"  2", "TABLES"},
    {"  0", "TABLE"}, {"  2", "LTYPE"}, {" 70", "     2"},
    {"  0", "LTYPE"}, {"  2", "CONTINUOUS"}, {" 70", "     0"}, {"  3", "Solid line"},
    {" 72", "    65"}, {" 73", "     0"}, {" 40", "0.0"},
    {"  0", "LTYPE"}, {"  2", "ACAD_ISO02W100"}, {" 70", "     0"},
    {"  3", "ISO dash __ __ __ __ __ __ __ __ __ __ __ __ __"},
    {" 72", "    65"}, {" 73", "     2"}, {" 40", "15.0"}, {" 49", "12.0"}, {" 49", "-3.0"},
    {"  0", "LTYPE"}, {"  2", "ACAD_ISO07W100"}, {" 70", "     0"},
    {"  3", "ISO dot . . . . . . . . . . . . . . . . . . . ."},
    {" 72", "    65"}, {" 73", "     2"}, {" 40", "3.5"}, {" 49", "0.5"}, {" 49", "-3.0"},
    {"  0", "LTYPE"}, {"  2", "ACAD_ISO10W100"}, {" 70", "     0"},
    {"  3", "ISO dash dot __ . __ . __ . __ . __ . __ . __ ."},
    {" 72", "    65"}, {" 73", "     4"}, {" 40", "18.5"}, {" 49", "12.0"}, {" 49", "-3.0"},
    {" 49", "0.5"}, {" 49", "-3.0"},
    {"  0", "ENDTAB"},
    {"  0", "TABLE"}, {"  2", "LAYER"}, {" 70", "     1"},
    {"  0", "LAYER"}, {"  2", "0"}, {" 70", "     0"}, {" 62", "     7"}, {"  6", "CONTINUOUS"},
    {"  0", "ENDTAB"},
    // R12 tables: no handles ($HANDLING is not set) and no subclass markers.
    {"  0", "TABLE"}, {"  2", "APPID"}, {" 70", "     3"},
    {"  0", "APPID"}, {"  2", "BLECHKONSTRUKTION"}, {" 70", "     0"},
    {"  0", "ENDTAB"},
    {"  0", "ENDSEC"},
    {"  0", "SECTION"}, {"  2", "BLOCKS"},
    {"  0", "BLOCK"}, {"  8", "0"}, {"  2", "*D1"}, {" 70", "     1"},
    {" 10", "0.0"}, {" 20", "0.0"}, {" 30", "0.0"}, {"  3", "*D1"}, {"  1", ""},
    {"  0", "ENDBLK"},
    {"  0", "ENDSEC"},
    {"  0", "SECTION"}, {"  2", "ENTITIES"},
};
static_assert(sizeof kHeader / sizeof kHeader[0] == 89);

// printf's "%.*f" in the C locale.
std::string Fixed(double v, int precision) {
    char text[kFixedTextRoom];
    return std::string(text, WriteFixed(v, precision, text));
}

// The kinds in the order of the file.
constexpr int kKindOrder[] = {5, 4, 2, 3, 1};

// Where a kind comes in the file; -1 for a kind that is not written.
int KindSlot(int kind) {
    for (size_t i = 0; i < std::size(kKindOrder); ++i)
        if (kKindOrder[i] == kind) return int(i);
    return -1;
}

// A marking method outside 1..6 is used as 1.
int MarkingLayer(int method) { return method >= 1 && method <= 6 ? method : 1; }

// Copies a short part of a pair: a loop, as the parts are a few characters
// and a call to copy each would cost more than the copying.
char* Put(char* p, std::string_view part) {
    for (const char c : part) *p++ = c;
    return p;
}

}  // namespace

void DxfWriter::Emit(const char* text, size_t n) {
    switch (mode_) {
    case Mode::kText: out_.append(text, n); return;
    case Mode::kCount: counted_ += n; return;
    case Mode::kPlace:
        if (n > size_t(end_ - cursor_)) {
            overflow_ = true;
            return;
        }
        std::memcpy(cursor_, text, n);
        cursor_ += n;
        return;
    }
}

void DxfWriter::Pair(std::string_view code, std::string_view value, std::string_view end) {
    // One piece for the usual short pair, four for a long text.
    char pair[128];
    const size_t n = code.size() + value.size() + 2 * end.size();
    if (mode_ == Mode::kCount) {
        counted_ += n;
        return;
    }
    if (mode_ == Mode::kPlace && n <= size_t(end_ - cursor_)) {
        cursor_ = Put(Put(Put(Put(cursor_, code), end), value), end);
        return;
    }
    if (n > sizeof pair) {
        for (const std::string_view part : {code, end, value, end}) Emit(part.data(), part.size());
        return;
    }
    Emit(pair, size_t(Put(Put(Put(Put(pair, code), end), value), end) - pair));
}

void DxfWriter::FixedPair(std::string_view code, double v, int precision, std::string_view end) {
    // The code and the line ends of a pair are a few characters.
    char pair[kFixedTextRoom + 32];
    if (mode_ == Mode::kCount) {
        counted_ += code.size() + 2 * end.size() + FixedLength(v, precision);
        return;
    }
    if (mode_ == Mode::kPlace && code.size() + 2 * end.size() + kFixedTextRoom <= size_t(end_ - cursor_)) {
        cursor_ = Put(WriteFixed(v, precision, Put(Put(cursor_, code), end)), end);
        return;
    }
    if (code.size() + 2 * end.size() > 32) {
        Pair(code, Fixed(v, precision), end);
        return;
    }
    char* p = WriteFixed(v, precision, Put(Put(pair, code), end));
    Emit(pair, size_t(Put(p, end) - pair));
}

void DxfWriter::CoordPair(std::string_view code, double v) {
    FixedPair(code, settings_.inch ? v / kMmPerInch : v, 6);
}

void DxfWriter::LayerLine(int layer) {
    // The marking layers are named by their method's digit.
    char digit[1];
    std::string_view name = "0";
    switch (layer) {
    case kLayerCut: name = "0"; break;
    case kLayerPowder:
        digit[0] = char('0' + MarkingLayer(settings_.powderMethod));
        name = {digit, 1};
        break;
    case kLayerPunch:
        digit[0] = char('0' + MarkingLayer(settings_.punchMethod));
        name = {digit, 1};
        break;
    case kLayerKind4: name = "7"; break;
    case kLayerKind5: name = "3"; break;
    case kLayerThickness: name = "9"; break;
    case kLayerStart: name = "10"; break;
    case kLayerEnd: name = "11"; break;
    default: name = "0"; break;
    }
    Pair(" 8", name);
}

void DxfWriter::WriteDxfHeader() {
    for (const HeaderPair& p : kHeader) Pair(p.code, p.value);
}

void DxfWriter::WriteDxfLine(const fw::ContourVertex& start, const fw::ContourVertex& end,
                             int layer) {
    Pair("  0", "LINE");
    LayerLine(layer);
    CoordPair(" 10", start.x);
    CoordPair(" 20", start.y);
    CoordPair(" 11", end.x);
    CoordPair(" 21", end.y);
}

void DxfWriter::WriteDxfMarker(const fw::ContourVertex& point, int layer) {
    Pair("  0", "POINT", "\n");
    LayerLine(layer);
    CoordPair(" 10", point.x);
    CoordPair(" 20", point.y);
}

void DxfWriter::WriteDxfStopPoint(const fw::ContourVertex& vertex) {
    Pair("  0", "POINT");
    Pair("  8", "0");
    Pair(" 62", "1");
    CoordPair(" 10", vertex.x);
    CoordPair(" 20", vertex.y);
    Pair(" 39", "0");
}

void DxfWriter::WriteDxfText(fw::Point2 at, std::string_view text, double height,
                             double rotation, int layer) {
    Pair("  0", "TEXT", "\n");
    LayerLine(layer);
    CoordPair(" 10", at.x);
    CoordPair(" 20", at.y);
    Pair(" 1", text, "\n");
    FixedPair(" 40", height, 6, "\n");
    Pair(" 41", "1.000000", "\n");
    FixedPair(" 50", rotation, 6, "\n");
}

void DxfWriter::WriteDxf3DFace(const fw::DrawingTriangle& t) {
    Pair("  0", "3DFACE");
    Pair("  8", "0");
    const fw::Point3* corners[4] = {&t.a, &t.b, &t.c, &t.c};
    static constexpr std::string_view kCodes[4][3] = {
        {" 10", " 20", " 30"}, {" 11", " 21", " 31"}, {" 12", " 22", " 32"}, {" 13", " 23", " 33"}};
    for (int i = 0; i < 4; ++i) {
        FixedPair(kCodes[i][0], corners[i]->x, 6);
        FixedPair(kCodes[i][1], corners[i]->y, 6);
        FixedPair(kCodes[i][2], corners[i]->z, 6);
    }
    Pair(" 70", "8");
}

void DxfWriter::WriteDxfEnd() {
    Pair("  0", "ENDSEC");
    Pair("  0", "EOF");
}

void DxfWriter::WriteStopPoints(const fw::ContourVertex& v) {
    if (v.flags & fw::kVertexBendStop) WriteDxfStopPoint(v);
    if (v.flags & fw::kVertexAssemblyStop) WriteDxfStopPoint(v);
}

void DxfWriter::WriteOutline(const fw::List<fw::ContourVertex>& outline, int kind) {
    if (outline.count <= 0 || !outline.items) return;
    WriteOutlineLines(outline, kind, 1, outline.count);
}

void DxfWriter::WriteOutlineLines(const fw::List<fw::ContourVertex>& outline, int kind, int64_t begin,
                                  int64_t end) {
    for (int64_t i = std::max<int64_t>(begin, 1); i < end; ++i) {
        WriteDxfLine(outline.items[i - 1], outline.items[i], kind);
        WriteStopPoints(outline.items[i]);
    }
}

void DxfWriter::WriteDxfSheet(const fw::TechSheet& sheet, int kind) {
    if (sheet.kind == kind) WriteOutline(sheet.outline, kind);
    for (int i = 0; i < sheet.parts.count && sheet.parts.items; ++i)
        WriteDxfPart(sheet.parts.items[i], kind);
    for (int i = 0; i < sheet.annotationGroups.count && sheet.annotationGroups.items; ++i)
        WriteDxfAnnotationGroup(sheet.annotationGroups.items[i], kind);
    for (int i = 0; i < sheet.contours.count && sheet.contours.items; ++i)
        WriteDxfContour(sheet.contours.items[i], kind);
}

void DxfWriter::WriteDxfPart(const fw::TechPart& part, int kind) {
    if (part.kind == kind) WriteOutline(part.outline, kind);
    for (int i = 0; i < part.annotationGroups.count && part.annotationGroups.items; ++i)
        WriteDxfAnnotationGroup(part.annotationGroups.items[i], kind);
    for (int i = 0; i < part.contours.count && part.contours.items; ++i)
        WriteDxfContour(part.contours.items[i], kind);
}

void DxfWriter::WriteDxfAnnotationGroup(const fw::AnnotationGroup& group, int kind) {
    if (group.lines.count <= 0 || !group.lines.items || group.kind != kind) return;
    WriteAnnotationLines(group, kind, 0, group.lines.count);
}

void DxfWriter::WriteAnnotationLines(const fw::AnnotationGroup& group, int kind, int64_t begin, int64_t end) {
    for (int64_t i = begin; i < end; ++i) WriteAnnotationLine(group.lines.items[i], kind);
}

void DxfWriter::WriteAnnotationLine(const fw::LineRecord& line, int kind) {
    WriteDxfLine(line.start, line.end, kind);
    if (std::fabs(line.value) >= 0.1 && settings_.lineDetailMode != 1) {
        const fw::Point2 middle{(line.start.x + line.end.x) / 2, (line.start.y + line.end.y) / 2};
        double degrees =
            std::atan2(line.end.y - line.start.y, line.end.x - line.start.x) * 180.0 / std::numbers::pi;
        if (!std::isfinite(degrees)) degrees = 0;  // a line with broken coordinates
        const double height = settings_.inch ? 2.0 / kMmPerInch : 2.0;
        char value[kFixedTextRoom];
        const std::string_view text(value, size_t(WriteFixed(line.value, 1, value) - value));
        // Whole degrees, truncated toward zero.
        WriteDxfText(middle, text, height, double(int(degrees)), kind);
    }
}

namespace {

// The vertices [first, last) a contour's middle lines end at: a cut contour
// of undefined good side has its first line as lead-in and, from four
// vertices on, its last one as lead-out.
std::pair<int64_t, int64_t> ContourMiddle(const fw::Contour& contour) {
    const int n = contour.vertices.count;
    const bool cut = contour.kind == fw::kKindCut;
    const bool undefined = contour.goodSide != fw::kGoodSideRight && contour.goodSide != fw::kGoodSideLeft;
    if (cut && undefined && n >= 3) return {2, n >= 4 ? n - 1 : n};
    return {1, n};
}

}  // namespace

void DxfWriter::WriteDxfContour(const fw::Contour& contour, int kind) {
    const int n = contour.vertices.count;
    if (n <= 0 || !contour.vertices.items || contour.kind != kind) return;
    const auto [first, last] = ContourMiddle(contour);
    WriteContourPart(contour, kind, first, last, true, true);
}

void DxfWriter::WriteContourPart(const fw::Contour& contour, int kind, int64_t begin, int64_t end, bool head,
                                 bool tail) {
    const int n = contour.vertices.count;
    const fw::ContourVertex* v = contour.vertices.items;
    const bool cut = kind == fw::kKindCut;
    const int g = contour.goodSide;
    const bool right = g == fw::kGoodSideRight;
    const bool left = g == fw::kGoodSideLeft;
    const bool undefined = !right && !left;

    if (head) {
        if (cut && right) WriteDxfMarker(v[0], kLayerStart);
        if (cut && left) WriteDxfMarker(v[0], kLayerEnd);
        if (cut && undefined && n >= 3) WriteDxfLine(v[0], v[1], kLayerStart);
    }
    for (int64_t i = begin; i < end; ++i) {
        WriteDxfLine(v[i - 1], v[i], kind);
        WriteStopPoints(v[i]);
    }
    if (tail) {
        if (cut && undefined && n >= 4) WriteDxfLine(v[n - 2], v[n - 1], kLayerEnd);
        if (cut && right) WriteDxfMarker(v[n - 1], kLayerEnd);
        if (cut && left) WriteDxfMarker(v[n - 1], kLayerStart);
    }
}

void DxfWriter::WriteDxfThickness(const fw::CalcInput& input) {
    double t = 0;
    for (int i = 0; i < input.parameterCount && input.parameters; ++i) {
        if (std::abs(input.parameters[i].roleCode) == fw::kRoleThickness) {
            t = input.parameters[i].value;
            break;
        }
    }
    const std::string text = settings_.inch ? platform::FormatC("Thickness %.3f", t / kMmPerInch)
                                            : platform::FormatC("Thickness %.1f", t);
    WriteDxfText({0, 0}, text, settings_.inch ? 1.0 / kMmPerInch : 1.0, 0, kLayerThickness);
}

// The technology drawing as a list of segments in the order of the file:
// kind by kind, each kind's elements in the order of the sheets.  A segment
// is a run of consecutive sheets whose elements of its kind are written
// whole, or, in a sheet with more than kSegmentEntities entities of a kind,
// a range of one element's entities.  A small file is written by one writer
// going through the segments.  A large one is written in two passes over
// tasks of consecutive segments side by side: the first counts each task's
// bytes, the second writes each task into its place in the file, which is
// made once at its full length.  Every byte is the one a single writer
// writes.
class DxfLayout {
public:
    DxfLayout(const fw::TechResult& tech, const DxfSettings& settings);
    std::string Text(const fw::CalcInput* thickness) const;

    // The entities of a long element's segment, and of a run of sheets, at
    // most (a run may pass it by one sheet's entities).
    static constexpr int64_t kSegmentEntities = 4096;
    // Below this many entities one writer writes the file.
    static constexpr int64_t kLayoutEntities = 32768;

    // Tasks of consecutive segments of at least kTaskEntities entities (but
    // for the last), segment i holding entities(i): task t is segments
    // [starts[t], starts[t + 1]).
    template <class Entities>
    static std::vector<size_t> Tasks(size_t segments, const Entities& entities);
    // The text of `head`, the tasks [0, tasks) and `tail`: each task's bytes
    // counted, then written in its place by write(writer, task) side by
    // side; empty when a task's bytes differed between the passes.
    template <class WriteTask>
    static std::string Placed(const DxfSettings& settings, const std::string& head, const std::string& tail,
                              int64_t tasks, const WriteTask& write);

private:
    enum class Type : uint8_t { kSheets, kOutline, kGroup, kContour };
    // kSheets: the sheets [begin, end) of the result's list `element`, each
    // written whole for `kind`; else a range of the element's entities.
    struct Segment {
        Type type;
        bool head, tail;
        int32_t kind;
        const void* element;
        int64_t begin, end;
        int64_t entities;
    };
    // The entities of a task, at least (but for the last).
    static constexpr int64_t kTaskEntities = 8192;
    // The bytes of the text a thread makes resident, at least.
    static constexpr int64_t kResidentBytes = int64_t(4) << 20;

    // The segments of a range of sheets, kind by kind.
    struct Collected {
        std::vector<Segment> byKind[std::size(kKindOrder)];
        int64_t entities = 0;
    };
    // Sheets at least per range of the layout when many are laid out side by side.
    static constexpr int64_t kLayoutSheets = 2048;

    // Calls visit(type, kind, element, first, last, ends) for each element of
    // a sheet that is written, in the order of the file within a kind, with
    // the entities it writes ranged as Add takes them.
    template <class Visit>
    static void ForElements(const fw::TechSheet& sheet, const Visit& visit);
    static void AddSheet(Collected& c, const fw::TechSheet* sheets, int64_t index);
    static void Add(std::vector<Segment>& segments, Type type, int kind, const void* element, int64_t first,
                    int64_t last, bool ends);
    void Write(DxfWriter& w, const Segment& s) const;
    std::string Serial(const fw::CalcInput* thickness) const;

    const DxfSettings& settings_;
    // The ranges' segments in the order of the sheets: the file takes each
    // kind's segments range after range.
    std::vector<Collected> ranges_;
    int64_t entities_ = 0;
};

DxfLayout::DxfLayout(const fw::TechResult& tech, const DxfSettings& settings) : settings_(settings) {
    const int sheets = tech.sheets.items ? std::max(tech.sheets.count, 0) : 0;
    // Many sheets are laid out in ranges side by side.
    ranges_ = fw::PartsInOrder(sheets, kLayoutSheets, 0, [&](int64_t begin, int64_t end) {
        Collected c;
        for (int64_t i = begin; i < end; ++i) AddSheet(c, tech.sheets.items, i);
        return c;
    });
    for (const Collected& c : ranges_) entities_ += c.entities;
}

template <class Visit>
void DxfLayout::ForElements(const fw::TechSheet& sheet, const Visit& visit) {
    const auto outline = [&](const fw::List<fw::ContourVertex>& o, int kind) {
        if (o.count > 1 && o.items) visit(Type::kOutline, kind, &o, int64_t(1), int64_t(o.count), false);
    };
    const auto groups = [&](const fw::List<fw::AnnotationGroup>& list) {
        for (int i = 0; i < list.count && list.items; ++i) {
            const fw::AnnotationGroup& g = list.items[i];
            if (g.lines.count > 0 && g.lines.items) visit(Type::kGroup, g.kind, &g, int64_t(0), int64_t(g.lines.count), false);
        }
    };
    const auto contours = [&](const fw::List<fw::Contour>& list) {
        for (int i = 0; i < list.count && list.items; ++i) {
            const fw::Contour& c = list.items[i];
            if (c.vertices.count <= 0 || !c.vertices.items) continue;
            const auto [first, last] = ContourMiddle(c);
            visit(Type::kContour, c.kind, &c, first, last, true);
        }
    };
    outline(sheet.outline, sheet.kind);
    for (int p = 0; p < sheet.parts.count && sheet.parts.items; ++p) {
        const fw::TechPart& part = sheet.parts.items[p];
        outline(part.outline, part.kind);
        groups(part.annotationGroups);
        contours(part.contours);
    }
    groups(sheet.annotationGroups);
    contours(sheet.contours);
}

void DxfLayout::AddSheet(Collected& c, const fw::TechSheet* sheets, int64_t index) {
    const fw::TechSheet& sheet = sheets[index];
    // The sheet's entities of each kind.
    int64_t entities[std::size(kKindOrder)] = {};
    ForElements(sheet, [&](Type, int kind, const void*, int64_t first, int64_t last, bool) {
        const int slot = KindSlot(kind);
        if (slot >= 0) entities[slot] += std::max<int64_t>(last - first, 0) + 1;
    });
    for (size_t slot = 0; slot < std::size(kKindOrder); ++slot) {
        std::vector<Segment>& segments = c.byKind[slot];
        const int kind = kKindOrder[slot];
        c.entities += entities[slot];
        if (entities[slot] > kSegmentEntities) {
            // Its elements in ranges, so that tasks stay short.
            ForElements(sheet, [&](Type type, int k, const void* element, int64_t first, int64_t last, bool ends) {
                if (k == kind) Add(segments, type, kind, element, first, last, ends);
            });
            continue;
        }
        // Joined to the run of the sheets before it, a sheet without entities
        // of the kind too (it writes nothing).
        Segment* run = segments.empty() ? nullptr : &segments.back();
        if (run && run->type == Type::kSheets && run->end == index && run->entities < kSegmentEntities) {
            run->end = index + 1;
            run->entities += entities[slot];
        } else if (entities[slot] > 0) {
            segments.push_back({Type::kSheets, true, true, kind, sheets, index, index + 1, entities[slot]});
        }
    }
}

// The entities of [first, last) in segments of at most kSegmentEntities;
// with `ends` the first takes the element's head and the last its tail (a
// single segment when the range is empty).
void DxfLayout::Add(std::vector<Segment>& segments, Type type, int kind, const void* element, int64_t first,
                    int64_t last, bool ends) {
    if (last <= first) {
        if (ends) segments.push_back({type, true, true, kind, element, first, first, 1});
        return;
    }
    for (int64_t b = first; b < last; b += kSegmentEntities) {
        const int64_t e = std::min(last, b + kSegmentEntities);
        segments.push_back({type, ends && b == first, ends && e == last, kind, element, b, e, e - b + 1});
    }
}

void DxfLayout::Write(DxfWriter& w, const Segment& s) const {
    switch (s.type) {
    case Type::kSheets:
        for (int64_t i = s.begin; i < s.end; ++i) w.WriteDxfSheet(static_cast<const fw::TechSheet*>(s.element)[i], s.kind);
        return;
    case Type::kOutline:
        w.WriteOutlineLines(*static_cast<const fw::List<fw::ContourVertex>*>(s.element), s.kind, s.begin, s.end);
        return;
    case Type::kGroup:
        w.WriteAnnotationLines(*static_cast<const fw::AnnotationGroup*>(s.element), s.kind, s.begin, s.end);
        return;
    case Type::kContour:
        w.WriteContourPart(*static_cast<const fw::Contour*>(s.element), s.kind, s.begin, s.end, s.head, s.tail);
        return;
    }
}

std::string DxfLayout::Serial(const fw::CalcInput* thickness) const {
    DxfWriter w(settings_);
    w.WriteDxfHeader();
    for (size_t slot = 0; slot < std::size(kKindOrder); ++slot)
        for (const Collected& c : ranges_)
            for (const Segment& s : c.byKind[slot]) Write(w, s);
    if (thickness) w.WriteDxfThickness(*thickness);
    w.WriteDxfEnd();
    return w.TakeText();
}

template <class Entities>
std::vector<size_t> DxfLayout::Tasks(size_t segments, const Entities& entities) {
    std::vector<size_t> starts{0};
    int64_t sum = 0;
    for (size_t i = 0; i < segments; ++i) {
        sum += entities(i);
        if (sum >= kTaskEntities && i + 1 < segments) {
            starts.push_back(i + 1);
            sum = 0;
        }
    }
    starts.push_back(segments);
    return starts;
}

template <class WriteTask>
std::string DxfLayout::Placed(const DxfSettings& settings, const std::string& head, const std::string& tail,
                              int64_t tasks, const WriteTask& write) {
    // The first pass: each task's bytes, then where each begins.
    std::vector<size_t> offsets(size_t(tasks) + 1, 0);
    fw::ForChunks(tasks, 1, 1, [&](int64_t begin, int64_t end) {
        for (int64_t t = begin; t < end; ++t) {
            DxfWriter w(settings, DxfWriter::Mode::kCount, nullptr, nullptr);
            write(w, t);
            offsets[size_t(t) + 1] = w.counted_;
        }
    });
    offsets[0] = head.size();
    for (size_t t = 1; t < offsets.size(); ++t) offsets[t] += offsets[t - 1];

    // The second pass: each task in its place.
    const size_t length = offsets.back() + tail.size();
    std::string text;
    text.reserve(length);
    // The text's fresh pages are made resident side by side before it is
    // cleared to its length and written.
    fw::ForRanges(int64_t(length), kResidentBytes, [&](int64_t begin, int64_t end) {
        platform::MakeResident(text.data() + begin, size_t(end - begin));
    });
    text.resize(length);
    char* const base = text.data();
    std::memcpy(base, head.data(), head.size());
    std::memcpy(base + offsets.back(), tail.data(), tail.size());
    std::atomic<bool> misplaced = false;
    fw::ForChunks(tasks, 1, 1, [&](int64_t begin, int64_t end) {
        for (int64_t t = begin; t < end; ++t) {
            char* const to = base + offsets[size_t(t) + 1];
            DxfWriter w(settings, DxfWriter::Mode::kPlace, base + offsets[size_t(t)], to);
            write(w, t);
            if (w.overflow_ || w.cursor_ != to) misplaced = true;
        }
    });
    if (misplaced) return {};
    return text;
}

std::string DxfLayout::Text(const fw::CalcInput* thickness) const {
    if (entities_ < kLayoutEntities || fw::MostThreads() < 2) return Serial(thickness);
    std::vector<const Segment*> segments;
    size_t count = 0;
    for (const Collected& c : ranges_)
        for (const std::vector<Segment>& kind : c.byKind) count += kind.size();
    segments.reserve(count);
    for (size_t slot = 0; slot < std::size(kKindOrder); ++slot)
        for (const Collected& c : ranges_)
            for (const Segment& s : c.byKind[slot]) segments.push_back(&s);
    const std::vector<size_t> starts =
        Tasks(segments.size(), [&](size_t i) { return segments[i]->entities; });
    DxfWriter head(settings_);
    head.WriteDxfHeader();
    DxfWriter tail(settings_);
    if (thickness) tail.WriteDxfThickness(*thickness);
    tail.WriteDxfEnd();
    std::string text = Placed(settings_, head.Text(), tail.Text(), int64_t(starts.size()) - 1,
                              [&](DxfWriter& w, int64_t t) {
                                  for (size_t i = starts[size_t(t)]; i < starts[size_t(t) + 1]; ++i)
                                      Write(w, *segments[i]);
                              });
    // Both passes write the same bytes; should a task ever differ, the file
    // is written again by one writer.
    if (text.empty()) return Serial(thickness);
    return text;
}

std::string TechnologyDxf(const fw::TechResult& tech, const DxfSettings& settings,
                          const fw::CalcInput* thickness) {
    return DxfLayout(tech, settings).Text(thickness);
}

std::string SpaceDxf(const fw::SpaceDrawing& drawing) {
    const DxfSettings settings;
    // The faces' triangles in ranges of at most kSegmentEntities.
    struct Range {
        const fw::DrawingTriangle* triangles;
        int64_t count;
    };
    std::vector<Range> ranges;
    int64_t triangles = 0;
    for (int b = 0; b < drawing.bodies.count && drawing.bodies.items; ++b) {
        const fw::DrawingBody& body = drawing.bodies.items[b];
        for (int f = 0; f < body.faces.count && body.faces.items; ++f) {
            const fw::DrawingFace& face = body.faces.items[f];
            if (face.triangles.count <= 0 || !face.triangles.items) continue;
            for (int64_t t = 0; t < face.triangles.count; t += DxfLayout::kSegmentEntities)
                ranges.push_back({face.triangles.items + t,
                                  std::min<int64_t>(DxfLayout::kSegmentEntities, face.triangles.count - t)});
            triangles += face.triangles.count;
        }
    }
    const auto serial = [&] {
        DxfWriter w(settings);
        w.WriteDxfHeader();
        for (const Range& r : ranges)
            for (int64_t t = 0; t < r.count; ++t) w.WriteDxf3DFace(r.triangles[t]);
        w.WriteDxfEnd();
        return w.TakeText();
    };
    if (triangles < DxfLayout::kLayoutEntities || fw::MostThreads() < 2) return serial();
    const std::vector<size_t> starts = DxfLayout::Tasks(ranges.size(), [&](size_t i) { return ranges[i].count; });
    DxfWriter head(settings);
    head.WriteDxfHeader();
    DxfWriter tail(settings);
    tail.WriteDxfEnd();
    std::string text = DxfLayout::Placed(settings, head.Text(), tail.Text(), int64_t(starts.size()) - 1,
                                         [&](DxfWriter& w, int64_t task) {
                                             for (size_t i = starts[size_t(task)]; i < starts[size_t(task) + 1]; ++i)
                                                 for (int64_t t = 0; t < ranges[i].count; ++t)
                                                     w.WriteDxf3DFace(ranges[i].triangles[t]);
                                         });
    if (text.empty()) return serial();
    return text;
}

}  // namespace host

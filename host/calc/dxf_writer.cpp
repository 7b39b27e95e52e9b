#include "dxf_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <numbers>
#include <type_traits>

#include "fixed_text.h"
#include "numbers.h"
#include "parallel.h"
#include "record_tree.h"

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

// About the length of the text of sheets [begin, end): a LINE per vertex and
// a LINE with its bend-angle TEXT per straight line, at the usual length of
// their numbers.  Only a hint for the room reserved.
constexpr size_t kPerVertex = 110, kPerLine = 330;

size_t SheetsDxfEstimate(const fw::TechResult& tech, int begin, int end) {
    size_t vertices = 0, lines = 0;
    auto add = [&]<class T>(const fw::List<T>& list) {
        if constexpr (std::is_same_v<T, fw::ContourVertex>) vertices += size_t(std::max(list.count, 0));
        if constexpr (std::is_same_v<T, fw::LineRecord>) lines += size_t(std::max(list.count, 0));
        return true;
    };
    for (int s = begin; tech.sheets.items && s < end; ++s) fw::AllLeafLists(tech.sheets.items[s], add);
    return kPerVertex * vertices + kPerLine * lines;
}

// The entities of sheets [begin, end), kind by kind in the file's order.
constexpr int kKindOrder[] = {5, 4, 2, 3, 1};
using KindTexts = std::array<std::string, std::size(kKindOrder)>;

KindTexts SheetsDxf(const fw::TechResult& tech, const DxfSettings& settings, int begin, int end) {
    KindTexts texts;
    // The cut kind holds most of a sheet's entities.
    const size_t estimate = SheetsDxfEstimate(tech, begin, end);
    for (size_t k = 0; k < texts.size(); ++k) {
        DxfWriter w(settings);
        w.Reserve(kKindOrder[k] == fw::kKindCut ? estimate : estimate / 8);
        for (int i = begin; i < end; ++i) w.WriteDxfSheet(tech.sheets.items[i], kKindOrder[k]);
        texts[k] = w.TakeText();
    }
    return texts;
}

// Sheets a thread writes at the least.
constexpr int64_t kSheetsPerWriter = 64;
// Lines of an annotation group a thread writes at the least.
constexpr int64_t kLinesPerWriter = 16384;

// A marking method outside 1..6 is used as 1.
int MarkingLayer(int method) { return method >= 1 && method <= 6 ? method : 1; }

// Copies a short part of a pair: a loop, as the parts are a few characters
// and a call to copy each would cost more than the copying.
char* Put(char* p, std::string_view part) {
    for (const char c : part) *p++ = c;
    return p;
}

}  // namespace

void DxfWriter::Pair(std::string_view code, std::string_view value, std::string_view end) {
    // One append for the usual short pair, four for a long text.
    char pair[128];
    const size_t n = code.size() + value.size() + 2 * end.size();
    if (n > sizeof pair) {
        out_.append(code).append(end).append(value).append(end);
        return;
    }
    out_.append(pair, size_t(Put(Put(Put(Put(pair, code), end), value), end) - pair));
}

void DxfWriter::FixedPair(std::string_view code, double v, int precision, std::string_view end) {
    // The code and the line ends of a pair are a few characters.
    char pair[kFixedTextRoom + 32];
    if (code.size() + 2 * end.size() > 32) {
        Pair(code, Fixed(v, precision), end);
        return;
    }
    char* p = WriteFixed(v, precision, Put(Put(pair, code), end));
    out_.append(pair, size_t(Put(p, end) - pair));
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
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        Pair(" 1" + n, Fixed(corners[i]->x, 6));
        Pair(" 2" + n, Fixed(corners[i]->y, 6));
        Pair(" 3" + n, Fixed(corners[i]->z, 6));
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
    for (int i = 1; i < outline.count; ++i) {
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
    const int64_t count = group.lines.count;
    if (count < 2 * kLinesPerWriter) {
        for (int64_t i = 0; i < count; ++i) WriteAnnotationLine(group.lines.items[i], kind);
        return;
    }
    // The lines of a large group (many bend lines) are written in ranges
    // side by side, their texts then taken in turn.
    std::vector<std::string> parts = fw::PartsInOrder(count, kLinesPerWriter, 0, [&](int64_t begin, int64_t end) {
        DxfWriter w(settings_);
        w.Reserve(kPerLine * size_t(end - begin));
        for (int64_t i = begin; i < end; ++i) w.WriteAnnotationLine(group.lines.items[i], kind);
        return w.TakeText();
    });
    for (std::string& text : parts) {
        out_ += text;
        std::string().swap(text);
    }
}

void DxfWriter::WriteAnnotationLine(const fw::LineRecord& line, int kind) {
    WriteDxfLine(line.start, line.end, kind);
    if (std::fabs(line.value) >= 0.1 && settings_.lineDetailMode != 1) {
        const fw::Point2 middle{(line.start.x + line.end.x) / 2, (line.start.y + line.end.y) / 2};
        double degrees =
            std::atan2(line.end.y - line.start.y, line.end.x - line.start.x) * 180.0 / std::numbers::pi;
        if (!std::isfinite(degrees)) degrees = 0;  // a line with broken coordinates
        const double height = settings_.inch ? 2.0 / kMmPerInch : 2.0;
        // Whole degrees, truncated toward zero.
        WriteDxfText(middle, Fixed(line.value, 1), height, double(int(degrees)), kind);
    }
}

void DxfWriter::WriteDxfContour(const fw::Contour& contour, int kind) {
    const int n = contour.vertices.count;
    const fw::ContourVertex* v = contour.vertices.items;
    if (n <= 0 || !v || contour.kind != kind) return;
    const bool cut = kind == fw::kKindCut;
    const int g = contour.goodSide;
    const bool right = g == fw::kGoodSideRight;
    const bool left = g == fw::kGoodSideLeft;
    const bool undefined = !right && !left;

    if (cut && right) WriteDxfMarker(v[0], kLayerStart);
    if (cut && left) WriteDxfMarker(v[0], kLayerEnd);
    int first = 1;
    int last = n;
    if (cut && undefined && n >= 3) {
        WriteDxfLine(v[0], v[1], kLayerStart);
        first = 2;
        if (n >= 4) last = n - 1;
    }
    for (int i = first; i < last; ++i) {
        WriteDxfLine(v[i - 1], v[i], kind);
        WriteStopPoints(v[i]);
    }
    if (cut && undefined && n >= 4) WriteDxfLine(v[n - 2], v[n - 1], kLayerEnd);
    if (cut && right) WriteDxfMarker(v[n - 1], kLayerEnd);
    if (cut && left) WriteDxfMarker(v[n - 1], kLayerStart);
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

std::string TechnologyDxf(const fw::TechResult& tech, const DxfSettings& settings,
                          const fw::CalcInput* thickness) {
    // The sheets are written in ranges side by side, each range kind by
    // kind; the file then takes every range's text of a kind in turn.
    const int sheets = tech.sheets.items ? std::max(tech.sheets.count, 0) : 0;
    std::vector<KindTexts> ranges = fw::PartsInOrder(sheets, kSheetsPerWriter, 0, [&](int64_t begin, int64_t end) {
        return SheetsDxf(tech, settings, int(begin), int(end));
    });
    DxfWriter tail(settings);
    if (thickness) tail.WriteDxfThickness(*thickness);
    tail.WriteDxfEnd();

    DxfWriter w(settings);
    w.WriteDxfHeader();
    size_t length = w.Text().size() + tail.Text().size();
    for (const KindTexts& texts : ranges)
        for (const std::string& t : texts) length += t.size();
    std::string text = w.TakeText();
    text.reserve(length);
    for (size_t k = 0; k < std::size(kKindOrder); ++k)
        for (KindTexts& texts : ranges) {
            text += texts[k];
            std::string().swap(texts[k]);  // its room is not needed again
        }
    text += tail.Text();
    return text;
}

std::string SpaceDxf(const fw::SpaceDrawing& drawing) {
    DxfWriter w(DxfSettings{});
    w.WriteDxfHeader();
    for (int b = 0; b < drawing.bodies.count && drawing.bodies.items; ++b) {
        const fw::DrawingBody& body = drawing.bodies.items[b];
        for (int f = 0; f < body.faces.count && body.faces.items; ++f) {
            const fw::DrawingFace& face = body.faces.items[f];
            for (int t = 0; t < face.triangles.count && face.triangles.items; ++t)
                w.WriteDxf3DFace(face.triangles.items[t]);
        }
    }
    w.WriteDxfEnd();
    return w.TakeText();
}

}  // namespace host

// The DXF writer: the host's results as AutoCAD R12 ("AC1009") text, byte for
// byte as the calling program reads them.
//
// Lines end in CR LF except where an entity's layout has LF only; numbers are
// "%.6f" with a full stop whatever the locale.  In inch mode every x and y of
// LINE, POINT and TEXT entities is divided by 25.4; 3DFACEs stay in
// millimetres.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "calc_input.h"
#include "records.h"

namespace host {

// What the writer takes from the command line and the development view.
struct DxfSettings {
    bool inch = false;         // command-line inch flag
    int punchMethod = 1;       // marking method of punch-marked lines (kind 3)
    int powderMethod = 2;      // marking method of powder-marked lines (kind 2)
    int lineDetailMode = 1;    // development view: 1 writes no bend-angle texts
};

// Layer codes: the element kinds 1 to 5, and three layers of their own.
enum DxfLayer : int {
    kLayerCut = 1,
    kLayerPowder = 2,
    kLayerPunch = 3,
    kLayerKind4 = 4,
    kLayerKind5 = 5,
    kLayerThickness = 10,
    kLayerStart = 11,  // start marker and lead-in of a cut contour
    kLayerEnd = 12,    // end marker and lead-out
};

// Builds a DXF file in memory; the caller writes Text() to its file.
class DxfWriter {
public:
    explicit DxfWriter(const DxfSettings& settings) : settings_(settings) {}

    void WriteDxfHeader();
    void WriteDxfLine(const fw::ContourVertex& start, const fw::ContourVertex& end, int layer);
    void WriteDxfMarker(const fw::ContourVertex& point, int layer);
    void WriteDxfStopPoint(const fw::ContourVertex& vertex);
    void WriteDxfText(fw::Point2 at, std::string_view text, double height, double rotation,
                      int layer);
    void WriteDxf3DFace(const fw::DrawingTriangle& triangle);
    void WriteDxfEnd();

    // The elements of one kind: the sheet's outline, then each part (outline,
    // groups, contours), then the sheet's groups and contours.
    void WriteDxfSheet(const fw::TechSheet& sheet, int kind);
    void WriteDxfPart(const fw::TechPart& part, int kind);
    void WriteDxfAnnotationGroup(const fw::AnnotationGroup& group, int kind);
    void WriteDxfContour(const fw::Contour& contour, int kind);
    // The text "Thickness 1.5" at the origin, from the first parameter whose
    // role is the sheet thickness.
    void WriteDxfThickness(const fw::CalcInput& input);

    const std::string& Text() const { return out_; }
    // Hands the text over; the writer is empty afterwards.
    std::string TakeText() { return std::move(out_); }
    // Room for about `bytes` more text, so that a large drawing is not copied
    // each time the text outgrows its block.
    void Reserve(size_t bytes) { out_.reserve(out_.size() + bytes); }

private:
    // The text of a large file is written in two passes over ranges of its
    // entities side by side: the first only counts each range's bytes, the
    // second writes each range into its place in the file (DxfLayout in the
    // writer's source).
    friend class DxfLayout;
    enum class Mode { kText, kCount, kPlace };
    DxfWriter(const DxfSettings& settings, Mode mode, char* begin, char* end)
        : settings_(settings), mode_(mode), cursor_(begin), end_(end) {}
    // Adds n characters to the text, the count or the place.
    void Emit(const char* text, size_t n);

    // Ranges of an element's entities, as the writers of whole elements
    // write them: the lines ending at vertices [begin, end) of an outline,
    // the lines [begin, end) of a group, the middle lines ending at vertices
    // [begin, end) of a contour, with its start (`head`) and end (`tail`).
    void WriteOutlineLines(const fw::List<fw::ContourVertex>& outline, int kind, int64_t begin, int64_t end);
    void WriteAnnotationLines(const fw::AnnotationGroup& group, int kind, int64_t begin, int64_t end);
    void WriteContourPart(const fw::Contour& contour, int kind, int64_t begin, int64_t end, bool head, bool tail);

    void Pair(std::string_view code, std::string_view value, std::string_view end = "\r\n");
    void LayerLine(int layer);
    // An outline as LINEs on `kind`, each followed by the stop points of its
    // end vertex.
    void WriteOutline(const fw::List<fw::ContourVertex>& outline, int kind);
    void WriteStopPoints(const fw::ContourVertex& vertex);
    // A line of an annotation group, with its bend-angle text where it has one.
    void WriteAnnotationLine(const fw::LineRecord& line, int kind);
    // A pair whose value is v with `precision` decimals, written in place.
    void FixedPair(std::string_view code, double v, int precision, std::string_view end = "\r\n");
    // A pair of a coordinate: six decimals, in inches when the settings ask.
    void CoordPair(std::string_view code, double v);

    DxfSettings settings_;
    std::string out_;
    Mode mode_ = Mode::kText;
    size_t counted_ = 0;        // kCount: the bytes so far
    char* cursor_ = nullptr;    // kPlace: where the next byte goes, up to end_
    char* end_ = nullptr;
    bool overflow_ = false;     // kPlace: a byte found no room
};

// The technology drawing: header, every sheet's elements of the kinds 5, 4,
// 2, 3 and 1 in this order, the thickness text when `thickness` is given
// (the hand-over file), end.  A large drawing is written on several threads,
// byte for byte as one writer going through it writes it.
std::string TechnologyDxf(const fw::TechResult& tech, const DxfSettings& settings,
                          const fw::CalcInput* thickness);
// The 3D drawing: header, one 3DFACE per triangle, end.
std::string SpaceDxf(const fw::SpaceDrawing& drawing);

}  // namespace host

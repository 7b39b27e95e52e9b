// figure-gallery: renders every figure of the output folder as a user sees
// it, into PNG images of one folder: the scheme bitmap, the development at
// the defaults and with each technology switch on (and all of them on), and
// the 3D figure from two sides.  Prints one line per image with what it
// measured and fails when a result is empty or holds a value that is not a
// number.  Next to each development, a .txt lists its elements;
// sheet-CODE.png tiles the images of one figure.
//
//   figure-gallery OUTPUT_FOLDER GALLERY_FOLDER [CODE ...]
//
// The 3D view needs an OpenGL context: run under `xvfb-run -a`.  With
// --no-3d only the scheme and the developments are made.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "bitmap_file.h"
#include "calc_calls.h"
#include "calc_state.h"
#include "description_file.h"
#include "development_drawing.h"
#include "figure_view.h"
#include "host_strings.h"
#include "record_tree.h"
#include "scheme_view.h"
#include "text.h"

namespace {

// The images of one figure, tiled into one sheet for a quick look.
std::vector<std::pair<std::string, QImage>> gSheet;

// Collects an image for the current figure's sheet under its title. The pixel ratio is set to 1 so
// that scaling and drawing in SaveSheet count in plain pixels, even for a widget grabbed on a
// high-density screen.
void Keep(const std::string& title, QImage image) {
    image.setDevicePixelRatio(1);
    gSheet.emplace_back(title, image);
}

// Tiles what Keep has gathered since the last sheet, row by row in the order it was kept, then
// empties the list so that the next figure starts with none of these images.
void SaveSheet(const std::string& file) {
    const int w = 500, h = 350, columns = 4;
    // Rounds up so that a part-filled row still gets its height: 5 images give (5 + 3) / 4 = 2
    // rows, 8 images also give 2.
    const int rows = (int(gSheet.size()) + columns - 1) / columns;
    QImage sheet(w * columns, h * rows, QImage::Format_RGB32);
    sheet.fill(Qt::lightGray);
    QPainter painter(&sheet);
    for (int i = 0; i < int(gSheet.size()); ++i) {
        // Each cell is inset by 2 pixels a side, which leaves a grey grid between the white cells.
        // The top 16 pixels hold the title, so an image has at most 496 x 330 to fit in.
        const QRect cell((i % columns) * w + 2, (i / columns) * h + 2, w - 4, h - 4);
        const QImage scaled = gSheet[i].second.scaled(cell.size() - QSize(0, 16), Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation);
        painter.fillRect(cell, Qt::white);
        painter.drawImage(cell.topLeft() + QPoint(0, 16), scaled);
        painter.setPen(Qt::black);
        painter.drawText(cell.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(gSheet[i].first));
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    sheet.save(QString::fromStdString(file));
    gSheet.clear();
}

// The switches whose "Yes" turns on a technology step.
const char* const kSwitches[][2] = {
    {"Bend lines", "bend"},
    {"Rectangular blank", "blank"},
    {"Edge allowances", "allowance"},
    {"Seam flanges", "flanges"},
    {"Division into pieces", "pieces"},
};

// A null text gives an empty string, so option names can be compared without a check of their own.
std::string Utf8(const char16_t* text) {
    return text ? platform::ToUtf8(std::u16string(platform::TextView(text))) : std::string();
}

// Reads Figures/CODE.txt below the output folder into the state's input and makes its two paths
// absolute. The folder must end with a slash, since the names are simply joined to it. False when
// the file cannot be opened or read, and then the paths stay as they were.
bool Load(host::CalcState& state, const std::string& out, const std::string& code) {
    host::CFileCaseInformation reader(state.input);
    if (reader.OpenDescriptionFile(platform::FromUtf8(out + "Figures/" + code + ".txt")) != 1 ||
        reader.ReadDescriptionFile() != 1)
        return false;
    for (char16_t** path : {&state.input.pluginPath, &state.input.bitmapPath}) {
        // The joined path is a copy made before the old text is freed, because it is built from
        // that text. The new text is allocated with room for kPathChars, not just for its present
        // length.
        const std::u16string absolute = platform::FromUtf8(out) + std::u16string(platform::TextView(*path));
        platform::FreeText(*path);
        *path = platform::NewText(host::kPathChars, absolute);
    }
    return true;
}

// Finds the first option of that name that is also a LISTING; another kind of field with the same
// name is passed over, as the caller switches the option through its choiceIndex. Gives -1 when
// the figure has no such option.
int OptionIndex(const fw::CalcInput& in, const char* name) {
    for (int i = 0; i < in.optionCount; ++i)
        if (Utf8(in.options[i].name) == name && in.options[i].fieldType == fw::LISTING)
            return i;
    return -1;
}

// Infinities fail here as well as NaN, so the NAN mark in the printed lines stands for either.
bool Finite(double v) { return std::isfinite(v); }

// Counts the coordinate pairs of the result's shapes and checks every
// coordinate pair of its geometry; false on a NaN.
bool CheckResult(const fw::TechResult& r, int& vertices) {
    vertices = 0;
    bool ok = true;
    // One generic function serves lists of different element types. Coordinates of every role are
    // checked for being finite, but only those with the shape role are counted, so a result with
    // nothing but other geometry still counts as empty.
    auto leaf = [&](const auto&, const auto& list, fw::GeometryRole role) {
        for (int i = 0; list.items && i < list.count; ++i)
            fw::Coordinates(list.items[i], [&](double x, double y) {
                if (role == fw::GeometryRole::kShape) ++vertices;
                if (!Finite(x) || !Finite(y)) ok = false;
            });
    };
    fw::EachGeometryList(r, leaf);
    return ok;
}

// The elements of the result, one line each: kind, vertex count, extents;
// the vertices of a sheet's outline and the lines of every group.
void Dump(const std::string& file, const fw::TechResult& r) {
    FILE* f = std::fopen(file.c_str(), "w");
    // A listing that cannot be written is skipped without a message and does not count as a fault.
    if (!f) return;
    auto leaf = [&](const auto& owner, const auto& list, fw::GeometryRole role) {
        using O = std::remove_cvref_t<decltype(owner)>;
        using T = std::remove_cvref_t<decltype(*list.items)>;
        if (role != fw::GeometryRole::kShape) return;
        if constexpr (std::is_same_v<T, fw::ContourVertex>) {
            const char* what = std::is_same_v<O, fw::TechSheet> ? "outline"
                               : std::is_same_v<O, fw::TechPart> ? "part"
                                                                  : "contour";
            // The bounds start reversed and far out, so the first vertex replaces both ends of
            // each range.
            double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
            for (int i = 0; i < list.count; ++i) {
                x0 = std::min(x0, list.items[i].x), x1 = std::max(x1, list.items[i].x);
                y0 = std::min(y0, list.items[i].y), y1 = std::max(y1, list.items[i].y);
            }
            std::fprintf(f, "  %s kind %d vertices %d x %.2f..%.2f y %.2f..%.2f\n", what, owner.kind, list.count,
                         x0, x1, y0, y1);
            if constexpr (std::is_same_v<O, fw::TechSheet>)
                for (int i = 0; i < list.count; ++i)
                    std::fprintf(f, "    vertex %d: %.3f, %.3f flags 0x%x\n", i, list.items[i].x, list.items[i].y,
                                 unsigned(list.items[i].flags));
        } else if constexpr (std::is_same_v<T, fw::LineRecord>) {
            std::fprintf(f, "  group kind %d lines %d\n", owner.kind, list.count);
            for (int l = 0; l < list.count; ++l) {
                const fw::LineRecord& line = list.items[l];
                std::fprintf(f, "    line %.2f,%.2f - %.2f,%.2f value %.2f\n", line.start.x, line.start.y,
                             line.end.x, line.end.y, line.value);
            }
        }
    };
    // Each sheet is walked on its own rather than the result as a whole, so that its elements
    // follow its heading line.
    for (int s = 0; s < r.sheets.count; ++s) {
        const fw::TechSheet& sheet = r.sheets.items[s];
        std::fprintf(f, "sheet %d kind %d group %d number %d\n", s, sheet.kind, sheet.group, sheet.number);
        fw::EachGeometryList(sheet, leaf);
    }
    std::fclose(f);
}

// ---- plain geometric checks of a development ---------------------------------

struct P {
    double x, y;
};

// Twice the signed area of the triangle o, a, b: its sign tells on which side of the line from o
// to a the point b lies, and 0 means on the line. For (0,0), (1,0), (0,1) it is 1.
double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Proper crossing of segments ab and cd (touching ends do not count).
bool Crosses(P a, P b, P c, P d) {
    // Each segment must have its ends on opposite sides of the other's line. For (0,0)-(2,2) and
    // (0,2)-(2,0) the four values are -4, 4, 4, -4, so they cross. An end lying on the other line
    // gives about 0, which the margin e rejects; e is compared with an area, not a length.
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    const double e = 1e-9;
    return ((d1 > e && d2 < -e) || (d1 < -e && d2 > e)) && ((d3 > e && d4 < -e) || (d3 < -e && d4 > e));
}

// Copies the coordinates only; the vertex flags play no part in the checks below.
std::vector<P> Points(const fw::List<fw::ContourVertex>& l) {
    std::vector<P> v;
    for (int i = 0; i < l.count; ++i) v.push_back({l.items[i].x, l.items[i].y});
    return v;
}

// Pairs of non-neighbouring edges of a closed outline that cross.
int SelfCrossings(const std::vector<P>& v) {
    const int n = int(v.size());
    int count = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j) {
            // The closing edge runs from the last vertex to vertex 0 and so is also a neighbour of
            // edge 0. With 4 vertices only the pairs 0-2 and 1-3 are tested.
            if (i == 0 && j == n - 1) continue;
            if (Crosses(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n])) ++count;
        }
    return count;
}

// Vertices where the outline turns back on itself (a spike); the first one's
// index in `first`.
int Spikes(const std::vector<P>& v, int* first = nullptr) {
    const int n = int(v.size());
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const P a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
        const double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - b.x, wy = c.y - b.y;
        const double lu = std::hypot(ux, uy), lw = std::hypot(wx, wy);
        // A very short edge has no dependable direction, and one of zero length would make the
        // division below divide by zero.
        if (lu < 1e-3 || lw < 1e-3) continue;
        // The quotient is the cosine of the turn from the incoming to the outgoing edge: 1 for
        // straight on, 0 for a right angle, -1 for a full reversal.
        if ((ux * wx + uy * wy) / (lu * lw) < -0.985) {  // turned by more than ~170 degrees
            if (count == 0 && first) *first = i;
            ++count;
        }
    }
    return count;
}

// Even-odd test: counts the edges that a ray from p towards larger x meets. In a square from 0 to
// 10 the point (5,5) meets only the edge at x = 10, so it is inside. A point exactly on the
// outline may come out either way, which is why Findings also asks for the distance.
bool Inside(const std::vector<P>& poly, P p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

double DistanceToOutline(const std::vector<P>& poly, P p) {
    double best = 1e300;
    for (size_t i = 0; i < poly.size(); ++i) {
        const P a = poly[i], b = poly[(i + 1) % poly.size()];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        // The foot of the perpendicular as a fraction of the edge, held to 0..1 so that beyond an
        // end the distance is to that end. An edge of no length is treated as its point a.
        const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

// What a user would call plainly wrong, as text ("" when nothing).
std::string Findings(const fw::TechResult& r) {
    std::string out;
    std::vector<std::vector<P>> outlines;
    for (int s = 0; s < r.sheets.count; ++s) {
        const fw::TechSheet& sheet = r.sheets.items[s];
        std::vector<P> o = Points(sheet.outline);
        // Stored before the size test, so that an index into outlines is also the sheet's number
        // in the text.
        outlines.push_back(o);
        if (o.size() < 3) continue;
        if (const int n = SelfCrossings(o)) out += " sheet " + std::to_string(s) + ": " + std::to_string(n) + " self-crossings;";
        int at = 0;
        if (const int n = Spikes(o, &at)) {
            char where[96];
            std::snprintf(where, sizeof where, " (the first at vertex %d, %.2f, %.2f)", at, o[size_t(at)].x, o[size_t(at)].y);
            out += " sheet " + std::to_string(s) + ": " + std::to_string(n) + " spikes" + where + ";";
        }
        int outside = 0;
        for (int g = 0; g < sheet.annotationGroups.count; ++g) {
            const fw::AnnotationGroup& group = sheet.annotationGroups.items[g];
            for (int l = 0; l < group.lines.count; ++l)
                for (const fw::ContourVertex& e : {group.lines.items[l].start, group.lines.items[l].end}) {
                    const P p{e.x, e.y};
                    // Lines may end on the outline itself, so an end counts only when it lies
                    // outside by more than 0.5 drawing units.
                    if (!Inside(o, p) && DistanceToOutline(o, p) > 0.5) ++outside;
                }
        }
        if (outside) out += " sheet " + std::to_string(s) + ": " + std::to_string(outside) + " line ends outside;";
    }
    // Overlap is judged by crossing edges, tried for each pair of sheets until the first hit.
    // Sheets that only touch or share a border are not reported.
    for (size_t a = 0; a < outlines.size(); ++a)
        for (size_t b = a + 1; b < outlines.size(); ++b) {
            const auto& u = outlines[a];
            const auto& w = outlines[b];
            bool hit = false;
            for (size_t i = 0; i < u.size() && !hit; ++i)
                for (size_t j = 0; j < w.size() && !hit; ++j)
                    hit = Crosses(u[i], u[(i + 1) % u.size()], w[j], w[(j + 1) % w.size()]);
            if (hit) out += " sheets " + std::to_string(a) + " and " + std::to_string(b) + " overlap;";
        }
    return out;
}

// Calculates the development for the input as it now stands, then checks, draws, lists and reports
// it under one file name. False means a fault: no calculation, no shape vertices, a value that is
// not finite, or a drawing that cannot be mapped. A failed condition or a finding is printed but
// does not change the answer.
bool Development(host::CalcState& state, const std::string& file, const char* variant) {
    int geometry = 1, technology = 1;
    const host::ConditionCheck check = host::CheckConditions(state.input);
    // Without a calculation there is nothing to draw, so this variant leaves no image, no listing
    // and no tile on the sheet.
    if (!host::RecalculateDevelopment(state.input, state.techResult, geometry, technology)) {
        std::printf("%s: no calculation\n", file.c_str());
        return false;
    }
    int vertices = 0;
    const bool finite = CheckResult(state.techResult, vertices);
    views::DevelopmentDrawing drawing;
    drawing.SetDetailModes(true);
    drawing.pointMarkerMode = 1;
    QImage image(1000, 700, QImage::Format_RGB32);
    // 3780 dots per metre is 96 dots per inch (3780 x 0.0254 = 96.01). It fixes the image's
    // physical size before the drawing is fitted to it and painted in metric units.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    // A new QImage holds undefined pixels, so the background has to be painted first.
    image.fill(Qt::white);
    drawing.FitDrawingRect(image, image.rect());
    drawing.TakeExtents(state.techResult);
    {
        // The block ends the painter before the image is saved and kept.
        QPainter painter(&image);
        views::SetMetricMapping(painter);
        drawing.DrawResult(painter, state.techResult, nullptr);
    }
    image.save(QString::fromStdString(file));
    // Swaps the last four characters for the listing's ending: x-bend.png becomes x-bend.txt. The
    // file name must therefore end in a three-letter extension with its dot.
    Dump(file.substr(0, file.size() - 4) + ".txt", state.techResult);
    Keep(variant, image);
    const bool ok = finite && vertices > 0 && drawing.CanMap();
    const std::string findings = Findings(state.techResult);
    std::printf("%s: %s sheets %d vertices %d extents %.1f..%.1f x %.1f..%.1f%s%s%s%s%s\n", file.c_str(),
                variant, state.techResult.sheets.count, vertices, drawing.minX, drawing.maxX,
                drawing.minY, drawing.maxY, check == host::ConditionCheck::kHolds ? "" : " CONDITION FAILS",
                finite ? "" : " NAN", ok ? "" : " FAULT", findings.empty() ? "" : " LOOK:", findings.c_str());
    return ok;
}

// Shows the figure in a real 3D view, checks the triangles of the state's space drawing and saves
// the view from two sides. False when there are no triangles or a corner is not finite; the
// remarks gathered in look are only printed.
bool Space(host::CalcState& state, const std::string& stem) {
    views::CFigureViewCtrl view;
    view.UseCalcState(state);
    view.resize(600, 600);
    view.show();
    // A shown window gets its first resize and paint through the event loop, which is not
    // otherwise running here, so a few rounds are handled by hand before anything is read or
    // grabbed.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    const fw::SpaceDrawing& d = state.spaceDrawing;
    int triangles = 0;
    bool finite = true;
    for (int b = 0; b < d.bodies.count; ++b)
        for (int f = 0; f < d.bodies.items[b].faces.count; ++f) {
            const fw::DrawingFace& face = d.bodies.items[b].faces.items[f];
            triangles += face.triangles.count;
            for (int t = 0; t < face.triangles.count; ++t)
                for (const fw::Point3& p : {face.triangles.items[t].a, face.triangles.items[t].b, face.triangles.items[t].c})
                    if (!Finite(p.x) || !Finite(p.y) || !Finite(p.z)) finite = false;
        }
    // A body whose every triangle faces its centre is inside out.
    std::string look;
    for (int b = 0; b < d.bodies.count; ++b) {
        const fw::DrawingBody& body = d.bodies.items[b];
        // The centre is the mean of the triangles' corners; a corner shared by several triangles
        // weighs once for each.
        double cx = 0, cy = 0, cz = 0;
        int n = 0;
        for (int f = 0; f < body.faces.count; ++f)
            for (int t = 0; t < body.faces.items[f].triangles.count; ++t) {
                const fw::DrawingTriangle& tr = body.faces.items[f].triangles.items[t];
                cx += tr.a.x + tr.b.x + tr.c.x, cy += tr.a.y + tr.b.y + tr.c.y, cz += tr.a.z + tr.b.z + tr.c.z;
                n += 3;
            }
        // Reported and left here, as the mean below would divide by zero.
        if (n == 0) {
            look += " body " + std::to_string(b) + " has no triangles;";
            continue;
        }
        cx /= n, cy /= n, cz /= n;
        int outward = 0;
        for (int f = 0; f < body.faces.count; ++f)
            for (int t = 0; t < body.faces.items[f].triangles.count; ++t) {
                const fw::DrawingTriangle& tr = body.faces.items[f].triangles.items[t];
                const double ux = tr.b.x - tr.a.x, uy = tr.b.y - tr.a.y, uz = tr.b.z - tr.a.z;
                const double vx = tr.c.x - tr.a.x, vy = tr.c.y - tr.a.y, vz = tr.c.z - tr.a.z;
                // The normal follows the order of the corners a, b, c, and its product with the
                // vector from the body's centre to the triangle's is positive when it faces
                // outward. With the centre at the origin, (1,0,0), (1,1,0), (1,0,1) give the
                // normal (1,0,0) and the product 1.
                const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
                const double mx = (tr.a.x + tr.b.x + tr.c.x) / 3 - cx, my = (tr.a.y + tr.b.y + tr.c.y) / 3 - cy,
                             mz = (tr.a.z + tr.b.z + tr.c.z) / 3 - cz;
                if (nx * mx + ny * my + nz * mz > 1e-9) ++outward;
            }
        // One outward triangle is enough to pass, because a hollow or bent body can rightly have
        // some that face its centre.
        if (outward == 0) look += " body " + std::to_string(b) + " is inside out;";
    }
    const struct { double x, y, z; const char* name; } sides[] = {{20, 30, 10, "a"}, {-60, 150, 0, "b"}};
    for (const auto& side : sides) {
        view.angleX = side.x;
        view.angleY = side.y;
        view.angleZ = side.z;
        // The new angles have to be drawn before the framebuffer is grabbed, or the image would
        // not show this side.
        view.DrawFigureView();
        const QImage image = view.grabFramebuffer();
        image.save(QString::fromStdString(stem + "-3d-" + side.name + ".png"));
        Keep(std::string("3D ") + side.name, image);
    }
    const bool ok = finite && triangles > 0;
    std::printf("%s-3d: bodies %d triangles %d%s%s%s%s\n", stem.c_str(), d.bodies.count, triangles,
                finite ? "" : " NAN", ok ? "" : " FAULT", look.empty() ? "" : " LOOK:", look.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    host::UseHostStrings();
    QApplication app(argc, argv);
    // Copied after QApplication is built, since it takes Qt's own options out of argc and argv.
    std::vector<std::string> args(argv + 1, argv + argc);
    bool space = true;
    // Removes the switch wherever it stands and notes it on the way, so the folders and codes keep
    // their positions.
    std::erase_if(args, [&](const std::string& a) { return a == "--no-3d" ? (space = false, true) : false; });
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: figure-gallery [--no-3d] OUTPUT_FOLDER GALLERY_FOLDER [CODE ...]\n");
        return 2;
    }
    // Made absolute, with a slash at the end, because Load puts it directly before the figure's
    // relative paths.
    const std::string out = QDir(QString::fromStdString(args[0])).absolutePath().toStdString() + "/";
    const std::string gallery = args[1] + "/";
    QDir().mkpath(QString::fromStdString(gallery));
    std::vector<std::string> codes(args.begin() + 2, args.end());
    // With no codes given, each .txt in Figures is taken, in order of name; dropping four
    // characters turns A12.txt into the code A12.
    if (codes.empty())
        for (const QString& name : QDir(QString::fromStdString(out + "Figures")).entryList({"*.txt"}, QDir::Files, QDir::Name))
            codes.push_back(name.chopped(4).toStdString());
    int faults = 0, figures = 0;
    for (const std::string& code : codes) {
        // The figure's input and results, for its images only.
        host::CalcState state;
        // A figure that cannot be read is a fault but is not counted as a figure, and the run goes
        // on with the next one.
        if (!Load(state, out, code)) {
            std::printf("%s: no figure\n", code.c_str());
            ++faults;
            continue;
        }
        ++figures;
        const std::string stem = gallery + code;
        views::CBitmapFile bitmap;
        if (bitmap.Load(std::u16string(platform::TextView(state.input.bitmapPath))))
        {
            bitmap.Image().save(QString::fromStdString(stem + "-scheme.png"));
            // The scheme as the view shows it, with the values on it, in the
            // scheme pane of a maximised window on a 1366 x 768 screen.
            views::CShemesViewCtrl scheme;
            scheme.SetInput(&state.input);
            scheme.LoadScheme();
            scheme.resize(1020, 620);
            const QImage shown = scheme.grab().toImage();
            shown.save(QString::fromStdString(stem + "-scheme-view.png"));
            Keep("scheme " + code, shown);
        }
        else
            std::printf("%s: no scheme bitmap\n", code.c_str());
        // The defaults come first, while the options still stand as the file gave them. A missing
        // scheme bitmap above is only mentioned, not counted as a fault.
        if (!Development(state, stem + "-0-defaults.png", "defaults")) ++faults;
        std::vector<int> switches;
        for (const auto& [name, tag] : kSwitches) {
            const int k = OptionIndex(state.input, name);
            // Not every figure offers each switch; one it lacks makes no image and is no fault.
            if (k < 0) continue;
            switches.push_back(k);
            state.input.options[k].choiceIndex = 1;
            if (!Development(state, stem + "-" + tag + ".png", tag)) ++faults;
            // Set back to 0 so that the next image shows its own switch alone. A figure with three
            // switches gets five developments: the defaults, three single ones and all together.
            state.input.options[k].choiceIndex = 0;
        }
        // With a single switch this image would repeat the one just made.
        if (switches.size() > 1) {
            for (int k : switches) state.input.options[k].choiceIndex = 1;
            if (!Development(state, stem + "-all.png", "all")) ++faults;
            // The switches are off again before the 3D view takes the state.
            for (int k : switches) state.input.options[k].choiceIndex = 0;
        }
        if (space && !Space(state, stem)) ++faults;
        // Comes after the figure's last image, since saving the sheet also clears the list for the
        // next figure.
        SaveSheet(gallery + "sheet-" + code + ".png");
    }
    std::printf("%d figures, %d faults\n", figures, faults);
    // A run that found no figure fails too, so a wrong folder does not pass for success. Wrong
    // usage has its own code, 2.
    return faults == 0 && figures > 0 ? 0 : 1;
}

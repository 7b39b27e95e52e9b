// plenix_scheme: draws the scheme bitmap of a figure from its own 3D
// geometry.
//
//   plenix_scheme <request> <plug-in> <bitmap>
//
// The request (written by the figure-data generator) gives the bitmap size,
// the parallel view, the figure's default parameter and option values by
// position, the dimension lines, arcs and leaders in pixels (each with the
// position of the parameter it shows, with the tag line of a label placed
// apart from its line), the extension lines and the ghost lines: what the
// figure stands on but does not develop.  The tool loads the plug-in, asks it for the space
// geometry of those values, shades the triangles with a depth buffer,
// outlines every surface, draws the ghost lines behind the figure and the
// dimension lines over it and writes an 8-bit Windows bitmap with its
// colour table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "calc_input.h"
#include "plugin_exports.h"
#include "records.h"

namespace {

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

struct Line {
    double x1, y1, x2, y2;
    bool leader;
};

struct Point {
    double x, y;
};

struct Request {
    int width = 0, height = 0;
    Vec u{}, v{}, w{};
    double scale = 1, cx = 0, cy = 0;
    std::vector<fw::ParameterRecord> params;
    std::vector<fw::OptionRecord> options;
    std::vector<Line> lines;
    std::vector<std::vector<Point>> arcs;
    std::vector<Line> tags;  // from a dimension's middle to its label placed apart
    std::vector<Line> extensions;
    std::vector<Line> ghost;
};

template <typename Record>
void Put(std::vector<Record>& list, int at, int type, double value) {
    if (at < 0 || at > 10000) return;
    if (int(list.size()) <= at) list.resize(size_t(at) + 1, Record{});
    Record& r = list[size_t(at)];
    r.fieldType = type;
    if (type == fw::INTEGER || type == fw::PRCINTG)
        r.intValue = int32_t(value);
    else if (type == fw::LISTING || type == fw::PRCLIST || type == fw::PRCDIAG)
        r.choiceIndex = int32_t(value);
    else
        r.value = value;
}

bool ReadRequest(const char* path, Request& q) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word == "size") {
            s >> q.width >> q.height;
        } else if (word == "view") {
            s >> q.u.x >> q.u.y >> q.u.z >> q.v.x >> q.v.y >> q.v.z >> q.w.x >> q.w.y >> q.w.z >> q.scale >>
                q.cx >> q.cy;
        } else if (word == "param" || word == "option") {
            int at = 0, type = 0;
            double value = 0;
            s >> at >> type >> value;
            if (word == "param")
                Put(q.params, at, type, value);
            else
                Put(q.options, at, type, value);
        } else if (word == "line" || word == "leader") {
            Line l{0, 0, 0, 0, word == "leader"};
            int parameter = 0;
            s >> parameter >> l.x1 >> l.y1 >> l.x2 >> l.y2;
            q.lines.push_back(l);
        } else if (word == "arc") {
            int parameter = 0;
            s >> parameter;
            std::vector<Point> path;
            Point p{};
            while (s >> p.x >> p.y) path.push_back(p);
            s.clear();
            if (path.size() < 2) return false;
            q.arcs.push_back(path);
        } else if (word == "tag" || word == "ext") {
            Line l{0, 0, 0, 0, false};
            int parameter = 0;
            if (word == "tag") s >> parameter;
            s >> l.x1 >> l.y1 >> l.x2 >> l.y2;
            (word == "tag" ? q.tags : q.extensions).push_back(l);
        } else if (word == "ghost") {
            Line l{0, 0, 0, 0, false};
            s >> l.x1 >> l.y1 >> l.x2 >> l.y2;
            q.ghost.push_back(l);
        }
        if (s.fail()) return false;
    }
    return q.width > 0 && q.height > 0 && q.width <= 4096 && q.height <= 4096;
}

// Colour table: 0 background, 1 .. kShades the shaded outer metal, the
// next kShades the darker inside, then the outline, dimension and ghost
// colours.
constexpr int kShades = 120;
constexpr uint8_t kBackground = 0, kOutline = 250, kDimension = 251, kGhost = 252;

std::array<std::array<uint8_t, 4>, 256> Palette() {
    std::array<std::array<uint8_t, 4>, 256> p{};
    for (auto& c : p) c = {255, 255, 255, 0};
    for (int i = 1; i <= kShades; ++i) {
        const double t = double(i) / kShades;  // dark to light blue-grey
        p[size_t(i)] = {uint8_t(110 + 140 * t), uint8_t(90 + 140 * t), uint8_t(70 + 140 * t), 0};
        p[size_t(kShades + i)] = {uint8_t(60 + 90 * t), uint8_t(50 + 85 * t), uint8_t(40 + 80 * t), 0};
    }
    p[kOutline] = {40, 40, 40, 0};
    p[kDimension] = {128, 0, 0, 0};  // blue, green, red: dark blue
    p[kGhost] = {150, 150, 150, 0};
    return p;
}

struct Image {
    int width, height;
    std::vector<uint8_t> pixels;
    std::vector<double> depth;
    std::vector<int> surface;

    Image(int w, int h)
        : width(w), height(h), pixels(size_t(w) * size_t(h), kBackground),
          depth(pixels.size(), -1e300), surface(pixels.size(), -1) {}
    size_t At(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
};

struct Projected {
    double x, y, d;
};

void FillTriangle(Image& img, Projected a, Projected b, Projected c, uint8_t colour, int id) {
    const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(area) < 1e-12) return;
    const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(img.width - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(img.height - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double l0 = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
            const double l1 = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
            const double l2 = 1 - l0 - l1;
            if (l0 < 0 || l1 < 0 || l2 < 0) continue;
            const double d = l0 * a.d + l1 * b.d + l2 * c.d;
            const size_t k = img.At(x, y);
            if (d > img.depth[k]) {
                img.depth[k] = d;
                img.pixels[k] = colour;
                img.surface[k] = id;
            }
        }
    }
}

void Dot2(Image& img, double x, double y, uint8_t colour) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    if (ix >= 0 && iy >= 0 && ix < img.width && iy < img.height) img.pixels[img.At(ix, iy)] = colour;
}

// A line of pixels; with onlyOver set, only the pixels of that colour are
// painted (a ghost line stays behind the figure).
void DrawLine(Image& img, double x1, double y1, double x2, double y2, uint8_t colour, int onlyOver = -1) {
    const int steps = std::max(1, int(std::ceil(std::max(std::fabs(x2 - x1), std::fabs(y2 - y1)))));
    for (int i = 0; i <= steps; ++i) {
        const double x = x1 + (x2 - x1) * i / steps, y = y1 + (y2 - y1) * i / steps;
        const int ix = int(std::floor(x)), iy = int(std::floor(y));
        if (onlyOver >= 0 && ix >= 0 && iy >= 0 && ix < img.width && iy < img.height &&
            img.pixels[img.At(ix, iy)] != onlyOver)
            continue;
        Dot2(img, x, y, colour);
    }
}

void DrawArrowHead(Image& img, double x, double y, double dx, double dy) {
    const double n = std::hypot(dx, dy);
    if (n < 1e-9) return;
    dx /= n;
    dy /= n;
    for (double side : {-1.0, 1.0})
        DrawLine(img, x, y, x - 8 * dx + side * 3 * dy, y - 8 * dy - side * 3 * dx, kDimension);
}

// A dimension line shorter than this (pixels) has no room for its arrows
// inside; it is drawn on by kOutside beyond each end, the arrows outside.
constexpr double kShortDimension = 22;
constexpr double kOutside = 12;

void WriteLe(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xFF));
}

bool WriteBitmap(const char* path, const Image& img) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint32_t row = (uint32_t(img.width) + 3) & ~3u;
    const uint32_t imageSize = row * uint32_t(img.height);
    const uint32_t offset = 14 + 40 + 256 * 4;
    out.put('B');
    out.put('M');
    WriteLe(out, offset + imageSize, 4);
    WriteLe(out, 0, 4);
    WriteLe(out, offset, 4);
    WriteLe(out, 40, 4);  // info header
    WriteLe(out, uint32_t(img.width), 4);
    WriteLe(out, uint32_t(img.height), 4);
    WriteLe(out, 1, 2);   // planes
    WriteLe(out, 8, 2);   // bits per pixel
    WriteLe(out, 0, 4);   // no compression
    WriteLe(out, imageSize, 4);
    WriteLe(out, 2835, 4);
    WriteLe(out, 2835, 4);
    WriteLe(out, 256, 4);  // colours used
    WriteLe(out, 0, 4);
    for (const auto& c : Palette())
        for (uint8_t b : c) out.put(char(b));
    for (int y = img.height - 1; y >= 0; --y) {  // bottom-up rows
        for (int x = 0; x < img.width; ++x) out.put(char(img.pixels[img.At(x, y)]));
        for (uint32_t p = uint32_t(img.width); p < row; ++p) out.put(0);
    }
    return bool(out);
}

int Run(const char* requestPath, const char* pluginPath, const char* bitmapPath) {
    Request q;
    if (!ReadRequest(requestPath, q)) {
        std::cerr << "plenix_scheme: cannot read " << requestPath << "\n";
        return 1;
    }
    const host::PluginLibrary library(pluginPath);
    if (!library.Loaded()) {
        std::cerr << "plenix_scheme: " << library.Error() << "\n";
        return 1;
    }
    const host::PluginExports& ex = library.Exports();
    if (!ex.space || !ex.release) {
        std::cerr << "plenix_scheme: " << pluginPath << " lacks its exports\n";
        return 1;
    }
    fw::CalcInput input{};
    input.parameterCount = int32_t(q.params.size());
    input.parameters = q.params.empty() ? nullptr : q.params.data();
    input.optionCount = int32_t(q.options.size());
    input.options = q.options.empty() ? nullptr : q.options.data();
    fw::SpaceResult result{};
    ex.space(&input, &result);

    Image img(q.width, q.height);
    const Vec light = [] {
        const Vec l{-0.35, 0.6, 0.75};  // in view coordinates: from the upper left, in front
        const double n = std::sqrt(Dot(l, l));
        return Vec{l.x / n, l.y / n, l.z / n};
    }();
    auto project = [&](const fw::Point3& p) {
        const Vec v{p.x, p.y, p.z};
        return Projected{q.cx + q.scale * Dot(v, q.u), q.cy - q.scale * Dot(v, q.v), Dot(v, q.w)};
    };
    int id = 0;
    for (int b = 0; b < result.bodies.count; ++b) {
        const fw::SpaceBody& body = result.bodies.items[b];
        for (int s = 0; s < body.surfaces.count; ++s, ++id) {
            const fw::SpaceSurface& surface = body.surfaces.items[s];
            for (int t = 0; t < surface.triangles.count; ++t) {
                const fw::Triangle& tri = surface.triangles.items[t];
                const Vec a{tri.a.x, tri.a.y, tri.a.z}, bb{tri.b.x, tri.b.y, tri.b.z}, c{tri.c.x, tri.c.y, tri.c.z};
                Vec n = Cross(bb - a, c - a);
                const double len = std::sqrt(Dot(n, n));
                if (len < 1e-12) continue;
                n = {n.x / len, n.y / len, n.z / len};
                const Vec view{Dot(n, q.u), Dot(n, q.v), Dot(n, q.w)};
                const double shade = 0.3 + 0.7 * std::fabs(Dot(view, light));
                // The first surface of a body is its inner wall, drawn darker.
                const int level = std::clamp(int(shade * kShades), 1, kShades);
                const uint8_t colour = uint8_t(s == 0 ? kShades + level : level);
                FillTriangle(img, project(tri.a), project(tri.b), project(tri.c), colour, id);
            }
        }
    }
    ex.release(&result, nullptr, nullptr, nullptr);

    // Outline every surface where the surface under a pixel changes.
    std::vector<uint8_t> shaded = img.pixels;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int here = img.surface[img.At(x, y)];
            const bool edge = (x + 1 < img.width && img.surface[img.At(x + 1, y)] != here) ||
                              (y + 1 < img.height && img.surface[img.At(x, y + 1)] != here);
            if (edge) shaded[img.At(x, y)] = kOutline;
        }
    img.pixels = shaded;
    for (const Line& l : q.ghost) DrawLine(img, l.x1, l.y1, l.x2, l.y2, kGhost, kBackground);

    for (const Line& l : q.extensions) DrawLine(img, l.x1, l.y1, l.x2, l.y2, kDimension);
    for (const Line& l : q.tags) DrawLine(img, l.x1, l.y1, l.x2, l.y2, kDimension);
    for (const Line& l : q.lines) {
        DrawLine(img, l.x1, l.y1, l.x2, l.y2, kDimension);
        if (l.leader) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) Dot2(img, l.x1 + dx, l.y1 + dy, kDimension);
            continue;
        }
        const double dx = l.x2 - l.x1, dy = l.y2 - l.y1, n = std::hypot(dx, dy);
        if (n >= kShortDimension || n < 1e-9) {
            DrawArrowHead(img, l.x1, l.y1, -dx, -dy);
            DrawArrowHead(img, l.x2, l.y2, dx, dy);
            continue;
        }
        // Too short for its arrows between its ends: they point inwards from
        // outside, on the line drawn on beyond both ends.
        const double ux = dx / n, uy = dy / n;
        DrawLine(img, l.x1 - kOutside * ux, l.y1 - kOutside * uy, l.x2 + kOutside * ux, l.y2 + kOutside * uy,
                 kDimension);
        DrawArrowHead(img, l.x1, l.y1, dx, dy);
        DrawArrowHead(img, l.x2, l.y2, -dx, -dy);
    }
    for (const std::vector<Point>& path : q.arcs) {
        for (size_t i = 1; i < path.size(); ++i)
            DrawLine(img, path[i - 1].x, path[i - 1].y, path[i].x, path[i].y, kDimension);
        const Point a = path[0], a1 = path[1], b = path.back(), b1 = path[path.size() - 2];
        DrawArrowHead(img, a.x, a.y, a.x - a1.x, a.y - a1.y);
        DrawArrowHead(img, b.x, b.y, b.x - b1.x, b.y - b1.y);
    }
    if (!WriteBitmap(bitmapPath, img)) {
        std::cerr << "plenix_scheme: cannot write " << bitmapPath << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: plenix_scheme <request> <plug-in> <bitmap>\n";
        return 2;
    }
    return Run(argv[1], argv[2], argv[3]);
}

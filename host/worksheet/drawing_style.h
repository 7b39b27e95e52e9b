// The drawing settings the property dialogs edit: the development view's
// style per element kind and its display modes, and the 3D view's light and
// material colours.  The views own the values; the dialogs work on these
// records, which the views fill from their fields and take back after OK.
#pragma once

#include <cstdint>

namespace worksheet {

struct KindStyle {
    uint32_t colour;   // 0x00BBGGRR
    double thickness;  // pen width is trunc(150 * thickness) units of 0.01 mm
};

// Styles 0 to 4 are the element kinds 1 to 5, style 5 the marked element.
inline constexpr int kStyleCount = 6;
inline constexpr int kMarkedStyle = 5;

struct PlaneDrawingStyle {
    KindStyle kindStyles[kStyleCount] = {
        {0x000000, 0.25},  // "Schneiden"
        {0x008080, 0.01},  // "Pulvern"   (128, 128, 0)
        {0x00C000, 0.01},  // "Körnen"    (0, 192, 0)
        {0x808080, 0.1},   // "Bohren"
        {0x808080, 0.05},  // "Inkjet"
        {0xC00000, 0.25},  // marked element (0, 0, 192)
    };
    int pointMarkerMode = 1;  // 1 none, 2 flagged vertices, 3 every vertex
    int lineDetailMode = 1;   // 1 no angle labels and end markers, 3 both
    double vertexMarkerSize = 0.4;
    double markedVertexMarkerSize = 0.8;
};

// RGBA colours as the 3D view hands them to OpenGL.
struct SpaceViewStyle {
    float lightAmbient[4] = {0, 0, 0, 1};
    float lightDiffuse[4] = {0, 0, 0, 1};
    float lightSpecular[4] = {0, 0, 0, 1};
    float materialAmbient[4] = {0, 0, 0, 1};
    float materialDiffuse[4] = {0, 0, 0, 1};
    float materialSpecular[4] = {0, 0, 0, 1};
    float markedAmbient[4] = {0, 0, 0, 1};
    float markedDiffuse[4] = {0, 0, 0, 1};
    float markedSpecular[4] = {0, 0, 0, 1};
    float specularDegree = 0;
    float markerSize = 0;
};

}  // namespace worksheet

// The LINE and POINT entities of a DXF text the host's writer wrote, for the
// families' technology tests.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dxf_test_util.h"

namespace fig::test {

struct DxfLine {
    std::string layer;
    double x1, y1, x2, y2;
};
struct DxfPoint {
    std::string layer;
    double x, y;
};

struct DxfDrawing {
    std::vector<DxfLine> lines;
    std::vector<DxfPoint> points;

    // A coordinate the entity lacks does not read as 0: std::stod throws.
    explicit DxfDrawing(const std::string& dxf) {
        for (const std::string& e : host::testing::DxfEntities(dxf)) {
            std::istringstream words(e);
            std::string type, pair;
            words >> type;
            std::map<std::string, std::string> v;
            while (words >> pair) v[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
            auto d = [&](const char* code) { return std::stod(v[code]); };
            if (type == "LINE") lines.push_back({v["8"], d("10"), d("20"), d("11"), d("21")});
            if (type == "POINT") points.push_back({v["8"], d("10"), d("20")});
        }
    }
    std::vector<DxfLine> OnLayer(const std::string& layer) const {
        std::vector<DxfLine> out;
        for (const DxfLine& l : lines)
            if (l.layer == layer) out.push_back(l);
        return out;
    }
    // The cut lines: layer "0".
    std::vector<DxfLine> Cuts() const { return OnLayer("0"); }
};

}  // namespace fig::test

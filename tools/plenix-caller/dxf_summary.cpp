/*
 * Turns the bytes of a DXF file into pairs of group code and value, then walks the ENTITIES
 * section once to count entities by layer and type and to widen the extents over the LINEs of
 * layer "0". The completeness check looks only at the first and the last two pairs, so a file cut
 * short still gets its counts. The text line is built from the finished summary alone.
 */
#include "dxf_summary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace caller {
namespace {

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

// The file as (group code, value) pairs; lines end in CR LF or LF.
std::vector<std::pair<int, std::string>> Pairs(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    std::vector<std::pair<int, std::string>> pairs;
    // Steps by two, so an unpaired last line is dropped. A code that is no number becomes 0, which
    // the walk takes as the start of an entity.
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        pairs.emplace_back(std::atoi(lines[i].c_str()), Trimmed(lines[i + 1]));
    return pairs;
}

}  // namespace

DxfSummary SummarizeDxf(const std::string& bytes) {
    DxfSummary s;
    const auto pairs = Pairs(bytes);
    const size_t n = pairs.size();
    // The size test comes first because n - 2 would wrap round on a shorter file.
    s.complete = n >= 4 && pairs[0] == std::pair<int, std::string>(0, "SECTION") &&
                 pairs[n - 2] == std::pair<int, std::string>(0, "ENDSEC") &&
                 pairs[n - 1] == std::pair<int, std::string>(0, "EOF");
    size_t i = 0;
    while (i < n && !(pairs[i].first == 2 && pairs[i].second == "ENTITIES")) ++i;
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    // Has no step of its own: the inner loop stops on the next code 0, which starts the next
    // entity or ends the section. Without an ENTITIES pair, i is already past n and nothing is
    // counted.
    for (++i; i < n && !(pairs[i].first == 0 && pairs[i].second == "ENDSEC");) {
        const std::string type = pairs[i].second;
        std::string layer;
        double xy[4] = {0, 0, 0, 0};
        for (++i; i < n && pairs[i].first != 0; ++i) {
            const int code = pairs[i].first;
            if (code == 8) layer = pairs[i].second;
            // Maps 10, 20, 11, 21 to slots 0, 1, 2, 3, so even slots hold x and odd ones y. Code
            // 21 gives 2 + 1 = 3.
            if (code == 10 || code == 20 || code == 11 || code == 21)
                xy[(code % 10 == 1 ? 2 : 0) + (code >= 20 ? 1 : 0)] = std::atof(pairs[i].second.c_str());
        }
        ++s.entities;
        ++s.layers[layer][type];
        if (type == "LINE" && layer == "0") {
            ++s.cutLines;
            for (int k = 0; k < 4; ++k) {
                lo[k % 2] = std::min(lo[k % 2], xy[k]);
                hi[k % 2] = std::max(hi[k % 2], xy[k]);
            }
        }
    }
    // Without a cut line the extents stay 0 instead of taking the 1e30 start values.
    if (s.cutLines) {
        s.minX = lo[0], s.minY = lo[1], s.maxX = hi[0], s.maxY = hi[1];
    }
    return s;
}

std::string DxfSummary::Line() const {
    std::string line = std::to_string(entities) + " entities (";
    bool firstLayer = true;
    for (const auto& [layer, types] : layers) {
        line.append(firstLayer ? "layer " : "; layer ").append(layer).append(":");
        firstLayer = false;
        for (const auto& [type, count] : types) line.append(" ").append(std::to_string(count)).append(" ").append(type);
    }
    char extents[160];
    std::snprintf(extents, sizeof extents, "); cut outline x %.3f .. %.3f, y %.3f .. %.3f (%.3f x %.3f)",
                  minX, maxX, minY, maxY, maxX - minX, maxY - minY);
    return line + extents + (complete ? "" : "; INCOMPLETE");
}

}  // namespace caller

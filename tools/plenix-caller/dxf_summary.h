// What the calling program sees in a hand-over file: the entities of each
// layer and the extents of the cut outline (the LINEs of layer "0").
#pragma once

#include <map>
#include <string>

namespace caller {

struct DxfSummary {
    bool complete = false;  // header first, ENDSEC and EOF last
    int entities = 0;
    // Entity counts by layer name and entity type.
    std::map<std::string, std::map<std::string, int>> layers;
    int cutLines = 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;  // of the cut lines

    // One line: entities per layer, extents of the cut outline.
    std::string Line() const;
};

DxfSummary SummarizeDxf(const std::string& bytes);

}  // namespace caller

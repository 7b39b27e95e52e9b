// Reading back what the DXF writer wrote, for the tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace host::testing {

// The file as (group code, value) pairs, line ends and code padding dropped.
inline std::vector<std::pair<std::string, std::string>> DxfPairs(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = nl + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        std::string code = lines[i];
        code.erase(0, code.find_first_not_of(' '));
        pairs.emplace_back(code, lines[i + 1]);
    }
    return pairs;
}

// One line per entity of the ENTITIES section: its type, then "code=value"
// for every further pair, e.g. "LINE 8=0 10=0.000000 20=0.000000 ...".
inline std::vector<std::string> DxfEntities(const std::string& text) {
    const auto pairs = DxfPairs(text);
    std::vector<std::string> out;
    bool inEntities = false;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& [code, value] = pairs[i];
        if (!inEntities) {
            inEntities = code == "2" && value == "ENTITIES";
            continue;
        }
        if (code == "0") {
            if (value == "ENDSEC") break;
            out.push_back(value);
        } else if (!out.empty()) {
            out.back() += " " + code + "=" + value;
        }
    }
    return out;
}

}  // namespace host::testing

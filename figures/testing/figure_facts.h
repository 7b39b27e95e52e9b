// What the data table says of a figure, by name, as the generator writes it
// beside the description file ("<code>.facts"): each parameter's and
// option's key and kind by position, the conditions in order, the family.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calc_input_builder.h"

namespace fig::test {

struct Facts {
    std::map<int, std::pair<std::string, std::string>> params, options;  // key and kind by position
    std::vector<std::string> conditions;
    std::string family;
};

inline bool ReadFacts(const std::string& code, Facts& facts) {
    std::ifstream in(std::string(PLENIX_FIGURE_WORK) + "/" + code + ".facts");
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what, key, kind;
        if (!(words >> what)) continue;
        if (what == "family") {
            words >> facts.family;
            continue;
        }
        int at = 0;
        words >> at >> key >> kind;
        if (what == "param") facts.params[at] = {key, kind};
        if (what == "option") facts.options[at] = {key, kind};
        if (what == "condition") facts.conditions.push_back(key);
    }
    return true;
}

// The parameter layout of a figure as its data table gives it: the key of
// each position, "-" for one the figure does not read.  Empty when the
// generator wrote no facts for the code.
inline Layout LayoutOf(const std::string& code) {
    Facts facts;
    std::string names;
    if (ReadFacts(code, facts))
        for (const auto& [at, record] : facts.params) names += (record.second == "filler" ? "-" : record.first) + " ";
    return ParseLayout(names);
}

}  // namespace fig::test

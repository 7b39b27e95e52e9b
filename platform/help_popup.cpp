/*
 * Finds a help topic by reading the file from its start on each request, so an edited file takes
 * effect at once. The default popup ignores requests, while the recording one stores the lookup's
 * result with them.
 */
#include "help_popup.h"

#include <charconv>
#include <fstream>

#include "text.h"

namespace platform {
namespace {

class SilentHelpPopup final : public HelpPopup {
public:
    void ShowContextPopup(const std::string&, int) override {}
};

}  // namespace

std::optional<std::u16string> FindHelpTopic(const std::string& helpFile, int context) {
    std::ifstream in(helpFile, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // Left in place, the mark would stand before the first number and make from_chars reject
        // that line.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);  // byte-order mark
        first = false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) continue;
        int number = 0;
        const char* begin = line.data();
        const char* end = line.data() + tab;
        const auto [ptr, ec] = std::from_chars(begin, end, number);
        // The number must fill the whole field before the tab: "12a" stops at "a" and is skipped,
        // as is a number too large for int.
        if (ec != std::errc() || ptr != end) continue;
        if (number == context) return FromUtf8(std::string_view(line).substr(tab + 1));
    }
    return std::nullopt;
}

template <>
HelpPopup& RealBackend<HelpPopup>() {
    static SilentHelpPopup popup;
    return popup;
}

void RecordingHelpPopup::ShowContextPopup(const std::string& helpFile, int context) {
    requests.push_back({helpFile, context, FindHelpTopic(helpFile, context)});
}

}  // namespace platform

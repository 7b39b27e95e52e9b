/*
 * Splits a filter string into dialog entries and supplies the choosers that open no window: a
 * default that cancels each request and a scripted one that replays queued answers.
 */
#include "file_chooser.h"

namespace platform {
namespace {

class CancellingChooser final : public FileChooser {
public:
    std::optional<std::u16string> Choose(const FileRequest&) override { return std::nullopt; }
};

std::u16string Patterns(std::u16string_view text) {
    std::u16string out;
    std::u16string word;
    // Adds the collected word to the result. An empty word is skipped, so "; " between two
    // patterns gives a single blank.
    auto flush = [&] {
        if (word.empty()) return;
        if (!out.empty()) out += u' ';
        out += word;
        word.clear();
    };
    for (char16_t c : text) {
        if (c == u';' || c == u' ' || c == u'\t')
            flush();
        else
            word += c;
    }
    flush();
    return out;
}

}  // namespace

template <>
FileChooser& RealBackend<FileChooser>() {
    static CancellingChooser chooser;
    return chooser;
}

// "Text|*.a; *.b||" splits into "Text", "*.a; *.b" and two empty parts, which gives the one entry
// "Text (*.a *.b)". A last text without patterns is dropped.
std::vector<std::u16string> DialogFilters(const std::u16string& filter) {
    std::vector<std::u16string> parts;
    std::u16string part;
    for (char16_t c : filter) {
        if (c == u'|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    std::vector<std::u16string> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;  // "||" ends the list
        filters.push_back(parts[i] + u" (" + Patterns(parts[i + 1]) + u")");
    }
    return filters;
}

std::optional<std::u16string> ScriptedFileChooser::Choose(const FileRequest& request) {
    // Recorded before the queue is looked at, so cancelled requests are kept too.
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    std::optional<std::u16string> answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

}  // namespace platform

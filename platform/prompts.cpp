#include "prompts.h"

#include <cstdio>

#include "string_table.h"
#include "text.h"

namespace platform {
namespace {

class StderrPrompts final : public Prompts {
public:
    void Show(int captionId, int textId) override {
        std::fprintf(stderr, "message %d %d: %s\n", captionId, textId,
                     ToUtf8(StringText(textId)).c_str());
    }
    void ShowText(int captionId, const std::u16string& text) override {
        std::fprintf(stderr, "message %d: %s\n", captionId, ToUtf8(text).c_str());
    }
};

}  // namespace

template <>
Prompts& RealBackend<Prompts>() {
    static StderrPrompts prompts;
    return prompts;
}

void RecordingPrompts::Show(int captionId, int textId) {
    messages.push_back({captionId, textId, StringText(textId)});
}

void RecordingPrompts::ShowText(int captionId, const std::u16string& text) {
    messages.push_back({captionId, 0, text});
}

std::vector<int> RecordingPrompts::TextIds() const {
    std::vector<int> ids;
    for (const Message& m : messages) ids.push_back(m.textId);
    return ids;
}

}  // namespace platform

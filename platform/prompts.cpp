/*
 * Turns caption and text ids into message boxes. The real backend looks ids up in the string table
 * and hands the texts on as UTF-8; the recording one keeps the looked-up texts in a list for tests
 * to read.
 */
#include "prompts.h"

#include "sys/message_box.h"
#include "string_table.h"
#include "text.h"

namespace platform {
namespace {

class BoxPrompts final : public Prompts {
public:
    void Show(int captionId, int textId) override { ShowText(captionId, StringText(textId)); }
    void ShowText(int captionId, const std::u16string& text) override {
        // Asked for at each call, not kept, so a backend installed later is used from then on.
        Current<sys::MessageBoxes>().Show(ToUtf8(text), ToUtf8(StringText(captionId)),
                                          sys::box::kOk | sys::box::kIconWarning);
    }
};

}  // namespace

template <>
Prompts& RealBackend<Prompts>() {
    static BoxPrompts prompts;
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

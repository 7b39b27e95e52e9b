// The host's own adapter over the message boxes (sys::MessageBoxes in
// platform/sys/message_box.h, the one message-box interface): an OK box
// with the exclamation icon, a caption and a text, each a string-table id
// (or a text made at run time).  It lives here, with the host's other
// services; setup asks the message boxes directly.  The real backend shows
// the boxes through the message boxes in use (the program installs their Qt
// backend, which gives each box the window it belongs to as owner); tests
// install a backend that records what would have been shown.
#pragma once

#include <string>
#include <vector>

#include "backend.h"

namespace platform {

class Prompts {
public:
    virtual ~Prompts() = default;
    // Shows a message box with the caption and text of two string-table ids.
    virtual void Show(int captionId, int textId) = 0;
    // Shows a message box with a caption id and a ready text.
    virtual void ShowText(int captionId, const std::u16string& text) = 0;
};

// The real backend: an OK box with the exclamation icon, shown by the
// message boxes in use.
template <>
Prompts& RealBackend<Prompts>();

// Test backend: records every message instead of showing it.
class RecordingPrompts final : public Prompts {
public:
    struct Message {
        int captionId;
        int textId;          // 0 for a ready text
        std::u16string text; // the text shown (looked up for an id)
    };
    void Show(int captionId, int textId) override;
    void ShowText(int captionId, const std::u16string& text) override;

    std::vector<Message> messages;
    // The text ids shown so far, in order (0 for ready texts).
    std::vector<int> TextIds() const;
};

}  // namespace platform

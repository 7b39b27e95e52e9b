// Context help shown as a popup window.  A condition help file
// ("ZephPlenix Conditions Summary.<language>.HLP") holds UTF-8 lines
// "context<TAB>topic text"; a context number selects its topic.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"

namespace platform {

// The topic of `context` in a help file; nothing when the file cannot be
// read or has no line for that context.  The first line of a context
// counts; a line without a tab or with a context that is not a whole
// decimal number is ignored.
std::optional<std::u16string> FindHelpTopic(const std::string& helpFile, int context);

class HelpPopup {
public:
    virtual ~HelpPopup() = default;
    // Shows the topic of `context` from `helpFile` as a popup; a missing file
    // or topic shows nothing.
    virtual void ShowContextPopup(const std::string& helpFile, int context) = 0;
};

// The real backend: one that shows nothing (the program installs the Qt
// popup).
template <>
HelpPopup& RealBackend<HelpPopup>();

// The Qt backend: a word-wrapped popup at the mouse position that closes on
// the next click.  Needs a QApplication.
std::unique_ptr<HelpPopup> CreateQtHelpPopup();

// Test backend: records every request and the topic it found.
class RecordingHelpPopup final : public HelpPopup {
public:
    struct Request {
        std::string helpFile;
        int context;
        std::optional<std::u16string> topic;
    };
    void ShowContextPopup(const std::string& helpFile, int context) override;
    std::vector<Request> requests;
};

}  // namespace platform

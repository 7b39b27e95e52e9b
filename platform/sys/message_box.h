// Message boxes, with the type flags and answer numbers of the Windows
// message box that setup's actions compare: the low four bits of the type
// choose the buttons, the next four the icon, the next four the default
// button.  This is the one message-box interface of host and setup: setup
// asks through it directly; the host's prompts (platform/prompts.h) are the
// host's own adapter over it.
#pragma once

#include <string>
#include <vector>

#include "backend.h"

namespace platform::sys {

namespace box {
// Buttons.
constexpr unsigned kOk = 0x0;
constexpr unsigned kOkCancel = 0x1;
constexpr unsigned kAbortRetryIgnore = 0x2;
constexpr unsigned kYesNoCancel = 0x3;
constexpr unsigned kYesNo = 0x4;
constexpr unsigned kRetryCancel = 0x5;
// Icons.
constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kIconInformation = 0x40;
// Default button (the first when none is given).
constexpr unsigned kDefaultButton2 = 0x100;
constexpr unsigned kDefaultButton3 = 0x200;
}  // namespace box

// Answers.
namespace answer {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kAbort = 3;
constexpr int kRetry = 4;
constexpr int kIgnore = 5;
constexpr int kYes = 6;
constexpr int kNo = 7;
}  // namespace answer

// The answers of a type's buttons, in the order they are shown.
std::vector<int> BoxButtons(unsigned type);
// The answer of a type's default button.
int DefaultAnswer(unsigned type);
// The answer where no one can be asked: the default button, but Cancel in
// place of Retry, since retrying unattended would repeat a failure forever.
int UnattendedAnswer(unsigned type);
// The icon bits of a type (0 for none).
inline unsigned BoxIcon(unsigned type) { return type & 0xF0; }

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a modal message box and answers the pressed button.
    virtual int Show(const std::string& text, const std::string& caption, unsigned type) = 0;
};

// The backend without a display: writes the box to standard error and
// answers as UnattendedAnswer.
class ConsoleMessageBoxes final : public MessageBoxes {
public:
    int Show(const std::string& text, const std::string& caption, unsigned type) override;
};

// Test backend: records every box and answers from a script; when the
// script is used up, with the default button.
class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Box {
        std::string text, caption;
        unsigned type;
    };
    int Show(const std::string& text, const std::string& caption, unsigned type) override;
    std::vector<Box> shown;
    std::vector<int> answers;

private:
    std::size_t next_ = 0;
};

}  // namespace platform::sys

namespace platform {
template <>
sys::MessageBoxes& RealBackend<sys::MessageBoxes>();
}  // namespace platform

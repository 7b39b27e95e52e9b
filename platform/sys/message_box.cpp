/*
 * Works out which buttons a type's flags ask for and which answer counts when nobody presses one.
 * DefaultAnswer picks from the list of BoxButtons and UnattendedAnswer adjusts that pick, so a
 * change to a button set reaches both.
 */
#include "message_box.h"

#include <cstdio>
#include <mutex>

namespace platform::sys {

std::vector<int> BoxButtons(unsigned type) {
    using namespace answer;
    switch (type & 0xF) {
    case box::kOkCancel: return {kOk, kCancel};
    case box::kAbortRetryIgnore: return {kAbort, kRetry, kIgnore};
    case box::kYesNoCancel: return {kYes, kNo, kCancel};
    case box::kYesNo: return {kYes, kNo};
    case box::kRetryCancel: return {kRetry, kCancel};
    default: return {kOk};
    }
}

int DefaultAnswer(unsigned type) {
    const std::vector<int> buttons = BoxButtons(type);
    // A zero-based position: 0x104 is Yes/No with index 1, so kNo. An index beyond the buttons,
    // such as 0x200 with OK alone, falls back to the first.
    const std::size_t index = (type >> 8) & 0xF;
    return buttons[index < buttons.size() ? index : 0];
}

int UnattendedAnswer(unsigned type) {
    const int answer = DefaultAnswer(type);
    return answer == answer::kRetry && (type & 0xF) == box::kRetryCancel ? answer::kCancel : answer;
}

int ConsoleMessageBoxes::Show(const std::string& text, const std::string& caption, unsigned type) {
    // Static, so all instances share it and boxes from several threads are written one after
    // another.
    static std::mutex output;
    const std::lock_guard<std::mutex> lock(output);
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return UnattendedAnswer(type);
}

int ScriptedMessageBoxes::Show(const std::string& text, const std::string& caption, unsigned type) {
    shown.push_back({text, caption, type});
    return next_ < answers.size() ? answers[next_++] : DefaultAnswer(type);
}

}  // namespace platform::sys

namespace platform {
template <>
sys::MessageBoxes& RealBackend<sys::MessageBoxes>() {
    static sys::ConsoleMessageBoxes boxes;
    return boxes;
}
}  // namespace platform

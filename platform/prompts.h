// Message boxes of the host: no owner window, the exclamation icon, a caption
// and a text, each a string-table id (or a text made at run time).  The
// backend is replaceable, so tests can record what would have been shown.
#pragma once

#include <string>

namespace platform {

class Prompts {
public:
    virtual ~Prompts() = default;
    // Shows a message box with the caption and text of two string-table ids.
    virtual void Show(int captionId, int textId) = 0;
    // Shows a message box with a caption id and a ready text.
    virtual void ShowText(int captionId, const std::u16string& text) = 0;
};

// The prompts in use (a backend that writes to standard error until one is
// installed).
Prompts& CurrentPrompts();
// Installs a backend; null restores the default.  The caller keeps ownership.
void SetPrompts(Prompts* prompts);

}  // namespace platform

#include "prompts.h"

#include <cstdio>

namespace platform {
namespace {

class StderrPrompts final : public Prompts {
public:
    void Show(int captionId, int textId) override {
        std::fprintf(stderr, "message %d: %d\n", captionId, textId);
    }
    void ShowText(int captionId, const std::u16string& text) override {
        std::string narrow;
        for (char16_t c : text) narrow += c < 0x80 ? char(c) : '?';
        std::fprintf(stderr, "message %d: %s\n", captionId, narrow.c_str());
    }
};

StderrPrompts defaultPrompts;
Prompts* current = &defaultPrompts;

}  // namespace

Prompts& CurrentPrompts() { return *current; }
void SetPrompts(Prompts* prompts) { current = prompts ? prompts : &defaultPrompts; }

}  // namespace platform

/*
 * Answers whether a settings key has keys below it and clears away empty branches; the clearing
 * relies on the first answer, so a parent goes only after its last child.
 */
#include "settings_keys.h"

#include "text_file.h"

namespace setup::installer {
namespace sys = platform::sys;

bool HasSubkeys(const sys::SettingsTree& tree, sys::View view, std::string_view key) {
    // The trailing backslash keeps siblings out: for A\B the prefix is A\B\, which A\Bc does not
    // match.
    const std::string prefix = sys::SettingsTree::FullKey(view, key) + "\\";
    for (const auto& [name, values] : tree.AllKeys())
        if (name.size() > prefix.size() && sys::EqualsIgnoringCase(std::string_view(name).substr(0, prefix.size()), prefix))
            return true;
    return false;
}

void PruneEmptyKeys(sys::SettingsTree& tree, sys::View view, std::string_view key) {
    while (!key.empty()) {
        const auto it = tree.AllKeys().find(sys::SettingsTree::FullKey(view, key));
        if (it == tree.AllKeys().end() || !it->second.empty() || HasSubkeys(tree, view, key)) return;
        tree.DeleteKey(view, key);
        const std::size_t backslash = key.rfind('\\');
        key = backslash == std::string_view::npos ? std::string_view() : key.substr(0, backslash);
    }
}

}  // namespace setup::installer

/*
 * Finds a setup text by its number, through an installed function or, while none is installed, in
 * a built-in English switch. The function is one global guarded by a mutex: SetStringSource
 * replaces it under the lock, and LoadSetupString copies it under the lock but calls the copy
 * after releasing it. An installed source answers for every number; an empty answer from it does
 * not fall back to the built-in text.
 */
#include "setup_strings.h"

#include <mutex>
#include <utility>

namespace setup {
namespace {

// Many texts are printf-style patterns, so a change of placeholders must go together with the
// arguments callers pass: 152 style counters such as 54 take two ints, and 1022 takes a string, a
// 32-bit number and a string, in that order. A number without a case, such as 2, gives an empty
// string.
std::string BuiltInString(int id) {
    switch (id) {
    case 1: return "%s Setup";
    case 4: return "Installing %s...";
    case 5: return "Upgrading %s...";
    case 6: return "Configuring %s...";
    case 7: return "Repairing %s...";
    case 8: return "Uninstalling %s...";
    case 9: return "Canceling setup...";
    case 10: return "Setup failed. Rolling back changes...";
    case 39: return "Migrate";
    case 54: return "Migrating parts (%i of %i)...";
    case 55: return "Migrating plates (%i of %i)...";
    case 56: return "Migrating nesting plans (%i of %i)...";
    case 57: return "Migrating profiles (%i of %i)...";
    case 58: return "Migrating workspaces (%i of %i)...";
    case 60: return "Migrating database...";
    case 61: return "Migrating files...";
    case 62: return "On \"%s\"";
    case 63: return "On drive %s";
    case 64: return "On SQL server \"%s\"";
    case 65: return "You might not have enough space for migration.";
    case 66: return "Space required: %i MB";
    case 67: return "Space available: %i MB";
    case 68: return "Do you want to continue?";
    case 1000:
        return "Taldrin Setup is already running and cannot be launched more than once at a time.\n\n"
               "Complete your current setup action and then rerun Setup.";
    case 1003: return "%s or greater needs to be installed for this installation to continue.";
    case 1004: return "%s cannot be installed on current system.";
    case 1005: return "Setup can't find a version of Taldrin on your computer.";
    case 1001:
        return "A newer version of this application is already installed on this computer. If you wish to install "
               "this version, please uninstall the newer version first.";
    case 1006:
        return "Setup could not find any available products to install. Please contact your system administrator.";
    case 1007: return "Setup cannot access a needed file.";
    case 1008:
        return "A different version of this product is already installed on your computer. To install this product, "
               "you must first uninstall the existing product.";
    case 1017: return "Specify SQL Server instance";
    case 1021: return "Database update exception.";
    case 1022: return "Setup was unable to start \"%s\".\nError 0x%08X: %s";
    case 1044: return "Space available: unknown";
    default: return {};
    }
}

std::mutex sourceMutex;
std::function<std::string(int)> source;

}  // namespace

std::string LoadSetupString(int id) {
    // The mutex is not recursive. Calling the source outside the lock lets it call LoadSetupString
    // or SetStringSource itself without deadlock, and a slow source does not hold up other
    // threads.
    std::function<std::string(int)> current;
    {
        const std::lock_guard<std::mutex> lock(sourceMutex);
        current = source;
    }
    return current ? current(id) : BuiltInString(id);
}

void SetStringSource(std::function<std::string(int)> newSource) {
    const std::lock_guard<std::mutex> lock(sourceMutex);
    // A lookup that has already copied the former source may still be running it after this
    // returns, so whatever that function refers to must outlive such calls.
    source = std::move(newSource);
}

}  // namespace setup

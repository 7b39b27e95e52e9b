/*
 * Looks up a message by number, first through LoadSetupString and then in the built-in English
 * table, and fills in a code or a name through FormatString. The formatting functions use
 * whichever text was found, so an installed text needs the same kind of placeholder as the
 * built-in one.
 */
#include "server_strings.h"

#include "setup_strings.h"
#include "utilities.h"

namespace setup::server {
namespace {

const char* BuiltIn(int id) {
    switch (id) {
    case 45: return "Database initialization";
    case 47: return "Process data sharing";
    case 59: return "Migration would destroy existing %s database.\n\nDo you want to backup existing database?";
    case 71: return "Starting server";
    case 72: return "Stopping server";
    case 73: return "Starting server...";
    case 74: return "Stopping server...";
    case 1015: return "Setup was unable to delete existing share.\nError code: %i.";
    case 1016: return "Setup was unable to share process data location.\nError code: %i.";
    case 1021: return "Database update exception.";
    case 1033: return "Failed to open Service Control Manager.\nError code: %i.";
    case 1034: return "Failed to open service.\nError code: %i.";
    case 1035: return "Failed to create service.";
    case 1036: return "Failed to update service.";
    case 1037: return "Failed to delete service.";
    case 1038: return "Failed to start service.";
    case 1039: return "Failed to stop service.";
    // An unknown number gives an empty text, never null, since ServerText builds a std::string
    // from it.
    default: return "";
    }
}

}  // namespace

std::string ServerText(int id) {
    std::string text = LoadSetupString(id);
    return text.empty() ? BuiltIn(id) : text;
}

std::string ServerTextWithCode(int id, int code) {
    const std::string format = ServerText(id);
    // For text 1034, code 5 ends the message with "Error code: 5."
    return FormatString(format.c_str(), code);
}

std::string ServerTextWithName(int id, const char* name) {
    const std::string format = ServerText(id);
    return FormatString(format.c_str(), name);
}

}  // namespace setup::server

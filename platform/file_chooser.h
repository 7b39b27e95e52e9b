// File dialogs: the user picks a file to open or a name to save under.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"

namespace platform {

struct FileRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    // Filter pairs in the string-table form "Text|*.a; *.b|Text 2|*.c||".
    std::u16string filter;
    // Added to a typed name without extension ("QMinf", no dot); empty: none.
    std::u16string defaultExtension;
    std::u16string initialName;
    // Open: only an existing file can be chosen.  Save: an existing file is
    // replaced only after the user confirmed it.  Neither changes the
    // current folder.

    // What the file is for ("parameters", "dxf"): a dialog with a key starts
    // in the folder where the last one with that key chose its file, else in
    // the user's home folder.  Empty: the dialog's own start.
    std::u16string folderKey;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::u16string> Choose(const FileRequest& request) = 0;
};

// The real backend: one that always cancels (the program installs the Qt
// chooser).
template <>
FileChooser& RealBackend<FileChooser>();

// The Qt backend (QFileDialog, modal, owned by DialogOwner()).  Needs a QApplication.
std::unique_ptr<FileChooser> CreateQtFileChooser();

// The filter in Qt's form: one "Text (patterns)" entry per pair, patterns
// separated by blanks.
std::vector<std::u16string> DialogFilters(const std::u16string& filter);

// Test backend: answers from a queue (cancel when it is empty) and records
// every request.
class ScriptedFileChooser final : public FileChooser {
public:
    std::optional<std::u16string> Choose(const FileRequest& request) override;

    std::vector<std::optional<std::u16string>> answers;  // taken from the front
    std::vector<FileRequest> requests;
};

}  // namespace platform

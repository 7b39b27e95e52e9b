/*
 * Asks for a path with a QFileDialog built afresh for each request. The request's kind, filters,
 * extension, folder and name are set first, then the dialog runs modally. An accepted path updates
 * the folder kept for the request's key; cancelling leaves it as it was.
 */
#include <QFileDialog>
#include <QStringList>

#include "dialog_owner_qt.h"
#include "file_chooser.h"
#include "folder_memory_qt.h"

namespace platform {
namespace {

class QtFileChooser final : public FileChooser {
public:
    std::optional<std::u16string> Choose(const FileRequest& request) override {
        // Owned by the window it is asked from, in front of it.
        QFileDialog dialog(DialogOwner());
        const bool open = request.kind == FileRequest::Kind::Open;
        dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        QStringList filters;
        for (const std::u16string& f : DialogFilters(request.filter))
            filters << QString::fromStdU16String(f);
        // An empty filter string gives no entries, and the dialog then keeps its own default
        // filter.
        if (!filters.isEmpty()) dialog.setNameFilters(filters);
        if (!request.defaultExtension.empty())
            dialog.setDefaultSuffix(QString::fromStdU16String(request.defaultExtension));
        const QString key = QString::fromStdU16String(request.folderKey);
        // Set before the name is selected, so that a bare initial name is taken within this
        // folder.
        if (!key.isEmpty()) dialog.setDirectory(StartFolder(key));
        if (!request.initialName.empty())
            dialog.selectFile(QString::fromStdU16String(request.initialName));
        // QFileDialog asks before overwriting by default and never changes
        // the process's current folder.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty()) return std::nullopt;
        // Takes the whole file path; the folder is cut out of it there.
        if (!key.isEmpty()) RememberFolderOf(key, chosen.front());
        return chosen.front().toStdU16String();
    }
};

}  // namespace

std::unique_ptr<FileChooser> CreateQtFileChooser() { return std::make_unique<QtFileChooser>(); }

}  // namespace platform

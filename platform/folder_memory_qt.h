// The folders the Qt dialogs start in: each purpose (a short key) keeps the
// folder of the file chosen last, in the user's settings of the application
// (QSettings with the application's organisation and name), across runs.
#pragma once

#include <QString>

namespace platform {

// The folder kept for `key`; the user's home folder when none is kept or
// the kept one is gone.
QString StartFolder(const QString& key);

// Keeps the folder of `filePath` for `key`.
void RememberFolderOf(const QString& key, const QString& filePath);

}  // namespace platform

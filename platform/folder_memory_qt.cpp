/*
 * Keeps one settings entry per key under a common prefix, so dialogs that use the same key share
 * their start folder.
 */
#include "folder_memory_qt.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace platform {
namespace {
const QString kGroup = QStringLiteral("StartFolders/");
}  // namespace

QString StartFolder(const QString& key) {
    const QString kept = QSettings().value(kGroup + key).toString();
    if (!kept.isEmpty() && QFileInfo(kept).isDir()) return kept;
    return QDir::homePath();
}

void RememberFolderOf(const QString& key, const QString& filePath) {
    QSettings settings;
    // The file name is dropped: "/data/a.dxf" keeps "/data".
    settings.setValue(kGroup + key, QFileInfo(filePath).absolutePath());
}

}  // namespace platform

// The file changes of one installation, each one undoable until Commit:
// a new file is written to a private name in its folder and renamed into
// place; a file it replaces or removes is first renamed to a private backup
// name in the same folder, so Rollback puts back the very same file.
// Folders made are removed again, folders removed are made again.
// File-system paths throughout.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace setup::installer {

class FileTransaction {
public:
    FileTransaction() = default;
    ~FileTransaction();  // an open transaction rolls back
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;

    // Makes a folder with its missing parents.
    bool CreateFolder(const std::string& path, std::string& error);
    // Places a file (its folder is made when missing).
    bool PlaceFile(const std::string& path, std::string_view bytes, mode_t mode, std::string& error);
    // Removes a file; a missing file is no error.
    bool RemoveFile(const std::string& path, std::string& error);
    // Removes a folder at Commit, when it is empty then (the backups of
    // the files removed from it are still there until Commit).
    void RemoveFolderOnCommit(const std::string& path) { foldersToRemove_.push_back(path); }

    // The number of changes made so far.
    std::size_t Size() const { return steps_.size(); }
    // Undoes every change, the last first, calling `undone` after each.
    void Rollback(const std::function<void()>& undone = {});
    // Keeps the changes, deletes the backups and removes the folders that
    // are empty then, in the order given.
    void Commit();

private:
    enum class Kind { MadeFolder, Placed, Replaced, Removed };
    struct Step {
        Kind kind;
        std::string path;
        std::string backup;  // Replaced, Removed
    };
    bool MoveAside(const std::string& path, std::string& backup, std::string& error);

    std::vector<Step> steps_;
    std::vector<std::string> foldersToRemove_;
};

// A private name in the folder of `path` ("<folder>/.<name>.~td-XXXXXX"),
// created exclusively; -1 with `error` when it cannot be made.
int CreatePrivateFile(const std::string& path, const char* tag, std::string& privatePath, std::string& error);

}  // namespace setup::installer

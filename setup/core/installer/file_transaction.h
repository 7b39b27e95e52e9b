// The file changes of one installation, each one undoable until Commit:
// a new file is written to a private name in its folder and renamed over
// the path, so the path is never empty; a file it replaces or removes is
// first kept by a hard link under a private backup name in the same folder,
// so Rollback puts back the very same file.  Folders made are removed
// again; folders to remove go at Commit.  File-system paths throughout.
//
// With a journal, every change is written to it before it is made, so a
// run that was killed halfway is settled by the next one (Recover): rolled
// back when the journal has no commit line yet, carried forward (backups
// deleted, folders removed) when it has.  Either way the private files of
// the paths the journal names are removed.
//
// Journal lines (fields separated by tabs, paths quoted as in setup's
// stores): folder P (before P is made), place P (a new file, before its
// private file is made), replace P / remove P (before the backup link is
// made), backup P B (the link B is made, before P is replaced or removed),
// drop P (a folder to remove at Commit), note TEXT (the caller's own),
// commit.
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

    // Keeps a journal at `path` from now on (its folder is made when
    // missing; an older journal there is replaced).  false with `error`.
    bool BeginJournal(const std::string& path, std::string& error);
    // A line of the caller's own in the journal, handed back to Recover's
    // `undoNote` when the transaction is rolled back there.
    bool JournalNote(std::string_view text, std::string& error);

    // Makes a folder with its missing parents.
    bool CreateFolder(const std::string& path, std::string& error);
    // Places a file (its folder is made when missing).
    bool PlaceFile(const std::string& path, std::string_view bytes, mode_t mode, std::string& error);
    // Removes a file; a missing file is no error.
    bool RemoveFile(const std::string& path, std::string& error);
    // Removes a folder at Commit, when it is empty then (the backups of
    // the files removed from it are still there until Commit).
    void RemoveFolderOnCommit(const std::string& path);

    // The number of changes made so far.
    std::size_t Size() const { return steps_.size(); }
    // Undoes every change, the last first, calling `undone` after each;
    // the journal goes last.
    void Rollback(const std::function<void()>& undone = {});
    // Keeps the changes: the journal's commit line, then the backups are
    // deleted and the folders that are empty then removed, in the order
    // given; the journal goes last.
    void Commit();

    // Settles the transaction of the journal at `path`, when there is one
    // and no transaction of this process keeps it: rolled back (the notes
    // given to `undoNote`, the last first, before the files) or carried
    // forward.  true when there was one.
    static bool Recover(const std::string& path, const std::function<void(std::string_view note)>& undoNote);

private:
    enum class Kind { MadeFolder, Placed, Replaced, Removed };
    struct Step {
        Kind kind;
        std::string path;
        std::string backup;  // Replaced, Removed
    };
    bool Journal(std::string_view verb, const std::string& path, const std::string& second, std::string& error);
    void EndJournal();

    std::vector<Step> steps_;
    std::vector<std::string> foldersToRemove_;
    std::string journalPath_;
    std::vector<std::string> journalFolders_;  // made for the journal
    int journal_ = -1;
};

// A private name in the folder of `path` ("<folder>/.<name>.<tag>XXXXXX"),
// created exclusively; -1 with `error` when it cannot be made.
int CreatePrivateFile(const std::string& path, const char* tag, std::string& privatePath, std::string& error);

// Removes the private files of setup beside `path`: "." + its name + "." +
// tag + six letters or digits, for the tags "~td-new-" and "~td-old-".
void RemovePrivateFiles(const std::string& path);

// Called with the name of each point where a change is about to reach the
// disk ("mkdir", "link", "rename", "unlink", "store"); tests stop a run
// there.  Without a hook, on a test root ($TALDRIN_SETUP_ROOT),
// $TALDRIN_SETUP_KILL_AT=N kills the process at the N-th point.
void SetFaultHook(std::function<void(const char* point)> hook);
void FaultPoint(const char* point);
// Called before a file is placed; on a test root $TALDRIN_SETUP_STOP_AT=NAME
// stops the process (SIGSTOP) there when the path ends with NAME.
void StopPoint(const std::string& path);

}  // namespace setup::installer

// Text files of setup's own stores (answer file, settings, firewall rules):
// strict UTF-8 reading with the line of every problem, atomic replacement,
// and the small text helpers the stores share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sys {

// Values in setup's text files hold at most this many characters.
constexpr std::size_t kMaxValueLength = 2048;

// A problem found in a file: the file, the line (0 when the problem is not
// on one line) and what is wrong.
struct FileError {
    std::string file;
    int line = 0;
    std::string reason;
    // "file, line N: reason" (or "file: reason").
    std::string Message() const;
};

enum class ReadStatus { Ok, Missing, Damaged };

// The UTF-8 byte order mark a text file may begin with.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Reads a file as UTF-8 lines ended by LF or CRLF; a leading byte order
// mark is skipped.  Missing when the file does not exist, Damaged (with the
// error) when it cannot be read or a line is not UTF-8.  On anything but Ok
// `lines` is left as it was.
ReadStatus ReadTextLines(const std::string& path, std::vector<std::string>& lines, FileError& error);

// Replaces a file atomically: the bytes go to a private file in the same
// folder, which is flushed and renamed into place, so readers see either
// the old or the new file and a failure leaves the old one unchanged.
// Missing parent folders are created.  false with `error` on failure.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);
// The same for a file that keeps its mode and owner (a configuration file
// another account reads): the new file takes those of the file it
// replaces, or 0644 and the caller's when there is none.
bool RewriteFile(const std::string& path, std::string_view bytes, std::string& error);

// Puts a file written under a private name in place durably: the file
// (open at `fd`) is flushed to disk and closed, renamed over `path`, and
// then the folder is flushed, so that after a power cut `path` holds the old
// file or the whole new one, never an empty one.  `fd` is closed in every
// case; on failure the private file is left to the caller.  false with
// errno set.
bool RenameDurably(int fd, const std::string& privatePath, const std::string& path);
// Flushes a folder's entries to disk (after a file in it was made,
// renamed or removed).
bool SyncFolder(const std::string& folder);

// Creates a folder with every missing parent; true when it exists afterwards.
bool CreateFolders(const std::string& path);

bool IsUtf8(std::string_view bytes);
// The number of characters (code points) of valid UTF-8.
std::size_t Utf8Length(std::string_view utf8);
// UTF-8 (valid) to UTF-16.
std::u16string Utf8ToUtf16(std::string_view utf8);

// ASCII case-insensitive comparison (names, keys, keywords).
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool LessIgnoringCase(std::string_view a, std::string_view b);
std::string ToUpperAscii(std::string_view text);
// Removes blanks, tabs, CR and LF at both ends.
std::string_view Trim(std::string_view text);

// Quoted texts of the store files: "..." with \\, \", \0, \n, \r and \t
// standing for themselves, so any value fits on one line.
std::string QuoteText(std::string_view text);
// Reads a quoted text starting at text[pos] (which must be '"'); on success
// pos is just past the closing quote.
bool UnquoteText(std::string_view text, std::size_t& pos, std::string& out);

}  // namespace platform::sys

namespace platform::sys {

// Reads a store file into a model with `bool Parse(lines, FileError&)`:
// Missing gives an empty model, Damaged leaves the model as it was.
template <class Model>
ReadStatus ReadModelFile(const std::string& path, Model& model, FileError& error) {
    std::vector<std::string> lines;
    const ReadStatus status = ReadTextLines(path, lines, error);
    if (status == ReadStatus::Missing) model = Model{};
    if (status != ReadStatus::Ok) return status;
    return model.Parse(lines, error) ? ReadStatus::Ok : ReadStatus::Damaged;
}

}  // namespace platform::sys

/*
 * Reads files as checked UTF-8 lines, replaces files whole, and holds the text helpers for
 * comparing, trimming, quoting and converting. Reading strips the mark and line ends, checks each
 * line through IsUtf8, and hands the lines over only when all have passed. Both ways of replacing
 * a file meet in ReplaceLike, which fills a private file beside the target and passes its
 * descriptor to RenameDurably to be flushed, closed and renamed. System errors travel between
 * these steps in errno, so it has to be read or saved before the next system call.
 */
#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::sys {
namespace {

// Length of the UTF-8 sequence starting at s[i], 0 when it is malformed
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    // char may be signed, and then bytes from 0x80 up would be negative and pass the test below as
    // ASCII.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    char32_t min;
    // The lead byte sets the length n, and min is the smallest value that needs that length. C0 80
    // decodes to 0, which is below 0x80, so it is refused as overlong.
    if ((c & 0xE0) == 0xC0) n = 2, min = 0x80;
    else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800;
    else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000;
    else return 0;
    // The sequence is cut off by the end of the text. This must come before the loop, which reads
    // up to s[i + n - 1].
    if (i + n > s.size()) return 0;
    // The shift leaves the value bits of the lead byte: 0x1F, 0x0F or 0x07 for n = 2, 3 or 4. For
    // C3 A4 that is 3, and then (3 << 6) | 0x24 = 0xE4, which is ä.
    char32_t v = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    return n;
}

// Checks nothing itself: n must be the nonzero answer of SequenceLength for the same position.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 1) return c;
    char32_t v = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return v;
}

// Changes only A to Z and does not depend on the locale, so the bytes of longer UTF-8 sequences
// pass through unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

std::string FileError::Message() const {
    if (line > 0) return file + ", line " + std::to_string(line) + ": " + reason;
    return file + ": " + reason;
}

// lines is replaced only when the answer is Ok. error.file is set in every case, even for Missing.
ReadStatus ReadTextLines(const std::string& path, std::vector<std::string>& lines, FileError& error) {
    error = {path, 0, {}};
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return ReadStatus::Missing;
    std::ifstream in(path, std::ios::binary);
    // On Linux a stream can open a folder without an error, so folders are asked for separately.
    if (!in || std::filesystem::is_directory(path, ec)) {
        error.reason = "cannot be read";
        return ReadStatus::Damaged;
    }
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        error.reason = "cannot be read";
        return ReadStatus::Damaged;
    }
    std::string_view rest(bytes);
    // Only one mark is removed. A second one is content and stays at the start of the first line.
    if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> read;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // Without a further '\n', end is npos and substr takes all the rest, so a last line
        // without a line end still counts. "a\n" gives one line, not a second empty one.
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!IsUtf8(line)) {
            // read holds the good lines so far, so the bad one is the next, counted from 1.
            error.line = int(read.size()) + 1;
            error.reason = "the line is not UTF-8 text";
            return ReadStatus::Damaged;
        }
        read.emplace_back(line);
    }
    lines = std::move(read);
    return ReadStatus::Ok;
}

bool CreateFolders(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories also answers false when the folder already exists, so the result is taken
    // from what is there afterwards.
    return std::filesystem::is_directory(path, ec);
}

namespace {

// The new file takes the mode and owner of `like` where given, else 0644.
bool ReplaceLike(const std::string& path, std::string_view bytes, std::string& error, const struct stat* like) {
    const std::filesystem::path target(path);
    const std::string folder = target.parent_path().string();
    if (!folder.empty() && !CreateFolders(folder)) {
        error = path + ": the folder cannot be created";
        return false;
    }
    // The private file lies in the target's own folder because rename cannot move a file to
    // another file system.
    std::string temp = path + ".XXXXXX";
    // mkostemp writes the chosen name into temp, which is needed later for rename and unlink.
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Mode and owner are set before the first byte is written. fchmod ignores the umask, so 0644
    // is exact. If the old owner cannot be given to the new file, the replacement fails and the
    // old file stays.
    bool ok = like ? fchmod(fd, like->st_mode & 07777) == 0 && fchown(fd, like->st_uid, like->st_gid) == 0
                   : fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // write may take only part of the bytes, so done moves on by what was taken. A call
        // interrupted by a signal is repeated.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += std::size_t(n);
    }
    if (!ok) {
        // The text is made first, because close and unlink may change errno.
        error = path + ": " + std::strerror(errno);
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    // RenameDurably has closed fd whatever it answers, so a failure leaves only the private file
    // to remove.
    if (RenameDurably(fd, temp, path)) return true;
    error = path + ": " + std::strerror(errno);
    unlink(temp.c_str());
    return false;
}

}  // namespace

// Does not look at an existing file: the new one has mode 0644 and belongs to the running account.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
    return ReplaceLike(path, bytes, error, nullptr);
}

bool RewriteFile(const std::string& path, std::string_view bytes, std::string& error) {
    struct stat existing {};
    // When stat fails, as for a file that does not exist yet, there is nothing to copy from and
    // the file is made as in ReplaceFile.
    return ReplaceLike(path, bytes, error, stat(path.c_str(), &existing) == 0 ? &existing : nullptr);
}

bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    // close may overwrite the errno of a failed fsync, which the caller is meant to see.
    const int saved = errno;
    close(fd);
    errno = saved;
    return ok;
}

// Takes over fd and closes it on every path. The flush comes before the rename, so that after a
// crash the final name cannot stand for contents that never reached the disk. On failure the
// private file is left to the caller.
bool RenameDurably(int fd, const std::string& privatePath, const std::string& path) {
    const bool synced = fsync(fd) == 0;
    const int syncError = synced ? 0 : errno;
    const bool closed = close(fd) == 0;
    if (!synced || !closed) {
        // When the flush failed, its error is put back over that of close. When only close failed,
        // errno is already the right one.
        if (!synced) errno = syncError;
        return false;
    }
    if (rename(privatePath.c_str(), path.c_str()) != 0) return false;
    // The folder to flush is "." for "a.conf", "/" for "/a.conf" and "/etc" for "/etc/a.conf".
    const std::size_t slash = path.rfind('/');
    // The rename is done; a folder that cannot be flushed only loses the
    // guarantee, not the file.
    SyncFolder(slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash));
    return true;
}

// Steps from sequence to sequence, so a stray continuation byte is met as a lead byte and refused.
// Empty text is valid.
bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = SequenceLength(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t count = 0;
    // Counts the bytes that are not continuation bytes, which is the number of characters for
    // valid UTF-8: C3 A4 counts as one.
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // The result never has more units than the input has bytes: sequences of one to three bytes
    // give one unit, and four bytes give two.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = SequenceLength(utf8, i);
        if (n == 0) {  // not expected for valid input: stand in U+FFFD
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        const char32_t v = DecodeAt(utf8, i, n);
        if (v >= 0x10000) {
            // Values from 0x10000 up become a surrogate pair. For U+1F600 the rest is 0xF600: its
            // upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
            out.push_back(char16_t(0xD800 + ((v - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((v - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(v));
        }
        i += n;
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// Orders by the same folding as EqualsIgnoringCase, so two texts of which neither is less are
// equal there too. A text that is the beginning of another comes first, and bytes compare
// unsigned, which puts non-ASCII text after ASCII.
bool LessIgnoringCase(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// The answer points into the caller's text and is valid only as long as that is.
std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// UnquoteText reverses this exactly. Escaping line breaks keeps a quoted value on one line.
std::string QuoteText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\0': out += "\\0"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// pos must stand on the opening quote and moves past the closing one. For "a\"b"=1 from 0, out
// becomes a"b and pos 6, the place of the "=". On failure neither pos nor out changes, because the
// text is collected in value first.
bool UnquoteText(std::string_view text, std::size_t& pos, std::string& out) {
    if (pos >= text.size() || text[pos] != '"') return false;
    std::string value;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            out = std::move(value);
            pos = i + 1;
            return true;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the text has no proper end.
        if (++i == text.size()) return false;
        switch (text[i]) {
        case '\\': value += '\\'; break;
        case '"': value += '"'; break;
        case '0': value += '\0'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        // Escapes that QuoteText does not write are refused instead of being passed through.
        default: return false;
        }
    }
    return false;
}

}  // namespace platform::sys

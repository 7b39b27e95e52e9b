/*
 * Plays an ODBC driver over tables held in memory and fails on request at a chosen call. Tables,
 * Columns and ExecDirect each load their rows through Open, Fetch steps through them, GetData
 * hands out the cells of the current row, and FreeStmt with SQL_CLOSE ends the result. Connection
 * and result belong to the object and not to a handle, so there is one of each at a time. An open
 * result must be closed before the next ExecDirect.
 */
#include "fake_odbc.h"

#include <cstring>
#include <string>

namespace setup::converter::testing {
namespace {

// Expects well-formed UTF-8: the first byte alone decides how many bytes follow, and these are not
// checked.
std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t code;
        int extra;
        if (c < 0x80) { code = c; extra = 0; }
        else if (c < 0xE0) { code = c & 0x1F; extra = 1; }
        else if (c < 0xF0) { code = c & 0x0F; extra = 2; }
        else { code = c & 0x07; extra = 3; }
        for (int k = 1; k <= extra; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += 1 + extra;
        // Codes beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (code >> 10));
            units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
    }
    return units;
}

// The names in brackets of "SELECT [a], [b] FROM [T]", "]]" read as "]".
std::vector<std::string> BracketNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '[') {
            continue;
        }
        std::string name;
        for (++i; i < text.size(); ++i) {
            // The doubled bracket is tested before the single one, otherwise "[a]]b]" would end at
            // "a" instead of giving "a]b".
            if (text[i] == ']' && i + 1 < text.size() && text[i + 1] == ']') {
                name += ']';
                ++i;
            } else if (text[i] == ']') {
                break;
            } else {
                name += text[i];
            }
        }
        names.push_back(name);
    }
    return names;
}

}  // namespace

// Only calls of the chosen name are counted, and just the one numbered failAt fails: with "Fetch"
// and 3 the first two succeed, the third fails and later ones succeed again.
bool FakeOdbc::Fails(const std::string& call) { return call == failCall && ++calls_[call] == failAt; }

SQLRETURN FakeOdbc::AllocHandle(SQLSMALLINT type, SQLHANDLE, SQLHANDLE* output) {
    // Indexed by the handle type, environment 1, connection 2 and statement 3, so each kind can be
    // made to fail by its own name.
    const char* names[] = {"", "AllocEnv", "AllocDbc", "AllocStmt"};
    if (type >= 1 && type <= 3 && Fails(names[type])) {
        return SQL_ERROR;
    }
    *output = new int(type);
    handles_.insert(*output);
    ++allocated;
    return SQL_SUCCESS;
}

SQLRETURN FakeOdbc::FreeHandle(SQLSMALLINT type, SQLHANDLE handle) {
    // The set is asked first, so a pointer that is unknown or already freed is not dereferenced.
    // The integer behind a handle holds the type it was allocated with.
    if (handles_.erase(handle) == 0 || *static_cast<int*>(handle) != type) {
        return SQL_INVALID_HANDLE;
    }
    if (type == SQL_HANDLE_DBC && connected) {
        return SQL_ERROR;  // a connected handle cannot be freed
    }
    delete static_cast<int*>(handle);
    // Equals the allocated count once all handles have been released, which lets a test find a
    // leak.
    ++freed;
    return SQL_SUCCESS;
}

SQLRETURN FakeOdbc::DriverConnect(SQLHDBC, const char*) {
    if (Fails("DriverConnect")) {
        return SQL_ERROR;
    }
    connected = true;
    return SQL_SUCCESS;
}

SQLRETURN FakeOdbc::Disconnect(SQLHDBC) {
    connected = false;
    return SQL_SUCCESS;
}

void FakeOdbc::Open(std::vector<std::vector<std::optional<std::string>>> rows) {
    result_ = std::move(rows);
    // 0 stands before the first row; after a Fetch this is the current row counted from 1.
    row_ = 0;
    open_ = true;
}

SQLRETURN FakeOdbc::Tables(SQLHSTMT) {
    if (Fails("Tables")) {
        return SQL_ERROR;
    }
    std::vector<std::vector<std::optional<std::string>>> rows;
    for (const FakeTable& t : tables) {
        // The name is in column 3 and the type in column 4, as in the ODBC catalog result; catalog
        // and schema are null.
        rows.push_back({std::nullopt, std::nullopt, t.name, std::string("TABLE")});
    }
    Open(rows);
    return SQL_SUCCESS;
}

SQLRETURN FakeOdbc::Columns(SQLHSTMT, const char* table) {
    if (Fails("Columns")) {
        return SQL_ERROR;
    }
    std::vector<std::vector<std::optional<std::string>>> rows;
    for (const FakeTable& t : tables) {
        if (t.name == table) {
            for (const auto& [name, type] : t.columns) {
                rows.push_back({std::nullopt, std::nullopt, t.name, name, std::to_string(type)});
            }
        }
    }
    // An unknown table gives an empty result and not an error.
    Open(rows);
    return SQL_SUCCESS;
}

SQLRETURN FakeOdbc::ExecDirect(SQLHSTMT, const char* text) {
    // Recorded before any check, so failed statements are listed too.
    statements.emplace_back(text);
    if (Fails("ExecDirect") || open_) {
        return SQL_ERROR;  // also when a cursor was left open
    }
    std::vector<std::string> names = BracketNames(text);
    for (const FakeTable& t : tables) {
        if (!names.empty() && t.name == names.back()) {
            // The last bracketed name is the table and those before it are columns. They are only
            // counted, so "SELECT [a], [b] FROM [T]" needs a table of two columns, whose rows come
            // back in their stored order.
            if (names.size() - 1 != t.columns.size()) {
                return SQL_ERROR;
            }
            Open(t.rows);
            return SQL_SUCCESS;
        }
    }
    return SQL_ERROR;
}

SQLRETURN FakeOdbc::Fetch(SQLHSTMT) {
    if (!open_) {
        return SQL_ERROR;
    }
    if (Fails("Fetch")) {
        return SQL_ERROR;
    }
    // Reading in pieces starts anew with each row.
    offset_.clear();
    if (row_ >= result_.size()) {
        return SQL_NO_DATA;
    }
    ++row_;
    return SQL_SUCCESS;
}

SQLRETURN FakeOdbc::GetData(SQLHSTMT, SQLUSMALLINT column, SQLSMALLINT targetType, SQLPOINTER buffer,
                            SQLLEN bufferLength, SQLLEN* indicator) {
    // Fails comes last, so only calls that address an existing cell are counted.
    if (!open_ || row_ == 0 || column < 1 || column > result_[row_ - 1].size() || Fails("GetData")) {
        return SQL_ERROR;
    }
    const std::optional<std::string>& value = result_[row_ - 1][column - 1];
    if (!value) {
        *indicator = SQL_NULL_DATA;
        return SQL_SUCCESS;
    }
    switch (targetType) {
    case SQL_C_SBIGINT: {
        // Cells are stored as text and converted on reading, so the text must be a number for the
        // numeric types.
        SQLBIGINT v = std::stoll(*value);
        std::memcpy(buffer, &v, sizeof v);
        *indicator = sizeof v;
        return SQL_SUCCESS;
    }
    case SQL_C_DOUBLE: {
        double v = std::stod(*value);
        std::memcpy(buffer, &v, sizeof v);
        *indicator = sizeof v;
        return SQL_SUCCESS;
    }
    case SQL_C_BIT: {
        unsigned char v = std::stoi(*value) != 0;
        std::memcpy(buffer, &v, 1);
        *indicator = 1;
        return SQL_SUCCESS;
    }
    case SQL_C_SSHORT: {
        SQLSMALLINT v = static_cast<SQLSMALLINT>(std::stoi(*value));
        std::memcpy(buffer, &v, sizeof v);
        *indicator = sizeof v;
        return SQL_SUCCESS;
    }
    default:
        break;
    }
    // Character and binary data, piece by piece.
    std::string bytes;
    std::size_t terminator = 0;
    if (targetType == SQL_C_WCHAR) {
        std::u16string units = Utf8ToUtf16(*value);
        // Lengths and offsets are in bytes from here on, two for each UTF-16 unit.
        bytes.assign(reinterpret_cast<const char*>(units.data()), units.size() * 2);
        terminator = 2;
    } else if (targetType == SQL_C_CHAR) {
        bytes = *value;
        terminator = 1;
    } else if (targetType == SQL_C_BINARY) {
        bytes = *value;
    } else {
        return SQL_ERROR;
    }
    std::size_t& offset = offset_[column];
    // An empty value must succeed once with length 0 before the end is reported. Its first read
    // moves the offset to 1, and the second read stops here.
    if (offset > 0 && offset >= bytes.size()) {
        return SQL_NO_DATA;
    }
    std::size_t remaining = bytes.size() - offset;
    // The buffer must have room for at least the terminator. "abcdef" read as characters into 4
    // bytes gives "abc" with length 6, then "def" with length 3, then SQL_NO_DATA.
    std::size_t room = static_cast<std::size_t>(bufferLength) - terminator;
    std::size_t n = std::min(remaining, room);
    std::memcpy(buffer, bytes.data() + offset, n);
    std::memset(static_cast<char*>(buffer) + n, 0, terminator);
    *indicator = noTotal && remaining > room ? SQL_NO_TOTAL : static_cast<SQLLEN>(remaining);
    // The length reported above is what was left before this piece, or SQL_NO_TOTAL for an
    // unfinished value when noTotal is set, so a caller cannot rely on knowing the size in
    // advance.
    offset += n == 0 ? 1 : n;
    return remaining > room ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

SQLRETURN FakeOdbc::FreeStmt(SQLHSTMT, SQLUSMALLINT option) {
    // Other options succeed without effect and leave the result open.
    if (option == SQL_CLOSE) {
        open_ = false;
        result_.clear();
    }
    return SQL_SUCCESS;
}

}  // namespace setup::converter::testing

/*
 * Converts text between Windows-1252, UTF-8, UTF-16 and ASCII and looks after NUL-terminated
 * UTF-16 buffers. The two UTF conversions work by code point: the loop reads one, checks it and
 * passes it to an append helper, which relies on that check and makes none of its own. Malformed
 * UTF input is replaced and not reported. The functions share no state beyond constants; a buffer
 * from NewText belongs to the caller until FreeText.
 */
#include "text.h"

#include <cstdint>

namespace platform {
namespace {

// Windows-1252 0x80..0x9F; the undefined positions keep their C1 value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char16_t kReplacement = 0xFFFD;

// Expects a code point of at most 0x10FFFF that is not a surrogate. Above 0xFFFF, the 20 bits left
// after the subtraction are split in two: 0x1F600 leaves 0xF600, which gives 0xD800 + 0x3D and
// 0xDC00 + 0x200, the pair D83D DE00.
void AppendCodePoint(std::u16string& out, uint32_t cp) {
    if (cp < 0x10000) {
        out += char16_t(cp);
    } else {
        cp -= 0x10000;
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    }
}

// The first byte carries the length mark and the top bits, each further byte six bits: 0xB0
// becomes C2 B0.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string FromWindows1252(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    // The byte must be unsigned, or values from 0x80 on could be negative and miss the table.
    for (unsigned char b : bytes)
        out += (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b);
    return out;
}

std::u16string FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        // The smallest code point that needs this many bytes. C0 AF decodes to 0x2F, below the
        // minimum of 0x80, and is rejected as overlong.
        uint32_t minimum = 0;
        if (b < 0x80) {
            out += char16_t(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, minimum = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 on, cannot start a sequence,
            // so just this byte is replaced.
            out += kReplacement;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        }
        // A complete sequence can still be invalid: F4 90 80 80 decodes to 0x110000, above the
        // last code point.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
            // j stops at the first byte that is not part of the sequence.
            out += kReplacement;
            // j is at least i + 1, so the loop moves on even after an error.
            i = j;
            continue;
        }
        AppendCodePoint(out, cp);
        i = j;
    }
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A high surrogate counts only with a low one right after it. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and the extra step skips the low half.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::size_t TextLength(const char16_t* text) {
    if (!text) return 0;
    std::size_t n = 0;
    while (text[n]) ++n;
    return n;
}

std::u16string_view TextView(const char16_t* text) {
    return text ? std::u16string_view(text, TextLength(text)) : std::u16string_view();
}

void CopyText(char16_t* buffer, std::size_t capacity, std::u16string_view text) {
    if (!buffer || capacity == 0) return;
    // The check above rules out a capacity of 0, for which capacity - 1 would wrap around to a
    // huge value.
    const std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    for (std::size_t i = 0; i < n; ++i) buffer[i] = text[i];
    buffer[n] = 0;
}

char16_t* NewText(std::size_t capacity, std::u16string_view text) {
    // Leaves room for the terminator, so even a capacity of 0 gives a valid empty text.
    if (capacity == 0) capacity = 1;
    // The parentheses zero the whole buffer; CopyText writes nothing after the terminator.
    char16_t* buffer = new char16_t[capacity]();
    CopyText(buffer, capacity, text);
    return buffer;
}

// Has to match the new[] in NewText; null is allowed.
void FreeText(char16_t* text) { delete[] text; }

std::u16string Widen(std::string_view ascii) {
    std::u16string out;
    out.reserve(ascii.size());
    // Going through unsigned char keeps a byte from 0x80 on at its own value instead of extending
    // its sign.
    for (unsigned char c : ascii) out += char16_t(c);
    return out;
}

std::string Narrow(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    // Works by UTF-16 unit, so a surrogate pair becomes two question marks.
    for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

}  // namespace platform

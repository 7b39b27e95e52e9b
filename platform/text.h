// Text conversion and the small helpers for the host's NUL-terminated
// UTF-16 texts (char16_t buffers of a fixed size).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Decodes Windows-1252 (the code page of the figure description files).
// The five bytes the code page leaves undefined map to the C1 controls of
// the same value, as the Windows conversion does.
std::u16string FromWindows1252(std::string_view bytes);

// UTF-8 <-> UTF-16.  Malformed input becomes U+FFFD (decoding) and an
// unpaired surrogate becomes U+FFFD (encoding).
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

// The length of a NUL-terminated text; 0 for null.
std::size_t TextLength(const char16_t* text);
// The text of a NUL-terminated buffer; empty for null.
std::u16string_view TextView(const char16_t* text);
// Copies at most capacity - 1 characters of `text` into a buffer of
// `capacity` characters and terminates it; does nothing for a null buffer
// or a capacity of 0.
void CopyText(char16_t* buffer, std::size_t capacity, std::u16string_view text);
// A new zeroed buffer of `capacity` characters (new[]) holding `text`
// truncated to capacity - 1 characters.  Release with FreeText.
char16_t* NewText(std::size_t capacity, std::u16string_view text = {});
void FreeText(char16_t* text);

// ASCII-only widening and narrowing (for numbers, keywords and ids).
// Narrowing turns every character above 0x7F into '?'.
std::u16string Widen(std::string_view ascii);
std::string Narrow(std::u16string_view text);

}  // namespace platform

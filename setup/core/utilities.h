// Small services setup's parts share: text formatting, settings reads by
// view, path tests, system texts and the process exit status.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings_store.h"

namespace setup {

// printf-style formatting into a text (UTF-8).
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);
// The local time now, formatted by strftime.
std::string FormatLocalTime(const char* format);
// A string-table text formatted printf-style with the arguments.
std::string FormatResourceString(int id, ...);

// A folder text with its trailing "/" removed and exactly one appended; an
// empty text stays empty (it would otherwise name the root folder).
std::string WithOneTrailingSlash(std::string_view folder);

// The value of a decimal integer text as the profile readers take it:
// leading blanks and a sign, then the digits up to the first other
// character; 0 when there are none.
int DecimalValue(std::string_view text);

// Settings reads (the registry's).  `view` 0 is the default (32-bit) view,
// 1 the 32-bit, 2 the 64-bit view.  false when the key or value is missing,
// has another type or the store cannot be read; the output is then
// unchanged.
bool ReadRegDword(platform::sys::Hive root, std::string_view keyPath, std::string_view valueName,
                  std::uint32_t& value, int view = 0);
// A text read is cut at its first NUL character.
bool ReadRegString(platform::sys::Hive root, std::string_view keyPath, std::string_view valueName,
                   std::string& value, int view = 0);
bool RegKeyExists(platform::sys::Hive root, std::string_view keyPath, int view = 0);

// Whether `relative` ("DB/Straight/nest.mdb") exists below a folder, each
// name compared without regard to case where the exact one is missing, as
// a process data tree copied from Windows needs.
bool ExistsIgnoringCase(const std::string& folder, std::string_view relative);
// `relative` below a folder, each name that exists only under another
// letter case taken as it exists; names below a missing one as given.
std::string ResolveIgnoringCase(const std::string& folder, std::string_view relative);

// A process data folder of an earlier release: not empty, and all of "DB",
// "DB/Bevel", "DB/Drill", "DB/Straight", "DB/Straight/nest.mdb",
// "DB/Straight/nesti.mdb", "DB/PartLib.mdb", "PP", "PP/Bevel" and
// "PP/Straight" below it (a machine path, under the setup root).
bool IsProcessDataFolder(std::string_view folder);

// The message text of a setup result code; empty for codes without one.
std::string SystemErrorText(int code);

// The locale information setup asks for.
enum class LocaleInfo { CurrencySymbol = 0x14 };
// From the environment facts in use; false when the locale gives none.
bool GetUserLocaleString(LocaleInfo type, std::string& value);

// The process exit status of a setup result code: 0 for 0, the last two
// digits for the codes 1602 to 1641 setup ends with, 30 for 3010 and 1 for
// any other code, so no failure ends with status 0 (as code & 255 would
// make of 1536).
int ProcessExitStatus(int code);
// A failure code of setup and its installers (1600 to 1699), as opposed to
// a step's own error number (a command's exit status, a system error).
bool IsInstallerFailureCode(int code);

}  // namespace setup

// Handing the development over to the calling program: the technology result
// goes as "PXTmp.dxf" into the temporary folder, then message 2135 tells the
// caller to read it.
#pragma once

#include "calc_input.h"
#include "dxf_writer.h"
#include "records.h"

namespace host {

inline constexpr int kHandOverMessage = 2135;  // the first user message + 1111
inline constexpr const char* kHandOverFileName = "PXTmp.dxf";
// The longest temporary folder the hand-over accepts.
inline constexpr size_t kMaxTempFolderLength = 260;

enum class HandOver {
    kNoTempFolder,  // folder path too long: nothing written, nothing sent
    kWriteFailed,   // the write error was shown; nothing sent
    kNoCaller,      // file written; there is no caller to tell
    kSent,          // file written, caller told and done with it
    kSendFailed,    // file written; the caller channel failed
};

// Writes the hand-over file and, once it is complete, sends message 2135
// (both parameters 0) over the current caller channel, waiting until the
// caller has handled it.  A failed write shows message 10093 under caption
// 10092 and sends nothing, so the caller never reads an incomplete or stale
// file.
HandOver HandOverToCaller(const fw::CalcInput& input, const fw::TechResult& tech,
                          const DxfSettings& settings);

}  // namespace host

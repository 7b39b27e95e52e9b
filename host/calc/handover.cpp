/*
 * Runs the hand-over as a chain of early returns, folder, file, connection, message, so the result
 * names the first step that stopped it.
 */
#include "handover.h"

#include "caller_channel.h"
#include "dxf_files.h"
#include "folders.h"
#include "prompts.h"

namespace host {

HandOver HandOverToCaller(const fw::CalcInput& input, const fw::TechResult& tech,
                          const DxfSettings& settings) {
    const std::string folder = platform::TempFolder();
    if (folder.size() > kMaxTempFolderLength) return HandOver::kNoTempFolder;
    // Joined without a separator, so the folder text must already end in one; the length check
    // above leaves the file name uncounted.
    const std::string path = folder + kHandOverFileName;
    if (!WriteHandOverDxf(path, input, tech, settings)) {
        platform::Current<platform::Prompts>().Show(kIdErrorCaption, kIdDxfFileError);
        return HandOver::kWriteFailed;
    }
    platform::CallerChannel& caller = platform::Current<platform::CallerChannel>();
    if (!caller.Connected()) return HandOver::kNoCaller;
    return caller.Send(kHandOverMessage, 0, 0) ? HandOver::kSent : HandOver::kSendFailed;
}

}  // namespace host

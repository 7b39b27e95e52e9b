// The end of a setup run, the same for the setup program and a headless
// run: by the setup state, the answer file and the resume registration for
// a run that goes on after a restart, the restart, and the result code.
#pragma once

#include <string>

#include "setup_app.h"

namespace setup {

// The run-once value that resumes setup, and the XDG autostart entry that
// resumes it for the desktop user.
inline constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr const char* kRunOnceValue = "Taldrin2026Setup";
inline constexpr const char* kAutostartName = "Taldrin2026Setup.desktop";

// The file-system path of the autostart entry of the user who started
// setup (SUDO_USER, else PKEXEC_UID, else root).
std::string AutostartEntryPath();
// The entry's text for a program and run name.
std::string AutostartEntryText(const std::string& program, const std::string& runName);

// Registers `program` to resume the run after the restart: the run-once
// value and the autostart entry (failures are logged).  The folders made
// in the user's home and the entry belong to that user.
void RegisterResume(CSetupApp& app, const std::string& program);
// Removes both, as a resumed run does first.
void RemoveResumeRegistration();

// The result of the run by its state: state 1 writes the answer file and
// registers `resumeProgram` (a failed write ends with its code), then
// states 1 and 2 restart the computer when asked (1641) or give 3010;
// 1602 when cancelled, the exit code when failed, else 0.  The result is
// logged as "Exit code: %i" and printed as the last line on standard error.
int FinishRun(CSetupApp& app, const std::string& resumeProgram);

}  // namespace setup

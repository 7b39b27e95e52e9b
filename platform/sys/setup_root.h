// The one folder under which setup reads and writes everything outside its
// medium: "/" on a real machine, a temporary folder in tests.  Paths inside
// setup are machine paths ("/opt/..."); they reach the file system through
// RootedPath, so a test root works like a change of root.
#pragma once

#include <string>
#include <string_view>

namespace platform::sys {

// $TALDRIN_SETUP_ROOT when it is an absolute path, else "/"; always with a
// trailing "/".  Read afresh on every call.
std::string SetupRoot();
// Why the setup root cannot be used: TALDRIN_SETUP_ROOT set, but empty or
// relative (it would silently mean the machine itself).  Empty when it is
// unset or absolute.  Setup's programs refuse to start with this text.
std::string SetupRootProblem();

// The file-system path of a machine path: the root followed by the path
// without its leading "/".
std::string RootedPath(std::string_view machinePath);

// Machine folders of the product family, each with a trailing "/".
inline constexpr std::string_view kProgramFilesFolder = "/opt/";
inline constexpr std::string_view kCommonDataFolder = "/var/opt/";
inline constexpr std::string_view kMachineSettingsFolder = "/etc/opt/Kelvaran/";
inline constexpr std::string_view kRunFolder = "/run/Kelvaran/";
inline constexpr std::string_view kLogFolder = "/var/log/Kelvaran/Setup Log/";
// The socket folder of the database cluster setup makes on a test root.
inline constexpr std::string_view kTestRootClusterSocketFolder = "/run/postgresql/";

// The temporary folder: $TMPDIR when it is an absolute path, else "/tmp";
// always with a trailing "/".
std::string TempFolder();

}  // namespace platform::sys

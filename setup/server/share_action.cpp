/*
 * Records the network path of the process data folder and, when that folder is local, makes sure a
 * share of the fixed name points at it. Execute sets the path before it touches the share, then
 * keeps, replaces or adds the share according to what GetInfo finds. A failed share call leaves
 * its result in errorCode, a text for the user in errorText and the share manager's message, if
 * there is one, in the log.
 */
#include "share_action.h"

#include "package_action.h"
#include "server_strings.h"
#include "setup_root.h"
#include "usershares.h"
#include "utilities.h"
#include "volumes.h"

namespace setup::server {
namespace sys = platform::sys;
namespace {

// The size test keeps "/" from becoming an empty path.
std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

std::string NetworkPathOf(const std::string& folder) {
    if (folder.rfind("//", 0) == 0) return folder;
    const std::string path = sys::RootedPath(folder);
    const std::optional<sys::MountEntry> mount = sys::Current<sys::VolumeInfo>().MountOf(path);
    if (!mount || !sys::IsNetworkFileSystem(mount->fsType)) return {};
    // The clients reach the folder through the mount's source, never
    // through this computer's mount point.
    std::string below = path.substr(std::min(path.size(), mount->mountPoint.size()));
    while (!below.empty() && below.front() == '/') below.erase(0, 1);
    // With /mnt/pd mounted from //srv/share/, the folder /mnt/pd/sub/ leaves "sub/" below the
    // mount point and gives //srv/share/sub/. The mount point itself leaves nothing and gives
    // //srv/share/.
    std::string source = WithoutTrailingSlashes(mount->source);
    return WithOneTrailingSlash(below.empty() ? source : source + "/" + below);
}

CShareProcessDataAction::CShareProcessDataAction(CSetupApp& app, std::function<PackageAction()> primaryPackageAction)
    : app_(app), primaryPackageAction_(std::move(primaryPackageAction)) {
    name = ServerText(47);
    weight = 2000;
}

ActionResult CShareProcessDataAction::Validate() {
    switch (app_.Options().installMode()) {
    case kModeSingleWorkspace:
    case kModeNetworkClient: return kActionSkip;
    case kModeNetworkServer: return kActionRun;
    default:
        errorCode = -1;
        return kActionError;
    }
}

bool CShareProcessDataAction::Execute() {
    errorCode = 0;
    SetupOptions& o = app_.Options();
    if (app_.IsNetworkPath(o.programDataDir)) {
        o.programDataNetworkPath = NetworkPathOf(o.programDataDir);
        return true;
    }
    o.programDataNetworkPath = "//" + app_.GetComputerName() + "/" + kProcessDataShare + "/";
    // Reconfiguring with an unchanged folder leaves the share alone, but the path above is already
    // recorded for later steps.
    if (primaryPackageAction_ && primaryPackageAction_() == kPackageConfigure && !o.programDataChanged) return true;

    sys::ShareManager& shares = sys::Current<sys::ShareManager>();
    const std::string folder = WithoutTrailingSlashes(sys::RootedPath(o.programDataDir));
    std::string message;
    sys::ShareInfo existing;
    int result = shares.GetInfo(kProcessDataShare, existing, message);
    if (result == 0) {
        // Compared without trailing slashes. A share of this name on another folder is deleted so
        // that the name can be used again.
        if (existing.path == folder) return true;
        result = shares.Delete(kProcessDataShare, message);
        // A share that vanished since GetInfo is as good as deleted.
        if (result != 0 && result != sys::kShareNotFound) {
            errorCode = result;
            errorText = ServerTextWithCode(1015, result);
            if (!message.empty()) app_.LogLine(message);
            return false;
        }
    } else if (result != sys::kShareNotFound) {
        errorCode = result;
        errorText = ServerTextWithCode(1016, result);
        if (!message.empty()) app_.LogLine(message);
        return false;
    }
    const sys::ShareInfo share{kProcessDataShare, folder, kProcessDataShareRemark, sys::kEveryoneFullControl, false};
    result = shares.Add(share, message);
    if (result == 0) return true;
    errorCode = result;
    errorText = ServerTextWithCode(1016, result);
    if (!message.empty()) app_.LogLine(message);
    return false;
}

}  // namespace setup::server

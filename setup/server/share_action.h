// The install step of network server mode that shares the process data
// folder as "TaldrinProcessData2026" (a Samba usershare) and records the
// network path under which the clients and the later steps reach it.
#pragma once

#include <functional>
#include <string>

#include "install_sequence.h"
#include "setup_app.h"

namespace setup::server {

inline constexpr const char* kProcessDataShare = "TaldrinProcessData2026";
inline constexpr const char* kProcessDataShareRemark = "Taldrin ProcessData 2026";

class CShareProcessDataAction : public CInstallAction {
public:
    // `primaryPackageAction` answers the package action of the product
    // family's package.
    CShareProcessDataAction(CSetupApp& app, std::function<PackageAction()> primaryPackageAction);

    ActionResult Validate() override;
    bool Execute() override;

private:
    CSetupApp& app_;
    std::function<PackageAction()> primaryPackageAction_;
};

// The network path of a folder on a network mount: the mount's source
// with the folder's part below the mount point ("//srv/share/sub/",
// "srv:/export/sub/"); a "//" folder itself.  Empty for a local folder.
std::string NetworkPathOf(const std::string& folder);

}  // namespace setup::server

/*
 * Publishes and withdraws the cluster by writing or deleting one service file, whose path both
 * functions take from ClusterAnnouncementPath.
 */
#include "cluster_announcement.h"

#include <unistd.h>

#include <cerrno>

#include "dns_sd.h"
#include "server_finder.h"
#include "setup_root.h"
#include "text_file.h"

namespace setup::server {
namespace sys = platform::sys;

std::string ClusterAnnouncementPath() { return sys::RootedPath("/etc/avahi/services/taldrin-postgresql.service"); }

bool AnnounceCluster(int port, std::string& error) {
    const std::string text = sys::AvahiServiceFile("Taldrin database on %h", kInstanceServiceType, port,
                                                   {std::string(kInstanceTxtKey) + "=TALDRIN"});
    return sys::ReplaceFile(ClusterAnnouncementPath(), text, error);
}

// A file that is already gone counts as withdrawn, so calling this twice succeeds.
bool WithdrawClusterAnnouncement() { return unlink(ClusterAnnouncementPath().c_str()) == 0 || errno == ENOENT; }

}  // namespace setup::server

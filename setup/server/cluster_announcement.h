// The announcement of this computer's "taldrin" cluster on the network: a
// static Avahi service file (_postgresql._tcp with TXT "instance=TALDRIN"),
// which the Avahi daemon publishes for as long as the file exists.
#pragma once

#include <string>

namespace setup::server {

// /etc/avahi/services/taldrin-postgresql.service under the setup root.
std::string ClusterAnnouncementPath();
bool AnnounceCluster(int port, std::string& error);
bool WithdrawClusterAnnouncement();

}  // namespace setup::server

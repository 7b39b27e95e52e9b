// What whole runs of a network server on a test root share: the root's
// private Samba configuration, a free port for the data service, the
// service's greeting, and the service stopped at the end.
#pragma once

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "private_samba.h"

namespace setup::server::testing {

class ServerRunSide {
public:
    // `root` with its trailing "/": writes its etc/samba/smb.conf and
    // chooses the service's port.
    explicit ServerRunSide(std::string root) : root_(std::move(root)) {
        // The data service's account reaches its program below the root.
        std::filesystem::permissions(root_, std::filesystem::perms(0755));
        std::filesystem::create_directories(root_ + "etc/samba");
        sambaConfig = root_ + "etc/samba/smb.conf";
        std::ofstream(sambaConfig) << PrivateSambaConfig(root_ + "samba/");
        servicePort = Output("python3 -c 'import socket; s=socket.socket(); s.bind((\"127.0.0.1\", 0)); "
                             "print(s.getsockname()[1])'");
        servicePort.erase(servicePort.find_last_not_of('\n') + 1);
    }
    // Kills a data service the run left.
    ~ServerRunSide() {
        std::ifstream in(root_ + "run/Kelvaran/TaldrinServer2026.pid");
        int pid = 0;
        if (in >> pid && pid > 0) ::kill(pid, SIGKILL);
    }
    ServerRunSide(const ServerRunSide&) = delete;
    ServerRunSide& operator=(const ServerRunSide&) = delete;

    // The data service's greeting, waited for a little.
    std::string AskService() const {
        std::string answer;
        for (int i = 0; i < 100 && answer.empty(); ++i) {
            answer = Output("bash -c 'exec 3<>/dev/tcp/127.0.0.1/" + servicePort + " && head -c 100 <&3' 2>/dev/null");
            if (answer.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return answer;
    }
    // The share's definition as Samba reports it.
    std::string ShareInfo() const {
        return Output("net -s '" + sambaConfig + "' usershare info TaldrinProcessData2026 2>/dev/null");
    }

    std::string sambaConfig, servicePort;

private:
    static std::string Output(const std::string& command) {
        std::string text;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
            ::pclose(pipe);
        }
        return text;
    }
    std::string root_;
};

}  // namespace setup::server::testing

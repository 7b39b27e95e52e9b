// tdsrv: the product's data server (a stand-in).  It listens on the
// endpoints of the ServerAddress setting ("0.0.0.0:5115" when there is
// none; several separated by ";" or ",") and answers every connection with
// one status line.  With --local it is the local server: it holds the
// local lock for as long as it runs and stops on a line in its stop FIFO.
// SIGTERM and SIGINT stop it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "local_server.h"
#include "settings_store.h"
#include "setup_root.h"

namespace {
namespace sys = platform::sys;

volatile sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

constexpr const char* kStatusLine = "Taldrin Server 2026 ready\n";

std::vector<std::string> Endpoints() {
    std::string text = "0.0.0.0:5115";
    if (auto value = sys::ReadSetting(sys::Current<sys::SettingsStore>(), sys::Hive::Machine, sys::View::Bits64,
                                      "Software\\Kelvaran\\Taldrin 2026", "ServerAddress");
        value && value->type == sys::SettingValue::Type::Text && !value->text.empty())
        text = value->text;
    std::vector<std::string> endpoints;
    std::string current;
    for (char c : text + ";") {
        if (c == ';' || c == ',') {
            if (!current.empty()) endpoints.push_back(current);
            current.clear();
        } else if (c != ' ') {
            current += c;
        }
    }
    return endpoints;
}

int Listen(const std::string& endpoint) {
    const std::size_t colon = endpoint.rfind(':');
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(std::atoi(endpoint.substr(colon + 1).c_str())));
    if (colon == std::string::npos || inet_pton(AF_INET, endpoint.substr(0, colon).c_str(), &address.sin_addr) != 1)
        return -1;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    const bool local = argc > 1 && std::strcmp(argv[1], "--local") == 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::vector<pollfd> fds;
    int lock = -1;
    if (local) {
        const std::string run = sys::RootedPath(sys::kRunFolder);
        lock = sys::HoldLocalServerLock(run + sys::kLocalServerLock);
        if (lock < 0) {
            std::fprintf(stderr, "tdsrv: a local server runs already\n");
            return 1;
        }
        const std::string fifo = run + sys::kLocalServerStopFifo;
        // Read and write, so the FIFO never reports an end while no one
        // has it open for writing.
        const int stop = sys::MakeStopFifo(fifo) ? open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
        if (stop < 0) {
            std::fprintf(stderr, "tdsrv: cannot open %s\n", fifo.c_str());
            return 1;
        }
        fds.push_back({stop, POLLIN, 0});
    }
    const std::size_t firstListener = fds.size();
    for (const std::string& endpoint : Endpoints()) {
        const int fd = Listen(endpoint);
        if (fd < 0) {
            std::fprintf(stderr, "tdsrv: cannot listen on %s: %s\n", endpoint.c_str(), std::strerror(errno));
            return 1;
        }
        fds.push_back({fd, POLLIN, 0});
    }
    while (!stopRequested) {
        if (poll(fds.data(), fds.size(), 200) <= 0) continue;
        if (local && (fds[0].revents & POLLIN)) {
            char line[64];
            if (read(fds[0].fd, line, sizeof line) > 0) break;
        }
        for (std::size_t i = firstListener; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            const int client = accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            (void)!write(client, kStatusLine, std::strlen(kStatusLine));
            close(client);
        }
    }
    for (const pollfd& p : fds) close(p.fd);
    if (lock >= 0) close(lock);
    return 0;
}

// What the database tab suites share: the computer's name, test clusters
// made with pg_createcluster below the test root, and a network browser
// that keeps reporting announcements until it is stopped.
#pragma once

#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <thread>

#include "dns_sd.h"
#include "environment.h"
#include "process_output.h"
#include "tab_fixture.h"

namespace setup::wizard::testing {

// Reports "host<n>.local\INST" announcements every `periodMs` until
// stopped (or `limit` are reported).
class StreamingBrowser final : public sys::ServiceBrowser {
public:
    bool Browse(const std::string&, const std::function<bool(const sys::DnsSdService&)>& onFound, int,
                const std::atomic<bool>* stop) override {
        for (int n = 0; n < limit; ++n) {
            if (stop && stop->load()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
            if (!onFound({"db", "host" + std::to_string(n) + ".local", 5432, {"instance=INST"}})) return true;
            reported.fetch_add(1);
        }
        return true;
    }
    int periodMs = 2;
    int limit = 1000000;
    std::atomic<int> reported{0};
};

class DatabaseTabTest : public TabTest {
protected:
    void SetUp() override {
        TabTest::SetUp();
        environment.facts.computerName = "TESTHOST";
        environment.facts.hostName = "testhost";
        app->ReadEnvironment(environment);
    }
    // Makes PostgreSQL clusters of this computer below the test root (not
    // started), as pg_lsclusters then lists them.
    void MakeClusters(const std::vector<std::pair<std::string, std::string>>& clusters) {
        std::filesystem::permissions(Root(), std::filesystem::perms(0755));
        for (const auto& [name, port] : clusters) {
            const std::string data = Root() + "var/lib/postgresql/15/" + name;
            std::filesystem::create_directories(data);
            std::filesystem::create_directories(Root() + "run/postgresql");
            Run({"chown", "-R", "postgres", Root() + "var/lib/postgresql", Root() + "run/postgresql"});
            Run({"env", "PG_CLUSTER_CONF_ROOT=" + Root() + "etc/postgresql", "pg_createcluster", "15", name, "-d", data,
                 "-s", Root() + "run/postgresql", "-p", port, "-l", Root() + name + ".log"});
        }
    }
    static void Run(const std::vector<std::string>& command) {
        sys::ProcessRequest request{command.front(), {command.begin() + 1, command.end()}};
        std::string output, error;
        const sys::ProcessExit end = sys::RunForOutput(sys::Current<sys::ProcessLauncher>(), request, output, error);
        ASSERT_TRUE(end.Succeeded()) << command.front() << ": " << error << output;
    }
    // Runs `act` on the modal dialog that the next call opens.
    template <class Dialog>
    static void OnModal(std::function<void(Dialog&)> act) {
        QTimer::singleShot(0, [act] {
            const bool open = QTest::qWaitFor(
                [] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()) != nullptr; }, 5000);
            ASSERT_TRUE(open) << "no dialog";
            act(*qobject_cast<Dialog*>(QApplication::activeModalWidget()));
        });
    }

    sys::FixedEnvironment environment;
    sys::FixedBrowser browser;
    sys::ScopedBackend<sys::ServiceBrowser> useBrowser{browser};
};

}  // namespace setup::wizard::testing

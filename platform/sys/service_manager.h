// Services: a program registered to run in the background from system
// start.  A service is a systemd unit file "<name>.service" in
// /etc/systemd/system/ under the setup root; systemd runs it when it is the
// init process, and otherwise the project's own supervisor runs the same
// unit's program (a detached start with a pid file in /run/Kelvaran/,
// SIGTERM to stop, a check of the pid to query).  Results are 0 or the
// service control codes below (or errno of a failing file operation).
#pragma once

#include <string>
#include <string_view>

#include "backend.h"

namespace platform::sys {

constexpr int kServiceAlreadyRunning = 1056;
constexpr int kServiceDoesNotExist = 1060;
constexpr int kServiceNotActive = 1062;
constexpr int kServiceExists = 1073;

enum class ServiceState { Stopped, StartPending, Running, StopPending };

struct ServiceConfig {
    std::string name;         // "TaldrinServer2026"
    std::string displayName;  // the unit's Description
    std::string description;
    std::string program;      // a machine path, unquoted
    std::string user;         // the account it runs as; empty: root
};

// The unit file's text: ExecStart quoted (a blank in the path is no
// separator), the description as a comment, started at boot.
std::string UnitFileText(const ServiceConfig& config);
// The account of a unit file's User= line; empty when none.
std::string UnitUser(std::string_view unitText);
// The program of a unit file's ExecStart, unquoted; empty when none.
std::string UnitProgram(std::string_view unitText);
// The unit file of a service (a file-system path under the setup root).
std::string UnitFilePath(std::string_view name);

class ServiceManager {
public:
    virtual ~ServiceManager() = default;
    // Whether services can be managed at all (0, or the reason).
    virtual int Open() = 0;
    virtual int Create(const ServiceConfig& config) = 0;         // kServiceExists when registered
    virtual int ChangeConfig(const ServiceConfig& config) = 0;   // kServiceDoesNotExist
    virtual int Query(const std::string& name, ServiceState& state) = 0;
    virtual int Start(const std::string& name) = 0;              // kServiceAlreadyRunning
    virtual int Stop(const std::string& name) = 0;               // kServiceNotActive
    virtual int Delete(const std::string& name) = 0;
};

// Writes and removes unit files (registering makes the service's account
// a system user of the machine when it does not exist, never on a test
// root); the running of services is left to the two backends below.
class UnitFileServices : public ServiceManager {
public:
    int Open() override { return 0; }
    int Create(const ServiceConfig& config) override;
    int ChangeConfig(const ServiceConfig& config) override;
    int Delete(const std::string& name) override;

protected:
    bool Registered(const std::string& name) const;
    int Write(const ServiceConfig& config);
    // After a unit file changed.
    virtual void Reload() {}
};

// systemd, through systemctl.
class SystemdServices final : public UnitFileServices {
public:
    int Open() override;
    int Query(const std::string& name, ServiceState& state) override;
    int Start(const std::string& name) override;
    int Stop(const std::string& name) override;
    int Delete(const std::string& name) override;

private:
    void Reload() override;
};

// The project's supervisor: runs the unit's program detached (its own
// session, output to /var/log/Kelvaran/<name>.log), keeps its pid in
// /run/Kelvaran/<name>.pid, stops it with SIGTERM.  It runs as the unit's
// account ("nobody" on a test root where the machine lacks that account).
class SupervisorServices final : public UnitFileServices {
public:
    int Query(const std::string& name, ServiceState& state) override;
    int Start(const std::string& name) override;
    int Stop(const std::string& name) override;
    int Delete(const std::string& name) override;
    // The pid of a running service; 0 when none.
    int RunningPid(const std::string& name) const;
};

// systemd when it is the init process and the setup root is "/", else the
// supervisor.
}  // namespace platform::sys

namespace platform {
template <>
sys::ServiceManager& RealBackend<sys::ServiceManager>();
}  // namespace platform

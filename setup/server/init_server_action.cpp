/*
 * Stops, removes, registers and starts the product's server as a system service, with its firewall
 * rule, as far as the flags given to the constructor ask for it. Execute runs the chosen parts in
 * a fixed order, taking down before setting up, so one step can replace a running server. The
 * first failing part ends the step with its code and text stored by Failure; the firewall parts
 * are the exception and never fail it. Starting and stopping poll the service manager until the
 * wanted state is seen or the rounds run out.
 */
#include "init_server_action.h"

#include <chrono>
#include <thread>

#include "firewall_rules.h"
#include "local_server.h"
#include "server_strings.h"
#include "setup_root.h"
#include "utilities.h"

namespace setup::server {
namespace sys = platform::sys;
namespace {

constexpr int kTimeoutCode = 1460;
constexpr int kWaitMs = 1000;
constexpr int kAnyProtocol = 256;

}  // namespace

CInitServerAction::CInitServerAction(CSetupApp& app, int flags) : app_(app), flags_(flags) {
    // One setting-up flag is enough for text 71, even when stop flags are set as well; text 72 is
    // for steps that only take down.
    name = ServerText(flags & (kServerRegister | kServerAddFirewallRule | kServerStart) ? 71 : 72);
    weight = 1000;
    // The pause is kept in a member, so the polling loops can be given another one in place of a
    // real sleep.
    wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

std::string CInitServerAction::ServerProgram() const { return app_.Options().installDir + "bin/tdsrv"; }

ActionResult CInitServerAction::Validate() {
    // Without one of the six lowest flag bits the install mode is not consulted, and the step runs
    // in every mode.
    if (!(flags_ & 0x3F)) return kActionRun;
    switch (app_.Options().installMode()) {
    case kModeSingleWorkspace:
    case kModeNetworkClient: return kActionSkip;
    case kModeNetworkServer: return kActionRun;
    default: return kActionError;
    }
}

// Returns false so that callers can record a failure and leave in one statement.
bool CInitServerAction::Failure(int code, std::string text) {
    errorCode = code;
    errorText = std::move(text);
    return false;
}

// A given text is shown as it is. Without one the flags choose, and stopping comes first: a step
// that both stops and starts shows text 74. With neither kind of flag the empty value is passed
// on.
void CInitServerAction::SetStatusText(const std::optional<std::string>& text) {
    if (text) return CInstallAction::SetStatusText(text);
    if (flags_ & (kServerStopLocal | kServerStop)) return CInstallAction::SetStatusText(ServerText(74));
    if (flags_ & (kServerRegister | kServerStart)) return CInstallAction::SetStatusText(ServerText(73));
    CInstallAction::SetStatusText(text);
}

bool CInitServerAction::Execute() {
    errorCode = 0;
    sys::ServiceManager& services = sys::Current<sys::ServiceManager>();
    if (flags_ & kServerStopLocal) {
        SetStatusText(ServerText(74));
        if (!StopLocalServer()) return false;
    }
    if (flags_ & kServerStop) {
        SetStatusText(ServerText(74));
        if (!StopService(services)) return false;
    }
    if (flags_ & kServerRemoveFirewallRule) {
        app_.LogLine("InitServer: Removing firewall rule");
        app_.RemoveFirewallRule(kServerRuleName);
    }
    // Deleting comes after the stop and before the registration, so a step with all three flags
    // ends with a newly created service.
    if ((flags_ & kServerDelete) && !DeleteService(services)) return false;
    // Half of the step's weight of 1000: the taking down is done.
    SetProgress(500);
    if (flags_ & kServerRegister) {
        SetStatusText(ServerText(73));
        if (!RegisterService(services)) return false;
    }
    // Its result is not looked at, so the service is started even if the rule could not be made.
    if (flags_ & kServerAddFirewallRule) AddFirewallRule();
    if (flags_ & kServerStart) {
        SetStatusText(ServerText(73));
        return StartService(services);
    }
    return true;
}

// Nothing running counts as success, and so does a server without a stop fifo, which cannot be
// signalled or waited for. Only a timeout fails the step.
bool CInitServerAction::StopLocalServer() {
    const std::string run = sys::RootedPath(sys::kRunFolder);
    const std::string lock = run + sys::kLocalServerLock, fifo = run + sys::kLocalServerStopFifo;
    const sys::LocalServerStop result = sys::StopLocalServer(lock, fifo, localServerTimeoutMs);
    if (result == sys::LocalServerStop::NotRunning) {
        app_.LogLine("InitServer: Local server is not running");
        return true;
    }
    app_.LogLine("InitServer: Signalling local server to stop");
    switch (result) {
    case sys::LocalServerStop::NotRunning: break;
    case sys::LocalServerStop::NoStopFifo:
        app_.LogLine("InitServer: Local server does not support stop event (older version), skipping wait");
        return true;
    case sys::LocalServerStop::TimedOut: return Failure(kTimeoutCode, "Timeout waiting for local server to stop");
    case sys::LocalServerStop::Stopped: break;
    }
    app_.LogLine("InitServer: Local server stopped");
    return true;
}

bool CInitServerAction::OpenManager(sys::ServiceManager& services) {
    const int rc = services.Open();
    return rc == 0 || Failure(rc, ServerTextWithCode(1033, rc));
}

bool CInitServerAction::RegisterService(sys::ServiceManager& services) {
    if (!OpenManager(services)) return false;
    app_.LogLine("InitServer: Registering service");
    const sys::ServiceConfig config{kServiceName, kServiceDisplayName, kServiceDescription, ServerProgram(),
                                    kServiceAccount};
    // An existing service gets the new configuration instead of an error, so registering again
    // over an earlier installation works.
    int rc = services.Create(config);
    if (rc == sys::kServiceExists) {
        rc = services.ChangeConfig(config);
        if (rc != 0) return Failure(rc, ServerText(1036));
    } else if (rc != 0) {
        return Failure(rc, ServerText(1035));
    }
    app_.LogLine("InitServer: Service registered successfully");
    return true;
}

bool CInitServerAction::StartService(sys::ServiceManager& services) {
    if (!OpenManager(services)) return false;
    app_.LogLine("InitServer: Starting service");
    sys::ServiceState state;
    int rc = services.Query(kServiceName, state);
    if (rc != 0) return Failure(rc, ServerTextWithCode(1034, rc));
    if (state == sys::ServiceState::Running) {
        app_.LogLine("InitServer: Service is already running");
        return true;
    }
    rc = services.Start(kServiceName);
    // Another party may start the service between the query and this call; that answer is as good
    // as a start.
    if (rc != 0 && rc != sys::kServiceAlreadyRunning) return Failure(rc, ServerText(1038));
    for (int round = 0; round < kServiceRounds; ++round) {
        // A failed query is not an error here, it just uses up a round. Stopped after an accepted
        // start means the server has ended again, so the wait is cut short with a failure instead
        // of running to the timeout.
        if (services.Query(kServiceName, state) == 0) {
            if (state == sys::ServiceState::Running) return true;
            if (state == sys::ServiceState::Stopped) return Failure(sys::kServiceNotActive, ServerText(1038));
        }
        wait(kWaitMs);
    }
    return Failure(kTimeoutCode, "Timeout waiting for service to start");
}

bool CInitServerAction::StopService(sys::ServiceManager& services) {
    if (!OpenManager(services)) return false;
    app_.LogLine("InitServer: Stopping service");
    sys::ServiceState state;
    int rc = services.Query(kServiceName, state);
    // For stopping, a service that does not exist, is stopped already or becomes inactive before
    // the call is the wanted result, so each of these answers true.
    if (rc == sys::kServiceDoesNotExist) {
        app_.LogLine("InitServer: Service does not exist");
        return true;
    }
    if (rc != 0) return Failure(rc, ServerTextWithCode(1034, rc));
    if (state == sys::ServiceState::Stopped) {
        app_.LogLine("InitServer: Service is not running");
        return true;
    }
    rc = services.Stop(kServiceName);
    if (rc == sys::kServiceNotActive) {
        app_.LogLine("InitServer: Service is not running");
        return true;
    }
    if (rc != 0) return Failure(rc, ServerText(1039));
    for (int round = 0; round < kServiceRounds; ++round) {
        // Unlike the start, no state ends this loop early with a failure; states other than
        // Stopped are waited out.
        if (services.Query(kServiceName, state) == 0 && state == sys::ServiceState::Stopped) return true;
        wait(kWaitMs);
    }
    return Failure(kTimeoutCode, "Timeout waiting for service to stop");
}

bool CInitServerAction::DeleteService(sys::ServiceManager& services) {
    if (!OpenManager(services)) return false;
    app_.LogLine("InitServer: Unregistering service");
    const int rc = services.Delete(kServiceName);
    // Lets a removal be repeated: a service that is already gone counts as deleted.
    if (rc == sys::kServiceDoesNotExist) {
        app_.LogLine("InitServer: Service does not exist");
        return true;
    }
    return rc == 0 || Failure(rc, ServerText(1037));
}

void CInitServerAction::AddFirewallRule() {
    app_.LogLine("InitServer: Adding firewall rule");
    const std::string program = ServerProgram();
    const int rc = app_.AddFirewallRule(program, kServerRuleName, kServerRuleGrouping, kAnyProtocol, sys::kDirectionIn);
    // Logged and not passed to Failure, so a missing rule does not undo the installation. The code
    // is shown as eight hexadecimal digits: 5 appears as 0x00000005, and -1 as 0xFFFFFFFF through
    // the unsigned cast.
    if (rc != 0) app_.LogFormat("Error (0x%08X). Failed to create firewall rule \"%s\"", unsigned(rc), program.c_str());
}

}  // namespace setup::server

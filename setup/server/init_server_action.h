// The install step for the product's data service ("TaldrinServer2026")
// and its local server: one instance per set of flag bits, each bit one
// piece of work, done in a fixed order (stop the local server, stop the
// service, remove the firewall rule, delete, register, add the rule,
// start).  Stopping or deleting what is not there succeeds.
#pragma once

#include <functional>

#include "install_sequence.h"
#include "server_flags.h"
#include "service_manager.h"
#include "setup_app.h"

namespace setup::server {

inline constexpr const char* kServiceName = "TaldrinServer2026";
inline constexpr const char* kServiceDisplayName = "Taldrin Server 2026";
inline constexpr const char* kServiceDescription = "Provides data services for Taldrin";
inline constexpr const char* kServiceAccount = "taldrin";
inline constexpr const char* kServerRuleName = "Taldrin Server 2026";
inline constexpr const char* kServerRuleGrouping = "Taldrin 2026";
inline constexpr int kLocalServerTimeoutMs = 30000;
inline constexpr int kServiceRounds = 30;

class CInitServerAction : public CInstallAction {
public:
    CInitServerAction(CSetupApp& app, int flags);

    ActionResult Validate() override;
    bool Execute() override;
    // The step's status from its start is what it does first ("Stopping
    // server..."), not the sequence's "Configuring ...", so two server
    // steps in a row show one status line, not the pair twice.
    void SetStatusText(const std::optional<std::string>& text) override;

    // The data server program: INSTALLDIR + "bin/tdsrv".
    std::string ServerProgram() const;

    // How the step waits between two status queries, and how long for the
    // local server; replaceable so tests need not wait for real.
    std::function<void(int milliseconds)> wait;
    int localServerTimeoutMs = kLocalServerTimeoutMs;

private:
    bool StopLocalServer();
    bool OpenManager(platform::sys::ServiceManager& services);
    bool RegisterService(platform::sys::ServiceManager& services);
    bool StartService(platform::sys::ServiceManager& services);
    bool StopService(platform::sys::ServiceManager& services);
    bool DeleteService(platform::sys::ServiceManager& services);
    void AddFirewallRule();
    bool Failure(int code, std::string text);

    CSetupApp& app_;
    int flags_;
};

}  // namespace setup::server

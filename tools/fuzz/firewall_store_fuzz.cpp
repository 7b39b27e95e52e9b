// The firewall rule store's reader on any bytes; rules it reads are written
// as text again and must read back the same.
#include "firewall_rules.h"
#include "setup_fuzz.h"

namespace sys = platform::sys;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sys::FirewallRules seed;
    seed.rules.push_back({"Taldrin Server 2026", "/opt/Kelvaran/Taldrin 2026/bin/tdsrv", "Taldrin 2026",
                          sys::kProtocolTcp, sys::kDirectionIn, sys::kAllFirewallProfiles, true});
    seed.applications.push_back({sys::kCurrentFirewallProfile, "/media/cdrom/bin/setup", "Taldrin \"Setup\"", false});
    fuzz::WriteSeed("firewall.rules", seed.Text());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sys::FirewallRules rules;
    sys::FileError error;
    if (sys::ReadModelFile(fuzz::WriteSetupFile("firewall.rules", data, size), rules, error) != sys::ReadStatus::Ok)
        return 0;
    sys::FirewallRules again;
    fuzz::RoundTrip(again.Parse(fuzz::Lines(rules.Text()), error), "written rules are refused");
    fuzz::RoundTrip(again.rules == rules.rules && again.applications == rules.applications,
                    "the rules read back otherwise");
    return 0;
}

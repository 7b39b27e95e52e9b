// setupctl: setup's services from the command line, without a window.
//   setupctl settings dump [machine|user]   the settings store
//   setupctl firewall dump                  the firewall rule store
//   setupctl run [setup switches...]        a headless run of the install
//                                           sequence with console progress
//   setupctl pkg-info PACKAGE               what a package says of its product
//   setupctl convert [options] SRC DST      a legacy process database converted
//                                           and restructured
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "console_progress.h"
#include "convert_command.h"
#include "firewall_rules.h"
#include "package_info_command.h"
#include "settings_store.h"
#include "setup_app.h"
#include "utilities.h"

namespace {
namespace sys = platform::sys;
using Arguments = std::vector<std::string>;

int Usage() {
    std::fprintf(stderr,
                 "usage: setupctl settings dump [machine|user]\n"
                 "       setupctl firewall dump\n"
                 "       setupctl run [setup switches...]\n"
                 "       setupctl pkg-info PACKAGE\n"
                 "       setupctl convert [--driver=NAME] [--file-attribute=KEY] SRC DST\n");
    return 2;
}

int SettingsCommand(const Arguments& args) {
    if (args.empty() || args[0] != "dump" || args.size() > 2) return Usage();
    std::vector<sys::Hive> hives = {sys::Hive::Machine, sys::Hive::User};
    if (args.size() == 2) {
        if (args[1] == "machine") hives = {sys::Hive::Machine};
        else if (args[1] == "user") hives = {sys::Hive::User};
        else return Usage();
    }
    sys::SettingsStore& store = sys::Current<sys::SettingsStore>();
    int status = 0;
    for (sys::Hive hive : hives) {
        sys::SettingsTree tree;
        sys::FileError error;
        std::printf("; %s hive: %s\n", hive == sys::Hive::Machine ? "machine" : "user", store.Location(hive).c_str());
        if (store.Read(hive, tree, error) == sys::ReadStatus::Damaged) {
            std::fprintf(stderr, "setupctl: %s\n", error.Message().c_str());
            status = 1;
            continue;
        }
        std::fputs(tree.Text().c_str(), stdout);
    }
    return status;
}

int FirewallCommand(const Arguments& args) {
    if (args.size() != 1 || args[0] != "dump") return Usage();
    sys::FirewallStore& store = sys::Current<sys::FirewallStore>();
    sys::FirewallRules rules;
    sys::FileError error;
    std::printf("; firewall rules: %s\n", store.Location().c_str());
    if (store.Read(rules, error) == sys::ReadStatus::Damaged) {
        std::fprintf(stderr, "setupctl: %s\n", error.Message().c_str());
        return 1;
    }
    std::fputs(rules.Text().c_str(), stdout);
    return 0;
}

int RunCommand(const Arguments& args) {
    setup::CSetupApp app;
    app.ReadEnvironment(sys::Current<sys::Environment>());
    const setup::CSetupCommandLineInfo commandLine = setup::CSetupCommandLineInfo::Parse(args);
    int result = app.ApplyCommandLine(commandLine);
    app.LogFormat("Command line: %s", setup::JoinCommandLine(args).c_str());
    if (result != 0) {
        std::fprintf(stderr, "setupctl: %s\n", app.GetConfigError().c_str());
    } else {
        setup::ConsoleProgressHandler progress;
        app.GetSequence().Run(progress);
        result = app.OutcomeCode();
    }
    app.LogFormat("Exit code: %i", result);
    std::fprintf(stderr, "Exit code: %i\n", result);
    return setup::ProcessExitStatus(result);
}

struct Command {
    const char* name;
    int (*run)(const Arguments&);
};

constexpr Command kCommands[] = {
    {"settings", SettingsCommand},
    {"firewall", FirewallCommand},
    {"run", RunCommand},
    {"pkg-info", [](const Arguments& a) { return setup::installer::RunPackageInfoCommand(a, std::cout, std::cerr); }},
    {"convert", [](const Arguments& a) { return setup::converter::RunConvertCommand(a, std::cout, std::cerr); }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const Arguments args(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0) return c.run(args);
    return Usage();
}

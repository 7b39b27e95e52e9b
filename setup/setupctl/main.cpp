// setupctl: setup's services from the command line, without a window.
//   setupctl settings dump [machine|user]   the settings store
//   setupctl firewall dump                  the firewall rule store
//   setupctl plan [run switches] [setup switches...]
//                                           the plan a run would follow
//   setupctl run [run switches] [setup switches...]
//                                           a whole run without the wizard,
//                                           with console progress
//     run switches: --action=install|upgrade|configure|repair|uninstall,
//     --option=ACTION (Plenix), --mode=1|2|3, --medium=DIR
//   setupctl detect [--medium=DIR]          what is installed, what the medium
//                                           holds, the actions a run chooses
//   setupctl pkg-info PACKAGE               what a package says of its product
//   setupctl convert [options] SRC DST      a legacy process database converted
//                                           and restructured
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <iostream>
#include <string>
#include <vector>

#include "console_progress.h"
#include "convert_command.h"
#include "database_steps.h"
#include "firewall_rules.h"
#include "headless_run.h"
#include "package_info_command.h"
#include "prerequisites.h"
#include "run_end.h"
#include "taldrin_package.h"
#include "installer.h"
#include "settings_store.h"
#include "setup_lock.h"
#include "setup_strings.h"
#include "setup_root.h"
#include "setup_app.h"
#include "utilities.h"

namespace {
namespace sys = platform::sys;
using Arguments = std::vector<std::string>;

int Usage() {
    std::fprintf(stderr,
                 "usage: setupctl settings dump [machine|user]\n"
                 "       setupctl firewall dump\n"
                 "       setupctl plan [--action=A] [--option=A] [--mode=M] [--medium=DIR] [setup switches...]\n"
                 "       setupctl run [--action=A] [--option=A] [--mode=M] [--medium=DIR] [setup switches...]\n"
                 "       setupctl detect [--medium=DIR]\n"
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

// One setup at a time, as the setup program: the lock is taken before
// anything reads the installed products and held to the end of the command
// (and what a killed run left is settled under it).  0, or the code that
// ends the command: 1618 when another setup runs.
int TakeSetupLock(sys::SetupLock& lock) {
    std::string error;
    const int begun = setup::installer::BeginSetupRun(lock, error);
    if (begun == setup::installer::kInstallAlreadyRunning)
        std::fprintf(stderr, "setupctl: %s\n", setup::LoadSetupString(1000).c_str());
    else if (begun != 0)
        std::fprintf(stderr, "setupctl: %s\n", error.c_str());
    return begun;
}

// The application of a headless command: the environment (with the medium
// given), the setup switches applied, the plan prepared.  0, or the code
// that ends the command.
int PrepareRun(Arguments args, setup::CSetupApp& app, setup::HeadlessRun& run) {
    setup::HeadlessRequest request;
    std::string error;
    if (!setup::TakeHeadlessSwitches(args, request, error)) {
        std::fprintf(stderr, "setupctl: %s\n", error.c_str());
        return -1;
    }
    sys::FixedEnvironment environment;
    environment.facts = sys::Current<sys::Environment>().Facts();
    if (!request.medium.empty()) environment.facts.modulePath = request.medium + "/bin/setup";
    app.ReadEnvironment(environment);
    const setup::CSetupCommandLineInfo commandLine = setup::CSetupCommandLineInfo::Parse(args);
    int result = app.ApplyCommandLine(commandLine);
    app.LogFormat("Command line: %s", setup::JoinCommandLine(args).c_str());
    if (result != 0) {
        std::fprintf(stderr, "setupctl: %s\n", app.GetConfigError().c_str());
        return result;
    }
    if (!run.Prepare(request, error)) {
        std::fprintf(stderr, "setupctl: %s\n", error.c_str());
        app.LogFormat("Plan: %s", error.c_str());
        app.SetError(run.FailureCode());
        return run.FailureCode();
    }
    return 0;
}

// The program that resumes a run after the restart: the medium's setup,
// else the installed product's.
std::string ResumeProgram(const setup::CSetupApp& app, const Arguments& args) {
    for (const std::string& a : args)
        if (a.rfind("--medium=", 0) == 0 || a == "--medium") return app.GetMediumFolder() + "/bin/setup";
    return app.Options().installDir + "setup";
}

int PlanCommand(const Arguments& args) {
    sys::SetupLock lock;
    if (const int locked = TakeSetupLock(lock); locked != 0) return setup::ProcessExitStatus(locked);
    setup::CSetupApp app;
    setup::PlanSteps steps(app);
    setup::HeadlessRun run(app, steps);
    setup::BindDatabaseSteps(steps, app, [&run] { return run.Product().action; });
    const int result = PrepareRun(args, app, run);
    if (result < 0) return Usage();
    if (result != 0) return setup::ProcessExitStatus(result);
    std::printf("Product: %s, option: %s, mode: %i\n", setup::PackageActionName(run.Product().action),
                setup::PackageActionName(run.Option().action), app.Options().installMode());
    for (const std::string& row : run.Plan().Rows()) std::printf("%s\n", row.c_str());
    return 0;
}

// SIGINT, SIGTERM and SIGHUP during a run: the first cancels it as the
// wizard's Cancel does, so the run stops at the next point where it can
// (the action under way completes or is rolled back) and ends as
// cancelled, its test cluster stopped; a second one ends the process.
class InterruptWatch {
public:
    explicit InterruptWatch(setup::CSetupApp& app) : app_(app) {
        if (::pipe2(pipe_, O_CLOEXEC) != 0) return;
        writeEnd.store(pipe_[1]);
        struct sigaction action {};
        action.sa_handler = [](int) {
            const char c = 1;
            [[maybe_unused]] const ssize_t n = ::write(writeEnd.load(), &c, 1);
        };
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
        thread_ = std::thread([this] {
            char c = 0;
            while (::read(pipe_[0], &c, 1) < 0 && errno == EINTR) {
            }
            if (c != 1) return;
            interrupted_.store(true);
            std::fprintf(stderr, "setupctl: interrupted, cancelling the run\n");
            app_.LogLine("Interrupted: cancelling the run.");
            app_.GetSequence().Cancel();
        });
    }
    ~InterruptWatch() {
        if (!thread_.joinable()) return;
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
        const char c = 0;
        [[maybe_unused]] const ssize_t n = ::write(pipe_[1], &c, 1);
        thread_.join();
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    // A signal came before the sequence ran (its cancel had nothing to stop).
    bool Interrupted() const { return interrupted_.load(); }

private:
    static inline std::atomic<int> writeEnd{-1};
    setup::CSetupApp& app_;
    int pipe_[2] = {-1, -1};
    std::atomic<bool> interrupted_{false};
    std::thread thread_;
};

int RunCommand(const Arguments& args) {
    sys::SetupLock lock;
    if (const int locked = TakeSetupLock(lock); locked != 0) {
        std::fprintf(stderr, "Exit code: %i\n", locked);
        return setup::ProcessExitStatus(locked);
    }
    setup::CSetupApp app;
    setup::PlanSteps steps(app);
    setup::HeadlessRun run(app, steps);
    setup::BindDatabaseSteps(steps, app, [&run] { return run.Product().action; });
    std::optional<InterruptWatch> watch;
    watch.emplace(app);
    const int prepared = PrepareRun(args, app, run);
    if (prepared < 0) return Usage();
    if (prepared == 0) {
        if (app.IsResuming()) setup::RemoveResumeRegistration();
        setup::CSQLServerPackage::StartTestRootCluster(app);
        setup::ConsoleProgressHandler progress;
        if (watch->Interrupted()) app.SetState(setup::kStateCancelled);
        else app.GetSequence().Run(progress);
        run.LeaveForResume();
        setup::CSQLServerPackage::StopTestRootCluster(app);
    }
    watch.reset();
    // The same end as the setup program's: the answer file and the resume
    // registration for a run that goes on after a restart.
    return setup::ProcessExitStatus(setup::FinishRun(app, ResumeProgram(app, args)));
}

// What is installed and what the medium holds, and the actions a run
// would choose.
int DetectCommand(const Arguments& args) {
    Arguments rest = args;
    setup::HeadlessRequest request;
    std::string error;
    if (!setup::TakeHeadlessSwitches(rest, request, error) || !rest.empty() || request.action ||
        request.optionAction || request.installMode != setup::kModeNone)
        return Usage();
    sys::SetupLock lock;
    if (const int locked = TakeSetupLock(lock); locked != 0) return setup::ProcessExitStatus(locked);
    setup::CSetupApp app;
    sys::FixedEnvironment environment;
    environment.facts = sys::Current<sys::Environment>().Facts();
    if (!request.medium.empty()) environment.facts.modulePath = request.medium + "/bin/setup";
    app.ReadEnvironment(environment);
    setup::CTaldrinPackage product(app, setup::kConfigureProduct);
    setup::CPlenixPackage option(app);
    product.ReadDefaultFolders();
    const std::pair<const char*, setup::CPrimaryPackage*> products[] = {{"Product", &product}, {"Option", &option}};
    static const char* const kAnswers[] = {"chosen", "not available", "package unreadable", "newer installed",
                                           "other build installed"};
    for (const auto& [label, package] : products) {
        const bool detected = package->Detect();
        const int answer = package->DetermineAction();
        std::printf("%s: %s\n", label, package->GetName().c_str());
        const std::string version = package->GetInstalledVersion().Format("%i.%i.%04i.%i");
        std::printf("  installed: %s\n", !detected ? "cannot be determined" : package->IsDetected() ? version.c_str() : "no");
        std::printf("  on the medium: %s\n", package->SourceExists() ? package->GetSourcePath().c_str() : "no");
        const setup::PackageAction action = answer == setup::kActionChosen ? package->action : setup::kPackageNone;
        std::printf("  action: %s (%s)\n", setup::PackageActionName(action),
                    answer >= 0 && answer <= 4 ? kAnswers[answer] : "?");
    }
    return 0;
}

struct Command {
    const char* name;
    int (*run)(const Arguments&);
};

constexpr Command kCommands[] = {
    {"settings", SettingsCommand},
    {"firewall", FirewallCommand},
    {"plan", PlanCommand},
    {"run", RunCommand},
    {"detect", DetectCommand},
    {"pkg-info", [](const Arguments& a) { return setup::installer::RunPackageInfoCommand(a, std::cout, std::cerr); }},
    {"convert", [](const Arguments& a) { return setup::converter::RunConvertCommand(a, std::cout, std::cerr); }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    // A root that is set but not absolute is refused rather than taken for
    // the machine itself.
    if (const std::string problem = sys::SetupRootProblem(); !problem.empty()) {
        std::fprintf(stderr, "setupctl: %s\n", problem.c_str());
        return 1;
    }
    const Arguments args(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0) return c.run(args);
    return Usage();
}

// The setup program.
#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <fcntl.h>
#include <unistd.h>

#include "package_products.h"
#include "message_box_qt.h"
#include "run_driver.h"
#include "setup_program.h"
#include "utilities.h"
#include "wizard.h"

namespace sys = platform::sys;
using namespace setup;

namespace {

// Whether a window can be shown: Qt ends the process when it finds no
// display, so setup looks first.
bool CanShowUi() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string_view(platform) != "xcb" && std::string_view(platform) != "wayland")
        return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

// SIGINT, SIGTERM and SIGHUP: the first ends the wizard as a confirmed
// Cancel does (an installation under way stops at its next point, and the
// run ends as cancelled with its test cluster stopped); a second one ends
// the process.  The handler only writes to a pipe the wizard watches.
int gInterruptPipe[2] = {-1, -1};

void WatchInterrupts() {
    if (::pipe2(gInterruptPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = [](int) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(gInterruptPipe[1], &c, 1);
    };
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool ui = CanShowUi();
    std::unique_ptr<QApplication> qt;
    if (ui) qt = std::make_unique<QApplication>(argc, argv);
    if (ui) WatchInterrupts();
    const std::unique_ptr<app::RunDriver> driver = ui ? app::RunDriver::FromEnvironment() : nullptr;
    sys::QtMessageBoxes qtBoxes;
    if (driver)
        sys::Install<sys::MessageBoxes>(driver->Boxes());
    else if (ui)
        sys::Install<sys::MessageBoxes>(&qtBoxes);

    app::ProgramServices services;
    services.makeProducts = [](CSetupApp& app) { return std::make_unique<app::PackageProducts>(app); };
    services.runWizard = [&](CSetupApp& app, app::StartupProducts& products) {
        if (!ui) throw std::runtime_error("no display to show the wizard on");
        wizard::WizardContext context{app, products};
        wizard::CSetupWizard wizard(context);
        wizard.AddPages();
        if (driver) driver->Attach(wizard);
        std::unique_ptr<QSocketNotifier> interrupts;
        if (gInterruptPipe[0] >= 0) {
            interrupts = std::make_unique<QSocketNotifier>(gInterruptPipe[0], QSocketNotifier::Read);
            QObject::connect(interrupts.get(), &QSocketNotifier::activated, &wizard, [&wizard] {
                char c = 0;
                while (::read(gInterruptPipe[0], &c, 1) > 0) {
                }
                wizard.Interrupt();
            });
        }
        wizard.show();
        wizard.Start();
        wizard.exec();
    };
    services.languageDialog = [&](int& language) {
        if (!ui) return -1;
        return driver ? driver->RunLanguageDialog(language) : wizard::RunLanguageDialog(language);
    };
    services.exec = [](const std::string& program, const std::vector<std::string>& args) {
        std::vector<std::string> all = {program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : all) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(program.c_str(), raw.data());
    };
    services.isRoot = [] { return ::geteuid() == 0; };
    app::SetupProgram program(arguments, std::move(services));
    const int code = program.Run();
    return ProcessExitStatus(code);
}

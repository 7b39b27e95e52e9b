// Plenix: started by the calling program with one command-line string that
// names the figure to work on.
#include "app.h"
#include "program_services.h"
#include "caller_channel.h"
#include "file_chooser.h"
#include "help_popup.h"
#include "host_strings.h"
#include "sys/message_box_qt.h"
#include "print_target.h"
#include "process_info.h"
#include "shell.h"

#include <QApplication>
#include <QSocketNotifier>

#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = write(signalPipe[1], &c, 1);
}

// SIGTERM ends the message loop like closing the window does, so that the
// shutdown runs and stores the last-used values.
void QuitOnTerminate() {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        char c;
        [[maybe_unused]] const ssize_t n = read(signalPipe[0], &c, 1);
        notifier->setEnabled(false);
        // Leaves every loop, a message box or an editor that is open too.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    platform::KeepFreedMemoryForReuse();
    host::UseHostStrings();
    QApplication application(argc, argv);
    // The user's settings of the program (the dialogs' start folders).
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvaran"));
    QCoreApplication::setApplicationName(QStringLiteral("Plenix"));
    // Numbers are read and written with "." whatever the user's locale
    // (the toolkit set the locale from the environment above).
    std::setlocale(LC_NUMERIC, "C");
    QuitOnTerminate();
    platform::sys::QtMessageBoxes boxes(platform::sys::QtMessageBoxes::Owner::Dialog);
    platform::Install<platform::sys::MessageBoxes>(&boxes);
    const std::unique_ptr<platform::FileChooser> chooser = platform::CreateQtFileChooser();
    platform::Install<platform::FileChooser>(chooser.get());
    const std::unique_ptr<platform::HelpPopup> help = platform::CreateQtHelpPopup();
    platform::Install<platform::HelpPopup>(help.get());
    const std::unique_ptr<platform::Shell> shell = platform::CreateQtShell();
    platform::Install<platform::Shell>(shell.get());
    const std::unique_ptr<platform::PrintTarget> printer = platform::CreateQtPrintTarget();
    platform::Install<platform::PrintTarget>(printer.get());

    // The loaded figure and its results, for the whole run.
    host::CalcState state;
    ui::ProgramServices services(state);
    ui::CZephPlenixApp app(services, state);
    const bool started = app.InitInstance(ui::JoinArguments(QApplication::arguments().mid(1)));
    int result = 1;
    if (started) {
        const std::unique_ptr<platform::CallerChannel> caller =
            platform::OpenCallerChannel(app.settings.callerWindow);
        platform::Install<platform::CallerChannel>(caller.get());
        ui::InstallProgramCommands(app);
        result = app.ExitInstance(QApplication::exec());
        platform::Install<platform::CallerChannel>(nullptr);
    } else {
        app.ExitInstance(1);
    }
    platform::Install<platform::PrintTarget>(nullptr);
    platform::Install<platform::Shell>(nullptr);
    platform::Install<platform::HelpPopup>(nullptr);
    platform::Install<platform::FileChooser>(nullptr);
    platform::Install<platform::sys::MessageBoxes>(nullptr);
    return result;
}

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "shell.h"

namespace platform {
namespace {

class QtShell final : public Shell {
public:
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override {
        QStringList args;
        for (const std::string& a : arguments) args << QString::fromStdString(a);
        // startDetached with a program and an argument list executes the
        // program itself; no command interpreter sees the arguments.
        return QProcess::startDetached(QString::fromStdString(program), args);
    }
    bool OpenDocument(const std::string& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
};

}  // namespace

std::unique_ptr<Shell> CreateQtShell() { return std::make_unique<QtShell>(); }

}  // namespace platform

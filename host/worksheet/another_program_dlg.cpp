#include "another_program_dlg.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "file_chooser.h"
#include "prompts.h"
#include "shell.h"
#include "string_table.h"
#include "worksheet_strings.h"

namespace worksheet {
namespace {
void SetId(QObject* object, int id) {
    object->setObjectName(QStringLiteral("id%1").arg(id));
    object->setProperty("resourceId", id);
}
}  // namespace

CAnotherProgramDlg::CAnotherProgramDlg(QWidget* parent) : QDialog(parent) {
    SetId(this, 3011);
    setWindowTitle(QStringLiteral("Aufruf des anderen Programmes"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Pfad zum anderen Programm:")), 0, 0, 1, 2);
    path_ = new QLabel;
    SetId(path_, 5002);
    path_->setFrameShape(QFrame::Box);
    path_->setMinimumWidth(330);
    grid->addWidget(path_, 1, 0);
    auto* browse = new QPushButton(QStringLiteral("..."));
    SetId(browse, 5091);
    grid->addWidget(browse, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Liste der Parameter des anderen Programms:")), 2, 0, 1, 2);
    parameters_ = new QLineEdit;
    SetId(parameters_, 5003);
    grid->addWidget(parameters_, 3, 0);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    SetId(ok, 5991);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"));
    SetId(cancel, 5992);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(browse, &QPushButton::clicked, this, &CAnotherProgramDlg::Browse);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CAnotherProgramDlg::Browse() {
    platform::FileRequest request;
    request.kind = platform::FileRequest::Kind::Open;
    // Every file is listed (programs here have no extension of their own);
    // one that cannot be run is refused.  The dialog starts where the last
    // program was chosen.
    request.filter = platform::StringText(kIdProgramFilter);
    request.folderKey = u"programs";
    const std::optional<std::u16string> chosen = platform::Current<platform::FileChooser>().Choose(request);
    if (!chosen) return;
    const QString path = QString::fromStdU16String(*chosen);
    const QFileInfo file(path);
    if (!file.isFile() || !file.isExecutable()) {
        std::u16string text = platform::StringText(kIdNotAProgram);
        if (const auto at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, *chosen);
        platform::Current<platform::Prompts>().ShowText(kIdProgramCaption, text);
        return;
    }
    path_->setText(path);
}

void CAnotherProgramDlg::accept() {
    // The program is started itself with the typed parameters as its
    // arguments; no command interpreter sees the text, so nothing typed can
    // run as a command of its own.  Whatever the start gives, the dialog
    // closes without a message.
    const std::string path = path_->text().toStdString();
    platform::OpenPath(platform::Current<platform::Shell>(), path, parameters_->text().toStdString());
    QDialog::accept();
}

}  // namespace worksheet

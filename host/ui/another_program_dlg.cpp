/*
 * Builds a modal dialog in code and wires its three buttons. Browsing puts the chosen file into a
 * label, so the path cannot be typed, while the parameters are free text. OK passes both to the
 * shell and closes the dialog; Cancel closes it without starting anything.
 */
#include "another_program_dlg.h"

#include "file_chooser.h"
#include "shell.h"
#include "string_table.h"
#include "widgets_common.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

CAnotherProgramDlg::CAnotherProgramDlg(QWidget* parent) : QDialog(parent) {
    SetResourceId(this, 3011);
    setWindowTitle(QStringLiteral("Aufruf des anderen Programmes"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Pfad zum anderen Programm:"), this), 0, 0, 1, 2);
    path_ = new QLabel(this);
    SetResourceId(path_, 5002);
    path_->setFrameShape(QFrame::Box);
    path_->setMinimumWidth(330);
    grid->addWidget(path_, 1, 0);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    SetResourceId(browse, 5091);
    // Push buttons in a QDialog are auto-default, so Enter would press this one while it has the
    // focus. Switched off, Enter goes to OK.
    browse->setAutoDefault(false);
    grid->addWidget(browse, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Liste der Parameter des anderen Programms:"), this), 2, 0, 1, 2);
    params_ = new QLineEdit(this);
    SetResourceId(params_, 5003);
    grid->addWidget(params_, 3, 0);
    // Made without a parent; addLayout below gives it to the grid.
    auto* buttons = new QHBoxLayout();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetResourceId(ok, 5991);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    SetResourceId(cancel, 5992);
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // accept is virtual, so this reaches the override that starts the program.
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void CAnotherProgramDlg::OnBrowse() {
    platform::FileRequest request;
    request.kind = platform::FileRequest::Kind::Open;
    request.filter = platform::StringText(10900);
    // When the chooser returns no path, the one picked before stays.
    if (const std::optional<std::u16string> path = platform::CurrentFileChooser().Choose(request))
        path_->setText(QString::fromStdU16String(*path));
}

void CAnotherProgramDlg::accept() {
    // The program is started directly with the typed parameters as its
    // arguments, never through a command interpreter, so the parameter
    // text cannot run commands of its own.  Whether it starts is not
    // reported.
    platform::OpenPath(platform::CurrentShell(), path_->text().toStdString(), params_->text().toStdString());
    // The base call hides the dialog and ends exec() in DoModal with the accepted result; without
    // it the dialog would stay open.
    QDialog::accept();
}

}  // namespace ui

// The dialog of command 2017: the user picks a program file and types its
// parameters; OK starts it (or opens a document with the desktop's handler)
// and does not wait for it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace worksheet {

class CAnotherProgramDlg final : public QDialog {
public:
    explicit CAnotherProgramDlg(QWidget* parent = nullptr);
    void accept() override;

private:
    void Browse();
    QLabel* path_;
    QLineEdit* parameters_;
};

}  // namespace worksheet

// The another-program dialog: the user picks a program file and types its
// parameters; OK starts it and does not wait for it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace ui {

class CAnotherProgramDlg : public QDialog {
public:
    explicit CAnotherProgramDlg(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

    void OnBrowse();
    void accept() override;  // OnOK: start the program

private:
    QLabel* path_ = nullptr;      // 5002
    QLineEdit* params_ = nullptr;  // 5003
};

}  // namespace ui

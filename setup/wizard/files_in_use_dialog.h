// The files-in-use dialogs: the classic form (Retry, Ignore, Cancel) and
// the form that offers to close the applications (OK with the choice of
// closing them or not, Cancel).  Their answers go back to the package
// engine unchanged.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QRadioButton;

namespace setup::wizard {

class CFilesInUseDialog : public QDialog {
    Q_OBJECT
public:
    // rmForm: the form that offers to close the applications.
    CFilesInUseDialog(const std::vector<std::string>& names, bool rmForm, QWidget* parent);
    // The answer: 4 Retry, 5 Ignore, 2 Cancel; in the other form 1 OK with
    // closing, 5 OK without, 2 Cancel.  Esc and the close box give 2.
    int Answer() const { return answer_; }
    int Run();
    QListWidget* List() const { return list_; }
    // Presses a button by its answer id (1, 2, 4, 5) or chooses "do not
    // close" (2016).
    void Press(int id);

protected:
    void reject() override;

private:
    void Finish(int answer);
    bool rmForm_;
    QListWidget* list_;
    QRadioButton* close_ = nullptr;
    QRadioButton* keep_ = nullptr;
    int answer_ = 2;
};

}  // namespace setup::wizard

// The setup wizard: one window without buttons of its own that paints the
// background picture behind its pages.  Every page carries the buttons it
// needs and moves the wizard by pressing the frame's Back, Next or Finish.
// Which pages a run shows follows from the two products' actions.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "wizard_products.h"

class QStackedWidget;

namespace setup {
class CSetupApp;
}

namespace setup::wizard {

class CSetupWizard;

// The page ids (their dialog numbers).
enum PageId : int {
    kInitializationPage = 100,
    kLicensePage = 102,
    kInstallModePage = 103,
    kMaintenancePage = 104,
    kProgressPage = 105,
    kFinishPage = 106,
    kCustomizePage = 111,
    kUpgradePage = 119,
    kReadmePage = 121,
};

// The modal result of a wizard ended with Finish.
inline constexpr int kWizardFinish = 12325;

// What the pages share: the application and the products.
struct WizardContext {
    CSetupApp& app;
    WizardProducts& products;
};

// Shows a message box of setup (caption: the application name) through the
// message-box service; answers the pressed button.
int SetupMessageBox(const QString& text, unsigned type);

// The base of every page.
class CBaseWizardPage : public QWidget {
    Q_OBJECT
public:
    CBaseWizardPage(int dialogId, WizardContext& context, CSetupWizard& wizard);
    int DialogId() const { return dialogId_; }
    // The page's heading (control 2008), null when it has none.
    QLabel* Heading() const { return heading_; }

    // false: the page is not shown and the wizard goes on.
    virtual bool OnSetActive() { return true; }
    // The page stops being the active one (the wizard moves to another
    // page or ends).
    virtual void OnKillActive() {}
    // The user closes the wizard: asks string 2; Yes sets the cancelled
    // state and presses Next.  The wizard itself never closes on cancel.
    virtual void OnQueryCancel();
    // A signal ends the run (SIGINT, SIGTERM, SIGHUP): as a confirmed
    // Cancel, without asking.
    virtual void OnInterrupt();
    // 0 to go on with Next, -1 to stay on the page.
    virtual int OnWizardNext() { return 0; }
    // The controls by their ids (for the tests and the page's own use).
    QWidget* Control(int id) const;

protected:
    // The heading 2008, in an 18-point font.
    QLabel* AddHeading();
    // A white static text.
    QLabel* AddStatic(int id, const QString& text, int pointSize = 0);
    QAbstractButton* AddButton(int id, QAbstractButton* button);
    void Register(int id, QWidget* control);
    void PressNext();
    void paintEvent(QPaintEvent* event) override;

    WizardContext& context_;
    CSetupWizard& wizard_;

private:
    int dialogId_;
    QLabel* heading_ = nullptr;
};

class CSetupWizard : public QDialog {
    Q_OBJECT
public:
    explicit CSetupWizard(WizardContext& context);
    ~CSetupWizard() override;

    // The page area: the pictures are drawn for this size.
    static constexpr int kPageWidth = 585;
    static constexpr int kPageHeight = 455;

    // The page ids of this run for the products' actions, in order.
    static std::vector<int> PagesFor(PackageAction primaryAction, PackageAction optionAction,
                                     bool primarySourcePresent);
    // Creates the pages of this run.
    void AddPages();
    // Adds a page made elsewhere (the wizard owns it).
    void AddPage(CBaseWizardPage* page);
    // A page of this run, null when it is not there.
    CBaseWizardPage* Page(int id) const;
    CBaseWizardPage* CurrentPage() const;
    std::vector<int> PageIds() const;

    // The frame's buttons: Next shows the next page that accepts its
    // activation, and ends the wizard after the last; Back shows the
    // previous page; Finish ends the wizard.
    void PressNext();
    void PressBack();
    void PressFinish();
    // Shows the first page that accepts its activation (the start of the
    // modal run).
    void Start();
    // Ends the run on a signal: the current page cancels as on a confirmed
    // Cancel, and the wizard ends when it reaches its last page.
    void Interrupt();
    bool Interrupted() const { return interrupted_; }

    // The background picture at the page size.
    const QImage& Background() const { return background_; }
    // Draws the background from the top left corner of `widget`.
    void PaintBackground(QWidget& widget) const;
    // Called for each page that becomes current (for tests and snapshots).
    std::function<void(CBaseWizardPage&)> onPageShown;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool interrupted_ = false;
    void ShowFrom(int index, int step);

    WizardContext& context_;
    QStackedWidget* stack_;
    std::vector<CBaseWizardPage*> pages_;
    CBaseWizardPage* active_ = nullptr;  // the page last activated
    QImage background_;
};

// The large command button: a title line in a larger font over a
// description line, with a picture on the left.
class CSetupButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CSetupButton(const QString& text, QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);
    QSize sizeHint() const override;
    // The title (before the first line feed, without trailing carriage
    // returns) and the description (after it); no line feed: all is title.
    static std::pair<QString, QString> SplitText(const QString& text);
    // Whether title and description fit the button as it paints them: the
    // title on one line, no word of the description wider than the text
    // area, and both within its height.
    bool CaptionFits() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the texts go: the text area right of the picture, the title's
    // and the description's boxes (the pair centred vertically with a gap
    // of 4 pixels) and the fonts.
    struct TextLayout {
        QString title, description;
        bool twoParts = false;
        QRect area, titleBox, descriptionBox;
        QFont titleFont;
    };
    TextLayout LayOutText() const;
    QImage picture_;
};

// A rectangle of a dialog resource in dialog units, in pixels for `font`:
// a horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its height, as dialog templates are laid out.
QRect DialogUnitsToPixels(const QRect& units, const QFont& font);

// The text colours of controls on the wizard's dark background: white, and
// a dimmed grey when the control is disabled.
void SetLightText(QPalette& palette);

// Selects the item equal to `text` (without regard to case), never one that
// merely begins with it; with no such item none is selected and the edit
// shows the text.
void SelectExactMatch(QComboBox& combo, const QString& text);

// The nearest existing folder of `path` (removing last components), empty
// when none is left.
QString NearestExistingFolder(const QString& path);
// The folder chooser, started at the nearest existing ancestor of path (or
// the current folder).  true with the chosen folder in path; false leaves
// it unchanged.  `chooser` stands for the dialog in tests.
bool BrowseForFolder(int titleId, QString& path, QWidget* owner,
                     const std::function<QString(const QString& title, const QString& start)>& chooser = {});

}  // namespace setup::wizard

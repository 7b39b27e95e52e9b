/*
 * Drives a sequence of pages held in one stacked widget and supplies the drawing and layout
 * helpers they use. Movement between pages goes through ShowFrom(), which deactivates the page
 * being left and looks in the given direction for one that accepts activation. Pages steer the
 * wizard by calling its press methods, while the wizard calls back into their virtual handlers.
 * Cancelling only records a state in the application and presses Next, so the remaining pages
 * still get their turn before the wizard ends. The button class measures and paints its caption
 * from one shared layout.
 */
#include "wizard.h"

#include <tuple>
#include <utility>

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "images.h"
#include "message_box.h"
#include "setup_app.h"
#include "setup_texts.h"

namespace setup::wizard {

namespace sys = platform::sys;

int SetupMessageBox(const QString& text, unsigned type) {
    return sys::Current<sys::MessageBoxes>().Show(text.toStdString(), ApplicationName().toStdString(), type);
}

// ---- CBaseWizardPage ----

CBaseWizardPage::CBaseWizardPage(int dialogId, WizardContext& context, CSetupWizard& wizard)
    : context_(context), wizard_(wizard), dialogId_(dialogId) {
    setObjectName(QStringLiteral("page%1").arg(dialogId));
    setFixedSize(CSetupWizard::kPageWidth, CSetupWizard::kPageHeight);
    QPalette p = palette();
    SetLightText(p);
    setPalette(p);
}

QLabel* CBaseWizardPage::AddHeading() {
    heading_ = AddStatic(2008, DialogText(dialogId_, 2008), 18);
    // AddStatic() turned wrapping on. It goes off here, and the geometry is set before the loop,
    // because the loop compares the length of a single line with the label's final width of 525
    // pixels.
    heading_->setWordWrap(false);
    heading_->setGeometry(30, 20, 525, 40);
    // A heading longer than the page in some language is set smaller, never
    // cut or wrapped over the text below.
    QFont font = heading_->font();
    // The size falls a point at a time from 18 and stops at 10 whatever the width.
    while (font.pointSize() > 10 && QFontMetrics(font).horizontalAdvance(heading_->text()) > heading_->width())
        font.setPointSize(font.pointSize() - 1);
    heading_->setFont(font);
    return heading_;
}

QLabel* CBaseWizardPage::AddStatic(int id, const QString& text, int pointSize) {
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = label->palette();
    SetLightText(p);
    label->setPalette(p);
    // Size 0 leaves the label with the font it inherits.
    if (pointSize > 0) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setFamily(QStringLiteral("sans-serif"));
        font.setPointSize(pointSize);
        label->setFont(font);
    }
    Register(id, label);
    return label;
}

QAbstractButton* CBaseWizardPage::AddButton(int id, QAbstractButton* button) {
    // Reparenting makes the page the owner and puts the button among the direct children that
    // Control() searches.
    button->setParent(this);
    Register(id, button);
    return button;
}

void CBaseWizardPage::Register(int id, QWidget* control) { control->setObjectName(QStringLiteral("c%1").arg(id)); }

// Finds a control by the name Register() gave it, so id 2008 is looked up as "c2008". The result
// is null when no direct child has that name.
QWidget* CBaseWizardPage::Control(int id) const {
    return findChild<QWidget*>(QStringLiteral("c%1").arg(id), Qt::FindDirectChildrenOnly);
}

void CBaseWizardPage::OnQueryCancel() {
    // Only an explicit No keeps the run going. The state is set before Next is pressed, so that
    // the handlers called on the way can already see it; the current page can still hold the
    // wizard through OnWizardNext().
    if (SetupMessageBox(Text(2), sys::box::kYesNo | sys::box::kIconQuestion) == sys::answer::kNo) return;
    context_.app.SetState(kStateCancelled);
    wizard_.PressNext();
}

void CBaseWizardPage::OnInterrupt() {
    context_.app.SetState(kStateCancelled);
    wizard_.PressNext();
}

void CBaseWizardPage::PressNext() { wizard_.PressNext(); }

void CBaseWizardPage::paintEvent(QPaintEvent*) { wizard_.PaintBackground(*this); }

// ---- CSetupWizard ----

CSetupWizard::CSetupWizard(WizardContext& context) : context_(context), stack_(new QStackedWidget(this)) {
    setWindowTitle(ApplicationName());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
    setFixedSize(kPageWidth, kPageHeight);
    CImageHelper helper;
    // If the picture cannot be attached, background_ stays null and PaintBackground() fills with a
    // plain colour instead.
    if (helper.Attach(LoadPngBitmap(129))) {
        helper.Resize(kPageWidth, kPageHeight);
        background_ = helper.CreateBitmap();
    }
}

CSetupWizard::~CSetupWizard() = default;

// Builds the list from a fixed start and end with the action-dependent pages between them. No
// primary action with an option install gives 100, 102, 105, 106. Configure with an option install
// gives the same when the primary source is absent, but 100, 104, 111, 105, 106 when it is
// present.
std::vector<int> CSetupWizard::PagesFor(PackageAction p, PackageAction o, bool primarySourcePresent) {
    std::vector<int> pages = {kInitializationPage};
    auto add = [&](std::initializer_list<int> ids) { pages.insert(pages.end(), ids); };
    switch (p) {
    case kPackageNone:
        if (o == kPackageInstall) add({kLicensePage});
        if (o == kPackageUpgrade) add({kUpgradePage});
        break;
    case kPackageInstall: add({kReadmePage, kLicensePage, kInstallModePage, kCustomizePage}); break;
    case kPackageUpgrade: add({kUpgradePage}); break;
    case kPackageConfigure:
        if (o == kPackageInstall && !primarySourcePresent)
            add({kLicensePage});
        else if (o != kPackageUpgrade)
            add({kMaintenancePage, kCustomizePage});
        break;
    default: break;
    }
    add({kProgressPage, kFinishPage});
    return pages;
}

// The order of the calls is the order of the pages, as Next and Back step through pages_ by index.
void CSetupWizard::AddPage(CBaseWizardPage* page) {
    page->setParent(stack_);
    stack_->addWidget(page);
    pages_.push_back(page);
}

CBaseWizardPage* CSetupWizard::Page(int id) const {
    for (CBaseWizardPage* page : pages_)
        if (page->DialogId() == id) return page;
    return nullptr;
}

CBaseWizardPage* CSetupWizard::CurrentPage() const { return qobject_cast<CBaseWizardPage*>(stack_->currentWidget()); }

std::vector<int> CSetupWizard::PageIds() const {
    std::vector<int> ids;
    for (CBaseWizardPage* page : pages_) ids.push_back(page->DialogId());
    return ids;
}

void CSetupWizard::ShowFrom(int index, int step) {
    // active_ is cleared before the handler runs, so a nested move started from OnKillActive()
    // does not deactivate the same page twice.
    if (CBaseWizardPage* leaving = std::exchange(active_, nullptr)) leaving->OnKillActive();
    for (; index >= 0 && index < int(pages_.size()); index += step) {
        CBaseWizardPage* page = pages_[std::size_t(index)];
        // The page becomes current before it is asked, so CurrentPage() already answers it inside
        // its own OnSetActive(). A refusal moves on in the same direction: going back from index
        // 3, a refusal by page 2 leads to page 1.
        stack_->setCurrentWidget(page);
        if (!page->OnSetActive()) continue;
        active_ = page;
        if (onPageShown) onPageShown(*page);
        return;
    }
    // Only running off the far end finishes the wizard; running off the front does not.
    if (step > 0) done(kWizardFinish);
}

void CSetupWizard::Start() { ShowFrom(0, 1); }

void CSetupWizard::PressNext() {
    CBaseWizardPage* page = CurrentPage();
    // There is no current page only when none was added; Start() then finds nothing to show and
    // ends the wizard.
    if (!page) return Start();
    if (page->OnWizardNext() != 0) return;
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    ShowFrom(int(it - pages_.begin()) + 1, 1);
}

void CSetupWizard::PressBack() {
    CBaseWizardPage* page = CurrentPage();
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    // Back does not consult OnWizardNext(). On the first page, or without any page, it does
    // nothing.
    if (it != pages_.begin() && it != pages_.end()) ShowFrom(int(it - pages_.begin()) - 1, -1);
}

void CSetupWizard::PressFinish() { done(kWizardFinish); }

void CSetupWizard::Interrupt() {
    if (interrupted_) return;
    // Set before the page is told, so that repeated signals cancel only once.
    interrupted_ = true;
    context_.app.LogLine("Interrupted: cancelling the run.");
    if (CBaseWizardPage* page = CurrentPage()) page->OnInterrupt();
}

void CSetupWizard::PaintBackground(QWidget& widget) const {
    // The picture starts at the widget's own corner. Pages have the wizard's size and the layout
    // has no margins, so page and frame show the same section of it.
    QPainter painter(&widget);
    if (background_.isNull())
        painter.fillRect(widget.rect(), QColor(20, 70, 140));
    else
        painter.drawImage(0, 0, background_);
}

void CSetupWizard::paintEvent(QPaintEvent*) { PaintBackground(*this); }

void CSetupWizard::closeEvent(QCloseEvent* event) {
    // The event is refused first, so the window stays open whatever the page answers; the end
    // comes through the page sequence.
    event->ignore();
    if (CBaseWizardPage* page = CurrentPage()) page->OnQueryCancel();
}

// Esc asks the page like the close box; the wizard never closes by itself.
void CSetupWizard::reject() {
    if (CBaseWizardPage* page = CurrentPage()) page->OnQueryCancel();
}

// ---- CSetupButton ----

CSetupButton::CSetupButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void CSetupButton::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

std::pair<QString, QString> CSetupButton::SplitText(const QString& text) {
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    if (feed < 0) return {text, QString()};
    QString title = text.left(feed);
    while (title.endsWith(QLatin1Char('\r'))) title.chop(1);
    // Only the first line feed splits: "A\r\nB\nC" gives "A" and "B\nC".
    return {title, text.mid(feed + 1)};
}

QSize CSetupButton::sizeHint() const { return {320, 72}; }

// Both CaptionFits() and paintEvent() use this result, so the check measures what is painted.
// Changes to the geometry belong here rather than in either caller.
CSetupButton::TextLayout CSetupButton::LayOutText() const {
    TextLayout l;
    l.area = rect().adjusted(10, 4, -8, -4);
    // The text starts 10 pixels right of the picture, which is itself drawn at 8. On a 320-pixel
    // button a picture 48 wide moves the left edge from 10 to 66 and narrows the area from 302 to
    // 246.
    if (!picture_.isNull()) l.area.setLeft(8 + picture_.width() + 10);
    // Drops mnemonic marks and halves doubled ones: "&Next" becomes "Next" and "A && B" becomes "A
    // & B".
    const QString shown = QString(text()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
    std::tie(l.title, l.description) = SplitText(shown);
    l.twoParts = shown.contains(QLatin1Char('\n'));
    l.titleFont = font();
    if (!l.twoParts) {
        l.titleBox = fontMetrics().boundingRect(l.area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, l.title);
        return l;
    }
    // The title in a 15-point font over the description.
    l.titleFont.setPointSize(15);
    const QFontMetrics titleMetrics(l.titleFont), descriptionMetrics(font());
    const QRect titleBox = titleMetrics.boundingRect(l.area, Qt::TextWordWrap, l.title);
    const QRect descriptionBox =
        l.description.isEmpty() ? QRect() : descriptionMetrics.boundingRect(l.area, Qt::TextWordWrap, l.description);
    // With an area top of 4 and height of 64, a title 24 high and a description 16 high start at 4
    // + 32 - 22 = 14. The title then covers 14 to 37 and the description begins at 42.
    const int top = l.area.top() + l.area.height() / 2 - (titleBox.height() + descriptionBox.height() + 4) / 2;
    // The unwrapped length is included so that a title which had to wrap comes out wider than the
    // area and fails CaptionFits().
    l.titleBox = QRect(l.area.left(), top, std::max(titleBox.width(), titleMetrics.horizontalAdvance(l.title)),
                       titleBox.height());
    l.descriptionBox =
        QRect(l.area.left(), l.titleBox.bottom() + 1 + 4, descriptionBox.width(), descriptionBox.height());
    return l;
}

bool CSetupButton::CaptionFits() const {
    const TextLayout l = LayOutText();
    const QFontMetrics titleMetrics(l.titleFont);
    if (l.titleBox.width() > l.area.width() || l.descriptionBox.width() > l.area.width()) return false;
    if (l.twoParts && titleMetrics.boundingRect(l.title).height() < l.titleBox.height() - 1) return false;  // wrapped
    const int top = l.titleBox.top(), bottom = l.twoParts ? l.descriptionBox.bottom() : l.titleBox.bottom();
    return top >= l.area.top() && bottom <= l.area.bottom();
}

void CSetupButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hot = underMouse() || hasFocus() || isDown();
    p.setPen(QPen(QColor(255, 255, 255, hot ? 220 : 110), 1));
    p.setBrush(QColor(255, 255, 255, isDown() ? 70 : hot ? 45 : 25));
    // The half-pixel inset centres the one-pixel pen on whole pixels, which keeps the antialiased
    // border sharp and inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    if (!picture_.isNull()) p.drawImage(QPoint(8, (height() - picture_.height()) / 2), picture_);
    p.setPen(isEnabled() ? palette().color(QPalette::Active, QPalette::WindowText)
                         : palette().color(QPalette::Disabled, QPalette::WindowText));
    const TextLayout l = LayOutText();
    if (!l.twoParts) {
        p.drawText(l.area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, l.title);
        return;
    }
    p.setFont(l.titleFont);
    // Drawn over the full area width, the width used for wrapping when the text was measured, so
    // lines break at the same places.
    p.drawText(QRect(l.area.left(), l.titleBox.top(), l.area.width(), l.titleBox.height()),
               Qt::AlignLeft | Qt::TextWordWrap, l.title);
    p.setFont(font());
    p.drawText(QRect(l.area.left(), l.descriptionBox.top(), l.area.width(), l.descriptionBox.height()),
               Qt::AlignLeft | Qt::TextWordWrap, l.description);
}

// ---- Shared helpers ----

QRect DialogUnitsToPixels(const QRect& units, const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width of the Latin letters, rounded, as the dialog
    // manager measures its base unit.
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26, adding 1 and halving rounds the average over 52 letters: a total of 338
    // gives 13, then 7.
    const int baseX = (letters / 26 + 1) / 2, baseY = metrics.height();
    const auto x = [&](int u) { return (u * baseX + 2) / 4; };
    const auto y = [&](int u) { return (u * baseY + 4) / 8; };
    // Edges are converted rather than sizes, so adjoining rectangles still meet after rounding.
    // With baseX 7, one ending at unit 80 has its last pixel at 139, and one starting there begins
    // at 140.
    return QRect(QPoint(x(units.left()), y(units.top())),
                 QPoint(x(units.left() + units.width()) - 1, y(units.top() + units.height()) - 1));
}

void SetLightText(QPalette& palette) {
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 165, 190));
}

void SelectExactMatch(QComboBox& combo, const QString& text) {
    const int index = combo.findText(text, Qt::MatchFixedString);
    // This must come before setEditText(), because selecting index -1 clears the edit of an
    // editable box.
    combo.setCurrentIndex(index);
    if (index < 0 && combo.isEditable()) combo.setEditText(text);
}

QString NearestExistingFolder(const QString& path) {
    QString folder = path;
    // With only /opt present, "/opt/app/data/" loses its trailing slash, then becomes "/opt/app"
    // and finally "/opt". A relative path with no slash left gives an empty result, while an
    // absolute one falls back to "/".
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        if (slash < 0) return {};
        folder = slash == 0 ? QStringLiteral("/") : folder.left(slash);
    }
    return folder;
}

bool BrowseForFolder(int titleId, QString& path, QWidget* owner,
                     const std::function<QString(const QString&, const QString&)>& chooser) {
    QString start = NearestExistingFolder(path);
    if (start.isEmpty()) start = QDir::currentPath();
    const QString title = Text(titleId);
    const QString chosen = chooser ? chooser(title, start)
                                   : QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
    // An empty answer means cancelled, and path is written only after this test.
    if (chosen.isEmpty()) return false;
    path = chosen;
    return true;
}

}  // namespace setup::wizard

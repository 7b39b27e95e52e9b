#include "setup/wizard/tabs.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QComboBox>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <QWheelEvent>

namespace setup::wizard {

CTabBase::CTabBase(int dialogId, QWidget* parent) : QWidget(parent), dialogId_(dialogId) {
    setObjectName(QStringLiteral("tab%1").arg(dialogId));
    // No fill of its own: the white texts stand on the wizard's background,
    // which the page paints behind the tab.
}

QWidget* CTabBase::Control(int id) const { return findChild<QWidget*>(QStringLiteral("c%1").arg(id)); }

void CTabBase::Register(int id, QWidget* control) { control->setObjectName(QStringLiteral("c%1").arg(id)); }

QLabel* CTabBase::AddTabStatic(int id, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    if (id) Register(id, label);
    return label;
}

void CTabBase::ShowBalloon(int controlId, const QString& title, const QString& text, bool moveFocus) {
    QWidget* control = Control(controlId);
    lastBalloon_ = Balloon{controlId, title, text};
    if (balloon_) balloon_->deleteLater();
    if (!control) return;
    // A combo's balloon points at its edit field.
    QWidget* target = control;
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) target = combo->lineEdit();
    if (moveFocus) target->setFocus(Qt::OtherFocusReason);
    // A tab that has not been shown yet (the customize page checks every
    // tab on Next) has not laid out its controls: place them first, so the
    // balloon stands at its control.
    if (layout()) layout()->activate();

    auto* balloon = new QFrame(this, Qt::ToolTip);
    balloon->setObjectName(QStringLiteral("balloon"));
    balloon->setAttribute(Qt::WA_DeleteOnClose);
    balloon->setFrameShape(QFrame::Box);
    balloon->setPalette(QToolTipPalette());
    balloon->setAutoFillBackground(true);
    auto* grid = new QGridLayout(balloon);
    auto* icon = new QLabel(balloon);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), balloon);
    heading->setObjectName(QStringLiteral("balloonTitle"));
    grid->addWidget(heading, 0, 1);
    const QString body = text.trimmed();
    if (!body.isEmpty()) {
        auto* label = new QLabel(body, balloon);
        label->setObjectName(QStringLiteral("balloonText"));
        label->setWordWrap(true);
        label->setMaximumWidth(360);
        grid->addWidget(label, 1, 1);
    }
    balloon->adjustSize();
    // Below its control, a quarter in; moved right (still within the
    // control's width) past a push button it would cover, such as
    // "Configure user access" below the login field.
    const QRect at(target->mapToGlobal(QPoint(0, 0)), target->size());
    QPoint corner = target->mapToGlobal(QPoint(target->width() / 4, target->height()));
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (!button->isVisible() || button == target || target->isAncestorOf(button)) continue;
        const QRect covered(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (!QRect(corner, balloon->size()).intersects(covered)) continue;
        const int right = covered.right() + 6;
        if (right <= at.right() - 16) corner.setX(std::max(corner.x(), right));
    }
    balloon->move(corner);
    balloon->show();
    balloon_ = balloon;
    // Like a balloon tip, it goes by itself after a while.
    QTimer::singleShot(10000, balloon, [balloon] { balloon->close(); });
}

QPalette CTabBase::QToolTipPalette() const {
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    return p;
}

QString FormatText(QString text, std::initializer_list<QString> values) {
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

QString WithOneTrailingSlash(QString folder) {
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder + QLatin1Char('/');
}

bool QualifyFolder(const QString& folder, QString& qualified) {
    const QString trimmed = folder.trimmed();
    if (trimmed.isEmpty() || !trimmed.startsWith(QLatin1Char('/'))) return false;
    // A "//" network path keeps its two slashes (cleanPath would join them).
    qualified = trimmed.startsWith(QStringLiteral("//")) ? QStringLiteral("/") + QDir::cleanPath(trimmed.mid(1))
                                                          : QDir::cleanPath(trimmed);
    return true;
}

QLabel* CTabBase::AddTabHeading(const QString& text) {
    auto* heading = new QLabel(text, this);
    heading->setObjectName(QStringLiteral("c2035"));
    QFont font = heading->font();
    font.setPointSize(12);
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

QVBoxLayout* CTabBase::AddTabLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 0);
    layout->setSpacing(4);
    return layout;
}

namespace {
// The application's style with 12 pixels across each tab's text (6 on
// either side), so that the six tabs of a server installation fit the
// page side by side.
class TabPaddingStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
}  // namespace

CSetupTabCtrl::CSetupTabCtrl(QWidget* parent) : QTabBar(parent) {
    auto* padding = new TabPaddingStyle;
    padding->setParent(this);
    setStyle(padding);
    setExpanding(false);
    setDrawBase(true);
    // The items are drawn by the style on its own tab faces: their texts take
    // the style's colours, not the page's white.
    const QPalette style = QApplication::palette(this);
    QPalette own = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        own.setColor(role, style.color(role));
    setPalette(own);
    connect(this, &QTabBar::currentChanged, this, [this](int) {
        ShowSelectedTab();
        setFocus();
    });
}

QRect CSetupTabCtrl::DisplayArea() const {
    const QRect bar = geometry();
    const QWidget* display = parentWidget();
    const int bottom = display ? display->height() - 50 : bar.bottom() + 300;
    return QRect(bar.left(), bar.bottom() + 1, bar.width(), std::max(0, bottom - bar.bottom()));
}

void CSetupTabCtrl::AddTab(int position, const QString& title, CTabBase* tab) {
    const int index = insertTab(position, title);
    setTabData(index, QVariant::fromValue(static_cast<QObject*>(tab)));
    if (parentWidget() && tab->parentWidget() != parentWidget()) tab->setParent(parentWidget());
    tab->setGeometry(DisplayArea());
    if (index == currentIndex()) {
        tab->show();
        tab->raise();
    } else {
        tab->hide();
    }
}

CTabBase* CSetupTabCtrl::Tab(int position) const {
    return qobject_cast<CTabBase*>(tabData(position).value<QObject*>());
}

void CSetupTabCtrl::SelectTab(int position) {
    setCurrentIndex(position);
    ShowSelectedTab();
}

void CSetupTabCtrl::ShowSelectedTab() {
    for (int i = 0; i < count(); ++i)
        if (CTabBase* tab = Tab(i); tab && i != currentIndex() && !tab->isHidden()) tab->hide();
    if (CTabBase* tab = Tab(currentIndex())) {
        tab->show();
        tab->raise();
    }
}

bool CSetupTabCtrl::MayChangeTo(int target) {
    if (target < 0 || target == currentIndex()) return true;
    CTabBase* current = Tab(currentIndex());
    return !current || current->ValidateTab();
}

void CSetupTabCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !MayChangeTo(tabAt(event->position().toPoint()))) return;
    QTabBar::mousePressEvent(event);
}

void CSetupTabCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
        key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Any move away from the current tab asks it first.
        CTabBase* current = Tab(currentIndex());
        if (current && count() > 1 && !current->ValidateTab()) return;
    }
    QTabBar::keyPressEvent(event);
}

void CSetupTabCtrl::wheelEvent(QWheelEvent* event) {
    CTabBase* current = Tab(currentIndex());
    if (current && count() > 1 && !current->ValidateTab()) return;
    QTabBar::wheelEvent(event);
}

}  // namespace setup::wizard

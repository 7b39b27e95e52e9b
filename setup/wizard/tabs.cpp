#include "tabs.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace setup::wizard {

CTabBase::CTabBase(int dialogId, QWidget* parent) : QWidget(parent), dialogId_(dialogId) {
    setObjectName(QStringLiteral("tab%1").arg(dialogId));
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

CSetupTabCtrl::CSetupTabCtrl(QWidget* parent) : QTabBar(parent) {
    setExpanding(false);
    setDrawBase(true);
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
        if (CTabBase* tab = Tab(i); tab && i != currentIndex() && tab->isVisible()) tab->hide();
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

/*
 * Fills the two tab strips and keeps the list pane in step with the lower one. The tree strip has
 * its two tabs from the start, while the list strip gains and loses its three with the figure.
 * Changes made by the code are hidden from the signal handlers, and the list pane is then told
 * directly which list to show.
 */
#include "host/ui/tabs.h"

#include "app.h"
#include "icons.h"
#include "panes.h"
#include "ui_text.h"
#include "widgets_common.h"

namespace ui {

CTreeHeaderCtrl::CTreeHeaderCtrl(QWidget* parent) : QTabBar(parent) {
    SetResourceId(this, 4001);
    setFont(ArialFont(11, true));
    setDrawBase(false);
    setExpanding(false);
    addTab(StringResource(10151));
    addTab(StringResource(10152));
    setCurrentIndex(0);
    if (auto* app = TheApp()) app->treeHeader = this;
}

CTreeHeaderCtrl::~CTreeHeaderCtrl() {
    if (auto* app = TheApp(); app && app->treeHeader == this) app->treeHeader = nullptr;
}

CListHeaderCtrl::CListHeaderCtrl(QWidget* parent) : QTabBar(parent) {
    SetResourceId(this, 4001);
    setFont(ArialFont(11, true));
    setDrawBase(false);
    setExpanding(false);
    setIconSize(QSize(16, 16));
    if (auto* app = TheApp()) app->listHeader = this;
}

CListHeaderCtrl::~CListHeaderCtrl() {
    if (auto* app = TheApp(); app && app->listHeader == this) app->listHeader = nullptr;
}

void CListHeaderCtrl::AddTabs() {
    if (count() == 0) {
        // Without the block, adding the first tab would already signal a change of the current
        // tab.
        const QSignalBlocker block(this);
        addTab(InterfaceText(10162));
        addTab(InterfaceText(10163));
        addTab(InterfaceText(10164));
        // Shows the cross until the condition check that follows sets its result.
        SetErrorState(1);
        if (auto* app = TheApp()) app->RunConditionCheck();
    }
    // The current tab is often 0 already and then sends no signal, hence the direct call after it.
    setCurrentIndex(0);
    if (auto* app = TheApp(); app && app->listPane) app->listPane->ShowListOfTab(0);
}

void CListHeaderCtrl::RemoveTabs() {
    const QSignalBlocker block(this);
    while (count() > 0) removeTab(count() - 1);
    if (auto* app = TheApp(); app && app->listPane) app->listPane->ShowListOfTab(-1);
}

void CListHeaderCtrl::SetErrorState(int image) {
    // The image number is kept as tab data because ErrorImage cannot read it back from an icon.
    if (count() < 3) return;
    setTabData(2, image);
    setTabIcon(2, ResourceIcon(image == 0 ? 1105 : 1106));
}

int CListHeaderCtrl::ErrorImage() const { return count() < 3 ? 0 : tabData(2).toInt(); }

}  // namespace ui

/*
 * Builds the tab on which the user picks or types a database instance and one of two sign-in
 * choices, and turns both into one server string. The constructor fills the combo through the
 * shared finder and preselects the name held in the options. ValidateTab copies the combo's text
 * into instanceName_, and GetServerName reads that member rather than the combo, so validation has
 * to run before the value is fetched.
 */
#include "client_database_tab.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "instance_browsing.h"
#include "setup_app.h"
#include "setup_texts.h"

namespace setup::wizard {

CClientDatabaseTab::CClientDatabaseTab(WizardContext& context, server::CSQLServerFinder& finder, QWidget* parent)
    : CTabBase(kDialogId, parent), finder_(finder) {
    QVBoxLayout* layout = AddTabLayout();
    layout->addWidget(AddTabHeading(DialogText(kDialogId, 2035)));
    layout->addWidget(AddTabStatic(0, DialogText(kDialogId, 2036)));
    combo_ = MakeInstanceCombo(this);
    Register(2040, combo_);
    layout->addWidget(combo_);
    authentication_ = new QButtonGroup(this);
    for (int choice = 0; choice < 2; ++choice) {
        auto* radio = new QRadioButton(DialogText(kDialogId, 2064 + choice), this);
        Register(2064 + choice, radio);
        authentication_->addButton(radio, choice);
        layout->addWidget(radio);
    }
    layout->addStretch();

    finder_.DiscoverLocalInstances();
    FillInstanceCombo(*combo_, finder_);
    StartComboSearch(finder_, *combo_);
    bool sqlAuthentication = false;
    std::string name;
    ParseServerName(context.app.Options().GetServerNameText(), name, sqlAuthentication);
    instanceName_ = QString::fromStdString(name);
    authentication_->button(sqlAuthentication ? 1 : 0)->setChecked(true);
    SelectExactMatch(*combo_, instanceName_);
    // Qt sends activated for a user's choice but not for a selection made by code, so the
    // SelectExactMatch calls do not start the handler again.
    connect(combo_, &QComboBox::activated, this, [this] { OnInstanceSelected(); });
    // What the user types is the name a choice of "<Browse for more...>"
    // falls back to.
    connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { instanceName_ = text; });
}

CClientDatabaseTab::~CClientDatabaseTab() { finder_.StopSearch(); }

void CClientDatabaseTab::OnInstanceSelected() {
    if (!ChooseInstance(*combo_, finder_, this, instanceName_)) return;
    SelectExactMatch(*combo_, instanceName_);
}

bool CClientDatabaseTab::ValidateTab() {
    instanceName_ = combo_->currentText();
    if (!instanceName_.isEmpty()) return true;
    ShowBalloon(2040, Text(1017));
    return false;
}

QString CClientDatabaseTab::GetServerName() const {
    // With button 1 checked, HOST\DB goes out as "HOST\DB;"; with button 0 it goes out unchanged.
    return authentication_->checkedId() == 1 ? instanceName_ + QLatin1Char(';') : instanceName_;
}

}  // namespace setup::wizard

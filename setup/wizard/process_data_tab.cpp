/*
 * Builds the tab where the user picks the process data folder, and decides whether that folder may
 * be used. Typing or browsing refreshes the warning about a folder that already has contents and
 * withdraws an earlier consent to replace the share. ValidateTab then applies the rules of the
 * install mode, asking for that consent only when a network server would take the share over from
 * another folder. The warning itself never blocks validation.
 */
#include "process_data_tab.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "images.h"
#include "message_box.h"
#include "setup_app.h"
#include "setup_strings.h"
#include "setup_texts.h"
#include "share_action.h"
#include "usershares.h"

namespace setup::wizard {

namespace sys = platform::sys;

namespace {
// The folder a browsed local folder gets for the process data.
constexpr const char* kFolderName = "Taldrin ProcessData 2026";
}  // namespace

CProcessDataLocationTab::CProcessDataLocationTab(WizardContext& context, QWidget* parent)
    : CFolderTab(kDialogId, context, parent) {
    // Selects the configure wording of the texts here; ValidateTab tests the same action to leave
    // out the share question.
    const bool configure = context.products.GetAction(Product::Primary) == kPackageConfigure;
    QVBoxLayout* layout = AddTabLayout();
    layout->addWidget(AddTabHeading(DialogText(kDialogId, 2035)));
    layout->addWidget(AddTabStatic(2059, Text(configure ? 52 : 51)));
    QLabel* share = AddTabStatic(2044, FormatText(Text(configure ? 53 : 35), {QLatin1String(server::kProcessDataShare)}));
    layout->addWidget(share);
    share->setVisible(context.app.Options().installMode() == kModeNetworkServer);
    AddFolderRow(2024, 2026);
    auto* warningRow = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(LoadPngBitmap(138)));
    // Registered under its number because UpdateWarning shows and hides it through Control(2028).
    Register(2028, picture);
    warningRow->addWidget(picture, 0, Qt::AlignTop);
    warningRow->addWidget(AddTabStatic(2029, Text(29)), 1);
    layout->addLayout(warningRow);
    layout->addStretch();

    // Set before textChanged is connected, so no handler runs for the initial text and the warning
    // needs its own first update.
    edit_->setText(QString::fromStdString(context.app.Options().programDataDir));
    UpdateWarning();
    // A network folder is taken as chosen; a local one gets the product's
    // folder name appended.
    connect(static_cast<QPushButton*>(Control(2026)), &QPushButton::clicked, this, [this] {
        const bool chosen = BrowseAndAppend(28, [this](const QString& folder) {
            return context_.app.IsNetworkPath(folder.toStdString()) ? QString()
                                                                    : QStringLiteral("%1/").arg(QLatin1String(kFolderName));
        });
        if (!chosen) return;
        // Not left to textChanged, which stays silent when the text is unchanged. Picking the same
        // folder again still checks its contents anew.
        UpdateWarning();
        shareConfirmed_ = false;
    });
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        UpdateWarning();
        shareConfirmed_ = false;
    });
}

// Answers from the flag, since isVisible() is also false for a child whose window is not shown.
bool CProcessDataLocationTab::IsWarningShown() const { return warning_; }

void CProcessDataLocationTab::UpdateWarning() {
    const QString folder = edit_->text();
    const QDir dir(QString::fromStdString(FileSystemPath(folder)));
    // The test for empty text matters because QDir takes an empty path as the current directory. A
    // missing folder gives no warning, while one holding just a hidden file does.
    warning_ = !folder.isEmpty() && dir.exists() &&
               !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    Control(2028)->setVisible(warning_);
    Control(2029)->setVisible(warning_);
}

bool CProcessDataLocationTab::ValidateTab() {
    QString q;
    if (!QualifyTypedFolder(1012, 1013, q)) return false;
    const QString folder = edit_->text();
    const InstallMode mode = context_.app.Options().installMode();
    // A single workspace needs a folder on a fixed drive; otherwise a balloon at the folder field
    // explains the refusal.
    if (mode == kModeSingleWorkspace) {
        if (IsFixedDriveFolder(q)) return true;
        ShowBalloon(2024, Text(1012), Text(1014));
        return false;
    }
    if (mode != kModeNetworkServer || context_.app.IsNetworkPath(folder.toStdString())) return true;

    // Network server with a local folder: an existing share of another
    // folder is replaced only when the user agrees (once per folder).
    sys::ShareInfo share;
    std::string message;
    // A non-zero result accepts the folder without a question, as there is no share path to
    // compare.
    if (sys::Current<sys::ShareManager>().GetInfo(server::kProcessDataShare, share, message) != 0) return true;
    // Trailing slashes would break the exact comparison: "/data/pd/" becomes "/data/pd". The size
    // test keeps "/" itself from becoming empty.
    QString local = folder;
    while (local.size() > 1 && local.endsWith(QLatin1Char('/'))) local.chop(1);
    // Share folders compare exactly: Linux names are case-sensitive.
    if (share.path == FileSystemPath(local) || shareConfirmed_ ||
        context_.products.GetAction(Product::Primary) == kPackageConfigure)
        return true;
    const QString question =
        FormatText(Text(36), {QString::fromStdString(share.path), QLatin1String(server::kProcessDataShare)});
    // Cancel is the default button, so a hasty Enter does not replace the share. Any answer but OK
    // fails the validation and leaves the consent unset.
    if (SetupMessageBox(question, sys::box::kOkCancel | sys::box::kDefaultButton2 | sys::box::kIconWarning) !=
        sys::answer::kOk)
        return false;
    shareConfirmed_ = true;
    return true;
}

}  // namespace setup::wizard

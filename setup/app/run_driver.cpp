/*
 * Runs the setup wizard from a script in environment variables instead of a user's hands.
 * FromEnvironment turns the script into steps filed by page number and prepares the message box
 * answers. Attach hooks the wizard so that a shown page is logged and pictured at once, and its
 * steps are performed after a short delay. RunLanguageDialog does likewise for the language
 * dialog, whose steps are filed under 101. The callbacks capture the driver, so it must outlive
 * the wizard.
 */
#include "run_driver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "language_dialog.h"
#include "setup/wizard/tabs.h"
#include "wizard.h"

namespace setup::app {

namespace sys = platform::sys;

namespace {

// The message boxes of a driven run: written to standard error and
// answered from the list (then with the default button).
class AnsweringBoxes final : public sys::MessageBoxes {
public:
    explicit AnsweringBoxes(std::vector<int> answers) : answers_(std::move(answers)) {}
    int Show(const std::string& text, const std::string& caption, unsigned type) override {
        // The lock keeps taking an answer and logging it together, should boxes come from several
        // threads. With answers 6 and 7, the first box gets 6, the second 7 and the third its
        // default.
        const std::lock_guard<std::mutex> lock(mutex_);
        const int answer = next_ < answers_.size() ? answers_[next_++] : sys::DefaultAnswer(type);
        std::fprintf(stderr, "[%s] %s => %d\n", caption.c_str(), text.c_str(), answer);
        return answer;
    }

private:
    std::mutex mutex_;
    std::vector<int> answers_;
    std::size_t next_ = 0;
};

constexpr int kShotDelayMs = 400;

}  // namespace

std::unique_ptr<RunDriver> RunDriver::FromEnvironment() {
    const char* root = std::getenv("TALDRIN_SETUP_ROOT");
    const char* drive = std::getenv("TALDRIN_SETUP_DRIVE");
    // Null means an ordinary run. The root must be an absolute path, while an empty script still
    // yields a driver, one that only logs and answers boxes.
    if (!root || root[0] != '/' || !drive) return nullptr;
    auto driver = std::make_unique<RunDriver>();
    // For example, "101:ok;3:check 1005,click 1" files "ok" under 101 and two steps under 3.
    // Entries without a colon are skipped, and a page number that does not parse becomes 0.
    for (const QString& page : QString::fromLocal8Bit(drive).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = page.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        std::vector<QString>& steps = driver->steps_[page.left(colon).trimmed().toInt()];
        for (const QString& step : page.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            steps.push_back(step.trimmed());
    }
    if (const char* shots = std::getenv("TALDRIN_SETUP_SHOTS")) driver->shots_ = QString::fromLocal8Bit(shots);
    std::vector<int> answers;
    if (const char* list = std::getenv("TALDRIN_SETUP_ANSWERS"))
        for (const QString& a : QString::fromLocal8Bit(list).split(QLatin1Char(','), Qt::SkipEmptyParts))
            answers.push_back(a.toInt());
    driver->boxes_ = std::make_unique<AnsweringBoxes>(std::move(answers));
    return driver;
}

void RunDriver::Shoot(QWidget& widget, int page) const { Shoot(widget, QString::number(page)); }

void RunDriver::Shoot(QWidget& widget, const QString& name) const {
    // The texts shown, one line per page, for the test to read.
    QStringList texts;
    for (QWidget* child : widget.findChildren<QWidget*>()) {
        // Visibility is tested relative to the widget, so texts count even while the window itself
        // is not yet on screen.
        if (!child->isVisibleTo(&widget)) continue;
        if (auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty())
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(child); button && !button->text().isEmpty())
            texts << button->text();
    }
    std::fprintf(stderr, "page %s: %s\n", qPrintable(name), qPrintable(texts.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    // Without a picture folder the text line above is still written, so a test can read the pages
    // either way.
    if (shots_.isEmpty()) return;
    QDir().mkpath(shots_);
    widget.grab().save(shots_ + QStringLiteral("/%1.png").arg(name));
}

void RunDriver::Perform(QWidget& widget, int page) {
    for (const QString& step : steps_[page]) {
        const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString verb = words.value(0);
        // Controls are found by object name: "click 1005" looks for "c1005". A missing control
        // gives null, which the casts below pass on, so the step does nothing.
        QWidget* control = words.size() > 1 ? widget.findChild<QWidget*>(QStringLiteral("c") + words[1]) : nullptr;
        if (verb == QLatin1String("check")) {
            if (auto* box = qobject_cast<QCheckBox*>(control)) box->setChecked(true);
        } else if (verb == QLatin1String("click")) {
            if (auto* button = qobject_cast<QAbstractButton*>(control)) button->click();
        } else if (verb == QLatin1String("type")) {
            // The text is percent-encoded, so it may hold ",", ";" and blanks.
            const QString text = QUrl::fromPercentEncoding(words.value(2).toUtf8());
            // For example, "type 1005 a%2Cb" enters "a,b"; a plain comma would already have split
            // the step in FromEnvironment.
            if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(text);
            else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable()) combo->setEditText(text);
        } else if (verb == QLatin1String("select")) {
            if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setCurrentIndex(words.value(2).toInt());
        } else if (verb == QLatin1String("tab") || verb == QLatin1String("tabs")) {
            auto* tabs = widget.findChild<wizard::CSetupTabCtrl*>(QStringLiteral("c2030"));
            if (!tabs) continue;
            if (verb == QLatin1String("tab")) {
                tabs->SelectTab(words.value(1).toInt());
                continue;
            }
            // A picture of each tab, "<page>-<position>.png"; then the first again.
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->SelectTab(i);
                // Pending events are handled here so that the newly selected tab can paint before
                // it is grabbed.
                QApplication::processEvents();
                // The whole window is pictured, not just the page. Page 5 with three tabs gives
                // 5-0, 5-1 and 5-2.
                Shoot(*widget.window(), QStringLiteral("%1-%2").arg(page).arg(i));
            }
            tabs->SelectTab(0);
        } else if (verb == QLatin1String("close")) {
            widget.window()->close();
        }
    }
}

void RunDriver::Attach(wizard::CSetupWizard& wizard) {
    wizard.onPageShown = [this, &wizard](wizard::CBaseWizardPage& page) {
        const int id = page.DialogId();
        Shoot(wizard, id);
        // The page is the timer's context object, so if it is destroyed before the delay ends the
        // callback is dropped.
        QTimer::singleShot(kShotDelayMs, &page, [this, &wizard, &page, id] {
            // The wizard may have moved on during the delay; steps meant for this page must then
            // not run.
            if (wizard.CurrentPage() == &page) Perform(page, id);
        });
    };
}

int RunDriver::RunLanguageDialog(int& language) {
    wizard::CLanguageDialog dialog(language);
    // The timer is armed before exec, which blocks until the dialog closes; it fires inside the
    // dialog's own event loop.
    QTimer::singleShot(kShotDelayMs, &dialog, [this, &dialog] {
        Shoot(dialog, 101);
        for (const QString& step : steps_[101]) {
            const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // The word is matched against the entry's data, not its position. An unknown value
            // gives -1, which clears the selection.
            if (words.value(0) == QLatin1String("language"))
                dialog.List()->setCurrentIndex(dialog.List()->findData(words.value(1).toInt()));
            else if (words.value(0) == QLatin1String("ok"))
                dialog.accept();
            else if (words.value(0) == QLatin1String("cancel"))
                dialog.reject();
        }
    });
    // A rejected dialog returns 0 and leaves the caller's language unchanged.
    if (dialog.exec() != QDialog::Accepted) return 0;
    language = dialog.Chosen();
    return 1;
}

}  // namespace setup::app

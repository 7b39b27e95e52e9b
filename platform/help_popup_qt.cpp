/*
 * Looks up the topic and shows it in a label that is its own popup window. ShowContextPopup
 * returns at once, without waiting for the popup to close.
 */
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QString>

#include "help_popup.h"

namespace platform {
namespace {

class QtHelpPopup final : public HelpPopup {
public:
    void ShowContextPopup(const std::string& helpFile, int context) override {
        const std::optional<std::u16string> topic = FindHelpTopic(helpFile, context);
        if (!topic) return;
        // A Qt::Popup window closes on the next click anywhere; it deletes
        // itself then.
        auto* label = new QLabel(nullptr, Qt::Popup);
        label->setObjectName(QStringLiteral("conditionHelpPopup"));
        label->setAttribute(Qt::WA_DeleteOnClose);
        // Without this Qt guesses the format, and a topic that looks like markup would lose its
        // tags.
        label->setTextFormat(Qt::PlainText);
        label->setText(QString::fromStdU16String(*topic));
        label->setWordWrap(true);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setMargin(8);
        label->setMaximumWidth(400);
        // Comes after the text, wrapping, frame, margin and maximum width, since the size is
        // computed from them.
        label->adjustSize();
        label->move(QCursor::pos());
        label->show();
    }
};

}  // namespace

std::unique_ptr<HelpPopup> CreateQtHelpPopup() { return std::make_unique<QtHelpPopup>(); }

}  // namespace platform

/*
 * Shows prompts as Qt warning boxes with one OK button, their texts taken from the string table or
 * passed in ready.
 */
#include <QMessageBox>
#include <QString>

#include "prompts.h"
#include "string_table.h"

namespace platform {
namespace {

class QtPrompts final : public Prompts {
public:
    void Show(int captionId, int textId) override { ShowText(captionId, StringText(textId)); }
    void ShowText(int captionId, const std::u16string& text) override {
        QMessageBox box(QMessageBox::Warning, QString::fromStdU16String(StringText(captionId)),
                        QString::fromStdU16String(text), QMessageBox::Ok, nullptr);
        // Blocks until the user closes the box, so it can live on the stack.
        box.exec();
    }
};

}  // namespace

std::unique_ptr<Prompts> CreateQtPrompts() { return std::make_unique<QtPrompts>(); }

}  // namespace platform

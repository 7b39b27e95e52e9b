#include "program_services.h"

#include "calc_globals.h"
#include "description_file.h"

#include <QFileDialog>

namespace ui {

fw::CalcInput& ProgramCalcInput() { return host::gCalcInput; }

bool ProgramServices::ReadDescriptionFile(const QString& path) {
    host::CFileCaseInformation file;
    return file.OpenDescriptionFile(path.toStdU16String()) && file.ReadDescriptionFile();
}

void ProgramServices::FreeFigureTables() { host::FreeFigureTables(); }
void ProgramServices::ReadLastUsedParameters(const QString&) {}
void ProgramServices::WriteLastUsedParameters(const QString&) {}
ParameterFileResult ProgramServices::ReadParameterFile(const QString&) { return ParameterFileResult::CannotOpen; }
bool ProgramServices::WriteParameterFile(const QString&) { return false; }
void ProgramServices::ReadTranslationFile(const QString&, bool) {}
int ProgramServices::CheckConditions() { return -1; }
void ProgramServices::FreeResults() {}

QString ProgramServices::ChooseFile(bool open, const QString& filter, const QString& defaultExtension) {
    // "Text|*.ext||" into the dialog's "Text (*.ext)".
    const QStringList parts = filter.split(u'|');
    const QString qtFilter = parts.size() >= 2 ? parts[0] + QStringLiteral(" (") + parts[1] + u')' : QString();
    QFileDialog dialog(nullptr, QString(), QString(), qtFilter);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void ProgramServices::ShowHelpPopup(const QString&, int) {}

}  // namespace ui

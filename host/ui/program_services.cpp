#include "program_services.h"

#include "app.h"
#include "calc_calls.h"
#include "calc_globals.h"
#include "description_file.h"
#include "frame.h"
#include "handover.h"
#include "parameter_file.h"
#include "translation.h"

namespace ui {

fw::CalcInput& ProgramCalcInput() { return host::gCalcInput; }

bool ProgramServices::ReadDescriptionFile(const QString& path) {
    host::CFileCaseInformation file;
    return file.OpenDescriptionFile(path.toStdU16String()) && file.ReadDescriptionFile();
}

void ProgramServices::FreeFigureTables() { host::FreeFigureTables(); }

void ProgramServices::ReadLastUsedParameters(const QString& descriptionPath) {
    host::CFileGeometryTechnology file;
    file.OpenLastUsedParameters(descriptionPath.toStdU16String(), 1);
}

void ProgramServices::WriteLastUsedParameters(const QString& descriptionPath) {
    host::CFileGeometryTechnology file;
    file.OpenLastUsedParameters(descriptionPath.toStdU16String(), 0);
}

ParameterFileResult ProgramServices::ReadParameterFile(const QString& path) {
    host::CFileGeometryTechnology file;
    if (!file.Open(path.toStdString(), platform::File::Mode::Read)) return ParameterFileResult::CannotOpen;
    return file.ReadParameterValues() ? ParameterFileResult::Loaded : ParameterFileResult::OtherFigure;
}

bool ProgramServices::WriteParameterFile(const QString& path) {
    host::CFileGeometryTechnology file;
    return file.Open(path.toStdString(), platform::File::Mode::Create) && file.WriteParameterValues();
}

void ProgramServices::ReadTranslationFile(const QString& fileName, bool withInput) {
    host::ReadTranslationFile(fileName.toStdU16String(), withInput ? &host::gCalcInput : nullptr);
}

int ProgramServices::CheckConditions() { return -1; }

void ProgramServices::FreeResults() {}

namespace {

host::DxfSettings DxfSettingsOf(const CZephPlenixApp& app) {
    host::DxfSettings s;
    s.inch = app.settings.inchFlag != 0;
    s.punchMethod = app.settings.punchMarkingMethod;
    s.powderMethod = app.settings.powderMarkingMethod;
    s.lineDetailMode = app.settings.detailFlag ? 3 : 1;
    return s;
}

}  // namespace

void InstallProgramCommands(CZephPlenixApp& app) {
    if (!app.frame) return;
    (void)DxfSettingsOf;
}

}  // namespace ui

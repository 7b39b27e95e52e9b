/*
 * Connects the user interface to the file and calculation code of the host. The file services make
 * a short-lived file object over the shared calculation state, so what one call reads is there for
 * the next call and for the commands. Results of the host are turned into the interface's own
 * codes or into status-bar texts. InstallProgramCommands adds the hand-over, export and database
 * commands, which work on that same state when the user calls them.
 */
#include "program_services.h"

#include "app.h"
#include "calc_calls.h"
#include "calc_state.h"
#include "description_file.h"
#include "dxf_files.h"
#include "folded_view.h"
#include "frame.h"
#include "folders.h"
#include "handover.h"
#include "notes.h"
#include "parameter_file.h"
#include "possibility_dlg.h"
#include "result_codes.h"
#include "translation.h"

namespace ui {

// True only when the file was both opened and read; a failed open skips the reading.
bool ProgramServices::ReadDescriptionFile(const QString& path) {
    host::CFileCaseInformation file(state_.input);
    return file.OpenDescriptionFile(path.toStdU16String()) && file.ReadDescriptionFile();
}

void ProgramServices::FreeFigureTables() { state_.FreeFigureTables(); }

// Reading and writing share one host call; its second argument is 1 here and 0 in
// WriteLastUsedParameters.
void ProgramServices::ReadLastUsedParameters(const QString& descriptionPath) {
    host::CFileGeometryTechnology file(state_.input);
    file.OpenLastUsedParameters(descriptionPath.toStdU16String(), 1);
}

void ProgramServices::WriteLastUsedParameters(const QString& descriptionPath) {
    host::CFileGeometryTechnology file(state_.input);
    file.OpenLastUsedParameters(descriptionPath.toStdU16String(), 0);
}

// When the file cannot be opened, filePlugin is left untouched. After that it is set whatever the
// verdict, so a caller can name the plug-in a refused file gave. It may be null.
ParameterFileResult ProgramServices::ReadParameterFile(const QString& path, QString* filePlugin) {
    host::CFileGeometryTechnology file(state_.input);
    if (!file.Open(path.toStdString(), platform::File::Mode::Read)) return ParameterFileResult::CannotOpen;
    std::u16string plugin;
    const host::ParameterFileVerdict verdict = file.LoadParameterValues(&plugin);
    if (filePlugin) *filePlugin = QString::fromStdU16String(plugin);
    switch (verdict) {
    case host::ParameterFileVerdict::kLoaded: return ParameterFileResult::Loaded;
    case host::ParameterFileVerdict::kOtherFigure: return ParameterFileResult::OtherFigure;
    case host::ParameterFileVerdict::kOtherVersion: return ParameterFileResult::OtherVersion;
    case host::ParameterFileVerdict::kDamaged: return ParameterFileResult::Damaged;
    // Leaves the switch for the return below, which also covers a value outside the enumeration.
    case host::ParameterFileVerdict::kNotParameterFile: break;
    }
    return ParameterFileResult::NotParameterFile;
}

bool ProgramServices::WriteParameterFile(const QString& path) {
    host::CFileGeometryTechnology file(state_.input);
    return file.Open(path.toStdString(), platform::File::Mode::Create) && file.WriteParameterValues();
}

// A null pointer tells the host to read the translation without the figure's input.
void ProgramServices::ReadTranslationFile(const QString& fileName, bool withInput) {
    host::ReadTranslationFile(fileName.toStdU16String(), withInput ? &state_.input : nullptr);
}

// Keeps a check that did not run (-1) apart from one that ran and failed, so the caller must not
// treat the result as a plain yes or no.
int ProgramServices::CheckConditions() {
    switch (host::CheckConditions(state_.input)) {
    case host::ConditionCheck::kNotRun: return -1;
    case host::ConditionCheck::kFailed: return fw::kConditionsFail;
    case host::ConditionCheck::kHolds: return fw::kConditionsHold;
    }
    return -1;
}

void ProgramServices::FreeResults() { state_.FreeResults(); }

// The folder and the file name are joined without a separator, so the folder has to bring its own.
// A missing folder is reported by the folder's name, the other failures by the full file name.
QString HandOverNote(host::HandOver result) {
    const QString folder = QString::fromStdString(platform::TempFolder());
    const QString file = folder + QString::fromUtf8(host::kHandOverFileName);
    switch (result) {
    case host::HandOver::kSent: return views::FilledText(10215, {});
    case host::HandOver::kNoCaller: return views::FilledText(10216, {file});
    case host::HandOver::kNoTempFolder: return views::FilledText(10217, {folder});
    case host::HandOver::kWriteFailed: return views::FilledText(10218, {file});
    case host::HandOver::kSendFailed: return views::FilledText(10219, {file});
    }
    return {};
}

// Without a development view the line detail mode comes from the command line's flag: 3 when it is
// set, 1 when not.
host::DxfSettings DxfSettingsOf(const CZephPlenixApp& app) {
    host::DxfSettings s;
    s.inch = app.settings.inchFlag != 0;
    s.punchMethod = UsableMarkingMethod(app.settings.punchMarkingMethod);
    s.powderMethod = UsableMarkingMethod(app.settings.powderMarkingMethod);
    // The angle texts follow what the development view shows now: the
    // drawing settings dialog changes it after start-up.
    s.lineDetailMode = app.foldedView ? app.foldedView->Drawing().lineDetailMode
                                      : (app.settings.detailFlag ? 3 : 1);
    return s;
}

// Needs the frame, so it has to run after the start-up has made it; without one it does nothing.
void InstallProgramCommands(CZephPlenixApp& app) {
    if (!app.frame) return;
    CZephPlenixFrame* frame = app.frame;
    // A reference to the application's state, so the handlers that capture it stay valid after
    // this function returns. The application and its state must outlive the handlers.
    host::CalcState& state = app.State();
    frame->SetCommandHandler(kHandOverCommand, [&app, &state, frame] {
        const host::HandOver result = host::HandOverToCaller(state.input, state.techResult, DxfSettingsOf(app));
        views::ShowStatusNote(frame, HandOverNote(result));
    });
    // The settings are gathered when the command runs, not here, so a change made in the drawing
    // settings counts for the next export.
    frame->SetCommandHandler(2012, [&app, &state] { host::ExportTechnologyDxf(state.techResult, DxfSettingsOf(app)); });
    frame->SetCommandHandler(2013, [&state] { host::ExportSpaceDxf(state.spaceDrawing); });
    frame->SetCommandHandler(2014, [&state, frame] { ChoosePartsForDatabase(state, frame); });
}

}  // namespace ui

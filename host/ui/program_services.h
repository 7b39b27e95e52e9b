// The services the program runs with: the figure files and the calculation
// calls of the rest of the host, and the commands they serve.
#pragma once

#include "calc_state.h"
#include "dxf_writer.h"
#include "handover.h"
#include "host_services.h"

namespace ui {

class CZephPlenixApp;

class ProgramServices : public HostServices {
public:
    // The files are read into and written from `state`, which must outlive
    // this object.
    explicit ProgramServices(host::CalcState& state) : state_(state) {}

    bool ReadDescriptionFile(const QString& path) override;
    void FreeFigureTables() override;
    void ReadLastUsedParameters(const QString& descriptionPath) override;
    void WriteLastUsedParameters(const QString& descriptionPath) override;
    ParameterFileResult ReadParameterFile(const QString& path, QString* filePlugin = nullptr) override;
    bool WriteParameterFile(const QString& path) override;
    void ReadTranslationFile(const QString& fileName, bool withInput) override;
    int CheckConditions() override;
    void FreeResults() override;

private:
    host::CalcState& state_;
};

// Gives the frame the handlers of the commands the rest of the host serves.
void InstallProgramCommands(CZephPlenixApp& app);

// The status-bar note on a hand-over: done, or why the caller got nothing.
QString HandOverNote(host::HandOver result);

// What the DXF export and the hand-over write: the command line's units and
// marking methods, and the angle texts as the development view shows them.
host::DxfSettings DxfSettingsOf(const CZephPlenixApp& app);

}  // namespace ui

// The services the program runs with: the figure files, calculations and
// platform dialogs of the rest of the host.
#pragma once

#include "calc_input.h"
#include "host_services.h"

namespace ui {

class ProgramServices : public HostServices {
public:
    bool ReadDescriptionFile(const QString& path) override;
    void FreeFigureTables() override;
    void ReadLastUsedParameters(const QString& descriptionPath) override;
    void WriteLastUsedParameters(const QString& descriptionPath) override;
    ParameterFileResult ReadParameterFile(const QString& path) override;
    bool WriteParameterFile(const QString& path) override;
    void ReadTranslationFile(const QString& fileName, bool withInput) override;
    int CheckConditions() override;
    void FreeResults() override;
    QString ChooseFile(bool open, const QString& filter, const QString& defaultExtension) override;
    void ShowHelpPopup(const QString& helpFile, int context) override;
};

// The host's one calculation input.
fw::CalcInput& ProgramCalcInput();

}  // namespace ui

// What the frame and its lists ask of the rest of the host: the figure files
// and the calculations.  The program uses the real services; tests put in
// their own.  (Dialogs come from the platform layer's replaceable backends.)
#pragma once

#include <QString>

namespace ui {

// What loading a parameter file came to (every result but Loaded loads
// nothing).
enum class ParameterFileResult {
    Loaded,
    CannotOpen,
    OtherFigure,       // written for another plug-in
    OtherVersion,      // the same plug-in with other numbers of entries
    NotParameterFile,  // no parameter file of this program
    Damaged,           // the figure's own, but cut short or with values that are no numbers
};

class HostServices {
public:
    virtual ~HostServices() = default;

    // ---- figure files ------------------------------------------------
    // Reads a description file into the calculation input; false after the
    // reader's message (or none) with the input partly filled.
    virtual bool ReadDescriptionFile(const QString& path) = 0;
    // Frees every table of the calculation input and zeroes it.
    virtual void FreeFigureTables() = 0;
    // The last-used values of a figure in the temporary folder.
    virtual void ReadLastUsedParameters(const QString& descriptionPath) = 0;
    virtual void WriteLastUsedParameters(const QString& descriptionPath) = 0;
    // Parameter files of the load and save commands.  `filePlugin` (may be
    // null) receives the plug-in path a readable file was written for.
    virtual ParameterFileResult ReadParameterFile(const QString& path, QString* filePlugin = nullptr) = 0;
    virtual bool WriteParameterFile(const QString& path) = 0;
    // Reads the translation file: the interface and listing terms, and with
    // `withInput` the names of the loaded figure too.
    virtual void ReadTranslationFile(const QString& fileName, bool withInput) = 0;

    // ---- calculations --------------------------------------------------
    // The figure's condition check: fw::kConditionsHold when every error
    // condition holds, fw::kConditionsFail when one fails, -1 when the check
    // could not run (no plug-in).
    virtual int CheckConditions() = 0;
    // Frees the host's copies of the results.
    virtual void FreeResults() = 0;

};

}  // namespace ui

// Parameter files: binary snapshots of a figure's parameter and option
// values.  ".QMinf" files are saved and loaded by the user; a ".QMtmp" file
// per figure in the temporary folder keeps the values last used.
//
// Layout, little-endian, fields back to back:
//   0    511 bytes  plug-in path, UTF-16LE, zero-filled
//   511  int32      parameter count
//   515  int32      option count
//   519  int32      condition count
//   523  16 bytes per parameter, then per option: int32 int value,
//        float64 value, int32 choice index
// A file belongs to the figure with the same plug-in path and counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc_input.h"
#include "calc_state.h"
#include "file.h"

namespace host {

inline constexpr std::int64_t kParameterFileHeaderBytes = 523;
inline constexpr std::int64_t kParameterFileRecordBytes = 16;

// The length of the parameter file of `input`.
std::int64_t ParameterFileLength(const fw::CalcInput& input);

// The parameter file of `input`, byte for byte.
std::vector<unsigned char> ParameterFileBytes(const fw::CalcInput& input);

// What reading a parameter file into a figure found.
enum class ParameterFileVerdict {
    kLoaded,
    // Shorter than the head, counts no figure has, or a path field that is
    // no zero-filled text: no parameter file of this program.
    kNotParameterFile,
    kOtherFigure,   // written for another plug-in
    kOtherVersion,  // the same plug-in with other numbers of entries
    // The figure's own head, but longer or shorter than its counts give, or
    // a value that is no finite number.
    kDamaged,
};

// The figure a plug-in path names: its file name without folders, without
// its extension and without a leading "calc" ("calc014000.so" gives 014000).
std::u16string FigureOfPlugin(std::u16string_view pluginPath);

class CFileGeometryTechnology : public platform::File {
public:
    explicit CFileGeometryTechnology(fw::CalcInput& input) : input_(input) {}

    // Writes the values of the calculation input; 1, or 0 when writing
    // failed.
    int WriteParameterValues();
    // Reads the values into the calculation input when the file was written
    // for it: same plug-in path (exactly), same three counts and exactly the
    // length those counts give.  1 when read; 0 with nothing changed
    // otherwise.
    int ReadParameterValues();
    // The same, telling why a file was refused; `filePlugin` (may be null)
    // receives the plug-in path the file was written for when its head is
    // readable.
    ParameterFileVerdict LoadParameterValues(std::u16string* filePlugin = nullptr);

    // Opens the last-used file of a figure and reads it (read flag 1), 1 on
    // success with the file still open, or writes it (read flag 0) through a
    // private file renamed into place, 1 on success.  A last-used file that
    // does not match the figure is deleted.
    int OpenLastUsedParameters(std::u16string_view descriptionPath, int readFlag);

private:
    fw::CalcInput& input_;
};

// The last-used file of a figure: temporary folder +
// "Plenix_Last_Used_Parameters_" + the description path without its
// extension + ".QMtmp", with every folder separator of the description path
// turned into "_".  Empty when the temporary folder path has 221 or more
// characters.
std::string LastUsedParametersPath(std::u16string_view descriptionPath);

}  // namespace host

// Writing DXF files: the two export commands and the hand-over file.
#pragma once

#include <string>

#include "calc_input.h"
#include "dxf_writer.h"
#include "records.h"

namespace host {

// String ids of the export failure message.
inline constexpr int kIdErrorCaption = 10092;
inline constexpr int kIdDxfFileError = 10093;

// Writes `bytes` to `path`, creating the file or emptying an existing one.
// False, with errno set, when the file cannot be opened or written whole.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Writes `bytes` to a new private file in the folder of `path` and renames
// it to `path`, so that a reader sees either the old file or the complete new
// one.  An existing file at `path` (also a symbolic link) is replaced, never
// followed.  False, with errno set, on any failure; nothing is left behind.
bool WriteFileByRename(const std::string& path, const std::string& bytes);

inline constexpr int kIdDxfFilter = 10100;

// The export of the host technology result or the host 3D drawing to a path
// the user chose.  On failure show message 10093 under caption 10092 and
// return false.
bool WriteTechnologyDxfFile(const std::string& path, const fw::TechResult& tech,
                            const DxfSettings& settings);
bool WriteSpaceDxfFile(const std::string& path, const fw::SpaceDrawing& drawing);

// The export commands: ask for a DXF file to save under (an existing one is
// replaced only after the user confirmed it), then write it as above.  True
// when a file was written; cancelling does nothing.
bool ExportTechnologyDxf(const fw::TechResult& tech, const DxfSettings& settings);
bool ExportSpaceDxf(const fw::SpaceDrawing& drawing);

// Removes the private files of WriteFileByRename for `path` that earlier
// runs left behind when they were killed before the rename: names "." +
// file name + "." + six letters or digits in the folder of `path`, regular
// files (no links) of this user last changed before this process started.
void RemoveLeftoverPrivateFiles(const std::string& path);

// The hand-over file at `path`: the technology drawing with the thickness
// text, written by WriteFileByRename after the leftovers of earlier
// hand-overs are removed.
bool WriteHandOverDxf(const std::string& path, const fw::CalcInput& input,
                      const fw::TechResult& tech, const DxfSettings& settings);

}  // namespace host

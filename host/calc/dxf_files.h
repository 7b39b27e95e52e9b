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

inline constexpr int kIdDxfFilter = 10100;

// The export of the host technology result or the host 3D drawing to a path
// the user chose, written by platform::WriteFileByRename: a failed export
// leaves an existing file as it was.  On failure show message 10093 under
// caption 10092 and return false.
bool WriteTechnologyDxfFile(const std::string& path, const fw::TechResult& tech,
                            const DxfSettings& settings);
bool WriteSpaceDxfFile(const std::string& path, const fw::SpaceDrawing& drawing);

// The export commands: ask for a DXF file to save under (an existing one is
// replaced only after the user confirmed it), then write it as above.  True
// when a file was written; cancelling does nothing.
bool ExportTechnologyDxf(const fw::TechResult& tech, const DxfSettings& settings);
bool ExportSpaceDxf(const fw::SpaceDrawing& drawing);

// The hand-over file at `path`: the technology drawing with the thickness
// text, written by platform::WriteFileByRename after the leftovers of
// earlier hand-overs are removed.
bool WriteHandOverDxf(const std::string& path, const fw::CalcInput& input,
                      const fw::TechResult& tech, const DxfSettings& settings);

}  // namespace host

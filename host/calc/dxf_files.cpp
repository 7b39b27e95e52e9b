/*
 * Builds the whole DXF text in memory and then writes it to a path, either chosen by the user or
 * given by the caller. The export routes pass their outcome through ReportExport, which shows the
 * error message; the hand-over skips that step, so its caller learns of a failure only from the
 * return value.
 */
#include "dxf_files.h"

#include <optional>

#include "file.h"
#include "file_chooser.h"
#include "prompts.h"
#include "string_table.h"
#include "text.h"

namespace host {
namespace {

// Cancelling and an empty path both come back as nullopt.
std::optional<std::string> ChooseDxfFile() {
    platform::FileRequest request;
    request.kind = platform::FileRequest::Kind::Save;
    request.filter = platform::StringText(kIdDxfFilter);
    request.defaultExtension = u"dxf";
    request.folderKey = u"dxf";
    const auto chosen = platform::Current<platform::FileChooser>().Choose(request);
    if (!chosen || chosen->empty()) return std::nullopt;
    return platform::ToUtf8(*chosen);
}

bool ReportExport(bool ok) {
    if (!ok) platform::Current<platform::Prompts>().Show(kIdErrorCaption, kIdDxfFileError);
    return ok;
}

// Every DXF file is written whole or not at all; private files that killed
// earlier writes of the same path left behind go first.
bool WriteDxf(const std::string& path, const std::string& bytes) {
    platform::RemoveLeftoverPrivateFiles(path);
    return platform::WriteFileByRename(path, bytes.data(), bytes.size());
}

}  // namespace

bool WriteTechnologyDxfFile(const std::string& path, const fw::TechResult& tech,
                            const DxfSettings& settings) {
    // The null input leaves out the thickness text.
    return ReportExport(WriteDxf(path, TechnologyDxf(tech, settings, nullptr)));
}

// Takes no settings: the 3D coordinates are written unconverted, even when the technology export
// uses inches.
bool WriteSpaceDxfFile(const std::string& path, const fw::SpaceDrawing& drawing) {
    return ReportExport(WriteDxf(path, SpaceDxf(drawing)));
}

bool ExportTechnologyDxf(const fw::TechResult& tech, const DxfSettings& settings) {
    const auto path = ChooseDxfFile();
    // A cancelled choice stops here, before the writer that could show an error.
    return path && WriteTechnologyDxfFile(*path, tech, settings);
}

bool ExportSpaceDxf(const fw::SpaceDrawing& drawing) {
    const auto path = ChooseDxfFile();
    return path && WriteSpaceDxfFile(*path, drawing);
}

bool WriteHandOverDxf(const std::string& path, const fw::CalcInput& input,
                      const fw::TechResult& tech, const DxfSettings& settings) {
    return WriteDxf(path, TechnologyDxf(tech, settings, &input));
}

}  // namespace host

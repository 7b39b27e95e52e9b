#include "parameter_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "folders.h"
#include "text.h"

namespace host {
namespace {

constexpr std::size_t kPathBytes = 511;
constexpr std::size_t kPathUnits = 256;  // the 511 bytes are the first of 256 units
constexpr std::size_t kMaxTempFolderChars = 220;
// No description file gives a figure more entries of a kind.
constexpr int32_t kMaxFileCount = 10000;

void PutInt32(std::vector<unsigned char>& out, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(u >> (8 * k)));
}
void PutDouble(std::vector<unsigned char>& out, double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<unsigned char>(u >> (8 * k)));
}
int32_t GetInt32(const unsigned char* p) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= uint32_t(p[k]) << (8 * k);
    return int32_t(u);
}
double GetDouble(const unsigned char* p) {
    uint64_t u = 0;
    for (int k = 0; k < 8; ++k) u |= uint64_t(p[k]) << (8 * k);
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// The stored plug-in path: the units of the 511 bytes read into a zeroed
// buffer of 256 units, up to the first zero unit.
std::u16string StoredPath(const unsigned char* bytes) {
    unsigned char buffer[2 * kPathUnits] = {};
    std::memcpy(buffer, bytes, kPathBytes);
    std::u16string path;
    for (std::size_t i = 0; i < kPathUnits; ++i) {
        const char16_t c = char16_t(buffer[2 * i] | (buffer[2 * i + 1] << 8));
        if (c == 0) break;
        path += c;
    }
    return path;
}

// The path field as the writer leaves it: printable units up to the first
// zero unit and nothing but zero bytes after it.
bool IsPathField(const unsigned char* bytes) {
    std::size_t i = 0;
    for (; i + 1 < kPathBytes; i += 2) {
        const char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (c == 0) break;
        if (c < 0x20) return false;
    }
    for (; i < kPathBytes; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

}  // namespace

std::int64_t ParameterFileLength(const fw::CalcInput& in) {
    return kParameterFileHeaderBytes +
           kParameterFileRecordBytes * (std::int64_t(in.parameterCount) + in.optionCount);
}

std::vector<unsigned char> ParameterFileBytes(const fw::CalcInput& in) {
    std::vector<unsigned char> out;
    out.reserve(std::size_t(ParameterFileLength(in)));
    // At most 255 units of the path, zero-filled; the 511 bytes are the
    // first 511 of a 256-unit buffer.
    unsigned char pathBytes[2 * kPathUnits] = {};
    const std::u16string_view path = platform::TextView(in.pluginPath);
    for (std::size_t i = 0; i < path.size() && i < kPathUnits - 1; ++i) {
        pathBytes[2 * i] = static_cast<unsigned char>(path[i] & 0xFF);
        pathBytes[2 * i + 1] = static_cast<unsigned char>(path[i] >> 8);
    }
    out.insert(out.end(), pathBytes, pathBytes + kPathBytes);
    PutInt32(out, in.parameterCount);
    PutInt32(out, in.optionCount);
    PutInt32(out, in.conditionCount);
    for (int i = 0; in.parameters && i < in.parameterCount; ++i) {
        PutInt32(out, in.parameters[i].intValue);
        PutDouble(out, in.parameters[i].value);
        PutInt32(out, in.parameters[i].choiceIndex);
    }
    for (int i = 0; in.options && i < in.optionCount; ++i) {
        PutInt32(out, in.options[i].intValue);
        PutDouble(out, in.options[i].value);
        PutInt32(out, in.options[i].choiceIndex);
    }
    return out;
}

int CFileGeometryTechnology::WriteParameterValues() {
    const std::vector<unsigned char> bytes = ParameterFileBytes(input_);
    return Write(bytes.data(), bytes.size()) ? 1 : 0;
}

int CFileGeometryTechnology::ReadParameterValues() {
    return LoadParameterValues() == ParameterFileVerdict::kLoaded ? 1 : 0;
}

ParameterFileVerdict CFileGeometryTechnology::LoadParameterValues(std::u16string* filePlugin) {
    using V = ParameterFileVerdict;
    fw::CalcInput& in = input_;
    const std::int64_t length = Length();
    if (length < kParameterFileHeaderBytes) return V::kNotParameterFile;
    // One byte more than the figure's file needs tells a longer file from
    // one of the right length.
    const std::int64_t expected = ParameterFileLength(in);
    std::vector<unsigned char> bytes(std::size_t(std::max(expected, kParameterFileHeaderBytes)) + 1);
    const std::int64_t got = Read(bytes.data(), bytes.size());
    if (got < kParameterFileHeaderBytes) return V::kNotParameterFile;

    if (!IsPathField(bytes.data())) return V::kNotParameterFile;
    const int32_t counts[3] = {GetInt32(&bytes[511]), GetInt32(&bytes[515]), GetInt32(&bytes[519])};
    for (int32_t c : counts)
        if (c < 0 || c > kMaxFileCount) return V::kNotParameterFile;
    const std::u16string stored = StoredPath(bytes.data());
    if (filePlugin) *filePlugin = stored;
    if (stored != platform::TextView(in.pluginPath)) return V::kOtherFigure;
    if (counts[0] != in.parameterCount || counts[1] != in.optionCount || counts[2] != in.conditionCount)
        return V::kOtherVersion;
    // A file of any other length was cut short or grew: its values would
    // load only in part.
    if (length != expected || got != expected) return V::kDamaged;

    // A value that is no finite number was never written from an edited
    // figure: the file is damaged, and nothing of it is taken.
    const int records = in.parameterCount + in.optionCount;
    for (int i = 0; i < records; ++i)
        if (!std::isfinite(GetDouble(&bytes[kParameterFileHeaderBytes + 4 + size_t(i) * kParameterFileRecordBytes])))
            return V::kDamaged;

    const unsigned char* p = &bytes[kParameterFileHeaderBytes];
    for (int i = 0; i < in.parameterCount; ++i, p += kParameterFileRecordBytes) {
        in.parameters[i].intValue = GetInt32(p);
        in.parameters[i].value = GetDouble(p + 4);
        in.parameters[i].choiceIndex = GetInt32(p + 12);
    }
    for (int i = 0; i < in.optionCount; ++i, p += kParameterFileRecordBytes) {
        in.options[i].intValue = GetInt32(p);
        in.options[i].value = GetDouble(p + 4);
        in.options[i].choiceIndex = GetInt32(p + 12);
    }
    return V::kLoaded;
}

std::u16string FigureOfPlugin(std::u16string_view pluginPath) {
    const std::size_t sep = pluginPath.find_last_of(u"/\\");
    std::u16string_view name = sep == std::u16string_view::npos ? pluginPath : pluginPath.substr(sep + 1);
    const std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string_view::npos && dot > 0) name = name.substr(0, dot);
    if (name.size() > 4 && name.substr(0, 4) == u"calc") name.remove_prefix(4);
    return std::u16string(name);
}

std::string LastUsedParametersPath(std::u16string_view descriptionPath) {
    const std::string folder = platform::TempFolder();
    if (folder.size() > kMaxTempFolderChars) return {};
    // The extension is the last "." of the file name itself (not its first
    // character).  A folder in the description path ("/", or "\" and ":" of
    // a Windows path) becomes "_", so the file stays inside the temporary
    // folder and figures named with folders still keep their values (the
    // unit option reaches the first calculation through this file).
    const std::size_t sep = descriptionPath.find_last_of(u"/\\:");
    const std::size_t nameStart = sep == std::u16string_view::npos ? 0 : sep + 1;
    std::u16string stem(descriptionPath);
    const std::size_t dot = stem.rfind(u'.');
    if (dot != std::u16string::npos && dot > nameStart) stem.resize(dot);
    for (char16_t& c : stem)
        if (c == u'/' || c == u'\\' || c == u':') c = u'_';
    return folder + "Plenix_Last_Used_Parameters_" + platform::ToUtf8(stem) + ".QMtmp";
}

int CFileGeometryTechnology::OpenLastUsedParameters(std::u16string_view descriptionPath,
                                                    int readFlag) {
    const std::string path = LastUsedParametersPath(descriptionPath);
    if (path.empty()) return 0;
    // The temporary folder is shared: never follow a link planted there.
    if (readFlag) {
        if (!Open(path, Mode::Read, kNoFollow)) return 0;
        if (!ReadParameterValues()) {
            Close();
            Remove(path);
            return 0;
        }
        return 1;
    }
    // Written whole or not at all: a kill or a full disk during the write
    // leaves the values of the last time.  The file stays private to the
    // user, and a link planted at the name is replaced, never followed.
    platform::RemoveLeftoverPrivateFiles(path);
    const std::vector<unsigned char> bytes = ParameterFileBytes(input_);
    return platform::WriteFileByRename(path, bytes.data(), bytes.size(), 0600) ? 1 : 0;
}

}  // namespace host

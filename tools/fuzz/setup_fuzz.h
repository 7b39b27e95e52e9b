// What the fuzz targets of setup's readers share: the input as a file of
// its own (setup's readers open their files by path), the check of a round
// trip, and the seeds a target writes with the format's writer.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

// A private file of this process in the temporary folder, removed when
// the fuzzer ends.
struct SetupInputFile {
    std::string path;
    ~SetupInputFile() {
        if (!path.empty()) std::remove(path.c_str());
    }
};

inline std::string SetupTempPath(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/setup_fuzz_" + std::to_string(::getpid()) + "_" + name;
}

// Writes `bytes` to the file of `name` and answers its path.
inline const std::string& WriteSetupFile(const char* name, const void* bytes, std::size_t size) {
    static std::map<std::string, SetupInputFile> files;
    SetupInputFile& file = files[name];
    if (file.path.empty()) file.path = SetupTempPath(name);
    std::remove(file.path.c_str());
    if (FILE* f = std::fopen(file.path.c_str(), "wb")) {
        if (size) std::fwrite(bytes, 1, size, f);
        std::fclose(f);
    }
    return file.path;
}

inline const std::string& WriteSetupFile(const char* name, const std::string& bytes) {
    return WriteSetupFile(name, bytes.data(), bytes.size());
}

// A round trip that does not give back what was read is a finding.
inline void RoundTrip(bool same, const char* what) {
    if (same) return;
    std::fprintf(stderr, "round trip failed: %s\n", what);
    std::abort();
}

// With $PLENIX_FUZZ_SEEDS set to a folder, writes a seed there.
inline void WriteSeed(const char* name, const std::string& bytes) {
    const char* seeds = std::getenv("PLENIX_FUZZ_SEEDS");
    if (!seeds) return;
    if (FILE* f = std::fopen((std::string(seeds) + "/" + name).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// The lines of a text as the stores read them back from their own text.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace fuzz

// The fuzzed bytes as the file a reader opens by its path: one private file
// per process in the temporary folder, rewritten for every input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "prompts.h"
#include "text.h"

namespace fuzz {

// Removed when the fuzzer ends.
struct InputFile {
    std::string path;
    ~InputFile() { std::remove(path.c_str()); }
};

inline const std::string& InputPath(const char* extension) {
    static const InputFile file{[extension] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/plenix_fuzz_" +
               std::to_string(::getpid()) + extension;
    }()};
    return file.path;
}

// Writes the bytes to InputPath; the path as the readers take it.
inline std::u16string WriteInput(const uint8_t* data, size_t size, const char* extension) {
    const std::string& path = InputPath(extension);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return platform::FromUtf8(path);
}

// Messages the readers show go nowhere.
inline platform::Prompts& QuietPrompts() {
    static platform::RecordingPrompts prompts;
    static platform::ScopedBackend<platform::Prompts> scoped(prompts);
    prompts.messages.clear();
    return prompts;
}

}  // namespace fuzz

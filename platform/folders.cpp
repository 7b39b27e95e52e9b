/*
 * Finds the folders the program works with and maps library paths onto them. The trailing slash
 * lets names be appended directly, as ResolveProgramPath does.
 */
#include "folders.h"

#include <unistd.h>

#include <climits>
#include <cctype>
#include <cstdlib>

namespace platform {

std::string TempFolder() {
    const char* t = std::getenv("TMPDIR");
    std::string dir = (t && t[0] == '/') ? t : "/tmp";
    // back() needs a non-empty string: dir starts with "/" either way.
    if (dir.back() != '/') dir += '/';
    return dir;
}

std::string ProgramFolder() {
    char buf[PATH_MAX];
    // readlink adds no terminating NUL, so the length comes from n.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    std::string exe(buf, size_t(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

std::string ResolveProgramPath(const std::string& path) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.size() >= 4) {
        std::string ext = p.substr(p.size() - 4);
        for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        // The ending matches in any case: "calc\Beam.DLL" becomes "calc/Beam.so".
        if (ext == ".dll") p = p.substr(0, p.size() - 4) + ".so";
    }
    if (!p.empty() && p[0] != '/') p = ProgramFolder() + p;
    return p;
}

}  // namespace platform

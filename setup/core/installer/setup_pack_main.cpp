// setup-pack: builds a package from a manifest.
//   setup-pack [-D NAME=VALUE]... MANIFEST PACKAGE
#include <cstdio>
#include <map>
#include <string>

#include "manifest.h"
#include "package_file.h"

int main(int argc, char** argv) {
    std::map<std::string, std::string> definitions;
    std::string manifest, package;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A -D that is the last argument has no value to take and is treated as a path.
        if (a == "-D" && i + 1 < argc) {
            const std::string d = argv[++i];
            const std::size_t eq = d.find('=');
            // Without an equals sign the whole argument is the name and the value is empty.
            // NAME=a=b splits at the first one, giving a=b.
            definitions[d.substr(0, eq)] = eq == std::string::npos ? "" : d.substr(eq + 1);
        } else if (manifest.empty()) {
            manifest = a;
        } else if (package.empty()) {
            package = a;
        } else {
            // A third path clears the manifest, so the check below prints the usage.
            manifest.clear();
            break;
        }
    }
    if (manifest.empty() || package.empty()) {
        std::fprintf(stderr, "usage: setup-pack [-D NAME=VALUE]... MANIFEST PACKAGE\n");
        return 2;
    }
    setup::installer::PackageContents contents;
    std::string error;
    // WritePackage runs only after the manifest was read, so half-filled contents are not written.
    if (!setup::installer::ReadManifest(manifest, definitions, contents, error) ||
        !setup::installer::WritePackage(package, contents, error)) {
        std::fprintf(stderr, "setup-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

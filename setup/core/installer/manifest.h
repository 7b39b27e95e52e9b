// The manifests that setup-pack builds packages from.  One statement a
// line; words are separated by blanks, a word in double quotes may hold
// blanks (a doubled quote is one quote), "${NAME}" is replaced by a
// definition, "#" starts a comment line.
//
//   property NAME VALUE                  a Property row
//   package-code {GUID}                  the package code
//   feature NAME PARENT|- LEVEL TITLE    a feature
//   directory ID PARENT|- NAME           a folder; a root's NAME is its
//                                        absolute default target
//   file DIRECTORY FEATURE SOURCE [NAME] one file (mode from the source)
//   tree DIRECTORY FEATURE SOURCE        a source folder with everything in
//                                        it; subfolders become folders
//                                        "DIRECTORY/sub"
//   folder DIRECTORY FEATURE             a folder the feature makes, also
//                                        when it stays empty
//   registry FEATURE machine|user 32|64 KEY NAME VALUE
//   transform LANGUAGE PROPERTY VALUE    a per-language property
//
// Relative sources are read from the manifest's folder.
#pragma once

#include <map>
#include <string>

#include "package_file.h"

namespace setup::installer {

bool ReadManifest(const std::string& path, const std::map<std::string, std::string>& definitions,
                  PackageContents& contents, std::string& error);

}  // namespace setup::installer

/*
 * Turns a line-based text manifest into package tables plus the bytes of the files they name. Each
 * line has its placeholders replaced, is split into words and is then handed to one reader object,
 * which appends rows to the caller's contents and remembers the directory ids declared so far.
 * Files are read from disk while their statement is handled, so the sources must exist at that
 * moment. The first problem ends the run, reported with the manifest's path and line number.
 */
#include "manifest.h"

#include "doubled_quotes.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace setup::installer {
namespace fs = std::filesystem;
namespace {

// A quote opens a quoted word only where a word begins; inside an unquoted word it is an ordinary
// character. Carriage returns separate words like blanks do, so lines ending in CR LF leave
// nothing stuck to their last word.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            if (!ReadDoubledQuoted(line, i, word)) {
                error = "unclosed quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

// The search restarts at the front after each replacement, so a definition's value may itself
// contain ${...} and is expanded too. With V defined as 2, "app-${V}" becomes "app-2". An
// undefined name is an error rather than an empty text.
bool Substitute(std::string& text, const std::map<std::string, std::string>& definitions, std::string& error) {
    for (std::size_t at; (at = text.find("${")) != std::string::npos;) {
        const std::size_t end = text.find('}', at);
        if (end == std::string::npos) {
            error = "unclosed ${";
            return false;
        }
        const std::string name = text.substr(at + 2, end - at - 2);
        const auto it = definitions.find(name);
        if (it == definitions.end()) {
            error = "${" + name + "} is not defined";
            return false;
        }
        text.replace(at, end - at + 1, it->second);
    }
    return true;
}

bool ReadBytes(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

class ManifestReader {
public:
    ManifestReader(const fs::path& base, PackageContents& contents) : base_(base), c_(contents) {}

    bool Statement(const std::vector<std::string>& w, std::string& error) {
        const std::string& verb = w[0];
        // The counts include the verb itself: need(3, 3) means a verb and two operands.
        const auto need = [&](std::size_t min, std::size_t max) {
            if (w.size() >= min && w.size() <= max) return true;
            error = "wrong number of words for \"" + verb + "\"";
            return false;
        };
        PackageTables& t = c_.tables;
        if (verb == "property") {
            if (!need(3, 3)) return false;
            t.properties[w[1]] = w[2];
        } else if (verb == "package-code") {
            if (!need(2, 2)) return false;
            t.packageCode = w[1];
        } else if (verb == "feature") {
            if (!need(5, 5)) return false;
            // The row's order differs from the statement's: the number is the fourth word but goes
            // last. A "-" is stored as an empty string.
            t.features.push_back({w[1], w[2] == "-" ? "" : w[2], w[4], std::atoi(w[3].c_str())});
        } else if (verb == "directory") {
            if (!need(4, 4)) return false;
            AddDirectory(w[1], w[2] == "-" ? "" : w[2], w[3]);
        } else if (verb == "file") {
            if (!need(4, 5)) return false;
            const fs::path source = Source(w[3]);
            // Without a fifth word the file keeps the name of its source.
            return AddFile(w[1], w[2], source, w.size() == 5 ? w[4] : source.filename().string(), error);
        } else if (verb == "tree") {
            if (!need(4, 4)) return false;
            return AddTree(w[1], w[2], Source(w[3]), error);
        } else if (verb == "folder") {
            if (!need(3, 3)) return false;
            t.createFolders.push_back({w[1], w[2]});
        } else if (verb == "registry") {
            if (!need(7, 7)) return false;
            if ((w[2] != "machine" && w[2] != "user") || (w[3] != "32" && w[3] != "64")) {
                error = "registry wants machine|user and 32|64";
                return false;
            }
            // Ids are numbered from the rows already present, so the first is "Registry1". "user"
            // is stored as 1 and "machine" as 2, "32" as 1 and "64" as 2; the word after the verb
            // ends the row.
            t.registry.push_back({"Registry" + std::to_string(t.registry.size() + 1), w[2] == "user" ? 1 : 2,
                                  w[3] == "64" ? 2 : 1, w[4], w[5], w[6], w[1]});
        } else if (verb == "transform") {
            if (!need(4, 4)) return false;
            t.transforms.push_back({std::atoi(w[1].c_str()), w[2], w[3]});
        } else {
            error = "unknown statement \"" + verb + "\"";
            return false;
        }
        return true;
    }

private:
    // Relative sources count from the manifest's folder, not from the current directory.
    fs::path Source(const std::string& text) const {
        const fs::path p(text);
        return p.is_absolute() ? p : base_ / p;
    }
    // The first declaration of an id wins and later ones are dropped, which lets several trees
    // share a subfolder without duplicate rows.
    void AddDirectory(const std::string& id, const std::string& parent, const std::string& name) {
        if (directories_.insert(id).second) c_.tables.directories.push_back({id, parent, name});
    }
    bool AddFile(const std::string& directory, const std::string& feature, const fs::path& source,
                 const std::string& name, std::string& error) {
        std::string bytes;
        struct stat st;
        if (stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !ReadBytes(source, bytes)) {
            error = "cannot read " + source.string();
            return false;
        }
        // The key is the directory id and the target name, so the same source may be listed under
        // two names, but one target cannot be filled twice.
        const std::string key = directory + "/" + name;
        if (c_.fileData.count(key)) {
            error = "the file " + key + " is listed twice";
            return false;
        }
        // Any execute bit on the source gives 0755, otherwise 0644: a source of 0700 becomes 0755,
        // one of 0640 becomes 0644.
        const int mode = (st.st_mode & 0111) ? 0755 : 0644;
        // The size is taken here because the next statement moves the bytes away.
        c_.tables.files.push_back({key, directory, name, feature, mode, std::int64_t(bytes.size())});
        c_.fileData[key] = std::move(bytes);
        return true;
    }
    bool AddTree(const std::string& directory, const std::string& feature, const fs::path& source, std::string& error) {
        std::error_code ec;
        std::vector<fs::directory_entry> entries;
        for (const auto& e : fs::directory_iterator(source, ec)) entries.push_back(e);
        // A folder that cannot be opened yields an empty loop, so only this check tells it from an
        // empty folder.
        if (ec) {
            error = "cannot read the folder " + source.string();
            return false;
        }
        // Directory iteration has no defined order; sorting keeps the order of the rows the same
        // for the same tree.
        std::sort(entries.begin(), entries.end());
        for (const auto& e : entries) {
            const std::string name = e.path().filename().string();
            if (e.is_directory()) {
                // Subfolder ids are built from the path: "bin" below INSTALLDIR becomes
                // "INSTALLDIR/bin", with INSTALLDIR as its parent.
                const std::string sub = directory + "/" + name;
                AddDirectory(sub, directory, name);
                if (!AddTree(sub, feature, e.path(), error)) return false;
            } else if (e.is_regular_file()) {
                if (!AddFile(directory, feature, e.path(), name, error)) return false;
            }
        }
        return true;
    }

    fs::path base_;
    PackageContents& c_;
    // Ids declared by any statement so far, kept for the whole manifest.
    std::set<std::string> directories_;
};

}  // namespace

bool ReadManifest(const std::string& path, const std::map<std::string, std::string>& definitions,
                  PackageContents& contents, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // Cleared only once the manifest is open, so an unreadable path leaves the caller's contents
    // alone; a later error leaves the rows read up to then.
    contents = PackageContents{};
    ManifestReader reader(fs::absolute(path).parent_path(), contents);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> words;
        std::string problem;
        const std::size_t first = line.find_first_not_of(" \t\r");
        // Tested before substitution, so a comment line may mention undefined names. Skipped lines
        // still count towards the line number.
        if (first == std::string::npos || line[first] == '#') continue;
        // Substitution comes before splitting, so a value with blanks stays one word only if its
        // placeholder stands inside quotes.
        if (!Substitute(line, definitions, problem) || !SplitWords(line, words, problem) ||
            !reader.Statement(words, problem)) {
            error = path + ", line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    return true;
}

}  // namespace setup::installer

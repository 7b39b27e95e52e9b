/*
 * Answers questions about the volume under a path from the kernel's mount table, statvfs, stat and
 * /sys, or from a fixed table. The system backend first reduces a path to its nearest existing
 * folder with links resolved, and FindMount then picks the mount that holds it. The fixed backend
 * uses the same FindMount on its own table, with the path as given. SameRoot, IsFixedDrive and
 * IsNetworkPath work on either backend through the VolumeInfo interface.
 */
#include "volumes.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::sys {
namespace {

// mountinfo escapes blanks, tabs, line feeds and backslashes as \ooo.
std::string DecodeOctal(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs three characters after the backslash; an incomplete or non-octal escape is copied
        // as it stands.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string_view digits = text.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string_view::npos) {
                // For "\040" this is 0*64 + 4*8 + 0 = 32, a blank. The loop's own increment skips
                // the backslash, i += 3 the digits.
                out += char((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The words are views into `line`, so its text must outlive them; runs of blanks yield no empty
// words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const std::size_t end = line.find(' ');
        words.push_back(line.substr(0, end));
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    }
    return words;
}

// The path itself or its nearest existing parent folder, resolved.
std::string ExistingPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    // With only /data existing, "/data/new/sub" climbs to "/data". The root is its own parent, so
    // the check inside ends a loop that would otherwise never stop.
    while (!p.empty() && !std::filesystem::exists(p, ec)) {
        if (p == p.parent_path()) break;
        p = p.parent_path();
    }
    // Links are resolved because mount points are compared as text, and a link can lead to another
    // mount. If that fails, the unresolved path is used.
    const std::filesystem::path real = std::filesystem::canonical(p, ec);
    return ec ? p.string() : real.string();
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> mounts;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::vector<std::string_view> w = Words(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A varying number of optional fields sits between the sixth word and the "-". In "36 35
        // 8:1 / /mnt rw shared:1 - ext4 /dev/sda1 rw" the dash is word 7, so the type is word 8
        // and the source word 9; without "shared:1" each index is one lower.
        std::size_t dash = 6;
        while (dash < w.size() && w[dash] != "-") ++dash;
        // A line without the dash or the two words after it is skipped, and the rest of the table
        // is still read.
        if (w.size() < 5 || dash + 2 >= w.size()) continue;
        MountEntry m;
        m.id = std::atoi(std::string(w[0]).c_str());
        const std::string device(w[2]);
        if (std::sscanf(device.c_str(), "%u:%u", &m.major, &m.minor) != 2) continue;
        // Decoded only after the split, since a decoded blank would break the path into two words.
        m.mountPoint = DecodeOctal(w[4]);
        m.fsType = std::string(w[dash + 1]);
        m.source = DecodeOctal(w[dash + 2]);
        mounts.push_back(std::move(m));
    }
    return mounts;
}

// The result points into `mounts` and is valid only while that vector is unchanged.
const MountEntry* FindMount(const std::vector<MountEntry>& mounts, std::string_view path) {
    const MountEntry* best = nullptr;
    for (const MountEntry& m : mounts) {
        const std::string_view point = m.mountPoint;
        // The character after the prefix must be "/", so "/mnt" holds "/mnt/a" but not "/mnt2".
        // "/" needs its own case, as its slash is already part of the prefix.
        const bool holds = point == "/" ||
                           (path.substr(0, point.size()) == point &&
                            (path.size() == point.size() || path[point.size()] == '/'));
        if (holds && (!best || point.size() >= best->mountPoint.size())) best = &m;
    }
    return best;
}

bool IsNetworkFileSystem(std::string_view fsType) {
    for (std::string_view type : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "sshfs"})
        if (fsType == type) return true;
    return false;
}

bool SystemVolumeInfo::Space(const std::string& path, VolumeSpace& space) {
    struct statvfs s {};
    if (statvfs(ExistingPath(path).c_str(), &s) != 0) return false;
    // f_bavail leaves out blocks reserved for privileged users. Both counts are in units of
    // f_frsize and are widened before multiplying so the product cannot overflow a narrower type.
    space.freeBytes = std::uint64_t(s.f_bavail) * s.f_frsize;
    space.totalBytes = std::uint64_t(s.f_blocks) * s.f_frsize;
    return true;
}

bool SystemVolumeInfo::VolumeId(const std::string& path, std::uint64_t& id) {
    struct stat s {};
    if (stat(ExistingPath(path).c_str(), &s) != 0) return false;
    id = std::uint64_t(s.st_dev);
    return true;
}

// The table is read afresh on each call, so new mounts are seen. An unreadable table parses as
// empty and gives nullopt.
std::optional<MountEntry> SystemVolumeInfo::MountOf(const std::string& path) {
    std::ifstream in("/proc/self/mountinfo");
    const std::vector<MountEntry> mounts = ParseMountInfo(std::string(std::istreambuf_iterator<char>(in), {}));
    const MountEntry* m = FindMount(mounts, ExistingPath(path));
    return m ? std::optional<MountEntry>(*m) : std::nullopt;
}

bool SystemVolumeInfo::IsRemovable(const MountEntry& mount) {
    // A partition's flag is its disk's: /sys/dev/block/M:m/../removable.
    const std::string device = "/sys/dev/block/" + std::to_string(mount.major) + ":" + std::to_string(mount.minor);
    // A whole disk has the flag in its own folder, a partition only in the parent. The first file
    // that can be read decides; a mount with no block device finds neither and counts as not
    // removable.
    for (const char* file : {"/removable", "/../removable"}) {
        std::ifstream in(device + file);
        char flag = 0;
        if (in >> flag) return flag == '1';
    }
    return false;
}

const FixedVolumeInfo::Volume* FixedVolumeInfo::Find(const std::string& path) const {
    std::vector<MountEntry> mounts;
    for (const Volume& v : volumes) mounts.push_back(v.mount);
    const MountEntry* m = FindMount(mounts, path);
    // `mounts` was filled in the order of `volumes`, so the offset of the found mount is also the
    // index of its volume.
    return m ? &volumes[std::size_t(m - mounts.data())] : nullptr;
}

bool FixedVolumeInfo::Space(const std::string& path, VolumeSpace& space) {
    const Volume* v = Find(path);
    if (v) space = v->space;
    return v != nullptr;
}

bool FixedVolumeInfo::VolumeId(const std::string& path, std::uint64_t& id) {
    const Volume* v = Find(path);
    // Built with makedev to have the same form as the st_dev of the system backend.
    if (v) id = makedev(v->mount.major, v->mount.minor);
    return v != nullptr;
}

std::optional<MountEntry> FixedVolumeInfo::MountOf(const std::string& path) {
    const Volume* v = Find(path);
    return v ? std::optional<MountEntry>(v->mount) : std::nullopt;
}

bool FixedVolumeInfo::IsRemovable(const MountEntry& mount) {
    for (const Volume& v : volumes)
        if (v.mount.id == mount.id) return v.removable;
    return false;
}

}  // namespace platform::sys

namespace platform {
template <>
sys::VolumeInfo& RealBackend<sys::VolumeInfo>() {
    static sys::SystemVolumeInfo volumes;
    return volumes;
}
}  // namespace platform

namespace platform::sys {

// Compares mount ids, not devices: two bind mounts of one disk share a VolumeId but are different
// roots. An unknown mount on either side gives false.
bool SameRoot(VolumeInfo& volumes, const std::string& a, const std::string& b) {
    const std::optional<MountEntry> ma = volumes.MountOf(a), mb = volumes.MountOf(b);
    return ma && mb && ma->id == mb->id;
}

// Not the opposite of IsNetworkPath: a tmpfs folder, or a path whose mount is unknown, is neither.
// The "/dev/" test on the source also rules out pseudo file systems such as proc.
bool IsFixedDrive(VolumeInfo& volumes, const std::string& path) {
    if (path.rfind("//", 0) == 0) return false;
    const std::optional<MountEntry> m = volumes.MountOf(path);
    return m && m->source.rfind("/dev/", 0) == 0 && !IsNetworkFileSystem(m->fsType) && m->fsType != "tmpfs" &&
           !volumes.IsRemovable(*m);
}

bool IsNetworkPath(VolumeInfo& volumes, const std::string& path) {
    if (path.rfind("//", 0) == 0) return true;
    const std::optional<MountEntry> m = volumes.MountOf(path);
    return m && IsNetworkFileSystem(m->fsType);
}

}  // namespace platform::sys

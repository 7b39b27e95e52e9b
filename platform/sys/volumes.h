// Volumes: free and total space, the identity of a volume, the mount that
// holds a path, and the tests built on them (same root, fixed drive,
// network path).  A path that does not exist yet is answered for its
// nearest existing folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"

namespace platform::sys {

// One line of /proc/self/mountinfo.
struct MountEntry {
    int id = 0;
    unsigned major = 0, minor = 0;
    std::string mountPoint;  // octal escapes (\040) decoded
    std::string fsType;
    std::string source;
};

std::vector<MountEntry> ParseMountInfo(std::string_view text);
// The mount that holds an absolute path: the longest mount point that is
// the path or one of its parent folders; of equal mount points the last
// (the one mounted on top).  null when none does.
const MountEntry* FindMount(const std::vector<MountEntry>& mounts, std::string_view path);
// nfs, nfs4, cifs, smb3 and sshfs mounts.
bool IsNetworkFileSystem(std::string_view fsType);

struct VolumeSpace {
    std::uint64_t freeBytes = 0;   // available to setup
    std::uint64_t totalBytes = 0;
};

class VolumeInfo {
public:
    virtual ~VolumeInfo() = default;
    virtual bool Space(const std::string& path, VolumeSpace& space) = 0;
    // The volume's identity (the device number); false when unknown.
    virtual bool VolumeId(const std::string& path, std::uint64_t& id) = 0;
    virtual std::optional<MountEntry> MountOf(const std::string& path) = 0;
    // Whether the block device of a mount is removable.
    virtual bool IsRemovable(const MountEntry& mount) = 0;
};

// The real backend: statvfs, stat, /proc/self/mountinfo and the block
// devices' "removable" flags in /sys.
class SystemVolumeInfo final : public VolumeInfo {
public:
    bool Space(const std::string& path, VolumeSpace& space) override;
    bool VolumeId(const std::string& path, std::uint64_t& id) override;
    std::optional<MountEntry> MountOf(const std::string& path) override;
    bool IsRemovable(const MountEntry& mount) override;
};

// Test backend: a mount table, and space per mount point.
class FixedVolumeInfo final : public VolumeInfo {
public:
    struct Volume {
        MountEntry mount;
        VolumeSpace space;
        bool removable = false;
    };
    bool Space(const std::string& path, VolumeSpace& space) override;
    bool VolumeId(const std::string& path, std::uint64_t& id) override;
    std::optional<MountEntry> MountOf(const std::string& path) override;
    bool IsRemovable(const MountEntry& mount) override;
    std::vector<Volume> volumes;

private:
    const Volume* Find(const std::string& path) const;
};

}  // namespace platform::sys

namespace platform {
template <>
sys::VolumeInfo& RealBackend<sys::VolumeInfo>();
}  // namespace platform

namespace platform::sys {

// Both paths lie on the same mount.
bool SameRoot(VolumeInfo& volumes, const std::string& a, const std::string& b);
// A local block-device file system (not tmpfs, not a network mount, not a
// removable device).
bool IsFixedDrive(VolumeInfo& volumes, const std::string& path);
// A "//" path, or a folder on a network mount.
bool IsNetworkPath(VolumeInfo& volumes, const std::string& path);

}  // namespace platform::sys

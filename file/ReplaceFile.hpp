#pragma once
// Replacing a file whole: the new bytes go to a temporary file of a unique name beside the
// target, which reaches the disk (the file and then its folder synced) before it is renamed over
// the target. Every failure, a full disk included, leaves the old file as it was; only the
// overwrite in place below (a folder that takes no new file) can lose it midway.
#include <cstdio>
#include <filesystem>
#include <functional>

namespace vxl {

// `write` fills the temporary file and returns false when a write failed. `beforeRename` runs
// between the sync and the rename (tests stop the process there). Missing parent folders are
// made. False when anything failed; the temporary file is then removed.
// A symbolic link is followed: the file it names is replaced and the link stays. The new file
// keeps the old one's mode and, where the system allows, its owner. Where the folder takes no
// temporary file but the file itself is writable, the file is overwritten in place (logged;
// `beforeRename` does not run then).
bool ReplaceFileWith(const std::filesystem::path& target, const std::function<bool(std::FILE*)>& write,
                     const std::function<void()>& beforeRename = {});

}  // namespace vxl

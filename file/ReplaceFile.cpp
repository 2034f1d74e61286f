#include "file/ReplaceFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "file/Paths.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

// The folder entry of a renamed file is durable only once the folder itself is synced.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The file a path names once its symbolic links are followed: saving over a link writes the
// file it points at and keeps the link. A chain longer than the system's own limit (a loop
// names no file) is replaced as a plain file would be.
std::filesystem::path FollowLinks(std::filesystem::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return path;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// The temporary file's name: the target's own, cut to a few dozen bytes (at a character's
// start) so that a name near the system's 255-byte limit still leaves room for the suffix.
std::string TemporaryName(const std::filesystem::path& target) {
  constexpr std::size_t kKeptBytes = 32;
  std::string name = target.filename().native();
  if (name.size() > kKeptBytes) {
    std::size_t cut = kKeptBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return (target.parent_path() / (name + ".XXXXXX")).native();
}

// What the old file was: its mode and owner pass to the new one.
std::optional<struct stat> ExistingFile(const std::filesystem::path& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return info;
}

bool WriteAndClose(std::FILE* file, const std::function<bool(std::FILE*)>& write) {
  bool ok = write(file);
  ok = std::fflush(file) == 0 && ok;
  ok = ok && fsync(fileno(file)) == 0;
  return std::fclose(file) == 0 && ok;
}

// Where no temporary file can be made beside the target (a folder the user may not write, a
// writable file in it), the file is overwritten where it is: the old bytes are lost if the
// write fails midway, which is said in the log.
bool WriteInPlace(const std::filesystem::path& target, const std::function<bool(std::FILE*)>& write) {
  const int fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  Log(LogLevel::Warning, u"\"" + ToString(target) + u"\" の隣に一時ファイルを作れないため、直接上書きします。");
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    return false;
  }
  return WriteAndClose(file, write);
}

}  // namespace

bool ReplaceFileWith(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write,
                     const std::function<void()>& beforeRename) {
  const std::filesystem::path target = FollowLinks(path);
  const std::filesystem::path folder = target.parent_path();
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  const std::optional<struct stat> old = ExistingFile(target);
  // A unique name: two programs saving the same file never write into each other's bytes.
  std::string temporary = TemporaryName(target);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    const bool folderRefused = errno == EACCES || errno == EPERM || errno == EROFS;
    return old && folderRefused && WriteInPlace(target, write);
  }
  if (old) {
    // Only the superuser may give a file away; anyone else's new file stays their own, and then
    // without the set-user and set-group bits that belonged to the old owner.
    const bool sameOwner = fchown(fd, old->st_uid, old->st_gid) == 0;
    fchmod(fd, old->st_mode & (sameOwner ? 07777 : 0777));
  } else {
    fchmod(fd, 0644);
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  bool ok = WriteAndClose(file, write);
  if (ok && beforeRename) beforeRename();
  ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace vxl

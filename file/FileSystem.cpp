/*
 * Path and file helpers over std::filesystem and POSIX calls, with engine strings turned into
 * UTF-8 paths by ToPath and back by ToString, plus a byte-count formatter. Failures come back as
 * false, empty text, zero or nullopt; of these functions, only CreateDirectories writes to the
 * log. InitialPath keeps the folder that was current when it was first read, however the current
 * folder changes later.
 */
#include "vxl/FileSystem.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "file/Paths.hpp"
#include "vxl/Log.hpp"

namespace vxl::FileSystem {
namespace fs = std::filesystem;
namespace {

const String& InitialPathStorage() {
  // The lambda runs once; if the folder cannot be read, the empty string stays for good.
  static const String initial = [] {
    std::error_code error;
    return ToString(fs::current_path(error));
  }();
  return initial;
}

// Taken while the program's static objects are made, before any game code runs.
[[maybe_unused]] const bool gInitialPathTaken = !InitialPathStorage().empty();

// The last element: everything after the last "/".
std::u16string_view LastElement(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u'/');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

void LogDirectoryLine(int level, const String& path, std::u16string_view tail) {
  Log(level, u"FileSystem::CreateDirectories(): ディレクトリ \"" + path + u"\" " + String(tail));
}

}  // namespace

String FullPath(const String& path) {
  const fs::path p = ToPath(path);
  // A relative path is joined to the current folder without normalizing: "a/../b" under /home
  // gives "/home/a/../b".
  if (p.is_absolute()) return path;
  std::error_code error;
  const fs::path current = fs::current_path(error);
  if (error) return {};
  return ToString(current / p);
}

// The input is made absolute first, so "x.ini" yields the current folder rather than an empty
// string.
String ParentPath(const String& path) { return ToString(ToPath(FullPath(path)).parent_path()); }

String BaseName(const String& path) {
  const std::u16string_view name = LastElement(path);
  // Only the last dot of the last element counts: "dir/archive.tar.gz" gives "archive.tar", and
  // ".hidden" gives an empty name.
  const std::size_t dot = name.find_last_of(u'.');
  return String(dot == std::u16string_view::npos ? name : name.substr(0, dot));
}

String Extension(const String& path) {
  const std::u16string_view name = LastElement(path);
  const std::size_t dot = name.find_last_of(u'.');
  if (dot == std::u16string_view::npos) return {};
  String extension(name.substr(dot + 1));
  // Only ASCII letters are lowered: "IMG.PNG" gives "png".
  for (char16_t& c : extension)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return extension;
}

String InitialPath() { return InitialPathStorage(); }

bool Exists(const String& path) {
  std::error_code error;
  const fs::file_status status = fs::status(ToPath(path), error);
  // status follows links, so a dangling link reads as absent, as does any error or an entry of
  // unknown type.
  return !error && fs::exists(status) && status.type() != fs::file_type::unknown;
}

std::uint64_t FileSize(const String& path) {
  const fs::path p = ToPath(path);
  std::error_code error;
  if (fs::is_regular_file(p, error)) {
    const std::uintmax_t size = fs::file_size(p, error);
    return error ? 0 : size;
  }
  // A folder sums the regular files at any depth below it. An entry that fails is skipped, and an
  // iteration error ends the walk with the sum so far.
  if (!fs::is_directory(p, error)) return 0;
  std::uint64_t total = 0;
  fs::recursive_directory_iterator it(p, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code entryError;
    if (it->is_regular_file(entryError)) {
      const std::uintmax_t size = it->file_size(entryError);
      if (!entryError) total += size;
    }
  }
  return total;
}

std::optional<DateTime> LastWriteTime(const String& path) {
  struct stat info {};
  if (::stat(ToPath(path).c_str(), &info) != 0) return std::nullopt;
  std::tm local{};
  if (!localtime_r(&info.st_mtim.tv_sec, &local)) return std::nullopt;
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         local.tm_sec,     static_cast<std::int32_t>(info.st_mtim.tv_nsec / 1000000)};
}

bool CreateDirectories(const String& path) {
  if (path.empty()) {
    Log(LogLevel::Fail, u"FileSystem::CreateDirectories(): ディレクトリ名が空文字列です。");
    return false;
  }
  std::error_code error;
  const bool created = fs::create_directories(ToPath(path), error);
  if (error) {
    LogDirectoryLine(LogLevel::Fail, path,
                     u"の作成に失敗しました。ディレクトリ名に不正な文字が使われています。");
    return false;
  }
  // create_directories returns false without an error when the folder already exists, which still
  // counts as success.
  if (created) return true;
  LogDirectoryLine(LogLevel::Info, path, u"はすでに存在します。");
  return true;
}

void CreateParentDirectories(const String& path) {
  const String parent = ParentPath(path);
  if (!Exists(parent)) CreateDirectories(parent);
}

bool Remove(const String& path) {
  const fs::path p = ToPath(path);
  std::error_code error;
  const fs::file_status status = fs::status(p, error);
  // Anything that is not a regular file, including a path whose status failed, goes to rmdir,
  // which removes only an empty folder.
  if (fs::is_regular_file(status)) return ::unlink(p.c_str()) == 0;
  return ::rmdir(p.c_str()) == 0;
}

// The target is replaced by one rename, which the platform does atomically: if the source is
// missing or the rename fails, the file that was at `to` is still there.
bool Move(const String& from, const String& to, bool overwrite) {
  const fs::path source = ToPath(from);
  const fs::path target = ToPath(to);
  std::error_code error;
  if (Exists(to)) {
    // Without overwrite, an existing target fails the move before anything is touched.
    if (!overwrite) return false;
    if (fs::is_directory(target, error)) return false;  // only a file may be replaced
  }
  fs::rename(source, target, error);
  return !error;
}

String TempFilePath() {
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  if (error) return {};
  std::string name = (folder / "tmpXXXXXX").native();
  // mkstemp creates the file under a unique name. The descriptor is closed, but the empty file
  // stays on disk for the caller.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return {};
  ::close(fd);
  return Utf8ToString(name);
}

}  // namespace vxl::FileSystem

namespace vxl {
namespace {

// `value` with `decimals` places, trailing zeros after the point and a bare point removed.
std::string FormatDecimal(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  // Zeros are stripped only after a point, so "100" keeps its zeros, "2.50" gives "2.5" and "3.00"
  // gives "3".
  if (out.find('.') != std::string::npos) {
    while (out.size() > 1 && out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  if (out == "-0") out = "0";
  return out;
}

}  // namespace

String FormatBytes(std::uint64_t bytes) {
  static constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB", "ZiB", "YiB"};
  double value = static_cast<double>(bytes);
  for (int unit = 0; unit <= 8; ++unit) {
    if (value < 1024) {
      // Fewer places as the value grows: 1536 bytes becomes 1.5 and prints "1.5KiB", and 12345
      // bytes becomes 12.06 and prints "12.1KiB".
      const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
      return Utf8ToString(FormatDecimal(value, decimals) + kUnits[unit]);
    }
    // Multiplying by 2^-10 divides by 1024. A 64-bit count reaches at most 16 EiB, so the loop
    // returns before running out of units.
    value *= 0.0009765625;
  }
  return u"??B";
}

}  // namespace vxl

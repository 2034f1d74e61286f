#pragma once
// Paths, files and directories. Paths use "/" as separator; a relative path is taken against
// the current directory at the time of the call. Nothing here throws: failures show in the
// result (false, 0, an empty text or an empty optional).
#include <cstdint>
#include <optional>

#include "vxl/DateTime.hpp"
#include "vxl/String.hpp"

namespace vxl::FileSystem {

/// Taking paths apart
String FullPath(const String& path);    ///< absolute: kept as is, else current directory + "/" + path
String ParentPath(const String& path);  ///< FullPath without its last element ("x.txt" -> current dir)
String BaseName(const String& path);    ///< last element without its extension ("a.tar.gz" -> "a.tar")
String Extension(const String& path);   ///< "a.PNG" -> "png", ".hidden" -> "hidden", "a." and "a" -> ""
String InitialPath();                   ///< the current directory when the process started

/// Looking at files
bool Exists(const String& path);                     ///< a file or a directory is there
std::uint64_t FileSize(const String& path);          ///< a directory: all files beneath it; missing: 0
std::optional<DateTime> LastWriteTime(const String& path);  ///< local time

/// Changing files. CreateDirectories logs what it did not create; the others only answer.
bool CreateDirectories(const String& path);          ///< true when the directory exists afterwards
void CreateParentDirectories(const String& path);    ///< for a file path about to be written
bool Remove(const String& path);                     ///< a file, or an empty directory
bool Move(const String& from, const String& to, bool overwrite);  ///< a file or directory rename
String TempFilePath();                               ///< a new empty file in the temporary folder

}  // namespace vxl::FileSystem

namespace vxl {

/// A byte count with a power-of-1024 unit and at most three significant figures:
/// 0 -> "0B", 1536 -> "1.5KiB", 10240 -> "10KiB", 1310720 -> "1.25MiB".
String FormatBytes(std::uint64_t bytes);

}  // namespace vxl

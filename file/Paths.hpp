#pragma once
// Engine text <-> std::filesystem paths. File names on this platform are UTF-8 bytes.
#include <filesystem>

#include "vxl/String.hpp"

namespace vxl {

inline std::filesystem::path ToPath(const String& text) {
  const std::string utf8 = StringToUtf8(text);
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline String ToString(const std::filesystem::path& path) { return Utf8ToString(path.native()); }

}  // namespace vxl

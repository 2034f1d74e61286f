#pragma once
// Reads an INI file and answers typed lookups by "Section.key", each with a default.
// Copies share one loaded file.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "vxl/String.hpp"

namespace vxl {

/// An INI file's settings, looked up by "Section.key", each with a default. Copies share one
/// loaded file.
class INIReader {
 public:
  class CINIReader;

  INIReader();
  explicit INIReader(const String& path);  ///< loads the file as open() does
  /// Loads the file in the encoding its byte-order mark names (code page 932 without one).
  /// A missing file answers false quietly; a malformed one (a duplicate section or key, a line
  /// that is neither comment, section nor key) is logged at level 1 and loads nothing.
  /// Whatever was loaded before is forgotten, also when this load fails. A file larger than
  /// kMaxFileBytes is no settings file: it is refused with a warning, having been read no further.
  bool open(const String& path);
  /// The largest settings file read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
  bool isOpened() const;  ///< a file is loaded
  String path() const;  ///< full path of the loaded file; empty when nothing is loaded

  /// Lookups; a missing section or key gives the default.
  String getString(std::u16string_view path, const String& defaultValue) const;
  /// "true" or "false" in any letter case; other text gives the default.
  bool getBool(std::u16string_view path, bool defaultValue) const;
  /// A decimal 32-bit integer at the start of the value ("800px" is 800, "0x10" is 0); text
  /// that does not start with one, or is out of range, gives the default.
  std::int32_t getInt(std::u16string_view path, std::int32_t defaultValue) const;

 private:
  std::shared_ptr<CINIReader> m_impl;
};

}  // namespace vxl

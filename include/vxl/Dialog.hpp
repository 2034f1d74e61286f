#pragma once
// The desktop's own dialogs, modal over the game window. Each waits until the player has
// answered; the game's thread waits with it. A dialog that is cancelled, or that cannot be shown
// (no desktop), answers std::nullopt.
#include <optional>
#include <vector>

#include "vxl/Color.hpp"
#include "vxl/String.hpp"

namespace vxl {

/// A choice in a file dialog's type list: FileFilter{u"Images", {u"png", u"jpg"}}. Extensions
/// are given without the dot and match in any letter case.
struct FileFilter {
  String name;                  ///< shown to the player
  std::vector<String> extensions;  ///< "png", not "*.png"
};

namespace Dialog {
/// An existing file to open; its full path.
std::optional<String> OpenFile(const std::vector<FileFilter>& filters = {});
/// A file to save to (it may exist: the dialog asks before replacing it); its full path.
std::optional<String> SaveFile(const std::vector<FileFilter>& filters = {}, const String& defaultName = {});
/// A folder; its full path.
std::optional<String> SelectFolder();
/// A colour, starting from `initial` (alpha included).
std::optional<Color> SelectColor(const Color& initial = Color(255, 255, 255));
/// A face name usable with Font(size, name).
std::optional<String> SelectFont();
}  // namespace Dialog

}  // namespace vxl

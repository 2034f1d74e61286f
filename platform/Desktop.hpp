#pragma once
// Desktop services on the X11 desktop: the clipboard (an Xlib connection and thread of its
// own, which owns the selection while the game has put something on it) and GTK 3 dialogs and
// message boxes.
//
// Threads: the clipboard may be used from any thread. Dialogs and boxes run on the UI thread
// only (the request box and UiCalls bring them there); CloseDialogs() may be called from any.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Video.hpp"

namespace vxl::platform {

// ---- Clipboard ----
// What is asked of the clipboard: its owner converts the selection to one of these.
enum class ClipFormat : std::uint8_t {
  Text,  // UTF-8
  Png,   // a PNG file's bytes
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Becomes the owner of the CLIPBOARD selection with these bytes; false when the server
  // refused the ownership.
  virtual bool put(ClipFormat format, std::vector<std::uint8_t> bytes) = 0;
  // The selection's content in `format` (from this process or from another program); nothing
  // when there is no owner, the owner has no such format, or it did not answer in time.
  virtual std::optional<std::vector<std::uint8_t>> take(ClipFormat format) = 0;
};

// Opens its own connection to $DISPLAY and starts its thread; null (with a line on standard
// error) when there is no display.
std::unique_ptr<Clipboard> CreateX11Clipboard();

// ---- Dialogs and message boxes (GTK 3) ----
struct FileTypeFilter {
  std::string name;                     // UTF-8
  std::vector<std::string> extensions;  // without the dot: "png"
};

enum class FileDialogKind : std::uint8_t { Open, Save, Folder };

struct FileDialogOptions {
  FileDialogKind kind = FileDialogKind::Open;
  std::vector<FileTypeFilter> filters;
  std::string defaultName;  // Save: the name proposed
};

// UI thread. Each returns nothing when cancelled, or when GTK cannot run (logged on standard
// error once).
std::optional<std::string> RunFileDialog(const FileDialogOptions& options);
// A colour as its r, g, b, a channels, 0..255.
using Rgba = std::array<std::uint8_t, 4>;
std::optional<Rgba> RunColorDialog(const Rgba& initial);
std::optional<std::string> RunFontDialog();  // the chosen face's family name

// UI thread: a modal box over the game window; nothing when GTK cannot run.
std::optional<BoxAnswer> RunDesktopMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                                              BoxIcon icon);
// Any thread: the dialog or box that is up, if any, is closed as cancelled.
void CloseDialogs();

}  // namespace vxl::platform

#pragma once
// The desktop's clipboard, shared with every other program: what the game copies can be
// pasted elsewhere for as long as the game runs, and what another program copied can be read.
#include "vxl/Image.hpp"
#include "vxl/String.hpp"

namespace vxl::Clipboard {

/// Puts `text` on the clipboard; false when the desktop refused it or there is no display.
bool SetText(const String& text);
/// The clipboard's text; empty when it holds none, holds something else, or the program that
/// owns it did not answer within three seconds.
String GetText();
/// Puts a picture on the clipboard (as PNG, which image programs paste); false when refused.
bool SetImage(const Image& image);
/// The clipboard's picture (PNG, JPEG or any format Image::decode reads); empty when none.
Image GetImage();

}  // namespace vxl::Clipboard

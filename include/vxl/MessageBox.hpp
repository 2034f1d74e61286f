#pragma once
// A message box for the game: the desktop's own box, the one the engine shows its errors in.
#include <cstdint>

#include "vxl/String.hpp"

namespace vxl {

/// The buttons of a box.
enum class MessageBoxButtons : std::uint8_t {
  OK,        ///< OK alone
  OKCancel,  ///< Cancel and OK
  YesNo,     ///< No and Yes
};
/// The button the player chose. Closing the box with its close button or Escape counts as
/// Cancel (OKCancel), No (YesNo) or OK (OK).
enum class MessageBoxResult : std::uint8_t {
  OK,      ///< OK
  Cancel,  ///< Cancel, or closed
  Yes,     ///< Yes
  No,      ///< No, or closed
};

namespace MessageBox {
/// Shows the box and waits for the answer; the game's thread waits with it. Where nobody can
/// answer (no display, or VOXIL_MESSAGE_BOX=stderr) the text goes to standard error and the
/// answer is the one that changes nothing: OK, Cancel or No.
MessageBoxResult Show(const String& text, const String& title = {},
                      MessageBoxButtons buttons = MessageBoxButtons::OK);
}  // namespace MessageBox

}  // namespace vxl

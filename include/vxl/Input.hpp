#pragma once
// Keys and the mouse, as the input component saw them at the last System::Update(): every test
// within one frame sees the same state.
#include <cstdint>

#include "vxl/Geometry.hpp"

namespace vxl {

// A virtual-key code. Lower-case letters 'a'..'z' name their letter key ('r' is KeyR).
class Key {
 public:
  constexpr Key(int code)  // NOLINT: a key is made from its code wherever one is needed
      : code_(static_cast<std::uint8_t>(code >= 0x61 && code <= 0x7A ? code - 32 : code)) {}
  constexpr std::uint8_t code() const { return code_; }
  constexpr bool operator==(const Key&) const = default;

  bool pressed() const;   // down in this frame
  bool clicked() const;   // down in this frame, up in the previous one
  bool released() const;  // up in this frame, down in the previous one

 private:
  std::uint8_t code_;
};

namespace Mouse {
Point Pos();    // client position of this frame (may lie outside the client area)
Point Delta();  // Pos() minus the previous frame's position
}  // namespace Mouse

}  // namespace vxl

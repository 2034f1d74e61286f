#pragma once
// Keys and the mouse, as the input component saw them at the last System::Update(): every test
// within one frame sees the same state.
#include <cstdint>

#include "vxl/Geometry.hpp"
#include "vxl/String.hpp"

namespace vxl {

/// A virtual-key code. Lower-case letters 'a'..'z' name their letter key ('r' is KeyR).
class Key {
 public:
  /// The key of that code; implicit, so that 'A' or 0x20 can stand where a key is taken.
  constexpr Key(int code)  // NOLINT: a key is made from its code wherever one is needed
      : m_code(static_cast<std::uint8_t>(code >= 0x61 && code <= 0x7A ? code - 32 : code)) {}
  /// Exactly this code: the keypad digits and F1 to F11 share their codes with 'a' to 'z'.
  static constexpr Key FromCode(std::uint8_t code) {
    Key key(0);
    key.m_code = code;
    return key;
  }
  constexpr std::uint8_t code() const { return m_code; }  ///< the virtual-key code
  constexpr bool operator==(const Key&) const = default;  ///< the same code

  bool pressed() const;   ///< down in this frame
  bool clicked() const;   ///< down in this frame, up in the previous one
  bool released() const;  ///< up in this frame, down in the previous one

 private:
  std::uint8_t m_code;
};

/// The key constants, by virtual-key code. They are in Input, which vxl opens, so KeyLeft and
/// Input::KeyLeft both name them.
inline namespace Input {
///@{
/// Mouse buttons.
inline constexpr Key KeyLButton = Key::FromCode(0x01);
inline constexpr Key KeyRButton = Key::FromCode(0x02);
inline constexpr Key KeyMButton = Key::FromCode(0x04);
inline constexpr Key KeyXButton1 = Key::FromCode(0x05);
inline constexpr Key KeyXButton2 = Key::FromCode(0x06);
///@}
///@{
/// Control keys.
inline constexpr Key KeyCancel = Key::FromCode(0x03);
inline constexpr Key KeyBack = Key::FromCode(0x08);
inline constexpr Key KeyTab = Key::FromCode(0x09);
inline constexpr Key KeyClear = Key::FromCode(0x0C);
inline constexpr Key KeyReturn = Key::FromCode(0x0D);
inline constexpr Key KeyShift = Key::FromCode(0x10);
inline constexpr Key KeyControl = Key::FromCode(0x11);
inline constexpr Key KeyMenu = Key::FromCode(0x12);
inline constexpr Key KeyPause = Key::FromCode(0x13);
inline constexpr Key KeyEscape = Key::FromCode(0x1B);
inline constexpr Key KeySpace = Key::FromCode(0x20);
///@}
///@{
/// Navigation.
inline constexpr Key KeyPrior = Key::FromCode(0x21);
inline constexpr Key KeyNext = Key::FromCode(0x22);
inline constexpr Key KeyEnd = Key::FromCode(0x23);
inline constexpr Key KeyHome = Key::FromCode(0x24);
inline constexpr Key KeyLeft = Key::FromCode(0x25);
inline constexpr Key KeyUp = Key::FromCode(0x26);
inline constexpr Key KeyRight = Key::FromCode(0x27);
inline constexpr Key KeyDown = Key::FromCode(0x28);
inline constexpr Key KeySnapshot = Key::FromCode(0x2C);
inline constexpr Key KeyInsert = Key::FromCode(0x2D);
inline constexpr Key KeyDelete = Key::FromCode(0x2E);
///@}
///@{
/// Digits and letters.
inline constexpr Key Key0 = Key::FromCode(0x30);
inline constexpr Key Key1 = Key::FromCode(0x31);
inline constexpr Key Key2 = Key::FromCode(0x32);
inline constexpr Key Key3 = Key::FromCode(0x33);
inline constexpr Key Key4 = Key::FromCode(0x34);
inline constexpr Key Key5 = Key::FromCode(0x35);
inline constexpr Key Key6 = Key::FromCode(0x36);
inline constexpr Key Key7 = Key::FromCode(0x37);
inline constexpr Key Key8 = Key::FromCode(0x38);
inline constexpr Key Key9 = Key::FromCode(0x39);
inline constexpr Key KeyA = Key::FromCode(0x41);
inline constexpr Key KeyB = Key::FromCode(0x42);
inline constexpr Key KeyC = Key::FromCode(0x43);
inline constexpr Key KeyD = Key::FromCode(0x44);
inline constexpr Key KeyE = Key::FromCode(0x45);
inline constexpr Key KeyF = Key::FromCode(0x46);
inline constexpr Key KeyG = Key::FromCode(0x47);
inline constexpr Key KeyH = Key::FromCode(0x48);
inline constexpr Key KeyI = Key::FromCode(0x49);
inline constexpr Key KeyJ = Key::FromCode(0x4A);
inline constexpr Key KeyK = Key::FromCode(0x4B);
inline constexpr Key KeyL = Key::FromCode(0x4C);
inline constexpr Key KeyM = Key::FromCode(0x4D);
inline constexpr Key KeyN = Key::FromCode(0x4E);
inline constexpr Key KeyO = Key::FromCode(0x4F);
inline constexpr Key KeyP = Key::FromCode(0x50);
inline constexpr Key KeyQ = Key::FromCode(0x51);
inline constexpr Key KeyR = Key::FromCode(0x52);
inline constexpr Key KeyS = Key::FromCode(0x53);
inline constexpr Key KeyT = Key::FromCode(0x54);
inline constexpr Key KeyU = Key::FromCode(0x55);
inline constexpr Key KeyV = Key::FromCode(0x56);
inline constexpr Key KeyW = Key::FromCode(0x57);
inline constexpr Key KeyX = Key::FromCode(0x58);
inline constexpr Key KeyY = Key::FromCode(0x59);
inline constexpr Key KeyZ = Key::FromCode(0x5A);
///@}
///@{
/// Numeric keypad.
inline constexpr Key KeyNumpad0 = Key::FromCode(0x60);
inline constexpr Key KeyNumpad1 = Key::FromCode(0x61);
inline constexpr Key KeyNumpad2 = Key::FromCode(0x62);
inline constexpr Key KeyNumpad3 = Key::FromCode(0x63);
inline constexpr Key KeyNumpad4 = Key::FromCode(0x64);
inline constexpr Key KeyNumpad5 = Key::FromCode(0x65);
inline constexpr Key KeyNumpad6 = Key::FromCode(0x66);
inline constexpr Key KeyNumpad7 = Key::FromCode(0x67);
inline constexpr Key KeyNumpad8 = Key::FromCode(0x68);
inline constexpr Key KeyNumpad9 = Key::FromCode(0x69);
inline constexpr Key KeyMultiply = Key::FromCode(0x6A);
inline constexpr Key KeyAdd = Key::FromCode(0x6B);
inline constexpr Key KeySeparator = Key::FromCode(0x6C);
inline constexpr Key KeySubtract = Key::FromCode(0x6D);
inline constexpr Key KeyDecimal = Key::FromCode(0x6E);
inline constexpr Key KeyDivide = Key::FromCode(0x6F);
inline constexpr Key KeyNumLock = Key::FromCode(0x90);
///@}
///@{
/// Function keys.
inline constexpr Key KeyF1 = Key::FromCode(0x70);
inline constexpr Key KeyF2 = Key::FromCode(0x71);
inline constexpr Key KeyF3 = Key::FromCode(0x72);
inline constexpr Key KeyF4 = Key::FromCode(0x73);
inline constexpr Key KeyF5 = Key::FromCode(0x74);
inline constexpr Key KeyF6 = Key::FromCode(0x75);
inline constexpr Key KeyF7 = Key::FromCode(0x76);
inline constexpr Key KeyF8 = Key::FromCode(0x77);
inline constexpr Key KeyF9 = Key::FromCode(0x78);
inline constexpr Key KeyF10 = Key::FromCode(0x79);
inline constexpr Key KeyF11 = Key::FromCode(0x7A);
inline constexpr Key KeyF12 = Key::FromCode(0x7B);
///@}
///@{
/// Left and right modifiers.
inline constexpr Key KeyLShift = Key::FromCode(0xA0);
inline constexpr Key KeyRShift = Key::FromCode(0xA1);
inline constexpr Key KeyLControl = Key::FromCode(0xA2);
inline constexpr Key KeyRControl = Key::FromCode(0xA3);
inline constexpr Key KeyLMenu = Key::FromCode(0xA4);
inline constexpr Key KeyRMenu = Key::FromCode(0xA5);
///@}
///@{
/// Punctuation keys (US layout names).
inline constexpr Key KeyOem1 = Key::FromCode(0xBA);
inline constexpr Key KeyOemPlus = Key::FromCode(0xBB);
inline constexpr Key KeyOemComma = Key::FromCode(0xBC);
inline constexpr Key KeyOemMinus = Key::FromCode(0xBD);
inline constexpr Key KeyOemPeriod = Key::FromCode(0xBE);
inline constexpr Key KeyOem2 = Key::FromCode(0xBF);
inline constexpr Key KeyOem3 = Key::FromCode(0xC0);
inline constexpr Key KeyOem4 = Key::FromCode(0xDB);
inline constexpr Key KeyOem5 = Key::FromCode(0xDC);
inline constexpr Key KeyOem6 = Key::FromCode(0xDD);
inline constexpr Key KeyOem7 = Key::FromCode(0xDE);
inline constexpr Key KeyOem102 = Key::FromCode(0xE2);
///@}

/// The text typed before this frame (characters in typing order, with backspace, tab, return
/// and escape as their control characters); the same all frame long, empty when nothing was typed.
String GetChars();
}  // namespace Input

namespace Mouse {
Point Pos();    ///< client position of this frame (may lie outside the client area)
Point Delta();  ///< Pos() minus the previous frame's position
/// Wheel steps turned before this frame: away from the user (up) is positive.
std::int32_t Wheel();
/// Horizontal wheel steps turned before this frame: to the right is positive.
std::int32_t WheelH();
/// Moves the cursor to a client position. Pos() reads it from the next frame on.
void SetPos(const Point& client);
}  // namespace Mouse

/// The state of one button this frame, as a Key's: held, just gone down, just come up.
class PadButton {
 public:
  constexpr PadButton() = default;
  /// Down in this frame (`now`) and in the previous one (`before`).
  constexpr PadButton(bool now, bool before) : m_now(now), m_before(before) {}
  constexpr bool pressed() const { return m_now; }               ///< Down in this frame.
  constexpr bool clicked() const { return m_now && !m_before; }   ///< Down now, up in the previous frame.
  constexpr bool released() const { return !m_now && m_before; }  ///< Up now, down in the previous frame.

 private:
  bool m_now = false;
  bool m_before = false;
};

/// Game controllers with a standard mapping (Xbox-style layout), in four slots 0 to 3, read at
/// each System::Update(). A slot with nothing in it, or an index outside 0..3, reads as a pad
/// with nothing pressed.
namespace Gamepad {
inline constexpr std::int32_t Slots = 4;  ///< Indices 0 to Slots - 1.

/// Button numbers for Button().
namespace Buttons {
///@{
/// The face buttons A B X Y, Back, Guide and Start, the stick clicks, the shoulder buttons and
/// the d-pad's four directions.
inline constexpr std::int32_t A = 0;
inline constexpr std::int32_t B = 1;
inline constexpr std::int32_t X = 2;
inline constexpr std::int32_t Y = 3;
inline constexpr std::int32_t Back = 4;
inline constexpr std::int32_t Guide = 5;
inline constexpr std::int32_t Start = 6;
inline constexpr std::int32_t LeftStick = 7;
inline constexpr std::int32_t RightStick = 8;
inline constexpr std::int32_t LeftShoulder = 9;
inline constexpr std::int32_t RightShoulder = 10;
inline constexpr std::int32_t Up = 11;
inline constexpr std::int32_t Down = 12;
inline constexpr std::int32_t Left = 13;
inline constexpr std::int32_t Right = 14;
///@}
}  // namespace Buttons

/// Axis numbers for Axis().
namespace Axes {
inline constexpr std::int32_t LeftX = 0;         ///< Left stick, right is positive.
inline constexpr std::int32_t LeftY = 1;         ///< Left stick, down is positive.
inline constexpr std::int32_t RightX = 2;        ///< Right stick, right is positive.
inline constexpr std::int32_t RightY = 3;        ///< Right stick, down is positive.
inline constexpr std::int32_t TriggerLeft = 4;   ///< Left trigger, 0 to 1.
inline constexpr std::int32_t TriggerRight = 5;  ///< Right trigger, 0 to 1.
}  // namespace Axes

bool IsConnected(std::int32_t index);  ///< A controller is in the slot.
/// A button of the pad in the slot (Buttons::A ...); an unknown button reads as up.
PadButton Button(std::int32_t index, std::int32_t button);
/// An axis of the pad in the slot (Axes::LeftX ...), -1 ... 1; an unknown axis reads 0.
double Axis(std::int32_t index, std::int32_t axis);
/// Rumble strength of the low- (left) and high-frequency (right) motor, each 0 ... 1 (clamped),
/// until changed. Pads without motors and empty slots ignore it.
void SetVibration(std::int32_t index, double left, double right);
}  // namespace Gamepad

/// One finger on a touch screen in this frame.
struct TouchInfo {
  std::uint32_t id = 0;  ///< The same for one finger from touch to lift.
  Point pos;             ///< Client position.
  Point previousPos;     ///< Client position in the previous frame; pos for a new touch.
  bool isNew = false;    ///< The finger came down in this frame.
};

/// The fingers down on a touch screen this frame. The first finger also drives the mouse (and
/// the left button).
namespace Touch {
std::int32_t Count();           ///< 0 without a touch screen.
TouchInfo Get(std::int32_t i);  ///< Finger i of Count(); outside that range, a TouchInfo with id 0.
}  // namespace Touch

}  // namespace vxl

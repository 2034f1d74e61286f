#pragma once
// Keys and the mouse, as the input component saw them at the last System::Update(): every test
// within one frame sees the same state.
#include <cstdint>

#include "vxl/Geometry.hpp"
#include "vxl/String.hpp"

namespace vxl {

/// The virtual-key codes: one name for each key and mouse button the engine knows. Digits are
/// D0 to D9; codes the window system does not report are never seen down.
enum class KeyCode : std::uint8_t {
  Unknown = 0x00,
  LButton = 0x01,
  RButton = 0x02,
  Cancel = 0x03,
  MButton = 0x04,
  XButton1 = 0x05,
  XButton2 = 0x06,
  Back = 0x08,
  Tab = 0x09,
  Clear = 0x0C,
  Return = 0x0D,
  Shift = 0x10,
  Control = 0x11,
  Menu = 0x12,
  Pause = 0x13,
  Capital = 0x14,
  Kana = 0x15,
  Kanji = 0x19,
  Escape = 0x1B,
  Space = 0x20,
  Prior = 0x21,
  Next = 0x22,
  End = 0x23,
  Home = 0x24,
  Left = 0x25,
  Up = 0x26,
  Right = 0x27,
  Down = 0x28,
  Print = 0x2A,
  Snapshot = 0x2C,
  Insert = 0x2D,
  Delete = 0x2E,
  D0 = 0x30,
  D1 = 0x31,
  D2 = 0x32,
  D3 = 0x33,
  D4 = 0x34,
  D5 = 0x35,
  D6 = 0x36,
  D7 = 0x37,
  D8 = 0x38,
  D9 = 0x39,
  A = 0x41,
  B = 0x42,
  C = 0x43,
  D = 0x44,
  E = 0x45,
  F = 0x46,
  G = 0x47,
  H = 0x48,
  I = 0x49,
  J = 0x4A,
  K = 0x4B,
  L = 0x4C,
  M = 0x4D,
  N = 0x4E,
  O = 0x4F,
  P = 0x50,
  Q = 0x51,
  R = 0x52,
  S = 0x53,
  T = 0x54,
  U = 0x55,
  V = 0x56,
  W = 0x57,
  X = 0x58,
  Y = 0x59,
  Z = 0x5A,
  LWin = 0x5B,
  RWin = 0x5C,
  Apps = 0x5D,
  Numpad0 = 0x60,
  Numpad1 = 0x61,
  Numpad2 = 0x62,
  Numpad3 = 0x63,
  Numpad4 = 0x64,
  Numpad5 = 0x65,
  Numpad6 = 0x66,
  Numpad7 = 0x67,
  Numpad8 = 0x68,
  Numpad9 = 0x69,
  Multiply = 0x6A,
  Add = 0x6B,
  Separator = 0x6C,
  Subtract = 0x6D,
  Decimal = 0x6E,
  Divide = 0x6F,
  F1 = 0x70,
  F2 = 0x71,
  F3 = 0x72,
  F4 = 0x73,
  F5 = 0x74,
  F6 = 0x75,
  F7 = 0x76,
  F8 = 0x77,
  F9 = 0x78,
  F10 = 0x79,
  F11 = 0x7A,
  F12 = 0x7B,
  F13 = 0x7C,
  F14 = 0x7D,
  F15 = 0x7E,
  F16 = 0x7F,
  F17 = 0x80,
  F18 = 0x81,
  F19 = 0x82,
  F20 = 0x83,
  F21 = 0x84,
  F22 = 0x85,
  F23 = 0x86,
  F24 = 0x87,
  NumLock = 0x90,
  Scroll = 0x91,
  LShift = 0xA0,
  RShift = 0xA1,
  LControl = 0xA2,
  RControl = 0xA3,
  LMenu = 0xA4,
  RMenu = 0xA5,
  Oem1 = 0xBA,
  OemPlus = 0xBB,
  OemComma = 0xBC,
  OemMinus = 0xBD,
  OemPeriod = 0xBE,
  Oem2 = 0xBF,
  Oem3 = 0xC0,
  AbntC1 = 0xC1,
  Oem4 = 0xDB,
  Oem5 = 0xDC,
  Oem6 = 0xDD,
  Oem7 = 0xDE,
  Oem102 = 0xE2,
};

/// A key, by its virtual-key code. Lower-case letters 'a'..'z' name their letter key ('r' is KeyR).
class Key {
 public:
  /// The key of that code; implicit, so that 'A' or 0x20 can stand where a key is taken.
  constexpr Key(int code)  // NOLINT: a key is made from its code wherever one is needed
      : m_code(static_cast<std::uint8_t>(code >= 0x61 && code <= 0x7A ? code - 32 : code)) {}
  /// Exactly this key: the keypad digits and F1 to F11 share their codes with 'a' to 'z'.
  constexpr Key(KeyCode code) : m_code(static_cast<std::uint8_t>(code)) {}  // NOLINT: as a code
  /// Exactly this code, as a number (see Key(KeyCode) for why it is not lowered).
  static constexpr Key FromCode(std::uint8_t code) { return Key(static_cast<KeyCode>(code)); }
  constexpr std::uint8_t code() const { return m_code; }  ///< the virtual-key code, as a number
  constexpr KeyCode keyCode() const { return static_cast<KeyCode>(m_code); }  ///< the virtual-key code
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
inline constexpr Key KeyLButton{KeyCode::LButton};
inline constexpr Key KeyRButton{KeyCode::RButton};
inline constexpr Key KeyMButton{KeyCode::MButton};
inline constexpr Key KeyXButton1{KeyCode::XButton1};
inline constexpr Key KeyXButton2{KeyCode::XButton2};
///@}
///@{
/// Control keys.
inline constexpr Key KeyCancel{KeyCode::Cancel};
inline constexpr Key KeyBack{KeyCode::Back};
inline constexpr Key KeyTab{KeyCode::Tab};
inline constexpr Key KeyClear{KeyCode::Clear};
inline constexpr Key KeyReturn{KeyCode::Return};
inline constexpr Key KeyShift{KeyCode::Shift};
inline constexpr Key KeyControl{KeyCode::Control};
inline constexpr Key KeyMenu{KeyCode::Menu};
inline constexpr Key KeyPause{KeyCode::Pause};
inline constexpr Key KeyEscape{KeyCode::Escape};
inline constexpr Key KeySpace{KeyCode::Space};
///@}
///@{
/// Navigation.
inline constexpr Key KeyPrior{KeyCode::Prior};
inline constexpr Key KeyNext{KeyCode::Next};
inline constexpr Key KeyEnd{KeyCode::End};
inline constexpr Key KeyHome{KeyCode::Home};
inline constexpr Key KeyLeft{KeyCode::Left};
inline constexpr Key KeyUp{KeyCode::Up};
inline constexpr Key KeyRight{KeyCode::Right};
inline constexpr Key KeyDown{KeyCode::Down};
inline constexpr Key KeySnapshot{KeyCode::Snapshot};
inline constexpr Key KeyInsert{KeyCode::Insert};
inline constexpr Key KeyDelete{KeyCode::Delete};
///@}
///@{
/// Digits and letters.
inline constexpr Key Key0{KeyCode::D0};
inline constexpr Key Key1{KeyCode::D1};
inline constexpr Key Key2{KeyCode::D2};
inline constexpr Key Key3{KeyCode::D3};
inline constexpr Key Key4{KeyCode::D4};
inline constexpr Key Key5{KeyCode::D5};
inline constexpr Key Key6{KeyCode::D6};
inline constexpr Key Key7{KeyCode::D7};
inline constexpr Key Key8{KeyCode::D8};
inline constexpr Key Key9{KeyCode::D9};
inline constexpr Key KeyA{KeyCode::A};
inline constexpr Key KeyB{KeyCode::B};
inline constexpr Key KeyC{KeyCode::C};
inline constexpr Key KeyD{KeyCode::D};
inline constexpr Key KeyE{KeyCode::E};
inline constexpr Key KeyF{KeyCode::F};
inline constexpr Key KeyG{KeyCode::G};
inline constexpr Key KeyH{KeyCode::H};
inline constexpr Key KeyI{KeyCode::I};
inline constexpr Key KeyJ{KeyCode::J};
inline constexpr Key KeyK{KeyCode::K};
inline constexpr Key KeyL{KeyCode::L};
inline constexpr Key KeyM{KeyCode::M};
inline constexpr Key KeyN{KeyCode::N};
inline constexpr Key KeyO{KeyCode::O};
inline constexpr Key KeyP{KeyCode::P};
inline constexpr Key KeyQ{KeyCode::Q};
inline constexpr Key KeyR{KeyCode::R};
inline constexpr Key KeyS{KeyCode::S};
inline constexpr Key KeyT{KeyCode::T};
inline constexpr Key KeyU{KeyCode::U};
inline constexpr Key KeyV{KeyCode::V};
inline constexpr Key KeyW{KeyCode::W};
inline constexpr Key KeyX{KeyCode::X};
inline constexpr Key KeyY{KeyCode::Y};
inline constexpr Key KeyZ{KeyCode::Z};
///@}
///@{
/// Numeric keypad.
inline constexpr Key KeyNumpad0{KeyCode::Numpad0};
inline constexpr Key KeyNumpad1{KeyCode::Numpad1};
inline constexpr Key KeyNumpad2{KeyCode::Numpad2};
inline constexpr Key KeyNumpad3{KeyCode::Numpad3};
inline constexpr Key KeyNumpad4{KeyCode::Numpad4};
inline constexpr Key KeyNumpad5{KeyCode::Numpad5};
inline constexpr Key KeyNumpad6{KeyCode::Numpad6};
inline constexpr Key KeyNumpad7{KeyCode::Numpad7};
inline constexpr Key KeyNumpad8{KeyCode::Numpad8};
inline constexpr Key KeyNumpad9{KeyCode::Numpad9};
inline constexpr Key KeyMultiply{KeyCode::Multiply};
inline constexpr Key KeyAdd{KeyCode::Add};
inline constexpr Key KeySeparator{KeyCode::Separator};
inline constexpr Key KeySubtract{KeyCode::Subtract};
inline constexpr Key KeyDecimal{KeyCode::Decimal};
inline constexpr Key KeyDivide{KeyCode::Divide};
inline constexpr Key KeyNumLock{KeyCode::NumLock};
///@}
///@{
/// Function keys.
inline constexpr Key KeyF1{KeyCode::F1};
inline constexpr Key KeyF2{KeyCode::F2};
inline constexpr Key KeyF3{KeyCode::F3};
inline constexpr Key KeyF4{KeyCode::F4};
inline constexpr Key KeyF5{KeyCode::F5};
inline constexpr Key KeyF6{KeyCode::F6};
inline constexpr Key KeyF7{KeyCode::F7};
inline constexpr Key KeyF8{KeyCode::F8};
inline constexpr Key KeyF9{KeyCode::F9};
inline constexpr Key KeyF10{KeyCode::F10};
inline constexpr Key KeyF11{KeyCode::F11};
inline constexpr Key KeyF12{KeyCode::F12};
///@}
///@{
/// Left and right modifiers.
inline constexpr Key KeyLShift{KeyCode::LShift};
inline constexpr Key KeyRShift{KeyCode::RShift};
inline constexpr Key KeyLControl{KeyCode::LControl};
inline constexpr Key KeyRControl{KeyCode::RControl};
inline constexpr Key KeyLMenu{KeyCode::LMenu};
inline constexpr Key KeyRMenu{KeyCode::RMenu};
///@}
///@{
/// Punctuation keys (US layout names).
inline constexpr Key KeyOem1{KeyCode::Oem1};
inline constexpr Key KeyOemPlus{KeyCode::OemPlus};
inline constexpr Key KeyOemComma{KeyCode::OemComma};
inline constexpr Key KeyOemMinus{KeyCode::OemMinus};
inline constexpr Key KeyOemPeriod{KeyCode::OemPeriod};
inline constexpr Key KeyOem2{KeyCode::Oem2};
inline constexpr Key KeyOem3{KeyCode::Oem3};
inline constexpr Key KeyOem4{KeyCode::Oem4};
inline constexpr Key KeyOem5{KeyCode::Oem5};
inline constexpr Key KeyOem6{KeyCode::Oem6};
inline constexpr Key KeyOem7{KeyCode::Oem7};
inline constexpr Key KeyOem102{KeyCode::Oem102};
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

/*
 * Translates SDL keyboard and mouse-button input into the engine's KeyCode values. Letters, digits
 * and function keys are found by scancode ranges and arithmetic, and other keys by the scancode
 * table. Only when the scancode matches nothing does the SDL key code decide, and then only for
 * letters, digits, Escape and Return. Mouse buttons go through a switch of their own, and anything
 * unmatched becomes KeyCode::Unknown.
 */
#include "platform/KeymapSDL.hpp"

#include <SDL.h>

namespace vxl::platform {
namespace {

// One row of the scancode table. A code may appear in more than one row, so Return and keypad
// Enter give the same code, as do Backslash and the yen key.
struct KeyPair {
  SDL_Scancode scancode;
  KeyCode code;
};

// Keys that do not follow from the key's character. Looked up by scancode, so that the code
// depends on the key's place and not on the layout, as virtual keys of these keys do.
constexpr KeyPair kByScancode[] = {
    {SDL_SCANCODE_BACKSPACE, KeyCode::Back}, {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_CLEAR, KeyCode::Clear},     {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_KP_ENTER, KeyCode::Return},  {SDL_SCANCODE_PAUSE, KeyCode::Pause},
    {SDL_SCANCODE_CAPSLOCK, KeyCode::Capital},  {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_SPACE, KeyCode::Space},     {SDL_SCANCODE_PAGEUP, KeyCode::Prior},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::Next},  {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_HOME, KeyCode::Home},      {SDL_SCANCODE_LEFT, KeyCode::Left},
    {SDL_SCANCODE_UP, KeyCode::Up},        {SDL_SCANCODE_RIGHT, KeyCode::Right},
    {SDL_SCANCODE_DOWN, KeyCode::Down},      {SDL_SCANCODE_PRINTSCREEN, KeyCode::Snapshot},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_LGUI, KeyCode::LWin},      {SDL_SCANCODE_RGUI, KeyCode::RWin},
    {SDL_SCANCODE_APPLICATION, KeyCode::Apps},
    {SDL_SCANCODE_KP_0, KeyCode::Numpad0},      {SDL_SCANCODE_KP_1, KeyCode::Numpad1},
    {SDL_SCANCODE_KP_2, KeyCode::Numpad2},      {SDL_SCANCODE_KP_3, KeyCode::Numpad3},
    {SDL_SCANCODE_KP_4, KeyCode::Numpad4},      {SDL_SCANCODE_KP_5, KeyCode::Numpad5},
    {SDL_SCANCODE_KP_6, KeyCode::Numpad6},      {SDL_SCANCODE_KP_7, KeyCode::Numpad7},
    {SDL_SCANCODE_KP_8, KeyCode::Numpad8},      {SDL_SCANCODE_KP_9, KeyCode::Numpad9},
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::Multiply}, {SDL_SCANCODE_KP_PLUS, KeyCode::Add},
    {SDL_SCANCODE_KP_MINUS, KeyCode::Subtract},  {SDL_SCANCODE_KP_PERIOD, KeyCode::Decimal},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::Divide}, {SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, KeyCode::Scroll},
    {SDL_SCANCODE_LSHIFT, KeyCode::LShift},    {SDL_SCANCODE_RSHIFT, KeyCode::RShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LControl},     {SDL_SCANCODE_RCTRL, KeyCode::RControl},
    {SDL_SCANCODE_LALT, KeyCode::LMenu},      {SDL_SCANCODE_RALT, KeyCode::RMenu},
    // OEM keys by their place on a US keyboard
    {SDL_SCANCODE_SEMICOLON, KeyCode::Oem1}, {SDL_SCANCODE_EQUALS, KeyCode::OemPlus},
    {SDL_SCANCODE_COMMA, KeyCode::OemComma},     {SDL_SCANCODE_MINUS, KeyCode::OemMinus},
    {SDL_SCANCODE_PERIOD, KeyCode::OemPeriod},    {SDL_SCANCODE_SLASH, KeyCode::Oem2},
    {SDL_SCANCODE_GRAVE, KeyCode::Oem3},     {SDL_SCANCODE_LEFTBRACKET, KeyCode::Oem4},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Oem5}, {SDL_SCANCODE_RIGHTBRACKET, KeyCode::Oem6},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Oem7}, {SDL_SCANCODE_NONUSBACKSLASH, KeyCode::Oem102},
    {SDL_SCANCODE_INTERNATIONAL1, KeyCode::AbntC1},  // ろ
    {SDL_SCANCODE_INTERNATIONAL3, KeyCode::Oem5},  // ¥
    {SDL_SCANCODE_LANG1, KeyCode::Kana},     {SDL_SCANCODE_LANG2, KeyCode::Kanji},
};

}  // namespace

// The arithmetic assumes KeyCode runs A to Z, D0 to D9, F1 to F12 and F13 to F24 in order. For
// example, SDL_SCANCODE_C, two past A, gives KeyCode::A plus 2.
KeyCode KeyCodeFromSdl(std::int32_t sdlKeycode, std::int32_t sdlScancode) {
  const auto offset = [](KeyCode first, std::int32_t steps) {
    return static_cast<KeyCode>(static_cast<std::int32_t>(first) + steps);
  };
  if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z) return offset(KeyCode::A, sdlScancode - SDL_SCANCODE_A);
  // SDL numbers the digit row 1 to 9 and then 0, so 0 is matched on its own.
  if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9) return offset(KeyCode::D1, sdlScancode - SDL_SCANCODE_1);
  if (sdlScancode == SDL_SCANCODE_0) return KeyCode::D0;
  if (sdlScancode >= SDL_SCANCODE_F1 && sdlScancode <= SDL_SCANCODE_F12) return offset(KeyCode::F1, sdlScancode - SDL_SCANCODE_F1);
  // SDL's F13 to F24 do not follow F12 in its numbering, hence a second range starting from
  // KeyCode::F13.
  if (sdlScancode >= SDL_SCANCODE_F13 && sdlScancode <= SDL_SCANCODE_F24) return offset(KeyCode::F13, sdlScancode - SDL_SCANCODE_F13);
  // A linear scan of the table in which the first matching row wins.
  for (const KeyPair& pair : kByScancode)
    if (pair.scancode == sdlScancode) return pair.code;
  // Keys known only by their key code (no scancode from the server).
  if (sdlKeycode >= 'a' && sdlKeycode <= 'z') return offset(KeyCode::A, sdlKeycode - 'a');
  // By key code the digits run 0 to 9, so they are offset from D0, unlike the scancode digits.
  if (sdlKeycode >= '0' && sdlKeycode <= '9') return offset(KeyCode::D0, sdlKeycode - '0');
  // Escape and Return are the only non-character keys recognised by key code alone.
  if (sdlKeycode == SDLK_ESCAPE) return KeyCode::Escape;
  if (sdlKeycode == SDLK_RETURN) return KeyCode::Return;
  // Keys matched by none of the above, including other characters, give Unknown.
  return KeyCode::Unknown;
}

// Buttons beyond X2, and any other number, give Unknown.
KeyCode ButtonFromSdl(std::int32_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return KeyCode::LButton;
    case SDL_BUTTON_MIDDLE: return KeyCode::MButton;
    case SDL_BUTTON_RIGHT: return KeyCode::RButton;
    case SDL_BUTTON_X1: return KeyCode::XButton1;
    case SDL_BUTTON_X2: return KeyCode::XButton2;
    default: return KeyCode::Unknown;
  }
}

}  // namespace vxl::platform
